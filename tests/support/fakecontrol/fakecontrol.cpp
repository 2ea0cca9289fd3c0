#include "fakecontrol.h"

#include <QVariantMap>

// FAKECONTROL_REFUSE names an element whose documents fail, for a started program.
static bool refused(const QString &request) {
    const QString element = qEnvironmentVariable("FAKECONTROL_REFUSE");
    return !element.isEmpty() && request.contains(QLatin1Char('<') + element);
}

FakeControl::FakeControl(QWidget *parent) : QWidget(parent) {
    setProperty("requests", QStringList());
}

long FakeControl::command(const std::u16string &request, std::u16string &reply) {
    const QString text = QString::fromStdU16String(request);
    setProperty("requests", property("requests").toStringList() << text);
    if (property("failing").toBool() || refused(text))
        return -2147467259L;
    const QVariantMap replies = property("replies").toMap();
    // When several keys match, the one latest in the map's key order wins; with no match the
    // caller's reply is left as it was.
    for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
        if (text.contains(QLatin1Char('<') + it.key()))
            reply = it.value().toString().toStdU16String();
    }
    return 0;
}

void FakeControl::raiseEvent(const QString &xml) {
    emit OnProcess(xml);
}
