#pragma once

#include <QStringList>

class QWidget;

namespace cadengine {

// The engine's own open dialog for drawings.
//
// It never blocks without a person: a choice set with setNextChoice() is
// taken first (for tests); with BRENLOW_NONINTERACTIVE=1 the dialog is not
// shown and the choice comes from CADENGINE_OPEN_FILES (paths separated by
// ";"), or is empty.
class OpenDialog {
public:
    static void setNextChoice(const QStringList &files);

    // note: what happened instead of a dialog, for the command line; empty
    // when the person answered.
    static QStringList choose(QWidget *parent, QString &note);
};

} // namespace cadengine
