#include "render/outputnames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace cadengine {

namespace {

// Indexes of the stems that more than one input has, grouped by stem, in input order.
QVector<QVector<int>> clashes(const QStringList &stems) {
    QHash<QString, QVector<int>> byStem;
    QStringList order;
    for (int i = 0; i < stems.size(); ++i) {
        QVector<int> &group = byStem[stems[i]];
        if (group.isEmpty())
            order << stems[i];
        group << i;
    }
    QVector<QVector<int>> groups;
    for (const QString &stem : order) {
        if (byStem[stem].size() > 1)
            groups << byStem[stem];
    }
    return groups;
}

// The folders above a file, nearest first.
QStringList parentsOf(const QString &path) {
    QStringList parts = QFileInfo(path).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    return parts;
}

} // namespace

QString OutputNames::stem(const NamedInput &input) {
    const QFileInfo info(input.path);
    QString relative = info.fileName();
    if (!input.root.isEmpty()) {
        const QString inside = QDir(input.root).relativeFilePath(info.absoluteFilePath());
        if (!inside.startsWith(QLatin1String("../")))
            relative = inside;
    }
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? relative : relative.left(relative.size() - suffix.size() - 1);
}

QStringList OutputNames::plan(const QVector<NamedInput> &inputs) {
    QStringList stems;
    for (const NamedInput &input : inputs)
        stems << stem(input);
    keepSuffixes(inputs, stems);
    addFolders(inputs, stems);
    number(stems);
    return stems;
}

// plan.dxf and plan.dwg: each keeps its suffix, so that both outputs say where they came from.
void OutputNames::keepSuffixes(const QVector<NamedInput> &inputs, QStringList &stems) {
    for (const QVector<int> &group : clashes(stems)) {
        QSet<QString> suffixes;
        for (const int i : group)
            suffixes << QFileInfo(inputs[i].path).suffix();
        if (suffixes.size() < 2)
            continue;
        for (const int i : group) {
            const QString suffix = QFileInfo(inputs[i].path).suffix();
            if (!suffix.isEmpty())
                stems[i] += QLatin1Char('.') + suffix;
        }
    }
}

// a/plan.dwg and b/plan.dwg: each goes below as many of its parent folders as tell them apart.
void OutputNames::addFolders(const QVector<NamedInput> &inputs, QStringList &stems) {
    for (const QVector<int> &group : clashes(stems)) {
        QVector<QStringList> parents;
        int deepest = 0;
        for (const int i : group) {
            parents << parentsOf(inputs[i].path);
            deepest = qMax(deepest, parents.last().size());
        }
        for (int depth = 1; depth <= deepest; ++depth) {
            QStringList tried;
            for (int k = 0; k < group.size(); ++k)
                tried << QStringList(parents[k].mid(0, depth)).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                             stems[group[k]];
            if (QSet<QString>(tried.begin(), tried.end()).size() < tried.size()) {
                if (depth < deepest)
                    continue;
                break; // one file named twice: no folder tells the two apart
            }
            for (int k = 0; k < group.size(); ++k) {
                QStringList folders = parents[k].mid(0, depth);
                std::reverse(folders.begin(), folders.end());
                folders << stems[group[k]];
                stems[group[k]] = folders.join(QLatin1Char('/'));
            }
            break;
        }
    }
}

// Whatever still clashes (the same file named twice) gets a number.
void OutputNames::number(QStringList &stems) {
    QSet<QString> used;
    for (QString &stem : stems) {
        QString free = stem;
        for (int n = 2; used.contains(free); ++n)
            free = QStringLiteral("%1-%2").arg(stem).arg(n);
        used << free;
        stem = free;
    }
}

} // namespace cadengine
