/*
 * Decodes DXF text with a Qt codec chosen from the drawing's version and code page. From AC1021 on
 * bytes are read as UTF-8; before that the code page's codec is used, and for one codec strict
 * UTF-8 is tried first. Names then have \U+ and \M+ escapes replaced, and entity text also has its
 * %% control codes replaced. ASCII values without backslash or percent skip all of this.
 */
#include "io/textdecoder.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace cadengine {

namespace {

// Backslash and percent count as not plain so escapes and %% codes reach their decoders.
bool isPlainAscii(const std::string &raw) {
    for (const char c : raw) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '%')
            return false;
    }
    return true;
}

// Candidate Qt codec names in order of preference; codecFor takes the first Qt knows, and an empty
// list means no codec.
QStringList codecNames(const QString &codePage) {
    const QString page = codePage.trimmed().toUpper();
    if (page == QLatin1String("UTF8") || page == QLatin1String("UTF-8"))
        return {QStringLiteral("UTF-8")};
    if (page.startsWith(QLatin1String("ISO8859-")))
        return {QStringLiteral("ISO-8859-") + page.mid(8)};
    // Every non-digit is dropped, so "ANSI_936" and "936" name the same page.
    const QString number = QString(page).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (number.isEmpty())
        return {};
    switch (number.toInt()) {
    case 932:
        return {QStringLiteral("Shift_JIS"), QStringLiteral("windows-31j")};
    case 936:
        return {QStringLiteral("GBK"), QStringLiteral("GB18030")};
    case 949:
        return {QStringLiteral("windows-949"), QStringLiteral("cp949"), QStringLiteral("EUC-KR")};
    case 950:
        return {QStringLiteral("Big5"), QStringLiteral("Big5-HKSCS")};
    case 874:
        return {QStringLiteral("windows-874"), QStringLiteral("TIS-620")};
    default:
        break;
    }
    // Other numbers try three naming styles, e.g. ANSI_1252 gives windows-1252, then IBM1252, then
    // cp1252.
    return {QStringLiteral("windows-") + number, QStringLiteral("IBM") + number,
            QStringLiteral("cp") + number};
}

// \M+nXXXX: two bytes in one of the East Asian code pages, numbered 1..5.
QString multiByte(int page, const QString &hex) {
    // Index 0 is unused; a page with no codec yields an empty string, so the escape disappears
    // from the text.
    static const char *const pages[] = {"", "ANSI_932", "ANSI_950", "ANSI_949", "ANSI_1361", "ANSI_936"};
    QTextCodec *codec = page >= 1 && page <= 5 ? TextDecoder::codecFor(QLatin1String(pages[page])) : nullptr;
    if (!codec)
        return QString();
    return codec->toUnicode(QByteArray::fromHex(hex.toLatin1()));
}

} // namespace

TextDecoder::TextDecoder() : m_codec(QTextCodec::codecForName("windows-1252")) {}

// A plain text comparison of the uppercased version: "AC1018" is below "AC1021", "AC1024" is not.
void TextDecoder::setVersion(const QString &acadVersion) {
    // From AC1021 (AutoCAD 2007) on, DXF text is UTF-8 whatever the code page says.
    m_utf8 = acadVersion.trimmed().toUpper() >= QLatin1String("AC1021");
}

void TextDecoder::setCodePage(const QString &dwgCodePage) {
    // An unknown code page keeps the codec already set.
    if (QTextCodec *codec = codecFor(dwgCodePage))
        m_codec = codec;
}

QString TextDecoder::codecName() const {
    return m_utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(m_codec->name());
}

QTextCodec *TextDecoder::codecFor(const QString &codePage) {
    for (const QString &name : codecNames(codePage)) {
        if (QTextCodec *codec = QTextCodec::codecForName(name.toLatin1()))
            return codec;
    }
    return nullptr;
}

QString TextDecoder::toUnicode(const std::string &raw) const {
    const QByteArray bytes = QByteArray::fromRawData(raw.data(), int(raw.size()));
    if (m_utf8)
        return QString::fromUtf8(bytes);
    // Many writers put UTF-8 into older DXF versions without saying so.
    if (m_codec->mibEnum() == 2252) {
        QTextCodec::ConverterState state;
        const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0)
            return text;
    }
    return m_codec->toUnicode(bytes);
}

QString TextDecoder::decode(const std::string &raw) const {
    if (isPlainAscii(raw))
        return QString::fromLatin1(raw.data(), int(raw.size()));
    return unescape(toUnicode(raw));
}

QString TextDecoder::decodeText(const std::string &raw) const {
    if (isPlainAscii(raw))
        return QString::fromLatin1(raw.data(), int(raw.size()));
    return replaceControlCodes(unescape(toUnicode(raw)));
}

QString TextDecoder::unescape(const QString &text) {
    if (!text.contains(QLatin1Char('\\')))
        return text;
    // \U+ takes exactly four hex digits; \M+ takes a page digit 1..5 and four hex digits.
    // Backslashes matching neither stay as text.
    static const QRegularExpression escape(
        QStringLiteral("\\\\U\\+([0-9A-Fa-f]{4})|\\\\M\\+([1-5])([0-9A-Fa-f]{4})"));
    QString result;
    int last = 0;
    auto match = escape.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        result += text.midRef(last, found.capturedStart() - last);
        if (found.capturedLength(1) > 0) {
            // One UTF-16 unit: a digit after the four is text ("\U+5C402" is "局2"), and
            // characters beyond the BMP come as two escapes, a surrogate pair.
            result += QChar(found.captured(1).toUShort(nullptr, 16));
        } else {
            result += multiByte(found.captured(2).toInt(), found.captured(3));
        }
        last = found.capturedEnd();
    }
    return result + text.midRef(last);
}

QString TextDecoder::replaceControlCodes(const QString &text) {
    if (!text.contains(QLatin1String("%%")))
        return text;
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        // A lone % or a %% too near the end to carry a code is copied as it is.
        if (text[i] != QLatin1Char('%') || i + 2 >= text.size() || text[i + 1] != QLatin1Char('%')) {
            result += text[i];
            continue;
        }
        const QChar code = text[i + 2].toLower();
        int digits = 0;
        while (digits < 3 && i + 2 + digits < text.size() && text[i + 2 + digits].isDigit())
            ++digits;
        // %%d, %%p and %%c each become one fixed character, and %%% a single percent. Three digits
        // give a character by number, e.g. "%%065" gives character 65. %%u, %%o and %%k give
        // nothing, and any other code stays as written.
        if (code == QLatin1Char('d'))
            result += QChar(0x00B0);
        else if (code == QLatin1Char('p'))
            result += QChar(0x00B1);
        else if (code == QLatin1Char('c'))
            result += QChar(0x00D8);
        else if (code == QLatin1Char('%'))
            result += QLatin1Char('%');
        else if (digits == 3)
            result += QChar(text.midRef(i + 2, 3).toInt());
        else if (code != QLatin1Char('u') && code != QLatin1Char('o') && code != QLatin1Char('k'))
            result += text.midRef(i, 3); // not a control code: keep it as written
        // With the loop's ++i this consumes three characters, or five for a numbered code.
        i += digits == 3 ? 4 : 2;
    }
    return result;
}

} // namespace cadengine
