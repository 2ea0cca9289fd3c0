#pragma once

#include <QString>

namespace cadengine {

// Reduces MTEXT content with its inline formatting codes (\P new paragraph,
// {\fArial|b1;...} fonts, \H height, \C colour, \L \O \K line toggles,
// \S stacked fractions, ...) to plain lines joined by '\n'.
class MTextFormat {
public:
    static QString plain(const QString &content);

private:
    static int stacked(const QString &content, int from, QString &out);
    static int skipArgument(const QString &content, int from);
};

} // namespace cadengine
