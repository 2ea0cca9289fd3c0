#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace logger {

// Levels in use: 1 error, 2 warning, 3 info. Below 2 always reaches the
// callback; the rest only in debug mode.
struct LogRecord {
    int level;
    int line;
    std::int64_t time; // seconds since 1970
    std::string file;
    std::wstring message;
};

using Callback = std::function<void(std::shared_ptr<LogRecord>)>;

extern bool m_bDebug;
extern Callback m_callback;

// printf-style formatting on glibc's wide rules: "%ls" takes a wide string,
// "%s" a narrow one.
std::wstring _format(const wchar_t *format, ...);

void log(int level, const char *file, int line, const std::wstring &message);

// The short name of a source file, "src/qhttpclient.cpp" -> "qhttpclient",
// as records name their source.
std::string sourceName(const char *path);

} // namespace logger

// Logs a formatted message with the caller's source location.
#define BRENLOW_LOG(level, ...)                                                                              \
    logger::log((level), logger::sourceName(__FILE__).c_str(), __LINE__, logger::_format(__VA_ARGS__))
