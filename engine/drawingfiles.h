#pragma once

#include <QString>
#include <string>

// Which drawing a command-line argument or a recent-file choice names, and
// the engine document that loads it.
class DrawingFiles {
public:
    // The first of the ";"-separated paths (a folder stands for its visible
    // files by name), when it is a ".dwg" or ".dxf" file; empty otherwise.
    static QString fileToLoad(const QString &argument);

    // The load element for a path. Only the file attribute is escaped, so a
    // path holding & < > " or ' reaches the engine intact.
    static std::wstring loadBody(const QString &path);

    static QString escapeAttribute(const QString &text);
};
