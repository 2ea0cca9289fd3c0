/*
 * Writes a CadDocument as DXF text, either to a file through AtomicFileWriter or to a string, both
 * through run, which streams bytes to a sink. run picks the target version and gives each added
 * live record that lacks a handle a new handle above both the largest handle and $HANDSEED. It
 * then writes the records in order: untouched records go out group by group, while the record at
 * the start of the HEADER span, records given a new handle, and every record during an R12
 * conversion are first rebuilt as group lists. Output collects in a buffer handed to the sink each
 * time it reaches a MiB and once at the end, after an EOF record is added if the document lacks
 * one.
 */
#include "dxfdocumentwriter.h"

#include "atomicfilewriter.h"
#include "caddocument.h"
#include "dxfdocumentreader.h"
#include "dxfversion.h"
#include "r12converter.h"
#include "textcodec.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace cadengine {

namespace {

constexpr size_t flushSize = 1 << 20;

std::string hex(uint64_t value) {
    char buffer[24];
    // Upper-case hex without leading zeros, so 255 becomes "FF"; 24 bytes hold any 64-bit value.
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

bool hasHandle(const std::vector<DxfGroup> &groups) {
    // A DIMSTYLE record carries its handle in group 105, every other record in group 5.
    const int code = !groups.empty() && groups.front().value == "DIMSTYLE" ? 105 : 5;
    for (const DxfGroup &group : groups)
        if (group.code == code)
            return true;
    return false;
}

// Whether an R12 drawing already has what later versions need (block records and objects).
bool hasLaterStructure(const CadDocument &document) {
    return document.structure().table("BLOCK_RECORD") && document.structure().section("OBJECTS");
}

// A drawing read from a truncated file still gets its end marker.
bool endsWithEof(const CadDocument &document) {
    // Scanning back past removed records, the last live record decides; a document with no live
    // record gives false.
    for (size_t i = document.recordCount(); i-- > 0;)
        if (!document.removed(i))
            return document.typeName(i) == "EOF";
    return false;
}

} // namespace

DxfWriteResult DxfDocumentWriter::write(const CadDocument &document, const std::string &path,
                                        const std::string &version) {
    AtomicFileWriter file(path);
    if (!file.ok()) {
        DxfWriteResult result;
        result.error = file.error();
        return result;
    }
    DxfWriteResult result = run(document, version, [&](std::string_view bytes) { return file.write(bytes); });
    // The file is committed only when every byte reached it.
    if (result.ok && !file.commit()) {
        result.ok = false;
        result.error = file.error();
    } else if (!result.ok && !file.ok()) {
        // A failed sink leaves run's error empty, so the file's own error is reported instead.
        result.error = file.error();
    }
    return result;
}

DxfWriteResult DxfDocumentWriter::writeToString(const CadDocument &document, std::string &out,
                                                const std::string &version) {
    out.clear();
    // A string sink never fails, so run can only fail on the version or an exception.
    return run(document, version, [&](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
}

std::vector<DxfGroup> DxfDocumentWriter::header(const std::vector<DxfGroup> &groups,
                                                const std::string &version, uint64_t handseed) {
    std::vector<DxfGroup> result;
    std::string variable;
    bool sawHandseed = false, sawHandling = false;
    for (const DxfGroup &group : groups) {
        // variable holds the name from the latest group 9, so the value groups after it are known.
        if (group.code == 9)
            variable = group.value;
        else if (variable == "$ACADVER" && group.code == 1) {
            result.push_back({1, version});
            continue;
        } else if (variable == "$HANDSEED" && group.code == 5 && handseed) {
            sawHandseed = true;
            result.push_back({5, hex(handseed)});
            continue;
        }
        sawHandling = sawHandling || (group.code == 9 && group.value == "$HANDLING");
        result.push_back(group);
    }
    if (!sawHandseed && handseed) {
        result.push_back({9, "$HANDSEED"});
        result.push_back({5, hex(handseed)});
    }
    // An R12 target without $HANDLING gets it set to 1.
    if (DxfVersion::isR12(version) && !sawHandling) {
        result.push_back({9, "$HANDLING"});
        result.push_back({70, "1"});
    }
    return result;
}

void DxfDocumentWriter::appendRecord(const CadDocument &document, size_t index, TextCodec &codec,
                                     std::string &out) {
    TagCursor cursor = document.cursor(index);
    DxfGroupView group;
    // Streams the stored groups through a cursor, without building a vector of copies.
    while (cursor.next(group))
        appendGroup(group.code, group.value, codec, out);
}

void DxfDocumentWriter::writeChanged(const CadDocument &document, size_t index, uint64_t fresh, bool isHeader,
                                     uint64_t handseed, const std::string &version, bool convert,
                                     R12Converter &converter, TextCodec &codec, std::string &out) {
    std::vector<DxfGroup> groups = document.groups(index);
    if (fresh && !hasHandle(groups))
        groups.insert(groups.begin() + 1, {groups.front().value == "DIMSTYLE" ? 105 : 5, hex(fresh)});
    if (isHeader)
        groups = header(groups, version, handseed);
    if (!convert) {
        appendGroups(groups, codec, out);
        return;
    }
    std::vector<std::vector<DxfGroup>> converted;
    // One record may become several records, or none, in the R12 form.
    converter.convert(groups, converted);
    for (const auto &record : converted)
        appendGroups(record, codec, out);
}

void DxfDocumentWriter::appendGroup(int code, std::string_view value, TextCodec &codec, std::string &out) {
    // Right-aligned in three columns, as AutoCAD writes them.
    char digits[16];
    // Right-aligned to three columns: code 5 becomes "  5\n", while 1001 takes four.
    const int length = std::snprintf(digits, sizeof digits, "%3d\n", code);
    out.append(digits, static_cast<size_t>(length));
    // start marks where the value begins, so only its encoded bytes are scanned.
    const size_t start = out.size();
    codec.encode(value, out);
    // A line end inside a value (from a binary file) would end the line early.
    for (size_t i = start; i < out.size(); ++i)
        if (out[i] == '\n' || out[i] == '\r')
            out[i] = ' ';
    out.push_back('\n');
}

void DxfDocumentWriter::appendGroups(const std::vector<DxfGroup> &groups, TextCodec &codec,
                                     std::string &out) {
    for (const DxfGroup &group : groups)
        appendGroup(group.code, group.value, codec, out);
}

DxfWriteResult DxfDocumentWriter::run(const CadDocument &document, const std::string &requested,
                                      const Sink &sink) {
    DxfWriteResult result;
    const std::string version =
        requested.empty() ? DxfVersion::nearest(document.version()) : DxfVersion::code(requested);
    if (version.empty()) {
        result.error = "DXF version \"" + (requested.empty() ? document.version() : requested) +
                       "\" cannot be written; choose R12, 2000, 2004, 2007, 2010, 2013 or 2018";
        return result;
    }
    const bool r12 = DxfVersion::isR12(version);
    // An R12 drawing written as R12 needs no conversion: its records go out as they are.
    const bool convert = r12 && !DxfVersion::isR12(document.version());
    // A later version needs the BLOCK_RECORD table and the OBJECTS section, which
    // hasLaterStructure checks.
    if (!r12 && DxfVersion::isR12(document.version()) && !hasLaterStructure(document)) {
        result.error =
            "an R12 drawing cannot yet be saved as DXF " + DxfVersion::name(version) + "; save it as R12";
        return result;
    }
    try {
        // Never below the file's own seed: handles above the largest may be taken by what we do not see.
        uint64_t next = std::max(document.largestHandle() + 1,
                                 CadDocument::parseHandle(document.headerValue("$HANDSEED")));
        // fresh[i] is the new handle for record i, or 0 for none.
        std::vector<uint64_t> fresh(document.recordCount(), 0);
        bool edited = false;
        for (size_t i = 0; i < document.recordCount(); ++i) {
            const auto &record = document.record(i);
            edited = edited || record.flags != 0;
            // Only added, handleless, live records get a handle, and never SECTION, ENDSEC or EOF.
            // With a largest handle of 0x2F and a seed of 0x40, next is 0x40, and two such records
            // get 0x40 and 0x41.
            if ((record.flags & DocumentRecord::Added) && !record.handle && !document.removed(i) &&
                document.typeName(i) != "SECTION" && document.typeName(i) != "ENDSEC" &&
                document.typeName(i) != "EOF")
                fresh[i] = next++;
        }
        // The converter numbers its own records from next, after the fresh handles.
        R12Converter converter(next);
        // An unedited drawing keeps its header as read (a missing seed included); new handles move the seed.
        const uint64_t needed = convert ? R12Converter::handlesNeeded(document) : 0;
        // For example, with next at 0x42 and 5 handles needed, the seed becomes 0x47; a value of 0
        // leaves the header's seed as read.
        const uint64_t handseed = edited || needed ? next + needed : 0;
        TextCodec codec(DxfDocumentReader::codePageOf(version, document.headerValue("$DWGCODEPAGE")));
        const RecordSpan *headerSpan = document.structure().section("HEADER");

        std::string buffer;
        for (size_t i = 0; i < document.recordCount(); ++i) {
            if (document.removed(i))
                continue;
            const bool header = headerSpan && i == headerSpan->begin;
            // The fast path copies a record group by group when nothing in it must change.
            if (!convert && !fresh[i] && !header) {
                appendRecord(document, i, codec, buffer);
            } else {
                writeChanged(document, i, fresh[i], header, handseed, version, convert, converter, codec,
                             buffer);
            }
            if (buffer.size() >= flushSize) {
                // On a failed sink, run returns with ok false and an empty error, which write
                // fills in from the file.
                if (!sink(buffer))
                    return result;
                buffer.clear();
            }
        }
        if (!endsWithEof(document))
            appendGroups({{0, "EOF"}}, codec, buffer);
        if (!sink(buffer))
            return result;
        // The converter's report is returned only when a conversion took place.
        if (convert)
            result.conversions = converter.report();
        result.ok = true;
    } catch (const std::exception &exception) {
        result.error = std::string("the drawing could not be written: ") + exception.what();
    }
    return result;
}

} // namespace cadengine
