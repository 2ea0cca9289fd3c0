/*
 * Returns the drawing files to open from the first of three sources: a list queued by
 * setNextChoice, used by one call only; when prompts are unattended, the semicolon-separated
 * CADENGINE_OPEN_FILES variable, with a note saying no dialog was shown; otherwise the interactive
 * file prompt.
 */
#include "ui/opendialog.h"

#include "document/languagefile.h"
#include "ui/prompt.h"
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
    // std::exchange empties the queue as it reads, and an empty queued list still counts as a
    // choice.
    if (const std::optional<QStringList> files = std::exchange(pendingChoice(), std::nullopt)) {
        return *files;
    }
    if (Prompt::isUnattended()) {
        const QString preset = qEnvironmentVariable("CADENGINE_OPEN_FILES");
        note = lngText("Dialogs/NoDialog");
        // Empty parts are skipped, so an unset variable yields no files.
        return preset.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    const QString filters = lngText("Dialogs/OpenFilter");
    return Prompt::openFiles(parent, lngText("Dialogs/Open"), filters);
}

} // namespace cadengine
