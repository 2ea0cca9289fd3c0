/*
 * Converts between GBK bytes and wide text with one iconv call per conversion. Failing to open the
 * converter, an invalid or unconvertible sequence, or input left over all throw std::range_error.
 */
#include "gbkconverter.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace {
std::vector<char> convert(const char *to, const char *from, const char *data, size_t size) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::range_error("bad conversion");
    // Four output bytes per input byte plus slack: a GBK character of one or two bytes becomes one
    // wchar_t, so 2 input bytes need at most 8.
    std::vector<char> out(size * 4 + 16);
    char *in = const_cast<char *>(data);
    size_t inLeft = size;
    char *dst = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        throw std::range_error("bad conversion");
    // outLeft is the part iconv left unused, so cutting it keeps only the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}
} // namespace

std::wstring GbkConverter::fromBytes(const std::string &gbk) {
    const std::vector<char> bytes = convert("WCHAR_T", "GBK", gbk.data(), gbk.size());
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

std::string GbkConverter::toBytes(const std::wstring &wide) {
    const std::vector<char> bytes =
        convert("GBK", "WCHAR_T", reinterpret_cast<const char *>(wide.data()), wide.size() * sizeof(wchar_t));
    return std::string(bytes.begin(), bytes.end());
}
