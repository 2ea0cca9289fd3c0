/*
 * Loads the engine as a Qt plugin from CADENGINE_PLUGIN_FILE and talks to it only through
 * IControlPlugin and ICommandInterface, as a host would. For each test, the fixture creates one
 * control inside a host widget and looks up its command interface by id. send wraps a body in the
 * protocol envelope and returns the UTF-16 reply. The tests cover interface lookup, duplicate
 * loads, OnProcess subscriptions and the trace file.
 */
#include "commandinterface.h"
#include "controlplugin.h"
#include "enginecontract.h"
#include "xmlwalk.h"

#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// In lower case: the plugin compares ids by value.
const QString commandInterfaceId = QString::fromLatin1(EngineContract::commandInterfaceId).toLower();

// Wraps the body in an XML declaration and the root element with CRLF; any return other than 0
// fails the test, but the reply is still returned.
QString send(ICommandInterface *engine, const QString &body) {
    const QString request = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools "
                                           "version=\"2.0\">%1\r\n</cadsofttools>")
                                .arg(body);
    std::u16string reply;
    EXPECT_EQ(engine->command(request.toStdU16String(), reply), 0);
    return QString::fromStdU16String(reply);
}

// Collects the file attribute of each sibling entry four levels down; a reply that does not parse
// gives an empty list.
QStringList listedFiles(ICommandInterface *engine) {
    QStringList files;
    const auto reply = xmlwalk::parse(send(engine, "<getdrawingslist/>"));
    for (auto *e = reply ? xmlwalk::descend(*reply, 4) : nullptr; e; e = e->NextSiblingElement())
        files << xmlwalk::attribute(e, "file");
    return files;
}

// An ASSERT failure in SetUp returns early with the remaining pointers null, and gtest then skips
// the test body.
class CadEnginePlugin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
        plugin = qobject_cast<IControlPlugin *>(loader.instance());
        ASSERT_TRUE(plugin);
        control = plugin->createControl(&host);
        ASSERT_TRUE(control);
        engine = static_cast<ICommandInterface *>(plugin->queryInterface(control, commandInterfaceId));
        ASSERT_TRUE(engine);
    }

    // Declared before host, so members are destroyed in reverse order: host, and the control
    // parented to it, go before the loader.
    QPluginLoader loader{QStringLiteral(CADENGINE_PLUGIN_FILE)};
    QWidget host;
    IControlPlugin *plugin = nullptr;
    QWidget *control = nullptr;
    ICommandInterface *engine = nullptr;
};

} // namespace

TEST_F(CadEnginePlugin, AnswersToItsClassAndInterfaceIds) {
    const QJsonObject meta = loader.metaData().value("MetaData").toObject();
    EXPECT_EQ(meta.value("clsid").toString(), EngineContract::classId);
    EXPECT_EQ(control->parentWidget(), &host);
    // The braced upper-case form returns the same engine as the lower-cased id, so the plugin
    // compares ids regardless of case.
    EXPECT_EQ(plugin->queryInterface(control, "{71CC3B83-5821-4476-A8B6-A1C55B0A0B1C}"), engine);
    EXPECT_EQ(plugin->queryInterface(control, "{00000000-0000-0000-c000-000000000046}"), nullptr);
    EXPECT_EQ(plugin->queryInterface(control, "not an id"), nullptr);
    // Only a widget the plugin created answers; the host widget yields null.
    EXPECT_EQ(plugin->queryInterface(&host, commandInterfaceId), nullptr);
}

TEST_F(CadEnginePlugin, ListsADrawingOnceAfterTwoLoads) {
    QTemporaryDir dir;
    QFile file(dir.filePath("plan.dxf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n0\n20\n0\n40\n5\n0\nENDSEC\n0\nEOF\n");
    file.close();

    send(engine, QStringLiteral("<load file=\"%1\"/>").arg(file.fileName()));
    // Loading the same file a second time must not add a second entry.
    send(engine, QStringLiteral("<load file=\"%1\"/>").arg(file.fileName()));
    EXPECT_EQ(listedFiles(engine), QStringList{file.fileName()});
}

TEST_F(CadEnginePlugin, RaisesOnlySubscribedEventsThroughOnProcess) {
    QSignalSpy spy(control, SIGNAL(OnProcess(QString)));
    ASSERT_TRUE(spy.isValid());
    send(
        engine,
        "<buttonmenu  Caption=\"Batch\" ToolBar=\"B\" Page=\"P\" Type=\"3\"  Mode=\"ADD\">\r\n</buttonmenu>");
    QToolButton *button = nullptr;
    for (QToolButton *candidate : control->findChildren<QToolButton *>()) {
        if (candidate->text() == "Batch")
            button = candidate;
    }
    ASSERT_TRUE(button);

    // The clicks happen unsubscribed, subscribed, then after Enabled="False"; only the middle one
    // may emit.
    button->click();
    send(engine, "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>");
    button->click();
    send(engine, "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"False\"/>");
    button->click();

    ASSERT_EQ(spy.count(), 1);
    const auto event = xmlwalk::parse(spy.at(0).at(0).toString());
    ASSERT_TRUE(event);
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 2), "Instruction"), "OnMenuButtonClick");
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 3), "caption"), "Batch");
    EXPECT_FALSE(xmlwalk::attribute(xmlwalk::descend(*event, 3), "handle").isEmpty());
}

TEST_F(CadEnginePlugin, TracesTrafficWhenAsked) {
    QTemporaryDir dir;
    // Read when the control is created, so it is unset right after and later controls are not
    // traced.
    qputenv("CADENGINE_TRACE", dir.filePath("trace.log").toUtf8());
    QWidget *traced = plugin->createControl(&host);
    qunsetenv("CADENGINE_TRACE");
    auto *tracedEngine = static_cast<ICommandInterface *>(plugin->queryInterface(traced, commandInterfaceId));
    const QString reply = send(tracedEngine, "<getdrawingslist/>");

    QFile trace(dir.filePath("trace.log"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    const QByteArray replyBytes = reply.toUtf8();
    EXPECT_TRUE(text.startsWith("request "));
    // The trace must end with "reply", the reply's UTF-8 byte count, a newline, the reply itself
    // and a newline.
    EXPECT_TRUE(text.endsWith("reply " + QByteArray::number(replyBytes.size()) + "\n" + replyBytes + "\n"));
}
