#pragma once

#include "dxfreadresult.h"

#include <string>
#include <string_view>

namespace cadengine {

class CadDocument;
struct TokenizedPart;

// Reads an ASCII or binary DXF file (R12 to 2018) into a CadDocument,
// keeping every group. Text is decoded from the file's code page (files
// before 2007) or UTF-8. Large text files are read in parts on all cores.
// Nothing is allocated from a count the file announces.
class DxfDocumentReader {
public:
    static DxfReadResult readFile(const std::string &path, CadDocument &document, int threads = 0);
    static DxfReadResult readBytes(std::string_view bytes, CadDocument &document, int threads = 0);

    // Below this many bytes a file is read in one part.
    static constexpr size_t partMinimum = 2 << 20;

    // The value of a HEADER variable found by a quick look at the text, without reading it.
    static std::string probeHeader(std::string_view text, std::string_view name);
    // The code page the file's strings are in: "UTF-8" from 2007 on, else $DWGCODEPAGE.
    static std::string codePageOf(const std::string &version, const std::string &dwgCodePage);

private:
    static DxfReadResult readText(std::string_view text, CadDocument &document, int threads);
    static DxfReadResult readBinary(std::string_view data, CadDocument &document);
    static bool readParts(std::string_view text, char lineEnd, const std::string &codePage, int parts,
                          std::vector<TokenizedPart> &out);
    static DxfReadResult finish(std::vector<TokenizedPart> &parts, CadDocument &document, bool binary);
};

} // namespace cadengine
