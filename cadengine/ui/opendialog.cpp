#include "ui/opendialog.h"

#include <QFileDialog>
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
    if (qEnvironmentVariable("BRENLOW_NONINTERACTIVE") == QLatin1String("1")) {
        const QString preset = qEnvironmentVariable("CADENGINE_OPEN_FILES");
        note = QStringLiteral("Open: no dialog without a person (BRENLOW_NONINTERACTIVE=1)");
        return preset.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    const QString filters = QObject::tr("Drawings (*.dxf *.DXF *.dwg *.DWG);;DXF drawings (*.dxf *.DXF);;"
                                        "DWG drawings (*.dwg *.DWG);;All files (*)");
    return QFileDialog::getOpenFileNames(parent, QObject::tr("Open drawing"), QString(), filters);
}

} // namespace cadengine
