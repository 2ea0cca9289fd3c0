#include "protocol/languagefile.h"
#include "protocol/datafolder.h"
#include "scopeddatafile.h"

#include <gtest/gtest.h>

using namespace cadengine;

TEST(LanguageFile, ReadsSectionsCommentsAndLineBreaks) {
    const LanguageFile file = LanguageFile::parse("\xEF\xBB\xBF; a comment\n"
                                                  "[Pages]\r\n"
                                                  "  Viewer = 查看器 \r\n"
                                                  "# another comment\n"
                                                  "no equals sign\n"
                                                  "=no key\n"
                                                  "[Tips]\n"
                                                  "2=second\\nline\n"
                                                  "1=first\n");
    EXPECT_EQ(file.value("Pages/Viewer"), "查看器");
    EXPECT_EQ(file.value("Tips/2"), "second\nline");
    EXPECT_EQ(file.values("Tips"), QStringList({"second\nline", "first"})) << "file order";
    EXPECT_EQ(file.keys().size(), 3);
    EXPECT_TRUE(file.value("Pages/Editor").isEmpty());
    EXPECT_EQ(file.text("Messages/Error"), "Error: %1") << "the engine's English fills gaps";
    EXPECT_EQ(file.text("No/Such"), "No/Such");
}

TEST(LanguageFile, ShippedLanguagesHaveTheSameKeys) {
    for (const char *kind : {"lng", "hints"}) {
        const QString folder = kind == QByteArray("lng") ? "lng" : "Hints";
        const auto english = LanguageFile::load(folder, "English", kind);
        const auto chinese = LanguageFile::load(folder, "Chinese", kind);
        ASSERT_TRUE(english && chinese) << kind;
        EXPECT_FALSE(english->isEmpty()) << kind;
        EXPECT_EQ(english->keys(), chinese->keys()) << kind;
    }
}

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
    const ScopedDataFile english("lng/english.LNG", "[Pages]\nViewer=Looker\n");
    const auto file = LanguageFile::load("lng", "English", "lng");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), english.path());
    EXPECT_EQ(file->value("Pages/Viewer"), "Looker");
    EXPECT_EQ(file->text("Messages/Language"), "Language: %1") << "an old file misses newer texts";
}
