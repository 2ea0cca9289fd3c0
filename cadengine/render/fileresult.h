#pragma once

#include "document/languagefile.h"

#include <QMetaType>
#include <QStringList>

namespace cadengine {

// What became of one input file in a batch, as one line for the user.
struct FileResult {
    enum Status { Done, Skipped, Failed, Cancelled };

    QString input;
    QStringList outputs; // written (Done) or in the way (Skipped)
    // Why it failed or was skipped; for a done one, what the user should know (a damaged part).
    Status status = Failed;
    QString message;
    double seconds = 0; // spent on it, reading and writing
    int entities = 0;   // in the drawings written

    bool failed() const { return status == Failed; }
    QString line() const {
        switch (status) {
        case Done:
            if (outputs.isEmpty())
                return QStringLiteral("%1: %2").arg(input, message);
            return lngText("Results/Written")
                .arg(input, outputs.join(QStringLiteral(", ")),
                     message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(message));
        case Skipped:
            return lngText("Results/Skipped").arg(input, message);
        case Cancelled:
            return lngText("Results/Cancelled").arg(input);
        case Failed:
            break;
        }
        return lngText("Results/Failed").arg(input, message);
    }
};

} // namespace cadengine

Q_DECLARE_METATYPE(cadengine::FileResult)
