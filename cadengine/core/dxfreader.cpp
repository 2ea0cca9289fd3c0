/*
 * Reads a small set of geometry from ASCII DXF text. parse() walks the content two lines at a time
 * as a group code and a value, and tracks whether it is inside the ENTITIES section. It gathers
 * one Entity per group 0 record: collect() stores the numeric values, and add() turns the finished
 * entity into lines or sampled polylines in DrawingData, counting the rest as skipped. read() puts
 * suffix and existence checks and the file opening in front of parse().
 */
#include "core/dxfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QtMath>
#include <cmath>

namespace cadengine {

namespace {

// One entity's group codes, as far as the reader needs them.
struct Entity {
    // The group 0 value, e.g. "LINE".
    QByteArray type;
    // One value per code; a later group with the same code overwrites an earlier one.
    QHash<int, double> values;
    QPolygonF vertices; // LWPOLYLINE
};

// A missing code reads as 0, so a LINE without 11/21 ends at the origin.
double value(const Entity &entity, int code) {
    return entity.values.value(code, 0.0);
}

// Samples the arc about every 5 degrees, with 8 to 72 segments. For 0 to 90 that is 18 steps and
// 19 points, and a full circle gets 72. Equal start and end angles draw a full turn, e.g. 30 to
// 390.
QPolygonF arc(QPointF center, double radius, double startDegrees, double endDegrees) {
    // Wraps once: 350 to 10 becomes 350 to 370, which is 4 steps by the 5 degree rule and is
    // raised to the minimum of 8.
    if (endDegrees <= startDegrees)
        endDegrees += 360.0;
    const int steps = qBound(8, int((endDegrees - startDegrees) / 5.0), 72);
    QPolygonF points;
    for (int i = 0; i <= steps; ++i) {
        const double angle = qDegreesToRadians(startDegrees + (endDegrees - startDegrees) * i / steps);
        points << center + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// Circles and arcs without a positive radius, polylines with fewer than two vertices, and all
// other types are counted in skipped.
void add(const Entity &entity, DrawingData &data) {
    const QPointF start(value(entity, 10), value(entity, 20));
    const double radius = value(entity, 40);
    if (entity.type == "LINE") {
        data.lines << QLineF(start, QPointF(value(entity, 11), value(entity, 21)));
    } else if (entity.type == "CIRCLE" && radius > 0) {
        data.polylines << arc(start, radius, 0.0, 360.0);
    } else if (entity.type == "ARC" && radius > 0) {
        data.polylines << arc(start, radius, value(entity, 50), value(entity, 51));
    } else if (entity.type == "LWPOLYLINE" && entity.vertices.size() > 1) {
        QPolygonF points = entity.vertices;
        // Bit 1 of group 70 marks a closed polyline, so the first vertex is repeated to close the
        // outline.
        if (int(value(entity, 70)) & 1)
            points << points.first();
        data.polylines << points;
    } else {
        ++data.skipped;
    }
}

void collect(Entity &entity, int code, const QByteArray &text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) > 1e12)
        return;
    // Each 10 starts a new vertex with y = 0, and the next 20 sets its y. A 20 that comes before
    // any 10 goes into values.
    if (entity.type == "LWPOLYLINE" && code == 10)
        entity.vertices << QPointF(number, 0.0);
    else if (entity.type == "LWPOLYLINE" && code == 20 && !entity.vertices.isEmpty())
        entity.vertices.last().setY(number);
    else
        entity.values.insert(code, number);
}

} // namespace

bool DxfReader::accepts(const QString &path, QString &error) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (!info.exists())
        error = QStringLiteral("File not found: %1").arg(path);
    else if (!info.isFile())
        error = QStringLiteral("Not a drawing file: %1").arg(path);
    else if (suffix == QLatin1String("dwg"))
        error = QStringLiteral("%1: this engine reads DXF drawings only; DWG is not supported yet").arg(path);
    else if (suffix != QLatin1String("dxf"))
        error = QStringLiteral("%1: not a DXF drawing").arg(path);
    return error.isEmpty();
}

bool DxfReader::read(const QString &path, DrawingData &data, QString &error) {
    if (!accepts(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // parse() has no failure case: unreadable content yields whatever came before the first
    // non-numeric code line, and read still returns true.
    data = parse(file.readAll());
    return true;
}

DrawingData DxfReader::parse(const QByteArray &content) {
    DrawingData data;
    const QList<QByteArray> lines = content.split('\n');
    bool inEntities = false;
    Entity entity;
    // Pairs stop before a code line with no value line. trimmed() strips the '\r' of CRLF files.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        const QByteArray text = lines[i + 1].trimmed();
        if (!ok)
            break; // not an ASCII DXF (or damaged): keep what was read
        if (code == 0) {
            // The previous entity is finished when the next group 0 arrives, so the ENDSEC record
            // also finishes the section's last entity.
            if (inEntities && !entity.type.isEmpty())
                add(entity, data);
            entity = Entity();
            entity.type = text;
            // A group 0 can only switch ENTITIES off (at ENDSEC); only the group 2 below switches
            // it on.
            inEntities = inEntities && text != "ENDSEC";
        } else if (code == 2 && entity.type == "SECTION") {
            inEntities = text == "ENTITIES";
            // Clearing the SECTION type stops later group 2 values from being read as section
            // names, and keeps the SECTION record itself from being added.
            entity = Entity();
        } else if (inEntities) {
            collect(entity, code, text);
        }
    }
    return data;
}

} // namespace cadengine
