#include "stringutils.h"

#include <algorithm>
#include <cerrno>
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

// Beyond this a result is a runaway, not a command.
constexpr std::size_t maxFormatLength = 1 << 20;

// vswprintf cannot measure with a null buffer: grow until it fits. A short
// buffer fails without touching errno; any other failure (a conversion it
// cannot make, a broken format) sets errno and would fail at every size.
std::wstring formatList(const wchar_t *format, va_list args) {
    std::vector<wchar_t> buffer(256);
    while (true) {
        va_list attempt;
        va_copy(attempt, args);
        errno = 0;
        const int written = std::vswprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<size_t>(written));
        if ((errno != 0 && errno != E2BIG) || buffer.size() >= maxFormatLength)
            return std::wstring();
        buffer.resize(std::min(buffer.size() * 4, maxFormatLength));
    }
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
    std::wstring text = formatList(glibcFormat.c_str(), args);
    va_end(args);
    return text;
}

bool floatEquals(float a, float b, float tolerance) {
    return tolerance > std::fabs(b - a);
}
