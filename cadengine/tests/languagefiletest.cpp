/*
 * Tests LanguageFile, which reads INI-style text into "Section/key" values and finds language
 * files by name. Some tests hand text straight to parse. Others call load(folder, name, kind),
 * which looks in the shipped data and in the user's data folder. Files written through
 * ScopedDataFile stand for a user's copy, and they are expected to win over the shipped file. The
 * last tests check the shipped translations against each other, and against every key the engine's
 * sources and ribbon layout ask for.
 */
#include "document/languagefile.h"
#include "document/datafolder.h"
#include "scopeddatafile.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace cadengine;

TEST(LanguageFile, ReadsSectionsCommentsAndLineBreaks) {
    // The text opens with the UTF-8 byte order mark and mixes \r\n and \n endings. It has ';' and
    // '#' comment lines, a line with no '=' and a line with an empty key. The checks below show
    // all of these are skipped or tolerated.
    const LanguageFile file = LanguageFile::parse("\xEF\xBB\xBF; a comment\n"
                                                  "[Pages]\r\n"
                                                  "  Viewer = 查看器 \r\n"
                                                  "# another comment\n"
                                                  "no equals sign\n"
                                                  "=no key\n"
                                                  "[Tips]\n"
                                                  "2=second\\nline\n"
                                                  "1=first\n");
    // Spaces around the key and the value are trimmed, so "  Viewer = 查看器 " gives the key
    // Pages/Viewer and a value with no trailing space.
    EXPECT_EQ(file.value("Pages/Viewer"), "查看器");
    // The two-character escape backslash-n in the file becomes a real newline in the value.
    EXPECT_EQ(file.value("Tips/2"), "second\nline");
    // values lists a section in the order the file gives it, not by key, so "2" comes before "1".
    EXPECT_EQ(file.values("Tips"), QStringList({"second\nline", "first"})) << "file order";
    // The three keys are Pages/Viewer, Tips/2 and Tips/1; the malformed lines add none.
    EXPECT_EQ(file.keys().size(), 3);
    // value has no fallback: a missing key gives an empty string.
    EXPECT_TRUE(file.value("Pages/Editor").isEmpty());
    // text fills a missing key from the engine's built-in English.
    EXPECT_EQ(file.text("Messages/Error"), "Error: %1") << "the engine's English fills gaps";
    // When the built-in English lacks the key too, text returns the key itself.
    EXPECT_EQ(file.text("No/Such"), "No/Such");
}

TEST(LanguageFile, ShippedLanguagesHaveTheSameKeys) {
    for (const char *kind : {"lng", "hints"}) {
        // Comparing with a QByteArray compares contents; two const char pointers would only
        // compare addresses.
        const QString folder = kind == QByteArray("lng") ? "lng" : "Hints";
        const auto english = LanguageFile::load(folder, "English", kind);
        const auto chinese = LanguageFile::load(folder, "Chinese", kind);
        ASSERT_TRUE(english && chinese) << kind;
        EXPECT_FALSE(english->isEmpty()) << kind;
        // Comparing lists needs the same keys in the same order, not just the same set.
        EXPECT_EQ(english->keys(), chinese->keys()) << kind;
    }
}

// Case and surrounding spaces are ignored. An unknown name, an empty name or a name holding a path
// yields no file, and name() reports the stored spelling.
TEST(LanguageFile, LoadsByNameIgnoringCase) {
    const struct {
        const char *asked;
        const char *name; // nullptr: no such language
    } cases[] = {
        {"English", "English"}, {"chinese", "Chinese"}, {"CHINESE", "Chinese"},      {" English ", "English"},
        {"Klingon", nullptr},   {"", nullptr},          {"../lng/English", nullptr},
    };
    for (const auto &c : cases) {
        const auto file = LanguageFile::load("lng", c.asked, "lng");
        EXPECT_EQ(bool(file), c.name != nullptr) << c.asked;
        if (file && c.name) {
            EXPECT_EQ(file->name(), c.name) << c.asked;
        }
    }
}

TEST(LanguageFile, TheDataFoldersFileComesFirst) {
    // The copy's file name is lower case with an upper-case extension, yet load must still find it
    // for "English" and prefer it to the shipped file.
    const ScopedDataFile english("lng/english.LNG", "[Pages]\nViewer=Looker\n");
    const auto file = LanguageFile::load("lng", "English", "lng");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), english.path());
    EXPECT_EQ(file->value("Pages/Viewer"), "Looker");
    // Keys the user's copy lacks still come through text from the built-in English.
    EXPECT_EQ(file->text("Messages/Language"), "Language: %1") << "an old file misses newer texts";
}

namespace {

// Every "Section/key" the engine's sources and its ribbon layout ask for.
QSet<QString> keysInUse() {
    QSet<QString> keys;
    // If the variable is unset the root becomes "/cadengine", nothing is found, and the size check
    // in the test below fails.
    const QDir root(qEnvironmentVariable("VEXMOOR_SOURCE_DIR") + "/cadengine");
    const struct {
        const char *pattern;
        const char *prefix;
    } uses[] = {
        {R"re(lngText\("([A-Za-z]+/[A-Za-z0-9]+)"\))re", ""},
        {R"re(text\(QStringLiteral\("([A-Za-z]+/[A-Za-z0-9]+)"\)\))re", ""},
        {R"re(\bsay\("([A-Za-z]+)"\))re", "Messages/"},
    };
    QDirIterator files(root.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Test sources are skipped, so keys used only by tests, such as "No/Such", are not
        // required of every language.
        if (path.contains("/tests/"))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto &use : uses) {
            QRegularExpressionMatchIterator found = QRegularExpression(use.pattern).globalMatch(source);
            while (found.hasNext())
                keys << use.prefix + found.next().captured(1);
        }
    }
    // The ribbon layout names pages, toolbars and groups, and its buttons carry numeric hrefs;
    // each becomes a key in the matching section.
    QFile layout(root.filePath("data/Interface.xml"));
    layout.open(QIODevice::ReadOnly);
    const QString xml = QString::fromUtf8(layout.readAll());
    const struct {
        const char *pattern;
        const char *section;
    } named[] = {
        {R"re(<Page Name="([^"]+)")re", "Pages/"},
        {R"re(<ToolBar Name="([^"]+)")re", "ToolBars/"},
        {R"re(<GroupItem Name="([^"]+)")re", "Groups/"},
        {R"re(Href="(\d+)")re", "Buttons/"},
    };
    for (const auto &each : named) {
        QRegularExpressionMatchIterator found = QRegularExpression(each.pattern).globalMatch(xml);
        while (found.hasNext())
            keys << each.section + found.next().captured(1);
    }
    return keys;
}

} // namespace

TEST(LanguageFile, EveryTextTheEngineShowsIsInEveryLanguage) {
    const QSet<QString> keys = keysInUse();
    // Requiring more than 100 keys stops a scan that found no sources from passing with nothing
    // checked.
    ASSERT_GT(keys.size(), 100) << "the sources were not found: "
                                << qPrintable(qEnvironmentVariable("VEXMOOR_SOURCE_DIR"));
    const QDir shipped(qEnvironmentVariable("VEXMOOR_SOURCE_DIR") + "/cadengine/data/lng");
    const QStringList languages = shipped.entryList({"*.lng"}, QDir::Files);
    // A new .lng file changes this list and fails here until the expectation lists it.
    ASSERT_EQ(languages, (QStringList{"Chinese.lng", "English.lng"}));
    for (const QString &name : languages) {
        QFile file(shipped.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        // parse is used rather than load, so neither a data-folder copy nor the English fallback
        // can hide a gap.
        const LanguageFile texts = LanguageFile::parse(file.readAll());
        QStringList missing;
        for (const QString &key : keys) {
            // value, not text, since text would fill the gap with English or the key.
            if (texts.value(key).isEmpty())
                missing << key;
        }
        // Sorting keeps the failure message stable, because QSet has no order.
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(name) << " lacks " << qPrintable(missing.join(", "));
    }
}

// Each key's %-digit placeholders are compared as sorted sets, so a translation may reorder or
// repeat them. For example, "%2 of %1 %1" gives {%1, %2}.
TEST(LanguageFile, TranslationsKeepThePlaceholders) {
    const auto english = LanguageFile::load("lng", "English", "lng");
    const auto chinese = LanguageFile::load("lng", "Chinese", "lng");
    ASSERT_TRUE(english && chinese);
    const QRegularExpression placeholder("%\\d");
    for (const QString &key : english->keys()) {
        QStringList expected, found;
        for (auto it = placeholder.globalMatch(english->value(key)); it.hasNext();)
            expected << it.next().captured(0);
        for (auto it = placeholder.globalMatch(chinese->value(key)); it.hasNext();)
            found << it.next().captured(0);
        expected.sort();
        found.sort();
        expected.removeDuplicates();
        found.removeDuplicates();
        EXPECT_EQ(found, expected) << qPrintable(key);
    }
}

TEST(LanguageFile, AnOlderCopyInTheDataFolderGetsTheNewerTextsInItsOwnLanguage) {
    const ScopedDataFile chinese("lng/Chinese.lng", "[Pages]\nViewer=旧查看器\n");
    const auto file = LanguageFile::load("lng", "Chinese", "lng");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value("Pages/Viewer"), "旧查看器") << "the user's copy wins";
    // Keys missing from the user's Chinese copy come from the shipped Chinese file, not from
    // English.
    EXPECT_EQ(file->value("Batch/Start"), "开始") << "not the English fallback";
}
