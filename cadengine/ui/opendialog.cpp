#include "ui/opendialog.h"

#include "ui/prompt.h"

#include <optional>
#include <utility>

namespace cadengine {

static std::optional<QStringList> &pendingChoice() {
    static std::optional<QStringList> files;
    return files;
}

void OpenDialog::setNextChoice(const QStringList &files) {
    pendingChoice() = files;
}

QStringList OpenDialog::choose(QWidget *parent, QString &note) {
    if (const std::optional<QStringList> files = std::exchange(pendingChoice(), std::nullopt)) {
        return *files;
    }
    if (Prompt::isUnattended()) {
        const QString preset = qEnvironmentVariable("CADENGINE_OPEN_FILES");
        note = QStringLiteral("Open: no dialog without a person (BRENLOW_NONINTERACTIVE=1)");
        return preset.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    const QString filters = QObject::tr("Drawings (*.dxf *.DXF *.dwg *.DWG);;DXF drawings (*.dxf *.DXF);;"
                                        "DWG drawings (*.dwg *.DWG);;All files (*)");
    return Prompt::openFiles(parent, QObject::tr("Open drawing"), filters);
}

} // namespace cadengine
