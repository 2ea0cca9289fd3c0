/*
 * Maps between $ACADVER codes and version names through one table kept in ascending code order.
 */
#include "dxfversion.h"

namespace cadengine {

const std::vector<DxfVersion::Entry> &DxfVersion::all() {
    static const std::vector<Entry> entries = {{"AC1009", "R12"},  {"AC1015", "2000"}, {"AC1018", "2004"},
                                               {"AC1021", "2007"}, {"AC1024", "2010"}, {"AC1027", "2013"},
                                               {"AC1032", "2018"}};
    return entries;
}

std::string DxfVersion::code(const std::string &text) {
    for (const Entry &entry : all()) {
        // "2000", "R2000" and "AC1015" all give "AC1015".
        if (text == entry.code || text == entry.name || text == std::string("R") + entry.name)
            return entry.code;
    }
    return {};
}

std::string DxfVersion::nearest(const std::string &version) {
    if (!code(version).empty())
        return code(version);
    // Codes are six characters wide, so plain string comparison orders them: "AC1012" falls below
    // "AC1015" and is saved as 2000.
    if (version.size() != 6 || version.compare(0, 2, "AC") != 0 || version < "AC1009")
        return "AC1009";
    if (version < "AC1015")
        return "AC1015";
    if (version > "AC1032")
        return "AC1032";
    // Between two we write (a maintenance release): the older one holds it.
    std::string result = "AC1009";
    // The table is ascending, so the last entry not above version wins: "AC1019" gives "AC1018".
    for (const Entry &entry : all())
        if (entry.code <= version)
            result = entry.code;
    return result;
}

std::string DxfVersion::name(const std::string &code) {
    for (const Entry &entry : all())
        if (code == entry.code)
            return entry.name;
    // A code not in the table comes back unchanged.
    return code;
}

} // namespace cadengine
