#pragma once

#include "commandinterface.h"

#include <QString>
#include <QStringList>
#include <functional>

// Stands in for the engine's command method: records every request and
// answers with a reply and result code the test chooses.
class FakeCommandInterface : public ICommandInterface {
public:
    long command(const std::u16string &request, std::u16string &reply) override {
        const QString text = QString::fromStdU16String(request);
        requests << text;
        if (answer)
            reply = answer(text).toStdU16String();
        return failAfter >= 0 && requests.size() > failAfter ? -2147467259L : 0L;
    }

    QStringList requests;
    std::function<QString(const QString &)> answer;
    int failAfter = -1; // calls after this many fail
};
