/*
 * Rewrites the records of a later DXF drawing, one at a time, into records an R12 file can hold,
 * and counts each kind of change so report can list them. convert is the entry point and must be
 * fed the records in file order, because skipping carries section, table and layout-block state
 * from one call to the next, and the HEADER branch reads the section name that skipping sets.
 * Records that are kept go through filtered, which drops the group codes keepsGroup rejects as
 * well as bracketed application data. LWPOLYLINE and MTEXT become several records each, and their
 * extra handles come from freshHandle, which counts up from the constructor's first free handle.
 * handlesNeeded predicts how many handles that will take.
 */
#include "r12converter.h"

#include "caddocument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace cadengine {

namespace {

// Names of the records R12 has. convert drops any type outside this set unless the type has its
// own branch there.
const std::set<std::string> &r12Types() {
    static const std::set<std::string> types = {
        "SECTION", "ENDSEC", "EOF",    "TABLE",  "ENDTAB",   "BLOCK",    "ENDBLK",    "SEQEND",
        "VERTEX",  "ATTRIB", "ATTDEF", "LINE",   "POINT",    "CIRCLE",   "ARC",       "TRACE",
        "SOLID",   "TEXT",   "SHAPE",  "INSERT", "POLYLINE", "3DFACE",   "DIMENSION", "LAYER",
        "LTYPE",   "STYLE",  "VIEW",   "UCS",    "VPORT",    "DIMSTYLE", "APPID"};
    return types;
}

// Searching starts at index 1, so the leading 0 group that names the type is never matched. Only
// the first group with the code is returned, and nullptr means the code is absent.
const std::string *find(const R12Converter::Record &groups, int code) {
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].code == code)
            return &groups[i].value;
    return nullptr;
}

// strtod turns an unparsable value such as "abc" into 0. The fallback applies only when the group
// is missing altogether.
double number(const R12Converter::Record &groups, int code, double fallback = 0) {
    const std::string *text = find(groups, code);
    return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

// %.15g gives the shortest form that keeps up to 15 significant digits, so 90.0 becomes "90" and
// 0.1 becomes "0.1".
std::string format(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

bool startsWith(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The plain text of MTEXT contents, one entry per paragraph.
std::vector<std::string> plainLines(const std::string &text) {
    // Starts with one empty paragraph, so empty contents still give one (empty) line, and
    // convertMText writes one empty TEXT for it.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}')
            continue;
        // A backslash that ends the text has no command after it, so it is kept as a literal
        // character.
        if (c != '\\' || i + 1 >= text.size()) {
            lines.back().push_back(c);
            continue;
        }
        // Advances past the backslash. The loop's own increment then steps past the command
        // character.
        const char command = text[++i];
        if (command == 'P') {
            lines.emplace_back();
        } else if (command == '\\' || command == '{' || command == '}') {
            lines.back().push_back(command);
        } else if (command == '~') {
            lines.back().push_back(' ');
        } else if (std::string("LlOoKkNn").find(command) != std::string::npos) {
            // on/off switches without an argument
        } else if (command == 'S') {
            // Stacked text runs up to the next ';'. For example, "\S1^2;" gives "1/2", and i lands
            // on the ';', so the loop resumes after it.
            const size_t end = text.find(';', i);
            std::string stacked =
                text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char &s : stacked)
                if (s == '^' || s == '#')
                    s = '/';
            lines.back() += stacked;
            // Without a closing ';', the rest of the text is consumed as the stacked argument.
            i = end == std::string::npos ? text.size() : end;
        } else if (command == 'U' && i + 1 < text.size() && text[i + 1] == '+') {
            // Only the backslash and 'U' are pushed here; the '+' and hex digits that follow are
            // copied by the plain-character path, so "\U+4E2D" survives verbatim.
            lines.back() += "\\U";
        } else {
            // \f, \H, \W, \Q, \T, \A, \C, \c, \p: an argument up to ';'
            const size_t end = text.find(';', i);
            // The argument is skipped up to and including the ';'. When there is no ';', the rest
            // of the text is dropped.
            i = end == std::string::npos ? text.size() : end;
        }
    }
    return lines;
}

} // namespace

// Rejects 100, 102, 48, 60, 1071 and the ranges 90–99, 160–169, 270–299, 310–319, 330–399 and
// 420–459. For example, layer group 8 is kept and owner group 330 is dropped.
bool R12Converter::keepsGroup(int code) {
    auto in = [code](int first, int last) { return code >= first && code <= last; };
    return !(code == 100 || code == 102 || in(90, 99) || in(160, 169) || in(270, 299) || in(310, 319) ||
             in(330, 369) || in(370, 399) || in(420, 459) || code == 48 || code == 60 || code == 1071);
}

// Must match what convertPolyline and convertMText take from freshHandle. An LWPOLYLINE needs one
// handle per 10 group (each becomes a VERTEX) plus one for SEQEND, so three points need four. An
// MTEXT needs one per "\P" found inside a 1 or 3 value, because its first TEXT reuses the MTEXT's
// own handle.
uint64_t R12Converter::handlesNeeded(const CadDocument &document) {
    uint64_t needed = 0;
    for (size_t i = 0; i < document.recordCount(); ++i) {
        if (document.removed(i))
            continue;
        const std::string_view type = document.typeName(i);
        if (type == "LWPOLYLINE") {
            TagCursor cursor = document.cursor(i);
            DxfGroupView group;
            while (cursor.next(group))
                needed += group.code == 10;
            needed += 1; // SEQEND
        } else if (type == "MTEXT") {
            TagCursor cursor = document.cursor(i);
            DxfGroupView group;
            while (cursor.next(group))
                if (group.code == 1 || group.code == 3)
                    for (size_t k = 0; k + 1 < group.value.size(); ++k)
                        needed += group.value[k] == '\\' && group.value[k + 1] == 'P';
        }
    }
    return needed;
}

// Handles are written in uppercase hex without leading zeros, so a counter at 42 yields "2A" and
// moves on to 43.
std::string R12Converter::freshHandle() {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(m_nextHandle++));
    return buffer;
}

// A variable starts at its 9 group and runs until the next 9 group. Codes 0 and 2 are exempt, so
// the SECTION/HEADER groups at the front survive. If any group of a variable is rejected, the
// result is cut back to where that variable's 9 group was pushed, and its remaining groups are
// ignored. For example, a 9 group followed by a 370 value vanishes completely.
R12Converter::Record R12Converter::headerFor(const Record &header) {
    Record result;
    bool keep = true;
    size_t variableStart = 0;
    for (const DxfGroup &group : header) {
        if (group.code == 9) {
            keep = true;
            variableStart = result.size();
        } else if (keep && group.code != 0 && group.code != 2 && !keepsGroup(group.code)) {
            // A variable R12 has no form for: drop it whole.
            result.resize(variableStart);
            keep = false;
            continue;
        }
        if (keep)
            result.push_back(group);
    }
    return result;
}

// Used on every record that passes through, including the source of the polyline and MTEXT
// conversions.
R12Converter::Record R12Converter::filtered(const Record &groups) const {
    Record result;
    bool inAppData = false;
    // In a dimension style 48 and 60 are R12's own variables, not the entity groups of later versions.
    const bool dimstyle = !groups.empty() && groups.front().value == "DIMSTYLE";
    for (const DxfGroup &group : groups) {
        if (group.code == 102) {
            // A 102 value starting with '{' opens a block of application data, and any other 102
            // value (such as "}") closes it. The 102 groups themselves are never copied.
            inAppData = !group.value.empty() && group.value.front() == '{';
            continue;
        }
        const bool dimstyleOwn = dimstyle && (group.code == 48 || group.code == 60);
        if (inAppData || (!keepsGroup(group.code) && !dimstyleOwn))
            continue;
        result.push_back(group);
    }
    return result;
}

// Returns true when the record must produce nothing. The three flags are checked in this order, so
// a skipped section hides its tables and blocks too. Each skipped stretch includes its own closing
// ENDSEC, ENDTAB or ENDBLK record.
bool R12Converter::skipping(const std::string &type, const Record &groups) {
    const std::string *name = find(groups, 2);
    if (type == "SECTION") {
        // m_section is set even for kept sections, because convert uses it to recognise the HEADER
        // record.
        m_section = name ? *name : std::string();
        m_skipSection = m_section != "HEADER" && m_section != "TABLES" && m_section != "BLOCKS" &&
                        m_section != "ENTITIES";
        if (m_skipSection)
            note("the " + m_section + " section was left out");
        return m_skipSection;
    }
    if (m_skipSection) {
        if (type == "ENDSEC")
            m_skipSection = false;
        return true;
    }
    if (type == "TABLE") {
        m_skipTable = name && *name == "BLOCK_RECORD";
        if (m_skipTable)
            note("the BLOCK_RECORD table was left out");
        return m_skipTable;
    }
    if (m_skipTable) {
        if (type == "ENDTAB")
            m_skipTable = false;
        return true;
    }
    // Model and paper space blocks are dropped whole. Each entity inside one adds to the same
    // note, so report shows one line with a count.
    if (type == "BLOCK" && name && (startsWith(*name, "*Model_Space") || startsWith(*name, "*Paper_Space"))) {
        m_skipBlock = true;
        return true;
    }
    if (m_skipBlock) {
        if (type == "ENDBLK")
            m_skipBlock = false;
        else
            note(type + " in a layout block was left out (R12 keeps one paper space)");
        return true;
    }
    return false;
}

void R12Converter::convert(const Record &groups, std::vector<Record> &out) {
    // A record whose first group is not a 0 group gets an empty type. The pass-through branch
    // below keeps it through filtered.
    const std::string type =
        !groups.empty() && groups.front().code == 0 ? groups.front().value : std::string();
    // Must run before anything else, since it updates m_section, which the HEADER branch reads.
    if (skipping(type, groups))
        return;
    if (type == "TABLE") {
        Record head;
        // Only the name, handle and count groups of a TABLE record are kept, so groups such as 100
        // and 330 never appear in R12 table heads.
        for (const DxfGroup &group : groups)
            if (group.code == 0 || group.code == 2 || group.code == 5 || group.code == 70)
                head.push_back(group);
        out.push_back(head);
    } else if (type == "SECTION" && m_section == "HEADER") {
        out.push_back(headerFor(groups));
    } else if (type == "LWPOLYLINE") {
        convertPolyline(groups, out);
    } else if (type == "MTEXT") {
        convertMText(groups, out);
    } else if (r12Types().count(type) || (!groups.empty() && groups.front().code != 0)) {
        out.push_back(filtered(groups));
    } else {
        note(type + " was left out (R12 has no " + type + ")");
    }
}

void R12Converter::convertPolyline(const Record &groups, std::vector<Record> &out) {
    note("LWPOLYLINE was written as POLYLINE");
    // The filtered copy supplies the common groups. The handle in group 5 carries over, so the
    // POLYLINE takes the LWPOLYLINE's handle.
    const Record source = filtered(groups);
    Record head{{0, "POLYLINE"}};
    std::string layer = "0";
    for (const DxfGroup &group : source) {
        if (group.code == 8)
            layer = group.value;
        if (group.code == 5 || group.code == 8 || group.code == 6 || group.code == 62 || group.code == 67 ||
            group.code == 39)
            head.push_back(group);
    }
    // Only bits 1 and 128 of the flags carry over: 131 becomes 129, and 2 becomes 0.
    const int flags = std::atoi(find(groups, 70) ? find(groups, 70)->c_str() : "0");
    // Group 38 (0 when absent) becomes the head's z and every vertex's z.
    const std::string elevation = format(number(groups, 38));
    // Group 66 set to 1 marks that VERTEX records and a SEQEND follow the head.
    head.push_back({66, "1"});
    head.push_back({10, "0"});
    head.push_back({20, "0"});
    head.push_back({30, elevation});
    head.push_back({70, std::to_string((flags & 1) | (flags & 128))});
    // A constant width in group 43 becomes both the starting and the ending width of the head.
    if (const std::string *width = find(groups, 43)) {
        head.push_back({40, *width});
        head.push_back({41, *width});
    }
    for (const int code : {210, 220, 230})
        if (const std::string *value = find(groups, code))
            head.push_back({code, *value});
    out.push_back(head);

    Record vertex;
    auto flush = [&] {
        if (!vertex.empty())
            out.push_back(vertex);
        vertex.clear();
    };
    // This reads the unfiltered groups. Each 10 group starts a new VERTEX with a fresh handle and
    // the head's layer. A 20, 40, 41 or 42 that comes before any 10 is ignored because no vertex
    // is open yet.
    for (const DxfGroup &group : groups) {
        if (group.code == 10) {
            flush();
            vertex = {{0, "VERTEX"}, {5, freshHandle()}, {8, layer}, {10, group.value}};
        } else if (!vertex.empty() && group.code == 20) {
            vertex.push_back(group);
            vertex.push_back({30, elevation});
        } else if (!vertex.empty() && (group.code == 40 || group.code == 41 || group.code == 42)) {
            vertex.push_back(group);
        }
    }
    // Emits the last vertex, whose emission was otherwise only triggered by a following 10 group.
    flush();
    out.push_back({{0, "SEQEND"}, {5, freshHandle()}, {8, layer}});
}

void R12Converter::convertMText(const Record &groups, std::vector<Record> &out) {
    note("MTEXT was written as TEXT");
    std::string contents;
    // Contents are every 3 group in order followed by the first 1 group, so "ab" in group 3 and
    // "c" in group 1 become "abc".
    for (const DxfGroup &group : groups)
        if (group.code == 3)
            contents += group.value;
    if (const std::string *last = find(groups, 1))
        contents += *last;
    const double height = number(groups, 40, 2.5);
    const double x = number(groups, 10), y = number(groups, 20), z = number(groups, 30);
    // The angle from group 50 is in degrees. A direction given in 11/21 overrides it: 11=0 and
    // 21=1 give π/2, which is written back as 50 = 90.
    double angle = number(groups, 50) * M_PI / 180;
    if (find(groups, 11))
        angle = std::atan2(number(groups, 21), number(groups, 11));
    // The attachment point defaults to 1. Attachment 5 gives horizontal 1 and vertical 2, and
    // attachment 9 gives horizontal 2 and vertical 1.
    const int attachment = std::atoi(find(groups, 71) ? find(groups, 71)->c_str() : "1");
    const int horizontal = (attachment - 1) % 3;   // left, centre, right
    const int vertical = 3 - (attachment - 1) / 3; // top 3, middle 2, bottom 1
    // The line pitch is 5/3 of the height times the factor in group 44 (1 when absent). A height
    // of 2.5 gives about 4.167.
    const double spacing = height * 5.0 / 3.0 * number(groups, 44, 1.0);
    const std::vector<std::string> lines = plainLines(contents);
    bool first = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines go down from the attachment point; the block as a whole moves up for middle and bottom.
        const double shift = (vertical == 3   ? 0.0
                              : vertical == 2 ? (lines.size() - 1) / 2.0
                                              : lines.size() - 1.0);
        // For three lines with a middle attachment the shift is 1, so the lines sit at -1, 0 and
        // +1 pitch along the down direction. At angle 0, py = y - down, so the lines descend in y.
        const double down = (double(i) - shift) * spacing;
        const double px = x + std::sin(angle) * down, py = y - std::cos(angle) * down;
        Record text{{0, "TEXT"}};
        // The first TEXT takes the MTEXT's handle from the filtered groups, and each later TEXT
        // gets a fresh one. handlesNeeded counts exactly those later handles.
        for (const DxfGroup &group : filtered(groups))
            if (group.code == 8 || group.code == 6 || group.code == 62 || group.code == 67 ||
                (group.code == 5 && first))
                text.push_back(group);
        if (!first)
            text.push_back({5, freshHandle()});
        first = false;
        text.push_back({10, format(px)});
        text.push_back({20, format(py)});
        text.push_back({30, format(z)});
        text.push_back({40, format(height)});
        text.push_back({1, lines[i]});
        if (angle != 0)
            text.push_back({50, format(angle * 180 / M_PI)});
        if (const std::string *style = find(groups, 7))
            text.push_back({7, *style});
        // Bottom-left (attachment 7) writes no alignment groups, so the insertion point alone
        // places the text. Every other attachment repeats the same point in 11/21/31 together with
        // 72/73.
        if (horizontal != 0 || vertical != 1) {
            text.push_back({72, std::to_string(horizontal)});
            text.push_back({11, format(px)});
            text.push_back({21, format(py)});
            text.push_back({31, format(z)});
            text.push_back({73, std::to_string(vertical)});
        }
        out.push_back(text);
    }
}

// m_changes is a std::map, so the lines come out sorted by their text. A change seen three times
// reads, for example, "MTEXT was written as TEXT (3 times)".
std::vector<std::string> R12Converter::report() const {
    std::vector<std::string> lines;
    for (const auto &[what, count] : m_changes)
        lines.push_back(count > 1 ? what + " (" + std::to_string(count) + " times)" : what);
    return lines;
}

} // namespace cadengine
