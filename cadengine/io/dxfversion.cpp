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
        if (text == entry.code || text == entry.name || text == std::string("R") + entry.name)
            return entry.code;
    }
    return {};
}

std::string DxfVersion::name(const std::string &code) {
    for (const Entry &entry : all())
        if (code == entry.code)
            return entry.name;
    return code;
}

} // namespace cadengine
