/*
 * Works on paths as text. fullPath joins a relative path to the current folder and resolves "."
 * and ".." without touching the disk, and parentFolder cuts the last part from that result. The
 * wide forms go through UTF-8 and give an empty string when the text cannot convert. Only
 * pathExists asks the file system.
 */
#include "pathutils.h"

#include "stringutils.h"

#include <climits>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {
std::string currentFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

// Splits on '/' and drops empty and "." parts; ".." removes the part before it and is ignored at
// the root, so "/a/./b/../c" gives {a, c} and "/../.." gives {}.
std::vector<std::string> resolvedParts(const std::string &absolute) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        const size_t end = std::min(absolute.find('/', start), absolute.size());
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

template <typename Narrow> auto viaUtf8(const std::wstring &path, Narrow narrow) {
    try {
        return utf8ToWide(narrow(wideToUtf8(path)));
    } catch (const std::range_error &) {
        return std::wstring();
    }
}
} // namespace

bool pathExists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

bool pathExists(const std::wstring &path) {
    // Wide text that cannot become UTF-8 counts as not existing.
    try {
        return pathExists(wideToUtf8(path));
    } catch (const std::range_error &) {
        return false;
    }
}

std::string fullPath(const std::string &path) {
    if (path.empty())
        return std::string();
    const std::string base = path[0] == '/' ? std::string() : currentFolder();
    // An unreadable current folder gives no absolute form, not one under "/".
    if (path[0] != '/' && base.empty())
        return std::string();
    const std::string absolute = path[0] == '/' ? path : base + "/" + path;
    std::string result;
    for (const std::string &part : resolvedParts(absolute))
        result += "/" + part;
    if (result.empty())
        result = "/";
    // Keep a final separator: it says the path names a folder.
    if (path.back() == '/' && result.back() != '/')
        result += '/';
    return result.size() < PATH_MAX ? result : std::string();
}

std::wstring fullPath(const std::wstring &path) {
    return viaUtf8(path, [](const std::string &p) { return fullPath(p); });
}

std::string parentFolder(const std::string &path) {
    const std::string full = fullPath(path);
    // A result of "" or "/" has no parent.
    if (full.size() < 2)
        return std::string();
    // The search starts before the last character so that a final '/' is skipped: "/a/b/" finds
    // the slash at 2 and gives "/a/".
    const size_t slash = full.rfind('/', full.size() - 2);
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

std::wstring parentFolder(const std::wstring &path) {
    return viaUtf8(path, [](const std::string &p) { return parentFolder(p); });
}
