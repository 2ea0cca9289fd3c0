/*
 * Writes a Drawing as ASCII DXF through dxflib, always as AC1015 with code page ANSI_1252, with
 * non-ASCII text escaped as \U+ sequences. write() opens the file and calls header(), tables(),
 * blocks(), entities() and objects() in that order before the EOF marker. The order matters
 * because blockRecords(), run inside tables(), stores in m_records the block record handles that
 * objects() later gives to the layouts. Success is judged by reading back the file's last bytes,
 * and a failure reports the errno left by the last failed call.
 */
#include "io/dxfwriter.h"

#include "document/languagefile.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <QFile>
#include <QFileInfo>
#include <QtMath>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace cadengine {

namespace {

bool isPaperBlock(const QString &name) {
    // The prefix test ignores case, so "*PAPER_SPACE0" counts as well as "*Paper_Space".
    return name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
}

// MTEXT keeps its formatting codes in the text itself; the model holds plain lines.
QString mtextContent(const QString &plain) {
    QString out;
    for (const QChar c : plain) {
        // Example: "1{2}" then a line break then "3" becomes 1\{2\}\P3. Braces and backslashes are
        // escaped, and each line break becomes a paragraph code.
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\P");
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

// "%%" starts a control code in TEXT; a literal one is written "%%%" per percent sign.
QString textContent(const QString &plain) {
    // Text without "%%" is left alone, even with single percent signs; otherwise every percent
    // sign is tripled, so "a%%b" becomes "a%%%%%%b".
    if (!plain.contains(QLatin1String("%%")))
        return plain;
    QString out = plain;
    return out.replace(QLatin1Char('%'), QStringLiteral("%%%"));
}

// The file is complete when dxflib got as far as the end marker.
bool endsProperly(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // Only the last 8 bytes are read, and trimming drops the trailing newline so the test sees the
    // marker itself.
    file.seek(file.size() - 8);
    return file.readAll().trimmed().endsWith("EOF");
}

} // namespace

std::string DxfWriter::escaped(const QString &text) {
    std::string out;
    out.reserve(size_t(text.size()));
    // Per UTF-16 unit: readers take exactly four digits, so beyond the BMP a surrogate pair.
    for (const QChar unit : text) {
        // NUL units are dropped and other units below 0x80 go out as they are. Example: "é"
        // (U+00E9) becomes \U+00E9, four hex digits in upper case.
        const ushort code = unit.unicode();
        if (code < 0x80 && code != 0)
            out += char(code);
        else if (code != 0)
            out += QStringLiteral("\\U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    return out;
}

bool DxfWriter::write(const Drawing &drawing, const QString &path, QString &error) {
    const QByteArray name = QFile::encodeName(path);
    errno = 0; // the stream keeps no cause of a failed write; the last failed call leaves it here
    DL_WriterA out(name.constData(), DL_VERSION_2000);
    if (out.openFailed()) {
        error = lngText("Results/NoWriteFile").arg(path);
        return false;
    }
    DL_Dxf dxf;
    DxfWriter writer(drawing, dxf, out);
    writer.header();
    writer.tables();
    writer.blocks();
    writer.entities();
    writer.objects();
    out.dxfEOF();
    out.close();
    // errno is read right after close(), before endsProperly() opens the file and can change it.
    const int cause = errno;
    // A short file is reported even when no call set errno; in that case the message says the file
    // is incomplete.
    if (!endsProperly(path)) {
        error = lngText("Results/NoWrite")
                    .arg(path, cause != 0 ? QString::fromLocal8Bit(std::strerror(cause))
                                          : QStringLiteral("the file is incomplete"));
        return false;
    }
    return true;
}

// m_records starts with one zero handle per block; blockRecords() fills them in.
DxfWriter::DxfWriter(const Drawing &drawing, DL_Dxf &dxf, DL_WriterA &out)
    : m_drawing(drawing), m_dxf(dxf), m_out(out), m_records(drawing.blocks().size(), 0) {}

// As dxflib's own header, but with a handle seed above every handle the file uses, however large.
void DxfWriter::header() {
    m_out.comment("dxflib " DL_VERSION);
    m_out.sectionHeader();
    m_out.dxfString(9, "$ACADVER");
    m_out.dxfString(1, "AC1015");
    m_out.dxfString(9, "$HANDSEED");
    // Example: 100 entities, 3 blocks, 2 layers and 2 layouts give 116 objects and a seed of
    // 0x1000 + 232 = 0x10E8. The cap keeps the value within an int.
    const qint64 objects = m_drawing.entityCount() + 4LL * m_drawing.blocks().size() +
                           m_drawing.layers().size() + m_drawing.layouts().size();
    m_out.dxfHex(5, int(qMin<qint64>(0x1000 + 2 * objects, 0x7fffffff)));
    m_out.dxfString(9, "$INSUNITS");
    m_out.dxfInt(70, m_drawing.header.units);
    m_out.dxfString(9, "$DWGCODEPAGE");
    m_out.dxfString(3, "ANSI_1252");
    const QRectF extents = m_drawing.header.extents;
    // An invalid rectangle (no positive width or height) writes no extents. For a valid one top()
    // is the smaller y, so EXTMIN gets the lower corner and EXTMAX the upper.
    if (extents.isValid()) {
        m_out.dxfString(9, "$EXTMIN");
        m_out.coord(10, extents.left(), extents.top());
        m_out.dxfString(9, "$EXTMAX");
        m_out.coord(10, extents.right(), extents.bottom());
    }
    m_out.sectionEnd();
}

void DxfWriter::tables() {
    m_out.sectionTables();
    m_dxf.writeVPort(m_out);
    // Each table count matches the records written after it: three linetypes, one style and one
    // application id.
    m_out.tableLinetypes(3);
    for (const char *name : {"ByBlock", "ByLayer", "Continuous"})
        m_dxf.writeLinetype(m_out, DL_LinetypeData(name, "", 0, 0, 0.0));
    m_out.tableEnd();
    layerTable();
    m_out.tableStyle(1);
    m_dxf.writeStyle(m_out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    m_out.tableEnd();
    m_dxf.writeView(m_out);
    m_dxf.writeUcs(m_out);
    m_out.tableAppid(1);
    m_dxf.writeAppid(m_out, "ACAD");
    m_out.tableEnd();
    m_dxf.writeDimStyle(m_out, 2.5, 1.25, 0.625, 0.625, 2.5);
    // Written inside TABLES, before BLOCKS, so the handles it records exist before objects()
    // refers to them.
    blockRecords();
    m_out.sectionEnd();
}

void DxfWriter::layerTable() {
    m_out.tableLayers(m_drawing.layers().size());
    for (const Layer &layer : m_drawing.layers()) {
        // Flag bit 1 marks a frozen layer and bit 4 a locked one; the layer's off state goes to
        // DL_LayerData as a separate argument.
        const int flags = (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0);
        const int color = layer.color;
        m_dxf.writeLayer(m_out, DL_LayerData(escaped(layer.name), flags, !layer.on),
                         DL_Attributes("", color, layer.trueColor, layer.lineWeight, "CONTINUOUS"));
    }
    m_out.tableEnd();
}

void DxfWriter::blockRecords() {
    m_out.dxfString(0, "TABLE");
    m_out.dxfString(2, "BLOCK_RECORD");
    // The table itself takes the fixed handle 1, and its records take theirs from m_out.handle().
    m_out.dxfHex(5, 1);
    m_out.dxfString(100, "AcDbSymbolTable");
    m_out.dxfInt(70, m_drawing.blocks().size());
    for (int i = 0; i < m_drawing.blocks().size(); ++i) {
        m_out.dxfString(0, "BLOCK_RECORD");
        // The handle just written is kept by block index for the LAYOUT records in objects().
        m_records[i] = m_out.handle();
        m_out.dxfString(100, "AcDbSymbolTableRecord");
        m_out.dxfString(100, "AcDbBlockTableRecord");
        m_out.dxfString(2, escaped(m_drawing.blocks()[i].name));
        m_out.dxfHex(340, 0);
    }
    m_out.tableEnd();
}

// Model space goes into ENTITIES; every other block, paper space included, is written here.
void DxfWriter::blocks() {
    m_out.sectionBlocks();
    for (int i = 0; i < m_drawing.blocks().size(); ++i)
        block(i);
    m_out.sectionEnd();
}

void DxfWriter::block(int index) {
    const Block &block = m_drawing.blocks()[index];
    const std::string name = escaped(block.name);
    m_dxf.writeBlock(m_out, DL_BlockData(name, 0, block.base.x(), block.base.y(), 0.0));
    // Model space still gets its BLOCK and ENDBLK pair, but empty, because its entities go into
    // ENTITIES.
    if (index != m_drawing.modelSpace()) {
        for (int i = 0; i < block.entities.size(); ++i)
            entity(block.entities, i);
    }
    m_dxf.writeEndBlock(m_out, name);
}

void DxfWriter::entities() {
    m_out.sectionEntities();
    const QVector<Entity> &list = m_drawing.blocks()[m_drawing.modelSpace()].entities;
    for (int i = 0; i < list.size(); ++i)
        entity(list, i);
    m_out.sectionEnd();
}

std::string DxfWriter::layerName(int layer) const {
    // QVector::value() gives an empty Layer for an index out of range, so a bad layer index writes
    // layer "0", just as an unnamed layer does.
    return escaped(m_drawing.layers().value(layer).name.isEmpty() ? QStringLiteral("0")
                                                                  : m_drawing.layers()[layer].name);
}

DL_Attributes DxfWriter::attributes(const Entity &entity) const {
    // Linetype is always BYLAYER, while colour, true colour and line weight come from the entity.
    return DL_Attributes(layerName(entity.layer), entity.color, entity.trueColor, entity.lineWeight,
                         "BYLAYER");
}

// index moves past what was written with the entity (the attributes of a block reference).
void DxfWriter::entity(const QVector<Entity> &list, int &index) {
    const Entity &e = list[index];
    const DL_Attributes a = attributes(e);
    const QPolygonF &p = e.points;
    // Line and Ellipse must hold two points and Circle, Arc and Point one, because they are read
    // with operator[].
    switch (e.kind) {
    case EntityKind::Line:
        m_dxf.writeLine(m_out, DL_LineData(p[0].x(), p[0].y(), 0, p[1].x(), p[1].y(), 0), a);
        break;
    case EntityKind::Circle:
        m_dxf.writeCircle(m_out, DL_CircleData(p[0].x(), p[0].y(), 0, e.radius), a);
        break;
    case EntityKind::Arc:
        m_dxf.writeArc(m_out, DL_ArcData(p[0].x(), p[0].y(), 0, e.radius, e.start, e.end), a);
        break;
    case EntityKind::Ellipse:
        m_dxf.writeEllipse(
            m_out, DL_EllipseData(p[0].x(), p[0].y(), 0, p[1].x(), p[1].y(), 0, e.radius, e.start, e.end), a);
        break;
    case EntityKind::Polyline:
        polyline(e, a);
        break;
    case EntityKind::Spline:
        spline(e, a);
        break;
    case EntityKind::Point:
        m_dxf.writePoint(m_out, DL_PointData(p[0].x(), p[0].y(), 0), a);
        break;
    case EntityKind::Solid:
        solid(e, a);
        break;
    case EntityKind::Hatch:
        hatch(e, a);
        break;
    case EntityKind::Text:
    case EntityKind::Attribute:
        text(e, a);
        break;
    case EntityKind::MText:
        mtext(e, a);
        break;
    case EntityKind::Insert:
        // This is the only case that may move index, past the attributes it writes.
        insert(list, index, a);
        break;
    case EntityKind::Dimension:
        dimension(e, a);
        break;
    case EntityKind::Viewport:
        viewport(e, a);
        break;
    }
}

void DxfWriter::polyline(const Entity &e, const DL_Attributes &a) {
    // The vertex count is announced up front; a missing bulge writes 0, a straight segment.
    m_dxf.writePolyline(m_out, DL_PolylineData(e.points.size(), 0, 0, e.closed ? 1 : 0), a);
    for (int i = 0; i < e.points.size(); ++i)
        m_dxf.writeVertex(m_out, DL_VertexData(e.points[i].x(), e.points[i].y(), 0, e.bulges.value(i)));
    m_dxf.writePolylineEnd(m_out);
}

// Control points with knots, or fit points when the model has no knots.
void DxfWriter::spline(const Entity &e, const DL_Attributes &a) {
    // Example: a spline with 7 knots and 3 points writes 3 control points, while one with no knots
    // writes its points as fit points.
    const bool fit = e.knots.isEmpty();
    // Flag 1 closes the spline; flag 8 (planar) is always set.
    const int flags = (e.closed ? 1 : 0) | 8;
    m_dxf.writeSpline(
        m_out,
        DL_SplineData(e.degree, e.knots.size(), fit ? 0 : e.points.size(), fit ? e.points.size() : 0, flags),
        a);
    for (const double knot : e.knots)
        m_dxf.writeKnot(m_out, DL_KnotData(knot));
    for (int i = 0; i < e.points.size(); ++i) {
        if (fit) {
            m_dxf.writeFitPoint(m_out, DL_FitPointData(e.points[i].x(), e.points[i].y(), 0));
            continue;
        }
        m_dxf.writeControlPoint(m_out, DL_ControlPointData(e.points[i].x(), e.points[i].y(), 0, 1.0));
        // Each control point is followed by its own weight group, and a missing weight writes 1.0.
        m_out.dxfReal(41, e.weights.value(i, 1.0));
    }
}

// The model keeps the corners in outline order; DXF wants the third and fourth swapped.
void DxfWriter::solid(const Entity &e, const DL_Attributes &a) {
    const QPolygonF &p = e.points;
    // Missing corners repeat the one before: a triangle of three points writes c3 = c2, and a
    // single point fills all four corners.
    const QPointF c0 = p.value(0), c1 = p.value(1, c0), c2 = p.value(2, c1), c3 = p.value(3, c2);
    m_dxf.writeSolid(
        m_out, DL_SolidData(c0.x(), c0.y(), 0, c1.x(), c1.y(), 0, c3.x(), c3.y(), 0, c2.x(), c2.y(), 0), a);
}

// Boundaries are flattened in the model, so each loop is written as its straight edges.
void DxfWriter::hatch(const Entity &e, const DL_Attributes &a) {
    QVector<QPolygonF> loops;
    for (QPolygonF loop : e.loops) {
        // A closing point that repeats the first is dropped because edges wrap around anyway.
        // Loops left with fewer than two points are skipped, and the loop count written covers
        // only the loops kept.
        if (loop.size() > 2 && loop.first() == loop.last())
            loop.removeLast();
        if (loop.size() >= 2)
            loops << loop;
    }
    // A solid fill wins over a pattern name, and an unfilled hatch without a name gets ANSI31.
    const std::string pattern = e.filled ? "SOLID" : e.name.isEmpty() ? "ANSI31" : escaped(e.name);
    const DL_HatchData data(loops.size(), e.filled, 1.0, 0.0, pattern);
    m_dxf.writeHatch1(m_out, data, a);
    for (const QPolygonF &loop : loops) {
        m_dxf.writeHatchLoop1(m_out, DL_HatchLoopData(loop.size()));
        for (int i = 0; i < loop.size(); ++i) {
            // Example: a square with points a, b, c and d gives edges a-b, b-c, c-d and, through
            // the modulo, d-a.
            const QPointF from = loop[i], to = loop[(i + 1) % loop.size()];
            m_dxf.writeHatchEdge(m_out, DL_HatchEdgeData(from.x(), from.y(), to.x(), to.y()));
        }
        m_dxf.writeHatchLoop2(m_out, DL_HatchLoopData(loop.size()));
    }
    m_dxf.writeHatch2(m_out, data, a);
}

void DxfWriter::text(const Entity &e, const DL_Attributes &a) {
    // The alignment point defaults to the insertion point when the model holds only one point.
    const QPointF at = e.points.value(0), align = e.points.value(1, at);
    const DL_TextData data(at.x(), at.y(), 0, align.x(), align.y(), 0, e.height, e.widthFactor, 0, e.halign,
                           e.valign, escaped(textContent(e.text)), "Standard", qDegreesToRadians(e.rotation));
    if (e.kind == EntityKind::Attribute)
        m_dxf.writeAttribute(m_out, DL_AttributeData(data, escaped(e.name)), a);
    else
        m_dxf.writeText(m_out, data, a);
}

void DxfWriter::mtext(const Entity &e, const DL_Attributes &a) {
    const QPointF at = e.points.value(0);
    // valign is clamped to 1..3 and halign to 0..2, giving 1 to 9 row by row from the top. For
    // example, valign 3 with halign 0 gives 1, and valign 1 with halign 2 gives 2*3 + 2 + 1 = 9. A
    // baseline value of 0 clamps to the bottom row.
    const int attachment = (3 - qBound(1, int(e.valign), 3)) * 3 + qBound(0, int(e.halign), 2) + 1;
    m_dxf.writeMText(m_out,
                     DL_MTextData(at.x(), at.y(), 0, 1, 0, 0, e.height, 0, attachment, 1, 1, 1.0,
                                  escaped(mtextContent(e.text)), "Standard", qDegreesToRadians(e.rotation)),
                     a);
}

// A block reference followed by its attributes, which DXF closes with a SEQEND.
void DxfWriter::insert(const QVector<Entity> &list, int &index, const DL_Attributes &a) {
    const Entity &e = list[index];
    m_dxf.writeInsert(m_out,
                      DL_InsertData(escaped(e.name), e.points.value(0).x(), e.points.value(0).y(), 0,
                                    e.scale.x(), e.scale.y(), 1.0, e.rotation, e.columns, e.rows,
                                    e.spacing.x(), e.spacing.y()),
                      a);
    int last = index;
    // Attributes follow their INSERT directly in the list, and the run stops at the first entity
    // of another kind.
    while (last + 1 < list.size() && list[last + 1].kind == EntityKind::Attribute)
        ++last;
    // An insert without attributes gets no 66 flag and no SEQEND.
    if (last == index)
        return;
    m_out.dxfInt(66, 1);
    // Each attribute is written with its own layer and colours, not the insert's.
    for (++index; index <= last; ++index)
        text(list[index], attributes(list[index]));
    // index stops on the last attribute, so the caller's ++ moves on to the next entity.
    index = last;
    m_out.entity("SEQEND");
    m_out.dxfString(100, "AcDbEntity");
    // The SEQEND takes the insert's layer.
    m_out.dxfString(8, a.getLayer());
}

// The block named by the dimension draws it; the measured points are not part of the model.
void DxfWriter::dimension(const Entity &e, const DL_Attributes &a) {
    m_out.entity("DIMENSION");
    m_out.dxfString(100, "AcDbEntity");
    m_out.entityAttributes(a);
    m_out.dxfString(100, "AcDbDimension");
    m_out.dxfString(2, escaped(e.name));
    // The definition and text points are written as the origin; only the block name in group 2
    // carries the drawing.
    m_out.coord(10, 0, 0);
    m_out.coord(11, 0, 0);
    m_out.dxfInt(70, 0);
    m_out.dxfString(1, "");
    m_out.dxfString(3, "Standard");
    m_out.dxfString(100, "AcDbAlignedDimension");
    m_out.coord(13, 0, 0);
    m_out.coord(14, 0, 0);
    m_out.dxfString(100, "AcDbRotatedDimension");
}

void DxfWriter::viewport(const Entity &e, const DL_Attributes &a) {
    m_out.entity("VIEWPORT");
    m_out.dxfString(100, "AcDbEntity");
    m_out.dxfString(8, a.getLayer());
    // Colour is written only when it differs from ColorByLayer.
    if (e.color != ColorByLayer)
        m_out.dxfInt(62, e.color);
    // Group 67 = 1 puts the viewport in paper space, and group 69 gives each viewport the next ID
    // from m_nextViewport, in write order.
    m_out.dxfInt(67, 1);
    m_out.dxfString(100, "AcDbViewport");
    m_out.coord(10, e.points.value(0).x(), e.points.value(0).y());
    m_out.dxfReal(40, e.scale.x());
    m_out.dxfReal(41, e.scale.y());
    m_out.dxfInt(68, 1);
    m_out.dxfInt(69, m_nextViewport++);
    // points[1] supplies the view centre and e.height the view height; value() writes 0 for a
    // missing point.
    m_out.dxfReal(12, e.points.value(1).x());
    m_out.dxfReal(22, e.points.value(1).y());
    m_out.dxfReal(45, e.height);
}

bool DxfWriter::isLayoutBlock(int block) const {
    return isPaperBlock(m_drawing.blocks()[block].name);
}

// The layouts, so that the paper-space tabs come back with their names and order.
void DxfWriter::objects() {
    m_out.sectionObjects();
    m_out.dxfString(0, "DICTIONARY");
    // The handles are fixed: root dictionary 0xC names ACAD_GROUP at 0xD and ACAD_LAYOUT at 0x1A,
    // and both of those give 0xC as their owner in group 330.
    m_out.dxfHex(5, 0xC);
    m_out.dxfString(100, "AcDbDictionary");
    m_out.dxfInt(281, 1);
    m_out.dxfString(3, "ACAD_GROUP");
    m_out.dxfHex(350, 0xD);
    m_out.dxfString(3, "ACAD_LAYOUT");
    m_out.dxfHex(350, 0x1A);
    m_out.dxfString(0, "DICTIONARY");
    m_out.dxfHex(5, 0xD);
    m_out.dxfHex(330, 0xC);
    m_out.dxfString(100, "AcDbDictionary");
    m_out.dxfInt(281, 1);
    m_out.dxfString(0, "DICTIONARY");
    m_out.dxfHex(5, 0x1A);
    m_out.dxfHex(330, 0xC);
    m_out.dxfString(100, "AcDbDictionary");
    m_out.dxfInt(281, 1);
    // Entry i names handle first + i, counted from the next handle the writer hands out; layout()
    // takes its handles from the same counter.
    const unsigned long first = m_out.getNextHandle();
    const QVector<Layout> &layouts = m_drawing.layouts();
    for (int i = 0; i < layouts.size(); ++i) {
        m_out.dxfString(3, escaped(layouts[i].name));
        m_out.dxfHex(350, int(first + i));
    }
    for (int i = 0; i < layouts.size(); ++i) {
        // A layout whose block index is out of range gets no LAYOUT record.
        if (layouts[i].block >= 0 && layouts[i].block < m_records.size())
            layout(layouts[i], m_records[layouts[i].block], 0x1A);
    }
    m_dxf.writeObjectsEnd(m_out);
}

void DxfWriter::layout(const Layout &layout, unsigned long record, unsigned long owner) {
    m_out.dxfString(0, "LAYOUT");
    // This takes the next handle from the counter that the ACAD_LAYOUT entries were numbered from.
    m_out.handle();
    m_out.dxfHex(330, int(owner));
    m_out.dxfString(100, "AcDbPlotSettings");
    m_out.dxfString(1, "");
    m_out.dxfString(2, "none_device");
    m_out.dxfString(4, "");
    m_out.dxfString(6, "");
    m_out.dxfInt(70, 688);
    m_out.dxfInt(72, 1);
    m_out.dxfString(100, "AcDbLayout");
    m_out.dxfString(1, escaped(layout.name));
    m_out.dxfInt(70, 1);
    m_out.dxfInt(71, layout.order);
    m_out.coord(10, 0, 0);
    // The paper limits are written as 420 by 297 for every layout.
    m_out.coord(11, 420, 297);
    // This links the layout to the BLOCK_RECORD handle that blockRecords() stored for its block.
    m_out.dxfHex(330, int(record));
}

} // namespace cadengine
