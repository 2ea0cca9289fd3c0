#pragma once

#include <QString>
#include <string>

class QTextCodec;

namespace cadengine {

// Turns the raw bytes of DXF text into Unicode: the drawing's code page
// ($DWGCODEPAGE; UTF-8 from AutoCAD 2007 on), "\U+XXXX" and "\M+nXXXX"
// escapes, and for entity text the "%%" control codes (%%d, %%p, %%c ...).
class TextDecoder {
public:
    TextDecoder();

    void setVersion(const QString &acadVersion);
    void setCodePage(const QString &dwgCodePage);
    QString codecName() const;

    // Names: layers, blocks, tags.
    QString decode(const std::string &raw) const;
    // What a text entity shows.
    QString decodeText(const std::string &raw) const;

    static QString unescape(const QString &text);
    static QString replaceControlCodes(const QString &text);
    // The codec for a $DWGCODEPAGE value such as "ANSI_936"; null when unknown.
    static QTextCodec *codecFor(const QString &codePage);

private:
    QString toUnicode(const std::string &raw) const;

    QTextCodec *m_codec;
    bool m_utf8 = false;
};

} // namespace cadengine
