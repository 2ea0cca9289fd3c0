// What the main window says to the engine: the start-up configuration and
// the actions behind the ribbon's extra buttons.
#include "cglobal.h"
#include "mainwindowfixture.h"
#include "qcommonmethod.h"

#include <QFile>
#include <QTranslator>
#include <QUrl>

namespace {
// Requests are compared byte for byte, so the CRLF line breaks and the CRLF-plus-two-spaces indent
// must match what the window writes.
const QString header =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
const QString footer = QStringLiteral("\r\n</cadsofttools>");
const QString nl = QStringLiteral("\r\n  ");

QString command(const QString &text) {
    return header + nl + QStringLiteral("<command text=\"%1\"/>").arg(text) + footer;
}

// The icon is read from the resource and base64-encoded into img, so a changed picture changes the
// expected text. A missing icon fails through the EXPECT. The doubled spaces before Caption and
// before Mode are part of the expected document.
QString button(const QString &caption, const QString &toolBar, const QString &page, int type,
               const QString &icon) {
    QFile file(icon);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << icon.toStdString();
    return header +
           QStringLiteral(
               "<buttonmenu  Caption=\"%1\" ToolBar=\"%2\" Page=\"%3\" Type=\"%4\"  Mode=\"ADD\">\r\n")
               .arg(caption, toolBar, page, QString::number(type)) +
           QStringLiteral("<icon img=\"%1\" Mode=\"0\"/>\r\n")
               .arg(QString::fromLatin1(file.readAll().toBase64())) +
           QStringLiteral("</buttonmenu>") + footer;
}

// The document the engine raises for a ribbon button click. The tests pass an empty handle to
// model a click without one.
QString event(const QString &caption, const QString &handle = "0x42") {
    return QStringLiteral("<cadsofttools version=\"2.0\"><Event><Process Instruction=\"OnMenuButtonClick\">"
                          "<Button caption=\"%1\" handle=\"%2\"/></Process></Event></cadsofttools>")
        .arg(caption, handle);
}
} // namespace

using EngineTraffic = MainWindowFixture;

TEST_F(EngineTraffic, StartUpSendsTheFifteenConfigurationDocumentsInOrder) {
    const QString tools = QStringLiteral("转换工具");
    // Fifteen documents in this order: language, command line on, background colour, shx path,
    // three event subscriptions, then the eight buttons, each with its icon.
    const QStringList expected = {
        command("SetLanguage English"),
        header + nl + "<command text=\"CommandLine\"/><command text=\"on\"/>" + footer,
        command("BackgroundColor 0 0 0"),
        command(QStringLiteral("shxdefaultpath &quot;%1&quot;").arg(CGlobal::getAppPath())),
        header + "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>" + footer,
        header + "<signtoevent Event=\"OnMenuContextClick\" Enabled=\"True\"/>" + footer,
        header + "<signtoevent Event=\"OnLayoutBeforeChange\" Enabled=\"True\"/>" + footer,
        button("页面到CAD", "转换", tools, 1, ":/Images/btn.page.bmp"),
        button("PDF到DWG", "转换", tools, 1, ":/Images/btn.dwg.bmp"),
        button("批量转图片", "批处理", tools, 3, ":/Images/btn.export.image.bmp"),
        button("批量转PDF", "批处理", tools, 3, ":/Images/btn.export.pdf.bmp"),
        button("批量转DWG", "批处理", tools, 3, ":/Images/btn.export.dwg.bmp"),
        button("批量转格式", "批处理", tools, 3, ":/Images/batch.convert.bmp"),
        button("批量打印", "批处理", tools, 3, ":/Images/batch.print.bmp"),
        button("CAD转换器", "推广", "相关软件", 1, ":/Images/btn.convert.bmp"),
    };
    const QStringList sent = requests();
    ASSERT_GE(sent.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sent.at(i), expected.at(i)) << "document " << i + 1;
    // The count must match exactly, since the first poll waits for the timer.
    EXPECT_EQ(sent.size(), expected.size()) << "nothing else before the first poll";
}

TEST_F(EngineTraffic, EachExtraButtonClickEndsInItsAction) {
    QList<QUrl> opened;
    // Captures opened URLs instead of opening them. The opener is reset to empty at the end so
    // later tests see the default.
    QCommonMethod::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // Each caption leads either to one command sent or, when null, to the one page opened. The
    // five converter captions all send Batch.
    const struct {
        const char *caption;
        const char *command; // null: the converter's page
    } cases[] = {
        {"页面到CAD", "PagetoCAD"}, {"PDF到DWG", "Batch"},  {"批量转图片", "Batch"},
        {"批量转PDF", "Batch"},     {"批量转DWG", "Batch"}, {"批量转格式", "Batch"},
        {"批量打印", "BatchPrint"}, {"CAD转换器", nullptr}, {"CAD看图软件", nullptr},
    };
    for (const auto &c : cases) {
        clearRequests();
        opened.clear();
        // raiseEvent on the fake control hands the document to the window as if the engine had
        // raised it.
        QMetaObject::invokeMethod(control(), "raiseEvent",
                                  Q_ARG(QString, event(QString::fromUtf8(c.caption))));
        if (c.command) {
            EXPECT_EQ(requests(), QStringList{command(c.command)}) << c.caption;
            EXPECT_TRUE(opened.isEmpty()) << c.caption;
        } else {
            EXPECT_TRUE(requests().isEmpty()) << c.caption;
            EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.morvane.example/")})
                << c.caption;
        }
    }
    QCommonMethod::setUrlOpener({});
}

TEST_F(EngineTraffic, ClicksWithoutHandleOrWithUnknownCaptionsDoNothing) {
    clearRequests();
    // A click without a handle, a caption with no action, and text that is not XML must each send
    // nothing.
    QMetaObject::invokeMethod(control(), "raiseEvent", Q_ARG(QString, event("批量打印", "")));
    QMetaObject::invokeMethod(control(), "raiseEvent", Q_ARG(QString, event("Zoom")));
    QMetaObject::invokeMethod(control(), "raiseEvent", Q_ARG(QString, QStringLiteral("<not xml")));
    EXPECT_TRUE(requests().isEmpty());
}

// The shipped English translation changes every caption; the buttons still act.
TEST(EngineTrafficInEnglish, TranslatedButtonsStillReachTheirActions) {
    // The English translator is installed before this window is built, so the buttons are added
    // with translated captions.
    initResources();
    QTranslator english;
    ASSERT_TRUE(english.load(qEnvironmentVariable("VEXMOOR_APP_DIR") + "/language/vexmoor_en.qm"));
    QCoreApplication::installTranslator(&english);
    QMainWidget window;
    // The fake control is reached through the QAxWidget named axWidget. Its requests property
    // already holds everything sent during start-up.
    QWidget *control = window.findChild<QAxWidget *>("axWidget")->control();
    const QStringList sent = control->property("requests").toStringList();
    QList<QUrl> opened;
    QCommonMethod::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const struct {
        const char *caption;
        const char *command; // null: the converter's page
    } cases[] = {
        {"Page to CAD", "PagetoCAD"},  {"PDF to DWG", "Batch"},    {"Batch to image", "Batch"},
        {"Batch to PDF", "Batch"},     {"Batch to DWG", "Batch"},  {"Batch convert", "Batch"},
        {"Batch print", "BatchPrint"}, {"CAD Converter", nullptr}, {"CAD Viewer", nullptr},
        {"批量打印", "BatchPrint"}, // an engine showing the untranslated caption
    };
    for (const auto &c : cases) {
        // Each command button must have been added under its translated caption. The untranslated
        // caption is skipped here because it was never sent.
        if (c.command && QByteArray(c.caption) != "批量打印") {
            EXPECT_TRUE(sent.join("\n").contains(QStringLiteral("Caption=\"%1\"").arg(c.caption)))
                << c.caption;
        }
        control->setProperty("requests", QStringList());
        opened.clear();
        QMetaObject::invokeMethod(control, "raiseEvent", Q_ARG(QString, event(QString::fromUtf8(c.caption))));
        if (c.command) {
            EXPECT_EQ(control->property("requests").toStringList(), QStringList{command(c.command)})
                << c.caption;
        } else {
            EXPECT_EQ(opened.size(), 1) << c.caption;
        }
    }
    QCommonMethod::setUrlOpener({});
    // Removed so that later tests run untranslated.
    QCoreApplication::removeTranslator(&english);
}
