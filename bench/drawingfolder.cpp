/*
 * Keeps a set of empty drawing files in a temporary folder and builds the engine reply that lists
 * them.
 */
#include "drawingfolder.h"

#include "qvexmoor.h"

#include <QFile>
#include <QUuid>

QStringList DrawingFolder::replace(int count) {
    for (const QString &file : m_files)
        QFile::remove(file);
    m_files.clear();
    for (int i = 0; i < count; ++i) {
        // m_next is never reset, so two calls of replace(2) create drawing 0 and 1, then drawing 2
        // and 3.
        const QString path = m_dir.filePath(QStringLiteral("drawing %1.dxf").arg(m_next++));
        QFile file(path);
        // A file that cannot be created is left out, so the list can be shorter than count.
        if (file.open(QIODevice::WriteOnly))
            m_files << path;
    }
    return m_files;
}

QString DrawingFolder::listReply(const QStringList &files) {
    QString list;
    for (int i = 0; i < files.size(); ++i)
        list += QStringLiteral("<Drawing file=\"%1\" index=\"%2\" guid=\"%3\"/>")
                    .arg(files.at(i).toHtmlEscaped())
                    .arg(i)
                    .arg(QUuid::createUuid().toString());
    return QString::fromStdWString(QVexmoor::header) + QStringLiteral("<getdrawingslist><Result><Drawings>") +
           list + QStringLiteral("</Drawings></Result></getdrawingslist>") +
           QString::fromStdWString(QVexmoor::footer);
}
