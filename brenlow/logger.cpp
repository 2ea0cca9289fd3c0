#include "logger.h"

#include <cerrno>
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
        errno = 0;
        const int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(written));
        // A short buffer fails without touching errno; an encoding error or a
        // broken format sets it and would fail at every size.
        if (errno != 0 && errno != E2BIG)
            break;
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

std::string sourceName(const char *path) {
    std::string name = path ? path : "";
    name.erase(0, name.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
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
