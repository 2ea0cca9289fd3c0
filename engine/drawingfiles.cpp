/*
 * Turns a command-line argument into a drawing path and into the load element for it. paths()
 * decides how the argument splits: it stays whole when it names something that exists, and is
 * otherwise split at each ";". fileToLoad and absoluteArgument both go through it, so they agree
 * on the pieces. escapeAttribute makes a path fit inside a double-quoted attribute, and loadBody
 * wraps the result.
 */
#include "drawingfiles.h"

#include "stringutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString say(const char *text) {
    return QCoreApplication::translate("DrawingFiles", text);
}

bool isDrawing(const QString &path) {
    return path.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive);
}
} // namespace

// A ";" is a legal character of a file name: the whole text wins when it names something.
QStringList DrawingFiles::paths(const QString &argument, const QDir &base) {
    // If "a;b.dwg" exists as one file, the list is just that name; otherwise it is "a" and
    // "b.dwg". An empty argument splits into one empty string, so the list is never empty.
    if (!argument.isEmpty() && QFileInfo::exists(base.absoluteFilePath(argument)))
        return {argument};
    return argument.split(QLatin1Char(';'));
}

QString DrawingFiles::fileToLoad(const QString &argument, QString *problem) {
    QStringList list = paths(argument, QDir::current());
    const QFileInfo first(list.first());
    if (first.isDir()) {
        const QDir folder(first.absoluteFilePath());
        list.clear();
        // Lists only files, without hidden ones, in case-insensitive name order. Only the first
        // file decides, so a folder whose first file is not a drawing is rejected even if later
        // files are drawings.
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            list << file.absoluteFilePath();
        if (list.isEmpty() && problem)
            *problem = say("The folder %1 holds no files.").arg(first.filePath());
    }
    if (list.isEmpty())
        return QString();
    const QString &candidate = list.first();
    if (isDrawing(candidate))
        return candidate;
    if (problem)
        *problem = candidate.isEmpty() ? say("No file was named.")
                                       : say("%1 is not a DWG or DXF drawing.").arg(candidate);
    return QString();
}

QString DrawingFiles::absoluteArgument(const QString &argument, const QDir &base) {
    QStringList list = paths(argument, base);
    for (QString &path : list) {
        // Empty pieces stay empty, so "a;;b" keeps its empty middle piece instead of turning it
        // into the base folder.
        if (!path.isEmpty())
            path = base.absoluteFilePath(path);
    }
    return list.join(QLatin1Char(';'));
}

QString DrawingFiles::escapeAttribute(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::wstring DrawingFiles::loadBody(const QString &path) {
    return formatW(L"<load file=\"%s\"/>", escapeAttribute(path).toStdWString().c_str());
}
