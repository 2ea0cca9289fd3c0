#include "uexception.h"

#include "gbkconverter.h"

#include <stdexcept>

namespace {
// A name the GBK converter rejects is still worth reporting.
std::wstring widen(const std::string &text) {
    try {
        return GbkConverter::fromBytes(text);
    } catch (const std::range_error &) {
        return QString::fromLocal8Bit(text.c_str()).toStdWString();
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
