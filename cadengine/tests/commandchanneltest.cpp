/*
 * Checks that the command channel and the event channel share one trace file, and that the file
 * lists each request, each reply and each raised event in call order. Each record is a header line
 * of kind and byte count, then the raw UTF-8 bytes, then a newline. A strict reader parses the
 * file, so a wrong byte count fails the checks. Other tests cover appending to an existing trace
 * and turning the trace on only when a path is given, either directly or through CADENGINE_TRACE.
 */
#include "protocol/commandchannel.h"
#include "fakeengineactions.h"
#include "protocol/commandrunner.h"
#include "protocol/engineevent.h"
#include "protocol/eventchannel.h"
#include "protocol/requestprocessor.h"
#include "protocol/tracefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

struct Record {
    QByteArray kind;
    QByteArray bytes;
};

// Reads the trace strictly: header line, exactly N bytes, one newline.
QList<Record> readTrace(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    QList<Record> records;
    int at = 0;
    while (at < all.size()) {
        const int end = all.indexOf('\n', at);
        // The header must split into exactly a kind and a size, so a kind with a space in it would
        // fail the size check.
        const QList<QByteArray> head = all.mid(at, end - at).split(' ');
        EXPECT_EQ(head.size(), 2);
        const int size = head.value(1).toInt();
        // The reader takes exactly size bytes rather than reading to the next newline, because
        // record bodies can hold CR LF and newlines of their own.
        records << Record{head.value(0), all.mid(end + 1, size)};
        EXPECT_EQ(all.at(end + 1 + size), '\n');
        // Worked example for "event 2\nab\n": end is 7, the bytes are "ab" at 8 and 9, the newline
        // is at 10, and the next record starts at 11.
        at = end + 1 + size + 1;
    }
    return records;
}

} // namespace

TEST(CommandChannel, TracesRequestsRepliesAndRaisedEventsInOrder) {
    QTemporaryDir dir;
    // Both channels get the same TraceFile, so their records end up in one file in the order the
    // calls happened.
    const TraceFile trace(dir.filePath("trace.log"));
    FakeEngineActions actions;
    CommandRunner runner(actions);
    RequestProcessor processor(actions, runner);
    CommandChannel channel(processor, trace);
    EventChannel events(&trace);

    const QString first =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools "
                       "version=\"2.0\">\r\n  <command text=\"SetLanguage 中文\"/>\r\n</cadsofttools>");
    std::u16string reply;
    EXPECT_EQ(channel.command(first.toStdU16String(), reply), 0);
    const QString firstReply = QString::fromStdU16String(reply);
    // Because this raise writes nothing, the trace holds five records rather than six.
    events.raise(EngineEvent::MenuButtonClick); // not subscribed: not raised, not traced
    events.subscribe(EngineEvent::MenuButtonClick, true);
    events.raise(EngineEvent::MenuButtonClick, XmlNode("Button").set("caption", "é"));
    EXPECT_EQ(channel.command(u"garbage", reply), 0) << "an error reply is still a reply";

    const QList<Record> records = readTrace(trace.path());
    // Two request and reply pairs plus the one subscribed event make five records.
    ASSERT_EQ(records.size(), 5);
    const QByteArray kinds[] = {"request", "reply", "event", "request", "reply"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(records[i].kind, kinds[i]);
    EXPECT_EQ(records[0].bytes, first.toUtf8());
    EXPECT_TRUE(records[0].bytes.contains("\r\n  <command")) << "CR LF kept";
    EXPECT_EQ(records[1].bytes, firstReply.toUtf8());
    EXPECT_EQ(
        records[2].bytes,
        EngineEvent::document(EngineEvent::MenuButtonClick, XmlNode("Button").set("caption", "é")).toUtf8());
    EXPECT_EQ(records[3].bytes, "garbage");
    // The same reply string was written to again by the second command, so it now holds the reply
    // to "garbage".
    EXPECT_EQ(records[4].bytes, QString::fromStdU16String(reply).toUtf8());
}

TEST(CommandChannel, AppendsToAnExistingTrace) {
    QTemporaryDir dir;
    QFile old(dir.filePath("trace.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("event 2\nab\n");
    old.close();
    // "c\r\n" is three bytes, so the header says 3 and the newline after the body follows the CR
    // LF; the old record stays in place before it.
    TraceFile(old.fileName()).write("event", "c\r\n");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("event 2\nab\nevent 3\nc\r\n\n"));
}

TEST(CommandChannel, NoTraceWithoutAPath) {
    EXPECT_FALSE(TraceFile().isEnabled());
    qunsetenv("CADENGINE_TRACE");
    EXPECT_FALSE(TraceFile::fromEnvironment().isEnabled());
    qputenv("CADENGINE_TRACE", "/tmp/x.log");
    EXPECT_EQ(TraceFile::fromEnvironment().path(), "/tmp/x.log");
    // The variable is cleared again so that later tests start without a trace path.
    qunsetenv("CADENGINE_TRACE");
}
