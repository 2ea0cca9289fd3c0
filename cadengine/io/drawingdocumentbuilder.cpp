/*
 * Turns a Drawing that has no source file into a CadDocument of DXF records. build appends the
 * sections in file order through add: tables, blocks, entities, objects and EOF. It then inserts
 * the header at the front, last, so that $HANDSEED holds the next free handle. Every handle comes
 * from one counter, and the constructor reserves one per block record and one per layout first.
 * This lets block records, BLOCK owners and LAYOUT objects name each other before they are
 * written. Each entity kind becomes one record type, and a block reference is followed by its
 * ATTRIB records and a SEQEND.
 */
#include "io/drawingdocumentbuilder.h"

#include "caddocument.h"

#include <QtMath>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace cadengine {

namespace {

// The three dictionaries use fixed handles, all below the counter's start of 0x20, so next() never
// gives out the same value.
constexpr uint64_t rootDictionary = 0xC;
constexpr uint64_t groupDictionary = 0xD;
constexpr uint64_t layoutDictionary = 0x1A;

// The shortest form that reads back as the same double, so that a drawing written twice gives one file.
std::string number(double value) {
    // Infinity and NaN become 0. to_chars with no format gives the shortest form that reads back
    // exactly, e.g. 0.1 gives "0.1" and 2.0 gives "2".
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string hex(uint64_t value) {
    char buffer[24];
    // Uppercase hex with no leading zeros, e.g. 26 gives "1A".
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

std::string utf8(const QString &text) {
    return text.toUtf8().toStdString();
}

// Writes x, y and a zero z under code, code+10 and code+20; e.g. code 10 gives groups 10, 20 and
// 30.
void point(std::vector<DxfGroup> &groups, int code, QPointF p) {
    groups.push_back({code, number(p.x())});
    groups.push_back({code + 10, number(p.y())});
    groups.push_back({code + 20, "0.0"});
}

// Writes only x and y, used for LWPOLYLINE vertices, hatch edges, viewport and layout points.
void point2(std::vector<DxfGroup> &groups, int code, QPointF p) {
    groups.push_back({code, number(p.x())});
    groups.push_back({code + 10, number(p.y())});
}

// MTEXT keeps its formatting codes in the text itself; the model holds plain lines.
QString mtextContent(const QString &plain) {
    // For example, "a{b}" then a newline then "c" becomes a\{b\}\Pc.
    QString out;
    for (const QChar c : plain) {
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
    // Text with no "%%" is returned unchanged, so a lone percent sign stays single. Otherwise
    // every percent sign becomes three, e.g. "50%%" gets six percent signs.
    if (!plain.contains(QLatin1String("%%")))
        return plain;
    QString out = plain;
    return out.replace(QLatin1Char('%'), QStringLiteral("%%%"));
}

// Readers take at most 250 bytes per MTEXT group: chunks in 3 groups, the rest in group 1.
void mtextChunks(std::vector<DxfGroup> &groups, const QString &content) {
    QString rest = content;
    // Lengths are measured in UTF-8 bytes. take starts at 250 characters and shrinks until the
    // chunk fits in 250 bytes and the next character is not a low surrogate, so no surrogate pair
    // is split. For example, 300 ASCII characters give one 3 group of 250 and a 1 group of 50.
    while (rest.toUtf8().size() > 250) {
        int take = qMin(rest.size(), 250);
        while (rest.left(take).toUtf8().size() > 250 ||
               (take < rest.size() && rest.at(take).isLowSurrogate()))
            --take;
        groups.push_back({3, utf8(rest.left(take))});
        rest = rest.mid(take);
    }
    // The remainder, which may be empty, always goes last in group 1, after every 3 group.
    groups.push_back({1, utf8(rest)});
}

} // namespace

std::shared_ptr<CadDocument> DrawingDocumentBuilder::build(const Drawing &drawing) {
    DrawingDocumentBuilder builder(drawing);
    builder.tables();
    builder.blocks();
    builder.entities();
    builder.objects();
    // EOF is appended before the header is inserted at the front, so it stays the final record.
    builder.add({{0, "EOF"}});
    builder.header(); // last, for the handle seed
    // As if read from a file: nothing marked, so the writer keeps every record and handle as built.
    for (DocumentRecord &record : builder.m_document->records())
        record.flags = 0;
    // Runs after the last insert, so it sees the final order with the header records in front.
    builder.m_document->reindex();
    return builder.m_document;
}

DrawingDocumentBuilder::DrawingDocumentBuilder(const Drawing &drawing)
    : m_drawing(drawing), m_document(std::make_shared<CadDocument>()) {
    // Reserves handles in order: first for block records, then for layouts. With 2 blocks and 1
    // layout, the block records get 0x20 and 0x21 and the layout gets 0x22.
    for (int i = 0; i < drawing.blocks().size(); ++i)
        m_records << next();
    for (int i = 0; i < drawing.layouts().size(); ++i)
        m_layoutHandles << next();
}

void DrawingDocumentBuilder::add(const Groups &groups) {
    // Every record is appended at the end; only header() inserts at another position.
    m_document->insert(m_document->recordCount(), groups);
}

void DrawingDocumentBuilder::header() {
    // m_nextHandle is read after every other section has drawn its handles, so the seed is one
    // past the largest handle given out.
    Groups groups{{0, "SECTION"},      {2, "HEADER"},
                  {9, "$ACADVER"},     {1, "AC1015"},
                  {9, "$HANDSEED"},    {5, hex(m_nextHandle)},
                  {9, "$INSUNITS"},    {70, std::to_string(m_drawing.header.units)},
                  {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}};
    const QRectF extents = m_drawing.header.extents;
    // Extents are written only for a valid rectangle, with topLeft as $EXTMIN and bottomRight as
    // $EXTMAX.
    if (extents.isValid()) {
        groups.push_back({9, "$EXTMIN"});
        point(groups, 10, extents.topLeft());
        groups.push_back({9, "$EXTMAX"});
        point(groups, 10, extents.bottomRight());
    }
    // The header goes in at indexes 0 and 1, ahead of the TABLES section already built.
    m_document->insert(0, groups);
    m_document->insert(1, {{0, "ENDSEC"}});
}

void DrawingDocumentBuilder::table(const char *name, const std::vector<Groups> &entries) {
    // The table's handle is drawn before any of its entries' handles. Group 70 below holds the
    // entry count, e.g. 3 for LTYPE.
    const uint64_t handle = next();
    add({{0, "TABLE"},
         {2, name},
         {5, hex(handle)},
         {330, "0"},
         {100, "AcDbSymbolTable"},
         {70, std::to_string(entries.size())}});
    for (Groups entry : entries) {
        // Block records come with the handles the blocks and layouts were given.
        if (!CadDocument::handleOf(entry)) {
            const bool dimstyle = entry.front().value == "DIMSTYLE";
            entry.insert(entry.begin() + 1, {dimstyle ? 105 : 5, hex(next())});
        }
        // The owner goes at position 2, after the type and the handle, which every entry has by
        // this point.
        entry.insert(entry.begin() + 2, {330, hex(handle)});
        add(entry);
    }
    add({{0, "ENDTAB"}});
}

void DrawingDocumentBuilder::tables() {
    add({{0, "SECTION"}, {2, "TABLES"}});
    // Builds a table record with flags 0 and adds the caller's groups after the name.
    const auto record = [](const char *type, const char *subclass, const char *name, Groups rest) {
        Groups groups{{0, type}, {100, "AcDbSymbolTableRecord"}, {100, subclass}, {2, name}, {70, "0"}};
        groups.insert(groups.end(), rest.begin(), rest.end());
        return groups;
    };
    // Writes a single *Active VPORT, the ByBlock, ByLayer and Continuous linetypes, one Standard
    // text style and dimension style, and the ACAD application. VIEW and UCS are written empty.
    table("VPORT",
          {record("VPORT", "AcDbViewportTableRecord", "*Active",
                  {{10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {40, "100.0"}, {41, "1.0"}})});
    table(
        "LTYPE",
        {record("LTYPE", "AcDbLinetypeTableRecord", "ByBlock", {{3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}}),
         record("LTYPE", "AcDbLinetypeTableRecord", "ByLayer", {{3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}}),
         record("LTYPE", "AcDbLinetypeTableRecord", "Continuous",
                {{3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"}})});
    table("LAYER", layers());
    table("STYLE",
          {record("STYLE", "AcDbTextStyleTableRecord", "Standard",
                  {{40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""}})});
    table("VIEW", {});
    table("UCS", {});
    table("APPID", {record("APPID", "AcDbRegAppTableRecord", "ACAD", {})});
    table("DIMSTYLE", {record("DIMSTYLE", "AcDbDimStyleTableRecord", "Standard", {})});
    table("BLOCK_RECORD", blockRecords());
    add({{0, "ENDSEC"}});
}

std::vector<DrawingDocumentBuilder::Groups> DrawingDocumentBuilder::layers() {
    std::vector<Groups> entries;
    for (const Layer &layer : m_drawing.layers()) {
        // Frozen sets bit 1 and locked sets bit 4. The color is clamped to 1..255 and negated when
        // the layer is off, e.g. color 7 off gives -7, and 0 gives 1.
        const int flags = (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0);
        const int color = qBound(1, layer.color, 255) * (layer.on ? 1 : -1);
        Groups groups{{0, "LAYER"},          {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                      {2, utf8(layer.name)}, {70, std::to_string(flags)},    {62, std::to_string(color)},
                      {6, "Continuous"}};
        // Group 420 is written only when a true color is set, that is when it is non-negative,
        // masked to its low 24 bits.
        if (layer.trueColor >= 0)
            groups.push_back({420, std::to_string(layer.trueColor & 0xffffff)});
        groups.push_back({370, std::to_string(layer.lineWeight)});
        entries.push_back(groups);
    }
    return entries;
}

// Written with the handles given out first, so that blocks and layouts can name them.
std::vector<DrawingDocumentBuilder::Groups> DrawingDocumentBuilder::blockRecords() {
    std::vector<Groups> entries;
    // Group 340 names the layout that uses this block, or 0 when none does. If several layouts
    // name one block, the last one wins.
    for (int i = 0; i < m_drawing.blocks().size(); ++i) {
        uint64_t layout = 0;
        for (int l = 0; l < m_drawing.layouts().size(); ++l)
            if (m_drawing.layouts()[l].block == i)
                layout = m_layoutHandles[l];
        // Because the handle is already present, table() keeps it instead of drawing a new one.
        entries.push_back({{0, "BLOCK_RECORD"},
                           {5, hex(m_records[i])},
                           {100, "AcDbSymbolTableRecord"},
                           {100, "AcDbBlockTableRecord"},
                           {2, utf8(m_drawing.blocks()[i].name)},
                           {340, hex(layout)}});
    }
    return entries;
}

// Model space goes into ENTITIES; every other block, paper space included, is written here.
void DrawingDocumentBuilder::blocks() {
    add({{0, "SECTION"}, {2, "BLOCKS"}});
    // Every block, model space included, gets a BLOCK and ENDBLK pair owned by its block record;
    // only model-space entities are left to entities().
    for (int i = 0; i < m_drawing.blocks().size(); ++i) {
        const Block &block = m_drawing.blocks()[i];
        const std::string name = utf8(block.name), owner = hex(m_records[i]);
        Groups begin{{0, "BLOCK"}, {5, hex(next())},        {330, owner}, {100, "AcDbEntity"},
                     {8, "0"},     {100, "AcDbBlockBegin"}, {2, name},    {70, "0"}};
        point(begin, 10, block.base);
        begin.push_back({3, name});
        begin.push_back({1, ""});
        add(begin);
        // e is passed by reference, so entity() can step it past the attributes it wrote with a
        // block reference, and the loop never writes them twice.
        if (i != m_drawing.modelSpace())
            for (int e = 0; e < block.entities.size(); ++e)
                entity(block.entities, e, m_records[i]);
        add({{0, "ENDBLK"},
             {5, hex(next())},
             {330, owner},
             {100, "AcDbEntity"},
             {8, "0"},
             {100, "AcDbBlockEnd"}});
    }
    add({{0, "ENDSEC"}});
}

void DrawingDocumentBuilder::entities() {
    add({{0, "SECTION"}, {2, "ENTITIES"}});
    // Model-space entities are owned by the model-space block record's handle.
    const QVector<Entity> &list = m_drawing.blocks()[m_drawing.modelSpace()].entities;
    for (int i = 0; i < list.size(); ++i)
        entity(list, i, m_records[m_drawing.modelSpace()]);
    add({{0, "ENDSEC"}});
}

std::string DrawingDocumentBuilder::layerName(int layer) const {
    // An index out of range yields an empty name through value(), so it is written as layer "0",
    // as is a layer with an empty name.
    const QString name = m_drawing.layers().value(layer).name;
    return name.isEmpty() ? std::string("0") : utf8(name);
}

void DrawingDocumentBuilder::common(Groups &groups, const Entity &e, const char *type, uint64_t owner) {
    // Replaces any earlier contents, so one vector can be reused for each record. Every call draws
    // a fresh handle.
    groups = {{0, type}, {5, hex(next())}, {330, hex(owner)}, {100, "AcDbEntity"}, {8, layerName(e.layer)}};
    // Color is written only when it is not ByLayer, clamped to 0..256; lineweight likewise only
    // when it is not ByLayer.
    if (e.color != ColorByLayer)
        groups.push_back({62, std::to_string(qBound(0, e.color, 256))});
    if (e.trueColor >= 0)
        groups.push_back({420, std::to_string(e.trueColor & 0xffffff)});
    if (e.lineWeight != WeightByLayer)
        groups.push_back({370, std::to_string(e.lineWeight)});
}

// The attributes that follow a block reference belong to it.
int DrawingDocumentBuilder::attributesAfter(const QVector<Entity> &list, int index) const {
    int count = 0;
    // Counts the run of Attribute entities that follow index. For example, Insert, Attribute,
    // Attribute, Line at index 0 gives 2.
    while (index + count + 1 < list.size() && list[index + count + 1].kind == EntityKind::Attribute)
        ++count;
    return count;
}

// index moves past what was written with the entity (the attributes of a block reference).
void DrawingDocumentBuilder::entity(const QVector<Entity> &list, int &index, uint64_t owner) {
    const Entity &e = list[index];
    const QPolygonF &p = e.points;
    Groups g;
    switch (e.kind) {
    case EntityKind::Line:
        common(g, e, "LINE", owner);
        g.push_back({100, "AcDbLine"});
        // value() returns (0,0) for a point the entity lacks, so short point lists still produce
        // every group.
        point(g, 10, p.value(0));
        point(g, 11, p.value(1));
        break;
    case EntityKind::Circle:
    case EntityKind::Arc:
        common(g, e, e.kind == EntityKind::Arc ? "ARC" : "CIRCLE", owner);
        g.push_back({100, "AcDbCircle"});
        point(g, 10, p.value(0));
        g.push_back({40, number(e.radius)});
        if (e.kind == EntityKind::Arc)
            g.insert(g.end(), {{100, "AcDbArc"}, {50, number(e.start)}, {51, number(e.end)}});
        break;
    case EntityKind::Ellipse:
        common(g, e, "ELLIPSE", owner);
        g.push_back({100, "AcDbEllipse"});
        point(g, 10, p.value(0));
        point(g, 11, p.value(1));
        g.insert(g.end(),
                 {{40, number(qBound(1e-6, e.radius, 1.0))}, {41, number(e.start)}, {42, number(e.end)}});
        break;
    case EntityKind::Polyline:
        common(g, e, "LWPOLYLINE", owner);
        lwPolyline(g, e);
        break;
    case EntityKind::Spline:
        common(g, e, "SPLINE", owner);
        spline(g, e);
        break;
    case EntityKind::Point:
        common(g, e, "POINT", owner);
        g.push_back({100, "AcDbPoint"});
        point(g, 10, p.value(0));
        break;
    case EntityKind::Solid: {
        // The model keeps the corners in outline order; DXF wants the third and fourth swapped.
        const QPointF c0 = p.value(0), c1 = p.value(1, c0), c2 = p.value(2, c1), c3 = p.value(3, c2);
        common(g, e, "SOLID", owner);
        g.push_back({100, "AcDbTrace"});
        point(g, 10, c0);
        point(g, 11, c1);
        point(g, 12, c3);
        point(g, 13, c2);
        break;
    }
    case EntityKind::Hatch:
        common(g, e, "HATCH", owner);
        hatch(g, e);
        break;
    case EntityKind::Text:
    case EntityKind::Attribute: // one without its block reference stays visible as text
        common(g, e, "TEXT", owner);
        text(g, e);
        break;
    case EntityKind::MText:
        common(g, e, "MTEXT", owner);
        mtext(g, e);
        break;
    case EntityKind::Insert: {
        const int count = attributesAfter(list, index);
        common(g, e, "INSERT", owner);
        // Group 66 is set only when attributes follow. The reference is added first so that its
        // attributes come after it.
        insert(g, e, count > 0);
        add(g);
        if (count == 0)
            return;
        // The handle is read back from the groups common() built. Each ATTRIB is owned by it, and
        // index advances so the caller skips them.
        const uint64_t reference = CadDocument::handleOf(g);
        for (int i = 0; i < count; ++i) {
            const Entity &attribute = list[++index];
            common(g, attribute, "ATTRIB", reference);
            text(g, attribute);
            add(g);
        }
        // SEQEND closes the attribute run, owned by the reference and placed on the reference's
        // layer.
        add({{0, "SEQEND"},
             {5, hex(next())},
             {330, hex(reference)},
             {100, "AcDbEntity"},
             {8, layerName(e.layer)}});
        // Returns early, because every record of this case has already been added.
        return;
    }
    case EntityKind::Dimension:
        // The block named by the dimension draws it; the measured points are not part of the model.
        common(g, e, "DIMENSION", owner);
        g.insert(g.end(), {{100, "AcDbDimension"}, {2, utf8(e.name)}});
        // The point groups are written as zeros.
        point(g, 10, QPointF());
        point(g, 11, QPointF());
        g.insert(g.end(), {{70, "0"}, {1, ""}, {3, "Standard"}, {100, "AcDbAlignedDimension"}});
        point(g, 13, QPointF());
        point(g, 14, QPointF());
        g.push_back({100, "AcDbRotatedDimension"});
        break;
    case EntityKind::Viewport:
        common(g, e, "VIEWPORT", owner);
        viewport(g, e);
        break;
    }
    add(g);
}

void DrawingDocumentBuilder::lwPolyline(Groups &g, const Entity &e) {
    // Group 90 takes the point count and the constant width 43 is always 0.
    g.insert(g.end(), {{100, "AcDbPolyline"},
                       {90, std::to_string(e.points.size())},
                       {70, e.closed ? "1" : "0"},
                       {43, "0.0"}});
    for (int i = 0; i < e.points.size(); ++i) {
        point2(g, 10, e.points[i]);
        // A bulge follows a vertex only when it is non-zero; a missing bulge counts as zero.
        if (e.bulges.value(i) != 0.0)
            g.push_back({42, number(e.bulges.value(i))});
    }
}

// Control points with knots, or fit points when the model has no knots.
void DrawingDocumentBuilder::spline(Groups &g, const Entity &e) {
    // A spline with no knots is written as fit points: 73 becomes 0, 74 holds the point count, and
    // the points go under 11 instead of 10.
    const bool fit = e.knots.isEmpty();
    bool rational = false;
    for (const double weight : e.weights)
        rational = rational || weight != 1.0;
    // Bit 8 is always set, bit 1 when closed, and bit 4 only when a weight differs from 1 and
    // control points are written. For example, a closed rational spline with knots gives 13.
    const int flags = (e.closed ? 1 : 0) | (rational && !fit ? 4 : 0) | 8;
    g.insert(g.end(), {{100, "AcDbSpline"},
                       {210, "0.0"},
                       {220, "0.0"},
                       {230, "1.0"},
                       {70, std::to_string(flags)},
                       {71, std::to_string(e.degree)},
                       {72, std::to_string(e.knots.size())},
                       {73, std::to_string(fit ? 0 : e.points.size())},
                       {74, std::to_string(fit ? e.points.size() : 0)}});
    for (const double knot : e.knots)
        g.push_back({40, number(knot)});
    // One weight is written per control point, with a missing weight written as 1.
    if (rational && !fit)
        for (int i = 0; i < e.points.size(); ++i)
            g.push_back({41, number(e.weights.value(i, 1.0))});
    for (const QPointF &p : e.points)
        point(g, fit ? 11 : 10, p);
}

// Boundaries are flattened in the model, so each loop is written as its straight edges.
void DrawingDocumentBuilder::hatch(Groups &g, const Entity &e) {
    QVector<QPolygonF> loops;
    for (QPolygonF loop : e.loops) {
        // A loop that repeats its first point at the end loses the copy, because the edges already
        // wrap from the last point to the first. Loops with fewer than two points are dropped. For
        // example, a square given as 5 points becomes 4 points and 4 edges.
        if (loop.size() > 2 && loop.first() == loop.last())
            loop.removeLast();
        if (loop.size() >= 2)
            loops << loop;
    }
    // A solid fill overrides the pattern name, and a pattern hatch with no name falls back to
    // ANSI31.
    const std::string pattern = e.filled ? "SOLID" : e.name.isEmpty() ? "ANSI31" : utf8(e.name);
    g.push_back({100, "AcDbHatch"});
    point(g, 10, QPointF());
    g.insert(g.end(), {{210, "0.0"},
                       {220, "0.0"},
                       {230, "1.0"},
                       {2, pattern},
                       {70, e.filled ? "1" : "0"},
                       {71, "0"},
                       {91, std::to_string(loops.size())}});
    for (const QPolygonF &loop : loops) {
        // 93 equals the point count, because each point starts one edge and the last edge wraps to
        // point 0 through the modulo.
        g.insert(g.end(), {{92, "1"}, {93, std::to_string(loop.size())}});
        for (int i = 0; i < loop.size(); ++i) {
            g.push_back({72, "1"});
            point2(g, 10, loop[i]);
            point2(g, 11, loop[(i + 1) % loop.size()]);
        }
        g.push_back({97, "0"});
    }
    g.insert(g.end(), {{75, "0"}, {76, "1"}});
    // Pattern angle, scale and the two flags are written only for a pattern hatch.
    if (!e.filled)
        g.insert(g.end(), {{52, "0.0"}, {41, "1.0"}, {77, "0"}, {78, "0"}});
    g.push_back({98, "0"});
}

void DrawingDocumentBuilder::text(Groups &g, const Entity &e) {
    // The type that common() wrote decides the ending. ATTRIB closes with AcDbAttribute, its tag
    // and valign under 74; TEXT closes with a second AcDbText and valign under 73.
    const bool attribute = g.front().value == "ATTRIB";
    // A missing alignment point falls back to the insertion point.
    const QPointF at = e.points.value(0), align = e.points.value(1, at);
    g.push_back({100, "AcDbText"});
    point(g, 10, at);
    g.insert(g.end(), {{40, number(e.height)},
                       {1, utf8(textContent(e.text))},
                       {50, number(e.rotation)},
                       {41, number(e.widthFactor)},
                       {7, "Standard"},
                       {72, std::to_string(e.halign)}});
    point(g, 11, align);
    if (attribute)
        g.insert(g.end(),
                 {{100, "AcDbAttribute"}, {2, utf8(e.name)}, {70, "0"}, {74, std::to_string(e.valign)}});
    else
        g.insert(g.end(), {{100, "AcDbText"}, {73, std::to_string(e.valign)}});
}

void DrawingDocumentBuilder::mtext(Groups &g, const Entity &e) {
    // Both values are clamped first. valign picks the row of three and halign the column. For
    // example, valign 3 with halign 1 gives 0*3+1+1 = 2, and valign 1 with halign 2 gives 2*3+2+1
    // = 9.
    const int attachment = (3 - qBound(1, int(e.valign), 3)) * 3 + qBound(0, int(e.halign), 2) + 1;
    g.push_back({100, "AcDbMText"});
    point(g, 10, e.points.value(0));
    g.insert(g.end(), {{40, number(e.height)}, {41, "0.0"}, {71, std::to_string(attachment)}, {72, "1"}});
    mtextChunks(g, mtextContent(e.text));
    g.insert(g.end(), {{7, "Standard"}, {50, number(e.rotation)}});
}

void DrawingDocumentBuilder::insert(Groups &g, const Entity &e, bool hasAttributes) {
    g.push_back({100, "AcDbBlockReference"});
    if (hasAttributes)
        g.push_back({66, "1"});
    g.push_back({2, utf8(e.name)});
    point(g, 10, e.points.value(0));
    // Z scale is always 1. Columns, rows and spacing are copied from the entity even for a single
    // reference.
    g.insert(g.end(), {{41, number(e.scale.x())},
                       {42, number(e.scale.y())},
                       {43, "1.0"},
                       {50, number(e.rotation)},
                       {70, std::to_string(e.columns)},
                       {71, std::to_string(e.rows)},
                       {44, number(e.spacing.x())},
                       {45, number(e.spacing.y())}});
}

void DrawingDocumentBuilder::viewport(Groups &g, const Entity &e) {
    // Each viewport takes the next value of m_nextViewport, which starts at 2, so viewports are
    // numbered 2, 3 and so on in write order.
    g.push_back({67, "1"});
    g.push_back({100, "AcDbViewport"});
    point(g, 10, e.points.value(0));
    g.insert(g.end(), {{40, number(e.scale.x())},
                       {41, number(e.scale.y())},
                       {68, "1"},
                       {69, std::to_string(m_nextViewport++)}});
    point2(g, 12, e.points.value(1));
    g.push_back({45, number(e.height)});
}

// The layouts, so that the paper-space tabs come back with their names and order.
void DrawingDocumentBuilder::objects() {
    // The root dictionary points to the group and layout dictionaries by their fixed handles.
    add({{0, "SECTION"}, {2, "OBJECTS"}});
    add({{0, "DICTIONARY"},
         {5, hex(rootDictionary)},
         {330, "0"},
         {100, "AcDbDictionary"},
         {281, "1"},
         {3, "ACAD_GROUP"},
         {350, hex(groupDictionary)},
         {3, "ACAD_LAYOUT"},
         {350, hex(layoutDictionary)}});
    add({{0, "DICTIONARY"},
         {5, hex(groupDictionary)},
         {330, hex(rootDictionary)},
         {100, "AcDbDictionary"},
         {281, "1"}});
    const QVector<Layout> &layouts = m_drawing.layouts();
    Groups dictionary{{0, "DICTIONARY"},
                      {5, hex(layoutDictionary)},
                      {330, hex(rootDictionary)},
                      {100, "AcDbDictionary"},
                      {281, "1"}};
    // Each layout name is listed with the handle the constructor reserved for it, which the LAYOUT
    // object below reuses.
    for (int i = 0; i < layouts.size(); ++i)
        dictionary.insert(dictionary.end(), {{3, utf8(layouts[i].name)}, {350, hex(m_layoutHandles[i])}});
    add(dictionary);
    for (int i = 0; i < layouts.size(); ++i) {
        const Layout &layout = layouts[i];
        // A layout whose block index is out of range gets 0 as its block record instead of reading
        // past m_records.
        const uint64_t record =
            layout.block >= 0 && layout.block < m_records.size() ? m_records[layout.block] : 0;
        Groups g{{0, "LAYOUT"},
                 {5, hex(m_layoutHandles[i])},
                 {330, hex(layoutDictionary)},
                 {100, "AcDbPlotSettings"},
                 {1, ""},
                 {2, "none_device"},
                 {4, ""},
                 {6, ""},
                 {70, "688"},
                 {72, "1"},
                 {100, "AcDbLayout"},
                 {1, utf8(layout.name)},
                 {70, "1"},
                 {71, std::to_string(layout.order)}};
        // Every layout gets the same limits, from 0,0 to 420,297.
        point2(g, 10, QPointF());
        point2(g, 11, QPointF(420, 297));
        // The last 330 names the block record of the layout's block, which links the tab to its
        // block.
        g.push_back({330, hex(record)});
        add(g);
    }
    add({{0, "ENDSEC"}});
}

} // namespace cadengine
