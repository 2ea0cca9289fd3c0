/*
 * Strips MTEXT formatting in one pass: plain walks the content, drops braces, turns caret escapes
 * and paragraph codes into characters, and hands \S and codes with an argument to stacked and
 * skipArgument, which return the index of the argument's last character so that the loop's ++i
 * resumes after it.
 */
#include "io/mtextformat.h"

namespace cadengine {

namespace {

// Codes that take an argument up to ';' and only change the look.
bool takesArgument(QChar code) {
    return QStringLiteral("fFhHcCqQwWtTaApR").contains(code);
}

// Codes that switch a line style on or off.
bool isToggle(QChar code) {
    return QStringLiteral("lLoOkK").contains(code);
}

} // namespace

QString MTextFormat::plain(const QString &content) {
    QString out;
    out.reserve(content.size());
    for (int i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c == QLatin1Char('^') && i + 1 < content.size()) {
            const QChar next = content[++i];
            out += next == QLatin1Char('I')   ? QStringLiteral(" ")
                   : next == QLatin1Char('J') ? QStringLiteral("\n")
                   : next == QLatin1Char(' ') ? QStringLiteral("^")
                                              : QString();
            continue;
        }
        // A backslash that is the last character is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= content.size()) {
            out += c;
            continue;
        }
        const QChar code = content[++i];
        if (code == QLatin1Char('P') || code == QLatin1Char('N') || code == QLatin1Char('X'))
            out += QLatin1Char('\n');
        else if (code == QLatin1Char('~'))
            out += QLatin1Char(' ');
        else if (code == QLatin1Char('S'))
            i = stacked(content, i + 1, out);
        else if (takesArgument(code))
            i = skipArgument(content, i + 1);
        else if (!isToggle(code))
            out += code; // "\\", "\{", "\}" and anything unknown stand for themselves
    }
    return out;
}

// \Snum^den; \Snum/den; \Snum#den; shown as "num/den".
int MTextFormat::stacked(const QString &content, int from, QString &out) {
    // Example: \S1^2; has inner "1^2", split at index 1, giving "1/2"; the returned end is the
    // index of ';', so plain steps past it.
    const int end = skipArgument(content, from);
    // Backslashes are removed first, so escaped characters inside the fraction count as plain
    // ones, separators included.
    const QString inner = content.mid(from, end - from).remove(QLatin1Char('\\'));
    int split = -1;
    for (int i = 0; i < inner.size() && split < 0; ++i) {
        if (inner[i] == QLatin1Char('^') || inner[i] == QLatin1Char('/') || inner[i] == QLatin1Char('#'))
            split = i;
    }
    if (split < 0) {
        out += inner;
        return end;
    }
    const QString top = inner.left(split).trimmed();
    const QString bottom = inner.mid(split + 1).trimmed();
    // With one side empty, as in \S^2; the non-empty part is shown alone, without a slash.
    if (top.isEmpty() || bottom.isEmpty())
        out += top + bottom;
    else
        out += top + QLatin1Char('/') + bottom;
    return end;
}

// The index of the ';' that ends an argument (or the last character).
int MTextFormat::skipArgument(const QString &content, int from) {
    for (int i = from; i < content.size(); ++i) {
        if (content[i] == QLatin1Char(';'))
            return i;
    }
    // Without a ';' the argument runs to the end, and the returned last index ends plain's loop.
    return content.size() - 1;
}

} // namespace cadengine
