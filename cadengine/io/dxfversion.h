#pragma once

#include <string>
#include <vector>

namespace cadengine {

// The DXF versions the writer produces, by $ACADVER code and by name.
class DxfVersion {
public:
    struct Entry {
        const char *code; // "AC1015"
        const char *name; // "2000"
    };
    static const std::vector<Entry> &all();
    // "AC1015", "2000", "R2000" or "R12" to the code; empty when it is not one we write.
    static std::string code(const std::string &text);
    static std::string name(const std::string &code);
    // The version a drawing of this $ACADVER is saved in when it is not one we write:
    // R13 and R14 as 2000, anything older than R12 as R12, anything newer than 2018 as 2018.
    static std::string nearest(const std::string &code);
    static bool isR12(const std::string &code) { return code <= "AC1009"; }
    static bool usesUtf8(const std::string &code) { return code >= "AC1021"; }
};

} // namespace cadengine
