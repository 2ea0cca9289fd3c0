/*
 * Builds the failed-check exception, turning the narrow expression and file text into wide strings
 * and keeping the wide message as given, and formats these fields as a CR LF report. Narrow text
 * is tried as UTF-8, then as GBK, and last decoded by Qt as UTF-8.
 */
#include "uexception.h"

#include "gbkconverter.h"
#include "stringutils.h"

#include <stdexcept>

namespace {
// Source text and file names are UTF-8 here; GBK is tried for bytes that are
// not, and a name neither accepts is still worth reporting.
std::wstring widen(const std::string &text) {
    try {
        return utf8ToWide(text);
    } catch (const std::range_error &) {
    }
    try {
        return GbkConverter::fromBytes(text);
    } catch (const std::range_error &) {
        // Reached only when both decoders threw, so the name is still reported, with the bytes Qt
        // cannot read replaced.
        return QString::fromUtf8(text.c_str()).toStdWString();
    }
}
} // namespace

UException::UException(const std::string &expression, const std::wstring &message, const std::string &file,
                       int line)
    : m_expression(widen(expression)), m_file(widen(file)), m_message(message), m_line(line) {}

UException::UException(const std::string &expression, const QString &message, const std::string &file,
                       int line)
    : UException(expression, message.toStdWString(), file, line) {}

UException::UException(const std::string &expression, const std::string &file, int line)
    : UException(expression, std::wstring(), file, line) {}

UException::~UException() = default;

std::wstring UException::reportText() const {
    std::wstring text = L"exception\r\n";
    text += L"file: " + m_file + L"(" + std::to_wstring(m_line) + L")\r\n";
    text += L"express: " + m_expression + L"\r\n";
    if (!m_message.empty())
        text += L"message: " + m_message + L"\r\n";
    return text;
}
