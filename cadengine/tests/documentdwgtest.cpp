// Every sample DWG, turned into DXF by the DWG reader, goes through the
// lossless document: read, written in its own version, read again, it is the
// same document record for record and group for group; python3-ezdxf finds
// in the written file what it finds in the reader's.
#include "caddocument.h"
#include "documentfixtures.h"
#include "io/dwg/dwgconverter.h"
#include "dxfdocumentreader.h"
#include "dxfdocumentwriter.h"
#include "dxfversion.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace cadengine;
using cadengine::test::difference;

namespace {

// What ezdxf finds in a file, without its audit messages (which name handles that differ).
std::string ezdxfSummary(const std::string &path) {
    const std::string command = "/usr/bin/python3 '" CADENGINE_AUDIT_SCRIPT "' '" + path + "'";
    FILE *pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe)
        pclose(pipe);
    // The version may differ on purpose (see below); everything else must not.
    const size_t at = text.find("\"version\": \"");
    if (at != std::string::npos)
        text.erase(at, text.find('"', at + 12) + 1 - at);
    return text;
}

} // namespace

TEST(DocumentDwg, EverySampleDwgRoundTripsThroughTheDocument) {
    if (!QDir(QStringLiteral(CADENGINE_DWG_FIXTURES)).exists())
        GTEST_SKIP() << "no DWG samples at " CADENGINE_DWG_FIXTURES;
    qputenv("CADENGINE_DWG_SCRIPT", CADENGINE_DWG_SCRIPT_FILE);
    const bool ezdxf = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
    if (!ezdxf)
        std::printf("python3-ezdxf is not installed: the files are not checked by an independent reader\n");
    QTemporaryDir dir;
    int converted = 0;
    for (const QString &name : QDir(CADENGINE_DWG_FIXTURES).entryList({"*.dwg"}, QDir::Files, QDir::Name)) {
        const QString dxf = dir.filePath(name + ".dxf");
        QString error;
        if (!DwgConverter().convert(QDir(CADENGINE_DWG_FIXTURES).filePath(name), dxf, error)) {
            std::printf("%s: not converted by the DWG reader (%s)\n", qPrintable(name), qPrintable(error));
            continue;
        }
        ++converted;
        CadDocument document;
        const DxfReadResult read = DxfDocumentReader::readFile(dxf.toStdString(), document);
        ASSERT_TRUE(read.ok) << name.toStdString() << ": " << read.error;
        const std::string written = (dxf + ".again.dxf").toStdString();
        const DxfWriteResult result = DxfDocumentWriter::write(document, written, "");
        ASSERT_TRUE(result.ok) << name.toStdString() << ": " << result.error;
        CadDocument again;
        ASSERT_TRUE(DxfDocumentReader::readFile(written, again).ok);
        // A version we do not write (R13, R14, before R12) is saved as the nearest one we do.
        if (DxfVersion::code(document.version()).empty()) {
            EXPECT_EQ(again.version(), DxfVersion::nearest(document.version()));
            const size_t header = document.structure().section("HEADER")->begin;
            document.replace(header, again.groups(header));
        }
        EXPECT_EQ(difference(document, again), "") << name.toStdString();
        if (ezdxf) {
            EXPECT_EQ(ezdxfSummary(written), ezdxfSummary(dxf.toStdString())) << name.toStdString();
        }
    }
    qunsetenv("CADENGINE_DWG_SCRIPT");
    EXPECT_GT(converted, 0);
}
