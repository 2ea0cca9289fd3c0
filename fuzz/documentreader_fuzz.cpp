// Any bytes as a DXF file for the lossless reader. A file it cannot read must
// be refused with a message; one it reads must write in every version, and
// what it writes in its own version must read again.
#include "caddocument.h"
#include "dxfdocumentreader.h"
#include "dxfdocumentwriter.h"
#include "dxfversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace cadengine;
    CadDocument document;
    const DxfReadResult read = DxfDocumentReader::readBytes(
        std::string_view(reinterpret_cast<const char *>(data), size), document, 1);
    if (!read.ok) {
        if (read.error.empty())
            std::abort();
        return 0;
    }
    for (const auto &version : DxfVersion::all()) {
        std::string text;
        const DxfWriteResult written = DxfDocumentWriter::writeToString(document, text, version.code);
        if (!written.ok && written.error.empty())
            std::abort();
    }
    // What it writes in the drawing's own version it reads again.
    std::string text;
    if (DxfDocumentWriter::writeToString(document, text, "").ok) {
        CadDocument again;
        if (!DxfDocumentReader::readBytes(text, again, 1).ok)
            std::abort();
    }
    return 0;
}
