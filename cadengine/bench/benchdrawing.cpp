/*
 * Generates a synthetic DXF text file for benchmarks as group code and value pairs, one per line.
 * writeBenchDrawing writes a header, tables with one linetype and ten layers, a block named MARK,
 * and then count entities from entity(). entity cycles on i % 10 through a fixed mix of kinds. The
 * generator has a fixed seed, so the same count always gives the same file.
 */
#include "benchdrawing.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

namespace cadengine {

namespace {

// i % 10 picks both the layer and the kind: in each ten entities, 3 lines, 1 circle, 1 arc, 2
// polylines, 1 text and 2 inserts. Positions lie in 0..10000.
void entity(QTextStream &out, int i, QRandomGenerator &random) {
    const double x = random.bounded(10000.0), y = random.bounded(10000.0);
    const QString layer = QStringLiteral("L%1").arg(i % 10);
    switch (i % 10) {
    case 0:
    case 1:
    case 2:
        out << "0\nLINE\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n11\n"
            << x + random.bounded(40.0) << "\n21\n"
            << y + random.bounded(40.0) << "\n";
        break;
    case 3:
        out << "0\nCIRCLE\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n40\n"
            << 1 + random.bounded(10.0) << "\n";
        break;
    case 4:
        // Fixed radius 5 from 30 to 200 degrees. It draws no random numbers beyond the position,
        // like the insert below.
        out << "0\nARC\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n40\n5\n50\n30\n51\n200\n";
        break;
    case 5:
    case 6:
        // A closed (70 = 1) four-vertex 10 × 8 rectangle. The 42 bulge follows the second vertex,
        // so one side is drawn as an arc.
        out << "0\nLWPOLYLINE\n8\n"
            << layer << "\n90\n4\n70\n1\n10\n"
            << x << "\n20\n"
            << y << "\n10\n"
            << x + 10 << "\n20\n"
            << y << "\n42\n0.4\n10\n"
            << x + 10 << "\n20\n"
            << y + 8 << "\n10\n"
            << x << "\n20\n"
            << y + 8 << "\n";
        break;
    case 7:
        out << "0\nTEXT\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n40\n2.5\n1\nPart " << i << "\n";
        break;
    default:
        // Places block MARK at scale 2 in x and y, with a rotation of i % 360 degrees.
        out << "0\nINSERT\n8\n"
            << layer << "\n2\nMARK\n10\n"
            << x << "\n20\n"
            << y << "\n50\n"
            << (i % 360) << "\n41\n2\n42\n2\n";
        break;
    }
}

} // namespace

QString writeBenchDrawing(const QString &folder, int count, bool dashed) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("bench%1%2.dxf").arg(count).arg(dashed ? "dashed" : ""));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    // The DASHED pattern is 0.75 long: a 0.5 dash followed by a 0.25 gap, which DXF writes as a
    // negative length.
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n70\n0\n73\n2\n40\n0.75\n"
        << "49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n0\nTABLE\n2\nLAYER\n";
    // Layer Li gets colour i + 1, so colours run from 1 to 10; every layer uses DASHED or
    // CONTINUOUS together.
    for (int i = 0; i < 10; ++i)
        out << "0\nLAYER\n2\nL" << i << "\n70\n0\n62\n"
            << i + 1 << "\n6\n"
            << (dashed ? "DASHED" : "CONTINUOUS") << "\n";
    // MARK is a cross of two 4-unit lines through its origin plus a circle of radius 1.5.
    out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMARK\n70\n0\n10\n0\n20\n0\n"
        << "0\nLINE\n8\n0\n10\n-2\n20\n0\n11\n2\n21\n0\n0\nLINE\n8\n0\n10\n0\n20\n-2\n11\n0\n21\n2\n"
        << "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1.5\n0\nENDBLK\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nENTITIES\n";
    // Seed 7 makes each count produce an identical file, so timings can be compared across runs.
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i)
        entity(out, i, random);
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

} // namespace cadengine
