#include "io/dxfreader.h"
#include "io/dxfwriter.h"
#include "io/textdecoder.h"
#include "toolfixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace toolfixtures;

TEST(DxfWriter, WritesWhatTheReaderReadsBackAsTheSameModel) {
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"every kind", everyKind()},
        {"lines", lines(5)},
        {"empty", drawing(QByteArray())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Drawing source, first, second;
        QString error;
        ASSERT_TRUE(DxfReader::read(write(dir.path(), "source.dxf", c.content), source, error))
            << error.toStdString();
        ASSERT_TRUE(DxfWriter::write(source, dir.filePath("first.dxf"), error)) << error.toStdString();
        ASSERT_TRUE(DxfReader::read(dir.filePath("first.dxf"), first, error)) << error.toStdString();
        expectSameDrawing(source, first);
        EXPECT_TRUE(first.notes.isEmpty()) << first.notes.join("; ").toStdString();
        // Written again, the model gives the very same file.
        ASSERT_TRUE(DxfWriter::write(first, dir.filePath("second.dxf"), error));
        EXPECT_EQ(readAll(dir.filePath("first.dxf")), readAll(dir.filePath("second.dxf")));
    }
}

TEST(DxfWriter, EscapesWhatTheDecoderReadsBack) {
    const struct {
        QString text;
        std::string escaped;
    } cases[] = {
        {QStringLiteral("布局2"), "\\U+5E03\\U+5C402"},
        {QStringLiteral("Ä0") + QString::fromUcs4(U"\U0001F600"), "\\U+00C40\\U+D83D\\U+DE00"},
        {QStringLiteral("plain"), "plain"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DxfWriter::escaped(c.text), c.escaped);
        EXPECT_EQ(TextDecoder::unescape(QString::fromStdString(c.escaped)), c.text);
    }
}

TEST(DxfWriter, SaysWhenItCannotWrite) {
    QString error;
    EXPECT_FALSE(DxfWriter::write(Drawing(), "/nonexistent-folder/a.dxf", error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/a.dxf")) << error.toStdString();
}
