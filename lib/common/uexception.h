#pragma once

#include <QString>
#include <exception>
#include <string>

// The system's own failed check: the condition's source text, where it sits
// and why it matters. Expression and file arrive as narrow text, UTF-8 like
// the sources (GBK is accepted where the bytes are not UTF-8).
class UException : public std::exception {
public:
    UException(const std::string &expression, const std::wstring &message, const std::string &file, int line);
    UException(const std::string &expression, const QString &message, const std::string &file, int line);
    UException(const std::string &expression, const std::string &file, int line);
    ~UException() override;

    // "exception", "file: F(L)", "express: E" and, with a message,
    // "message: M", each line ending in CR LF.
    std::wstring reportText() const;

    const std::wstring &expression() const { return m_expression; }
    const std::wstring &file() const { return m_file; }
    const std::wstring &message() const { return m_message; }
    int line() const { return m_line; }

private:
    std::wstring m_expression;
    std::wstring m_file;
    std::wstring m_message;
    int m_line;
};
