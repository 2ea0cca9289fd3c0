#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <string>

// Which drawing a command-line argument or a recent-file choice names, and
// the engine document that loads it.
class DrawingFiles {
public:
    // The first of the ";"-separated paths (a folder stands for its visible
    // files by name), when it is a ".dwg" or ".dxf" file; empty otherwise,
    // with the reason in problem. A text that names an existing file or
    // folder as a whole is one path, ";" and all.
    static QString fileToLoad(const QString &argument, QString *problem = nullptr);

    // The argument with each path made absolute against base, split as
    // fileToLoad splits it, so another process can resolve it.
    static QString absoluteArgument(const QString &argument, const QDir &base);

    // The load element for a path. Only the file attribute is escaped, so a
    // path holding & < > " or ' reaches the engine intact.
    static std::wstring loadBody(const QString &path);

    static QString escapeAttribute(const QString &text);

private:
    static QStringList paths(const QString &argument, const QDir &base);
};
