#include "stringutils.h"

#include <cmath>
#include <codecvt>
#include <cstdarg>
#include <cwchar>
#include <locale>
#include <stdexcept>
#include <vector>

namespace {
using Utf8Converter = std::wstring_convert<std::codecvt_utf8<wchar_t, 0x10FFFF>>;

// glibc's wide printf reads "%s" as a narrow string; ours means a wide one.
std::wstring widenStringConversions(const wchar_t *format) {
    std::wstring out;
    for (const wchar_t *p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        // Copy flags, width and precision, then look at the conversion.
        ++p;
        while (*p && std::wcschr(L"-+ #0123456789.*", *p))
            out += *p++;
        if (!*p)
            break;
        if (*p == L's')
            out += L'l';
        out += *p;
    }
    return out;
}
} // namespace

std::wstring utf8ToWide(std::string text) {
    Utf8Converter converter;
    std::wstring wide = converter.from_bytes(text);
    // A sequence cut off at the end is not an error to the facet; it is to us.
    if (converter.converted() != text.size())
        throw std::range_error("bad conversion");
    return wide;
}

std::string wideToUtf8(std::wstring text) {
    return Utf8Converter().to_bytes(text);
}

std::wstring formatW(const wchar_t *format, ...) {
    const std::wstring glibcFormat = widenStringConversions(format);
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // vswprintf cannot measure with a null buffer: grow until it fits.
    std::vector<wchar_t> buffer(256);
    int written = -1;
    while (buffer.size() <= (1u << 24)) {
        va_list attempt;
        va_copy(attempt, measure);
        written = std::vswprintf(buffer.data(), buffer.size(), glibcFormat.c_str(), attempt);
        va_end(attempt);
        if (written >= 0)
            break;
        buffer.resize(buffer.size() * 4);
    }
    va_end(measure);
    va_end(args);
    return written < 0 ? std::wstring() : std::wstring(buffer.data(), static_cast<size_t>(written));
}

bool floatEquals(float a, float b, float tolerance) {
    return tolerance > std::fabs(b - a);
}
