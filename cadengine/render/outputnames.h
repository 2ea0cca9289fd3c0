#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace cadengine {

// One input of a batch as far as its output's name goes: the file, and the
// folder input it was found in (empty when named by itself).
struct NamedInput {
    QString path;
    QString root;
};

// Gives each input of a batch its own output name (a relative path without
// the output's suffix), so that no two inputs write to one file: a file
// found in a folder input keeps its place below that folder; inputs that
// share a name but not a format keep their own suffix (plan.dxf, plan.dwg);
// inputs that share both take as many of their parent folders as tell them
// apart (a/plan, b/plan).
class OutputNames {
public:
    static QStringList plan(const QVector<NamedInput> &inputs);

private:
    static QString stem(const NamedInput &input);
    static void keepSuffixes(const QVector<NamedInput> &inputs, QStringList &stems);
    static void addFolders(const QVector<NamedInput> &inputs, QStringList &stems);
    static void number(QStringList &stems);
};

} // namespace cadengine
