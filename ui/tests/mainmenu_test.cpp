// The title bar's menu: its four links and dialogs, and the language chosen
// for the next start.
#include "logger.h"
#include "mainwindowfixture.h"
#include "qcommonmethod.h"
#include "uilanguage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The services library's records while a test runs.
struct LogCapture {
    QStringList lines;
    // Turns on debug records and keeps every message. The destructor clears the callback rather
    // than restoring an earlier one.
    LogCapture() {
        logger::m_bDebug = true;
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) {
            lines << QString::fromStdWString(record->message);
        };
    }
    ~LogCapture() {
        logger::m_callback = nullptr;
        logger::m_bDebug = false;
    }
};

// A start.ini of the test's own, not there yet.
struct TestSettingsFile {
    QTemporaryDir dir;
    // Points the language settings at a file in a fresh temporary folder and clears that path on
    // destruction, so no shared start.ini is read or written.
    TestSettingsFile() { UiLanguage::setSettingsPath(dir.filePath("start.ini")); }
    ~TestSettingsFile() { UiLanguage::setSettingsPath(QString()); }
};

// Searches the menu and its submenus depth-first by text and returns the first match, or null.
QAction *entry(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = entry(action->menu(), text))
                return inner;
    }
    return nullptr;
}

} // namespace

class MainMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        // Members are built before SetUp runs, so the window made by the base SetUp already sees
        // the temporary settings path.
        MainWindowFixture::SetUp(); // after the settings file is in place
        QCommonMethod::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { QCommonMethod::setUrlOpener({}); }

    TestSettingsFile settings;
    QList<QUrl> opened;
};

TEST_F(MainMenu, EachEntryDoesItsJob) {
    // Two entries open pages from urlFor with an empty second argument. The other two show dialogs
    // of the services library, checked through the text those dialogs log.
    const struct {
        const char *text;
        const char *page;   // a web page opened, or
        const char *logged; // a dialog of the services library, as its record reads
    } cases[] = {
        {"产品官网", "home", nullptr},
        {"帮助中心", "tutorial", nullptr},
        {"检查更新", nullptr, "QMsgBox: 当前已是最新版本"},
        {"关于我们", nullptr, "关于我们: "},
    };
    for (const auto &c : cases) {
        opened.clear();
        LogCapture log;
        QAction *action = entry(window->titleMenu(), QString::fromUtf8(c.text));
        ASSERT_NE(action, nullptr) << c.text;
        action->trigger();
        if (c.page) {
            EXPECT_EQ(opened, QList<QUrl>{QCommonMethod::urlFor(c.page, "")}) << c.text;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.text;
            EXPECT_TRUE(log.lines.join("\n").contains(c.logged))
                << c.text << ": " << qPrintable(log.lines.join("\n"));
        }
    }
}

TEST_F(MainMenu, TheLanguageChosenIsSavedAndTakesEffectAtTheNextStart) {
    QMenu *menu = window->titleMenu();
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << (action->isSeparator() ? "-" : action->text());
    // Top-level entries in order, with separators shown as "-". The language choices sit in a
    // submenu, which entry() searches.
    EXPECT_EQ(entries, (QStringList{"产品官网", "-", "帮助中心", "检查更新", "关于我们", "-", "语言"}));
    EXPECT_TRUE(entry(menu, "English")->isChecked()) << "without start.ini the language is English";

    LogCapture log;
    clearRequests();
    // Choosing the other language writes zh under config/language and logs a notice, but sends
    // nothing to the engine.
    entry(menu, "中文")->trigger();
    QSettings saved(UiLanguage::settingsPath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("config/language").toString(), "zh");
    EXPECT_TRUE(log.lines.join("\n").contains("下次启动")) << qPrintable(log.lines.join("\n"));
    EXPECT_TRUE(requests().isEmpty()) << "nothing changes in this run";

    // The next start: the menu ticks the saved language and the engine speaks it.
    window.reset();
    // A new window is the next start: it reads the saved file, ticks that language and sends
    // SetLanguage Chinese first.
    window = std::make_unique<QMainWidget>();
    EXPECT_TRUE(entry(window->titleMenu(), "中文")->isChecked());
    EXPECT_FALSE(entry(window->titleMenu(), "English")->isChecked());
    ASSERT_FALSE(requests().isEmpty());
    EXPECT_TRUE(requests().first().contains("<command text=\"SetLanguage Chinese\"/>"));
}

TEST_F(MainMenu, ASettingsFileThatCannotBeWrittenIsReported) {
    // A folder placed at the settings path makes the write fail. The error is logged, and the
    // saved language still reads en.
    ASSERT_TRUE(QDir().mkpath(UiLanguage::settingsPath())) << "a folder where the file should be";
    LogCapture log;
    entry(window->titleMenu(), "中文")->trigger();
    EXPECT_TRUE(log.lines.join("\n").contains("无法保存语言设置")) << qPrintable(log.lines.join("\n"));
    EXPECT_EQ(UiLanguage::saved(), "en");
}
