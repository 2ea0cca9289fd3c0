#pragma once

#include <string>

// Conversions between UTF-8 and wide text (UTF-32 here). Both throw
// std::range_error ("bad conversion") on input they cannot convert.
std::wstring utf8ToWide(std::string text);
std::string wideToUtf8(std::wstring text);

// printf-style formatting into a wide string, where "%s" takes a wide
// string (as on the platform these formats were written for) and "%hs" a
// narrow one. Returns an empty string when formatting fails (a conversion
// that cannot be made, a broken format) or the result would pass a million
// characters.
std::wstring formatW(const wchar_t *format, ...);

// True when tolerance is strictly greater than |b - a|.
bool floatEquals(float a, float b, float tolerance);
