#include "drawingfiles.h"

#include "stringutils.h"

#include <QDir>
#include <QFileInfo>

QString DrawingFiles::fileToLoad(const QString &argument) {
    QStringList paths = argument.split(QLatin1Char(';'));
    const QFileInfo first(paths.first());
    if (first.isDir()) {
        const QDir folder(first.absoluteFilePath());
        paths.clear();
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            paths << file.absoluteFilePath();
    }
    if (paths.isEmpty())
        return QString();
    const QString &candidate = paths.first();
    const bool drawing = candidate.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive) ||
                         candidate.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive);
    return drawing ? candidate : QString();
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
