#include "logger.h"

#include <cstdarg>
#include <ctime>
#include <cwchar>
#include <vector>

namespace logger {

bool m_bDebug = false;
Callback m_callback;

namespace {

// Beyond this a message is a runaway, not a log line.
constexpr std::size_t maxFormatLength = 1 << 20;

std::wstring formatList(const wchar_t *format, va_list args) {
    std::vector<wchar_t> buffer(256);
    while (buffer.size() <= maxFormatLength) {
        va_list copy;
        va_copy(copy, args);
        const int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        // vswprintf reports a short buffer as -1, like an encoding error.
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(written));
        buffer.resize(buffer.size() * 4);
    }
    return std::wstring();
}

} // namespace

std::wstring _format(const wchar_t *format, ...) {
    if (!format)
        return std::wstring();
    va_list args;
    va_start(args, format);
    std::wstring text = formatList(format, args);
    va_end(args);
    return text;
}

void log(int level, const char *file, int line, const std::wstring &message) {
    if (!m_callback || !(m_bDebug || level < 2))
        return;
    auto record = std::make_shared<LogRecord>();
    record->level = level;
    record->line = line;
    record->time = static_cast<std::int64_t>(std::time(nullptr));
    record->file = file ? file : "";
    record->message = message;
    m_callback(record);
}

} // namespace logger
