#pragma once

#include "dxfgroup.h"
#include "dxfwriteresult.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cadengine {

class CadDocument;
class R12Converter;
class TextCodec;

// Writes a CadDocument as ASCII DXF of a chosen version. Records read from
// the file go out with all their groups; added ones get fresh handles and
// $HANDSEED follows the largest handle. Text is in the version's encoding:
// the drawing's code page before 2007, UTF-8 from 2007. Writing R12 from a
// later drawing converts down (R12Converter) and reports what changed.
class DxfDocumentWriter {
public:
    // version: "AC1015", "2000", "R12", ...; empty keeps the drawing's own.
    static DxfWriteResult write(const CadDocument &document, const std::string &path,
                                const std::string &version);
    static DxfWriteResult writeToString(const CadDocument &document, std::string &out,
                                        const std::string &version);

private:
    using Sink = std::function<bool(std::string_view)>;
    static DxfWriteResult run(const CadDocument &document, const std::string &version, const Sink &sink);
    static std::vector<DxfGroup> header(const std::vector<DxfGroup> &groups, const std::string &version,
                                        uint64_t handseed);
    static void appendGroups(const std::vector<DxfGroup> &groups, TextCodec &codec, std::string &out);
    static void appendGroup(int code, std::string_view value, TextCodec &codec, std::string &out);
    static void appendRecord(const CadDocument &document, size_t index, TextCodec &codec, std::string &out);
    static void writeChanged(const CadDocument &document, size_t index, uint64_t fresh, bool isHeader,
                             uint64_t handseed, const std::string &version, bool convert,
                             R12Converter &converter, TextCodec &codec, std::string &out);
};

} // namespace cadengine
