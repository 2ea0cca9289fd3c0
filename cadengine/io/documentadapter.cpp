/*
 * Converts the records of a parsed CadDocument into a Drawing of layers, linetypes, blocks,
 * entities and layouts. run walks every record that is not removed, tracking the current section
 * and block, and passes each table record or entity record to a reader for its type. load fills
 * m_groups and m_type with one record's groups and type, and find, number, integer, text, point
 * and ocs all read that cached record, so load must run on the right record before they are used.
 * Names are cached by their raw text in m_layers, m_linetypes and m_blockRecords, and m_decoder
 * turns them into QString. Layer linetypes and layouts are resolved after the walk, once every
 * table has been seen.
 */
#include "io/documentadapter.h"

#include "io/mtextformat.h"
#include "document/tessellator.h"

#include "caddocument.h"

#include <QtMath>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace cadengine {

namespace {

// Values that would break the geometry (NaN, 1e300) are read as 0.
double finite(double value) {
    // For example 1e300 and NaN give 0, while -3.5 stays -3.5.
    return std::isfinite(value) && std::abs(value) < 1e15 ? value : 0.0;
}

// Strips leading spaces, tabs and plus signs, which std::from_chars rejects, and trailing spaces
// and tabs, so " +12.5 " becomes "12.5".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// from_chars parses the longest numeric prefix, so "12abc" gives 12; empty or non-numeric text, or
// a value out of double range, gives otherwise.
double toNumber(std::string_view text, double otherwise) {
    text = trimmed(text);
    double value = otherwise;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : otherwise;
}

// Maps each byte to one character, so non-ASCII bytes are not decoded as UTF-8.
QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), int(text.size()));
}

} // namespace

DocumentAdapter::DocumentAdapter(const CadDocument &document, Drawing &drawing)
    : m_document(document), m_drawing(drawing) {
    // The document holds UTF-8 whatever the file's encoding was.
    m_decoder.setVersion(QStringLiteral("AC1021"));
}

// m_groups is overwritten, so any values that are still needed from the previous record must be
// copied out before calling this.
void DocumentAdapter::load(size_t index) {
    m_record = index;
    m_groups.clear();
    TagCursor cursor = m_document.cursor(index);
    DxfGroupView group;
    while (cursor.next(group))
        m_groups.push_back(group);
    m_type.assign(m_document.typeName(index));
}

// nth counts matches, so nth 1 returns the second group with that code. The search skips the
// record's first group and stops at the first 1001 group, so extended data never answers a lookup.
// Returns null when nothing matches.
const DxfGroupView *DocumentAdapter::find(int code, int nth) const {
    for (size_t i = 1; i < m_groups.size(); ++i) {
        if (m_groups[i].code == 1001)
            break; // extended data reuses the codes
        if (m_groups[i].code == code && nth-- == 0)
            return &m_groups[i];
    }
    return nullptr;
}

double DocumentAdapter::number(int code, double otherwise) const {
    const DxfGroupView *group = find(code);
    return group ? toNumber(group->value, otherwise) : otherwise;
}

// The value is truncated toward zero, so 3.9 gives 3; NaN or a magnitude of 2e9 or more gives
// otherwise instead of overflowing int.
int DocumentAdapter::integer(int code, int otherwise) const {
    const double value = number(code, otherwise);
    return std::abs(value) < 2e9 ? int(value) : otherwise;
}

std::string DocumentAdapter::text(int code) const {
    const DxfGroupView *group = find(code);
    return group ? std::string(group->value) : std::string();
}

// The Y value uses the X code plus 10, so point(10) reads groups 10 and 20.
QPointF DocumentAdapter::point(int xCode) const {
    return QPointF(finite(number(xCode)), finite(number(xCode + 10)));
}

// When mirrored() is true only X is negated, for example (3, 4) becomes (-3, 4).
QPointF DocumentAdapter::ocs(int xCode) const {
    const QPointF p = point(xCode);
    return mirrored() ? QPointF(-p.x(), p.y()) : p;
}

// The header is read first, so that version and code page are set before any other record.
void DocumentAdapter::run() {
    const RecordSpan *header = m_document.structure().section("HEADER");
    if (header)
        readHeader(header->begin);
    std::string section;
    for (size_t i = 0; i < m_document.recordCount();) {
        size_t next = i + 1;
        // Removed records are skipped completely, including SECTION and ENDSEC markers.
        if (m_document.removed(i)) {
            i = next;
            continue;
        }
        const std::string_view type = m_document.typeName(i);
        // section comes from the SECTION record's group 2, and ENDSEC clears it along with any
        // open block.
        if (type == "SECTION") {
            load(i);
            section = text(2);
        } else if (type == "ENDSEC") {
            section.clear();
            m_block = -1;
        } else if (section == "TABLES" && type == "LAYER") {
            load(i);
            readLayer();
        } else if (section == "TABLES" && type == "LTYPE") {
            load(i);
            readLinetype();
        } else if (section == "TABLES" && type == "BLOCK_RECORD") {
            load(i);
            // Maps a block record's handle (5) to its name (2), which assignLayouts uses to find
            // the block behind each layout.
            m_blockRecords[text(5)] = text(2);
        } else if (section == "BLOCKS" && type == "BLOCK") {
            load(i);
            // Entities that follow go into this block until ENDBLK or ENDSEC resets m_block.
            m_block = m_drawing.useBlock(m_decoder.decode(text(2)));
            m_drawing.block(m_block).base = point(10);
        } else if (section == "BLOCKS" && type == "ENDBLK") {
            m_block = -1;
        } else if (section == "OBJECTS" && type == "LAYOUT") {
            load(i);
            readLayout();
        } else if (section == "ENTITIES" || (section == "BLOCKS" && m_block >= 0)) {
            // readEntity may move next past the records it used (a POLYLINE's vertices and
            // SEQEND), so the loop continues from there instead of from i + 1.
            readEntity(i, next);
        }
        i = next;
    }
    // A layer may name a linetype whose table comes after the layers.
    for (const auto &layerLinetype : m_layerLinetypes)
        m_drawing.layer(layerLinetype.first).linetype = linetypeIndex(layerLinetype.second);
    // Runs last because it needs every block and layout that the walk has found.
    assignLayouts();
}

// A group 9 names a header variable and the groups after it, up to the next 9, hold its values;
// the header is loaded as one record.
void DocumentAdapter::readHeader(size_t index) {
    load(index);
    std::string_view variable;
    for (const DxfGroupView &group : m_groups) {
        if (group.code == 9) {
            variable = group.value;
        } else if (variable == "$ACADVER" && group.code == 1) {
            m_drawing.header.version = latin(trimmed(group.value));
        } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
            m_drawing.header.codePage = latin(trimmed(group.value));
        } else if (variable == "$LTSCALE" && group.code == 40) {
            // Scales that are not finite or lie outside 1e-9 to 1e9 fall back to 1.
            const double scale = toNumber(group.value, 1.0);
            m_drawing.header.linetypeScale =
                std::isfinite(scale) && scale > 1e-9 && scale < 1e9 ? scale : 1.0;
        } else if (variable == "$INSUNITS" && group.code == 70) {
            m_drawing.header.units = int(toNumber(group.value, 0));
        } else if ((variable == "$EXTMIN" || variable == "$EXTMAX") &&
                   (group.code == 10 || group.code == 20)) {
            // A missing or unparsable value becomes 1e20 and is skipped by the check below.
            const double value = toNumber(group.value, 1e20);
            // An empty drawing says 1e20 / -1e20; such values mean "no extents".
            if (!std::isfinite(value) || std::abs(value) >= 1e15)
                continue;
            // Each 10 or 20 group sets one coordinate of a corner: $EXTMIN 10=0, 20=-5 moves the
            // top-left corner to (0, -5) and keeps the other corner.
            QRectF &extents = m_drawing.header.extents;
            QPointF corner = variable == "$EXTMIN" ? extents.topLeft() : extents.bottomRight();
            (group.code == 10 ? corner.rx() : corner.ry()) = value;
            if (variable == "$EXTMIN")
                extents.setTopLeft(corner);
            else
                extents.setBottomRight(corner);
        }
    }
}

// A negative colour in 62 means the layer is off and its magnitude is the colour, so -3 gives
// colour 3 with on false; 0 or a magnitude above 255 gives 7. Bit 1 of 70 marks the layer frozen
// and bit 4 marks it locked.
void DocumentAdapter::readLayer() {
    Layer layer;
    const std::string name = text(2);
    layer.name = m_decoder.decode(name);
    const int color = integer(62, 7);
    layer.color = std::abs(color) >= 1 && std::abs(color) <= 255 ? std::abs(color) : 7;
    const int flags = integer(70);
    layer.on = color >= 0;
    layer.frozen = flags & 1;
    layer.locked = flags & 4;
    // A true colour keeps only its low 24 bits; -1 means the layer has none.
    layer.trueColor = find(420) ? (integer(420) & 0xffffff) : -1;
    // A missing or negative line weight becomes WeightDefault.
    layer.lineWeight = find(370) && integer(370) >= 0 ? integer(370) : WeightDefault;
    const int index = m_drawing.setLayer(layer);
    m_layers[name] = index;
    // The linetype name is only stored here and resolved at the end of run.
    if (find(6))
        m_layerLinetypes.emplace_back(index, text(6));
}

// Dash lengths come as 49, each followed by a 74 that tells whether text or a shape sits there.
void DocumentAdapter::readLinetype() {
    // Only groups before the first 1001 count. For example a pattern of 0.5 and -0.25 has a length
    // of 0.75.
    Linetype linetype;
    linetype.name = m_decoder.decode(text(2));
    for (size_t i = 1; i < m_groups.size(); ++i) {
        const DxfGroupView &group = m_groups[i];
        if (group.code == 1001)
            break;
        if (group.code == 49)
            linetype.pattern << finite(toNumber(group.value, 0));
        else if (group.code == 74 && toNumber(group.value, 0) != 0)
            linetype.complex = true;
    }
    for (const double element : qAsConst(linetype.pattern))
        linetype.length += std::abs(element);
    // A pattern without a dash draws nothing, and one of zero length never ends: both draw solid.
    const bool dashed = std::any_of(linetype.pattern.cbegin(), linetype.pattern.cend(),
                                    [](double element) { return element >= 0; });
    // Patterns with more than 64 elements are also drawn solid.
    if (!dashed || linetype.length <= 0 || linetype.pattern.size() > 64)
        linetype.pattern.clear();
    if (linetype.complex)
        m_drawing.notes << QStringLiteral("linetypes with text or shapes are drawn without them");
    m_drawing.notes.removeDuplicates();
    // Clearing the name cache lets later lookups find the linetype added below instead of an index
    // cached before it existed.
    m_linetypes.clear();
    m_drawing.setLinetype(linetype);
}

// Names are cached by their trimmed raw text. BYLAYER and BYBLOCK, in any case, override whatever
// findLinetype returned, and an empty name means by layer.
int DocumentAdapter::linetypeIndex(std::string_view name) {
    name = trimmed(name);
    if (name.empty())
        return LinetypeByLayer;
    const std::string key(name);
    const auto found = m_linetypes.find(key);
    if (found != m_linetypes.end())
        return found->second;
    // The drawing's own lookup runs first; its result, found or not, is what gets cached for the
    // name.
    int index = m_drawing.findLinetype(m_decoder.decode(key));
    const QString upper = latin(name).toUpper();
    if (upper == QLatin1String("BYLAYER"))
        index = LinetypeByLayer;
    else if (upper == QLatin1String("BYBLOCK"))
        index = LinetypeByBlock;
    m_linetypes.emplace(key, index);
    return index;
}

// A layout's own codes follow its subclass marker; the plot settings before it reuse 1 and 330.
void DocumentAdapter::readLayout() {
    // Each 100 group turns inLayout on or off, so only groups after the AcDbLayout marker and
    // before the next subclass marker are read.
    bool inLayout = false;
    std::string name, record;
    int order = 0;
    for (const DxfGroupView &group : m_groups) {
        if (group.code == 100)
            inLayout = group.value == "AcDbLayout";
        else if (inLayout && group.code == 1)
            name = std::string(group.value);
        else if (inLayout && group.code == 71)
            order = int(toNumber(group.value, 0));
        else if (inLayout && group.code == 330)
            record = std::string(group.value);
    }
    // A layout without a name is dropped; the 330 handle is kept as Latin-1 text for the block
    // record lookup.
    if (!name.empty())
        m_layouts.append({order, {m_decoder.decode(name), latin(record)}});
}

void DocumentAdapter::assignLayouts() {
    // A stable sort orders layouts by their tab order (71), and equal tab orders keep their file
    // order.
    std::stable_sort(m_layouts.begin(), m_layouts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The drawing's first layout is always kept first, and the layouts from the file follow it.
    QVector<Layout> layouts{m_drawing.layouts().first()};
    for (const auto &layout : m_layouts) {
        // The layout's handle leads through m_blockRecords to a block name; layouts whose record
        // is unknown, or which name the model space block, are left out, as are blocks that the
        // drawing does not have.
        const auto record = m_blockRecords.find(layout.second.second.toStdString());
        const QString name = record == m_blockRecords.end() ? QString() : m_decoder.decode(record->second);
        if (name.isEmpty() || name.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0)
            continue;
        const int block = m_drawing.findBlock(name);
        if (block >= 0)
            layouts << Layout{layout.second.first, block, layouts.size()};
    }
    // Without layout objects (R12 and some writers) the paper-space blocks that hold something are the
    // layouts.
    for (int i = 0; m_layouts.isEmpty() && i < m_drawing.blocks().size(); ++i) {
        // This fallback only runs when no layout objects were read. Names are numbered by
        // position, so the first paper-space block found becomes Layout1, since the kept first
        // layout already counts as one.
        const Block &block = m_drawing.blocks()[i];
        if (block.name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) &&
            !block.entities.isEmpty())
            layouts << Layout{QStringLiteral("Layout%1").arg(layouts.size()), i, layouts.size()};
    }
    m_drawing.setLayouts(layouts);
}

// An empty layer name means layer "0". The raw name is the cache key, and useLayer gives the index
// of the decoded name, adding the layer if needed.
int DocumentAdapter::layerIndex(std::string_view name) {
    if (name.empty())
        name = "0";
    const std::string key(name);
    const auto found = m_layers.find(key);
    if (found != m_layers.end())
        return found->second;
    const int index = m_drawing.useLayer(m_decoder.decode(key));
    m_layers.emplace(key, index);
    return index;
}

// Reads the properties shared by every entity kind from the loaded record; the caller fills in the
// geometry and then passes the entity to commit.
Entity DocumentAdapter::begin(EntityKind kind) {
    Entity entity;
    entity.kind = kind;
    // The sign of the colour is dropped, so -5 gives 5; values above 256 become ColorByLayer.
    const int color = std::abs(integer(62, ColorByLayer));
    entity.color = color <= 256 ? color : ColorByLayer;
    entity.trueColor = find(420) ? (integer(420) & 0xffffff) : -1;
    // Line weight defaults to WeightByLayer and is clamped to between WeightDefault and 211.
    entity.lineWeight = qBound(WeightDefault, integer(370, WeightByLayer), 211);
    entity.record = quint32(m_record);
    if (find(6))
        entity.linetype = linetypeIndex(find(6)->value);
    const double scale = number(48, 1.0);
    entity.linetypeScale = std::isfinite(scale) && scale > 1e-9 && scale < 1e9 ? scale : 1.0;
    return entity;
}

// Reads the layer and space from the loaded record, so m_groups must still belong to the entity's
// record here.
void DocumentAdapter::commit(Entity &entity) {
    entity.layer = layerIndex(find(8) ? find(8)->value : std::string_view());
    m_drawing.sourceRecords.push_back(entity.record);
    int block = m_block;
    // Outside a block, 67 = 1 puts the entity in paper space, and any other value or none puts it
    // in model space.
    if (block < 0)
        block = integer(67) == 1 ? m_drawing.paperSpace() : m_drawing.modelSpace();
    m_drawing.block(block).entities.append(std::move(entity));
}

// Types not listed are ignored without being counted; only XLINE, RAY, IMAGE and dimensions
// without a block count in m_skipped.
void DocumentAdapter::readEntity(size_t index, size_t &next) {
    load(index);
    const std::string &type = m_type;
    if (type == "LINE") {
        Entity entity = begin(EntityKind::Line);
        entity.points << point(10) << point(11);
        commit(entity);
    } else if (type == "POINT") {
        Entity entity = begin(EntityKind::Point);
        entity.points << point(10);
        commit(entity);
    } else if (type == "CIRCLE") {
        addArcOrCircle(EntityKind::Circle);
    } else if (type == "ARC") {
        addArcOrCircle(EntityKind::Arc);
    } else if (type == "ELLIPSE") {
        Entity entity = begin(EntityKind::Ellipse);
        entity.points << point(10) << point(11);
        // The ratio is clamped to between 1e-6 and 1; the start and end defaults of 0 and 2π give
        // a full ellipse.
        entity.radius = qBound(1e-6, finite(number(40, 1)), 1.0);
        entity.start = finite(number(41, 0));
        entity.end = finite(number(42, 2 * M_PI));
        // An ellipse whose 11 point is (0, 0) is dropped.
        if (entity.points[1] != QPointF())
            commit(entity);
    } else if (type == "LWPOLYLINE") {
        addLwPolyline();
    } else if (type == "POLYLINE") {
        addPolyline(index, next);
    } else if (type == "SPLINE") {
        addSpline();
    } else if (type == "TEXT") {
        addText(EntityKind::Text);
    } else if (type == "ATTRIB") {
        addText(EntityKind::Attribute);
    } else if (type == "MTEXT") {
        addMText();
    } else if (type == "INSERT") {
        addInsert();
    } else if (type == "SOLID" || type == "TRACE") {
        addCorners(EntityKind::Solid);
    } else if (type == "3DFACE") {
        addCorners(EntityKind::Polyline);
    } else if (type == "HATCH") {
        addHatch();
    } else if (type == "DIMENSION") {
        // A dimension is drawn only through its block (group 2), so one without a block has
        // nothing to draw.
        const std::string block = text(2);
        if (block.empty()) {
            ++m_skipped;
            return;
        }
        Entity entity = begin(EntityKind::Dimension);
        entity.name = m_decoder.decode(block);
        commit(entity);
    } else if (type == "LEADER") {
        addLeader();
    } else if (type == "VIEWPORT") {
        addViewport();
    } else if (type == "XLINE" || type == "RAY" || type == "IMAGE") {
        ++m_skipped;
    }
}

// A zero radius drops the entity; a negative one is read as positive.
void DocumentAdapter::addArcOrCircle(EntityKind kind) {
    Entity entity = begin(kind);
    entity.points << ocs(10);
    entity.radius = std::abs(finite(number(40)));
    entity.start = finite(number(50));
    entity.end = finite(number(51));
    // Mirroring maps each angle a to 180 - a and swaps start and end, so the arc keeps its
    // counterclockwise direction: 30 to 90 becomes 90 to 150.
    if (mirrored()) {
        entity.start = 180.0 - finite(number(51));
        entity.end = 180.0 - finite(number(50));
    }
    if (entity.radius > 0)
        commit(entity);
}

// Each 10 group starts a new vertex with bulge 0, and the 20 and 42 groups after it set that
// vertex's Y and bulge; groups from 1001 on are ignored.
void DocumentAdapter::addLwPolyline() {
    Entity entity = begin(EntityKind::Polyline);
    entity.closed = integer(70) & 1;
    // Bit 1 of 70 closes the polyline, and bit 128 is stored as patternRuns.
    entity.patternRuns = integer(70) & 128;
    const bool flip = mirrored();
    for (size_t i = 1; i < m_groups.size(); ++i) {
        const DxfGroupView &group = m_groups[i];
        if (group.code == 10) {
            // Mirroring negates both X and the bulge, because a mirrored arc turns the other way.
            entity.points << QPointF(finite(toNumber(group.value, 0)) * (flip ? -1 : 1), 0);
            entity.bulges << 0.0;
        } else if (group.code == 20 && !entity.points.isEmpty()) {
            entity.points.last().setY(finite(toNumber(group.value, 0)));
        } else if (group.code == 42 && !entity.bulges.isEmpty()) {
            entity.bulges.last() = finite(toNumber(group.value, 0)) * (flip ? -1 : 1);
        } else if (group.code == 1001) {
            break;
        }
    }
    if (entity.points.size() > 1)
        commit(entity);
}

// A POLYLINE takes the VERTEX records after it, up to its SEQEND.
void DocumentAdapter::addPolyline(size_t index, size_t &next) {
    // Layer and space are copied out first, because loading each vertex replaces m_groups.
    Entity entity = begin(EntityKind::Polyline);
    entity.closed = integer(70) & 1;
    entity.patternRuns = integer(70) & 128;
    const bool flip = mirrored();
    const std::string layer = text(8);
    const int paper = integer(67);
    // Vertices are read up to the first record that is not a VERTEX.
    for (next = index + 1; next < m_document.recordCount(); ++next) {
        const std::string_view type = m_document.typeName(next);
        if (type != "VERTEX")
            break;
        load(next);
        const QPointF p = point(10);
        entity.points << QPointF(flip ? -p.x() : p.x(), p.y());
        entity.bulges << finite(number(42)) * (flip ? -1 : 1);
    }
    // SEQEND is consumed when present; otherwise run resumes at the record that stopped the vertex
    // loop.
    if (next < m_document.recordCount() && m_document.typeName(next) == "SEQEND")
        ++next;
    // The polyline's own layer and space, not the last vertex's.
    m_groups = {{0, "POLYLINE"}, {8, layer}, {67, paper ? "1" : "0"}};
    // load left m_record at the last vertex, so it is set back to the polyline's record.
    m_record = index;
    if (entity.points.size() > 1)
        commit(entity);
}

// Control points come from 10/20, fit points from 11/21, knots from 40 and weights from 41, all
// before the first 1001 group.
void DocumentAdapter::addSpline() {
    Entity entity = begin(EntityKind::Spline);
    entity.degree = quint8(qBound(1, integer(71, 3), 25));
    // Either bit 1 or bit 2 of 70 makes the spline closed.
    entity.closed = integer(70) & 3;
    QPolygonF fit;
    for (size_t i = 1; i < m_groups.size(); ++i) {
        const DxfGroupView &group = m_groups[i];
        const double value = finite(toNumber(group.value, 0));
        if (group.code == 10)
            entity.points << QPointF(value, 0);
        else if (group.code == 20 && !entity.points.isEmpty())
            entity.points.last().setY(value);
        else if (group.code == 11)
            fit << QPointF(value, 0);
        else if (group.code == 21 && !fit.isEmpty())
            fit.last().setY(value);
        else if (group.code == 40)
            entity.knots << value;
        else if (group.code == 41)
            entity.weights << value;
        else if (group.code == 1001)
            break;
    }
    // One weight per control point, 1 where the file gives none.
    while (entity.weights.size() < entity.points.size())
        entity.weights << 1.0;
    // Extra weights are dropped, so that there is exactly one weight per control point.
    entity.weights.resize(entity.points.size());
    // With no control points the fit points are used instead, and the knots, which belong to
    // control points, are cleared.
    if (entity.points.isEmpty()) {
        entity.points = fit;
        entity.knots.clear();
    }
    if (entity.points.size() > 1)
        commit(entity);
}

// An ATTRIB with bit 1 of 70 set is not drawn at all.
void DocumentAdapter::addText(EntityKind kind) {
    if (kind == EntityKind::Attribute && (integer(70) & 1))
        return; // invisible
    Entity entity = begin(kind);
    // Without an alignment point (11) the second point repeats the insertion point.
    entity.points << ocs(10) << (find(11) ? ocs(11) : ocs(10));
    entity.height = std::abs(finite(number(40)));
    // A width factor of zero, a negative one or none becomes 1.
    entity.widthFactor = finite(number(41, 1)) > 0 ? finite(number(41, 1)) : 1.0;
    entity.rotation = finite(number(50));
    if (mirrored())
        entity.rotation = 180.0 - entity.rotation;
    entity.halign = quint8(qBound(0, integer(72), 5));
    entity.valign = quint8(qBound(0, integer(kind == EntityKind::Attribute ? 74 : 73), 3));
    entity.text = m_decoder.decodeText(text(1));
    if (kind == EntityKind::Attribute)
        entity.name = m_decoder.decode(text(2));
    commit(entity);
}

void DocumentAdapter::addMText() {
    Entity entity = begin(EntityKind::MText);
    entity.points << point(10);
    entity.height = std::abs(finite(number(40)));
    // Without 50 the rotation comes from the direction vector in 11/21, so (0, 1) gives 90
    // degrees.
    if (find(50))
        entity.rotation = finite(number(50));
    else if (find(11))
        entity.rotation = qRadiansToDegrees(std::atan2(finite(number(21)), finite(number(11))));
    // Attachments 1 to 9 are clamped and read as a 3 by 3 grid: for example 5 gives index 4, so
    // halign 1 and valign 3 - 1 = 2.
    const int attachment = qBound(1, integer(71, 1), 9) - 1;
    entity.halign = quint8(attachment % 3);
    entity.valign = quint8(3 - attachment / 3);
    std::string contents;
    for (size_t i = 1; i < m_groups.size() && m_groups[i].code != 1001; ++i)
        if (m_groups[i].code == 3)
            contents += m_groups[i].value;
    // Chunks in 3 groups come first in file order, and the 1 group ends the text.
    contents += text(1);
    entity.text = MTextFormat::plain(m_decoder.decodeText(contents));
    commit(entity);
}

void DocumentAdapter::addInsert() {
    Entity entity = begin(EntityKind::Insert);
    entity.name = m_decoder.decode(text(2));
    entity.points << ocs(10);
    // The Y scale defaults to the X scale, so 41 = 2 with no 42 gives (2, 2); a zero scale in
    // either axis becomes 1.
    const double sx = finite(number(41, 1)), sy = finite(number(42, sx));
    entity.scale = QPointF(sx == 0 ? 1.0 : sx, sy == 0 ? 1.0 : sy);
    entity.rotation = finite(number(50));
    // Mirroring negates the rotation and the X scale, because the mirror is applied to the block's
    // geometry.
    if (mirrored()) {
        entity.rotation = -entity.rotation;
        entity.scale.setX(-entity.scale.x());
    }
    // Array counts below 1 become 1, so a plain insert is one column and one row.
    entity.columns = qMax(1, integer(70, 1));
    entity.rows = qMax(1, integer(71, 1));
    entity.spacing = QPointF(finite(number(44)), finite(number(45)));
    commit(entity);
}

// Corners 1, 2, 3, 4 of a SOLID or TRACE outline as 1, 2, 4, 3.
void DocumentAdapter::addCorners(EntityKind kind) {
    // SOLID and TRACE corners are read as OCS points, and 3DFACE corners as plain points.
    Entity entity = begin(kind);
    const int order[] = {10, 11, 13, 12};
    for (const int code : order) {
        const QPointF corner = kind == EntityKind::Solid ? ocs(code) : point(code);
        // A corner equal to the one before it is dropped, so a triangle whose last two corners
        // match has three points.
        if (entity.points.isEmpty() || entity.points.last() != corner)
            entity.points << corner;
    }
    entity.filled = kind == EntityKind::Solid;
    entity.closed = true;
    // A 3DFACE becomes a closed polyline and needs one bulge of 0 for each point.
    if (kind == EntityKind::Polyline)
        entity.bulges.fill(0.0, entity.points.size());
    commit(entity);
}

// Each 10 group starts a vertex and a following 20 group sets its Y; all segments are straight.
void DocumentAdapter::addLeader() {
    Entity entity = begin(EntityKind::Polyline);
    for (size_t i = 1; i < m_groups.size() && m_groups[i].code != 1001; ++i) {
        if (m_groups[i].code == 10) {
            entity.points << QPointF(finite(toNumber(m_groups[i].value, 0)), 0);
            entity.bulges << 0.0;
        } else if (m_groups[i].code == 20 && !entity.points.isEmpty()) {
            entity.points.last().setY(finite(toNumber(m_groups[i].value, 0)));
        }
    }
    if (entity.points.size() > 1)
        commit(entity);
}

// Viewport 1 is the sheet itself, and status 0 or less means switched off.
void DocumentAdapter::addViewport() {
    // A viewport is also dropped when its width (40), height (41) or 45 value is zero or less.
    if (integer(69) == 1 || number(68) <= 0 || number(40) <= 0 || number(41) <= 0 || number(45) <= 0)
        return;
    Entity viewport = begin(EntityKind::Viewport);
    viewport.color = find(62) ? qBound(0, integer(62), 256) : ColorByLayer;
    // The second point is the sum of the 12/22 and 17/27 values.
    viewport.points << point(10)
                    << QPointF(finite(number(12)) + finite(number(17)),
                               finite(number(22)) + finite(number(27)));
    viewport.scale = QPointF(finite(number(40)), finite(number(41)));
    viewport.height = finite(number(45));
    viewport.layer = layerIndex(find(8) ? find(8)->value : std::string_view());
    // The viewport bypasses commit, so it is not added to sourceRecords and its space comes only
    // from m_block, with paper space as the default.
    m_drawing.block(m_block >= 0 ? m_block : m_drawing.paperSpace()).entities.append(viewport);
}

void DocumentAdapter::addHatch() {
    Entity entity = begin(EntityKind::Hatch);
    entity.filled = integer(70) & 1;
    entity.name = m_decoder.decode(text(2));
    const bool flip = mirrored();
    // The boundary follows code 91 in a fixed order: a loop is 92 flags, then a polyline
    // (72 bulges?, 73 closed, 93 count, 10/20/42) or 93 edges, each 72 type and its values.
    size_t i = 1;
    // Everything before the first 91 group is skipped; without a 91 there are no loops.
    while (i < m_groups.size() && m_groups[i].code != 91)
        ++i;
    const auto value = [&](size_t at) {
        return at < m_groups.size() ? finite(toNumber(m_groups[at].value, 0)) : 0.0;
    };
    const auto code = [&](size_t at) { return at < m_groups.size() ? m_groups[at].code : -1; };
    // value and code return 0 and -1 past the end, so the reads below may run off the group list
    // without going out of range.
    const int loops = i < m_groups.size() ? int(value(i)) : 0;
    ++i;
    // Reading stops early at a loop that does not start with a 92 group.
    for (int loop = 0; loop < loops && code(i) == 92; ++loop) {
        const int flags = int(value(i++));
        QPolygonF outline;
        // Mirrors each point when needed and drops a point equal to the one before it, so edges
        // joined end to start do not repeat their shared corner.
        auto append = [&](const QPolygonF &points) {
            for (QPointF p : points) {
                if (flip)
                    p.setX(-p.x());
                if (outline.isEmpty() || outline.last() != p)
                    outline << p;
            }
        };
        // Bit 2 of the loop flags marks a polyline boundary; the 72, 73 and 93 groups before its
        // vertices are skipped, and the outline is always closed.
        if (flags & 2) {
            QPolygonF vertices;
            QVector<double> bulges;
            while (i < m_groups.size() && (code(i) == 72 || code(i) == 73 || code(i) == 93))
                ++i;
            while (i < m_groups.size() && (code(i) == 10 || code(i) == 20 || code(i) == 42)) {
                if (code(i) == 10) {
                    vertices << QPointF(value(i), 0);
                    bulges << 0.0;
                } else if (code(i) == 20 && !vertices.isEmpty()) {
                    vertices.last().setY(value(i));
                } else if (!bulges.isEmpty()) {
                    bulges.last() = value(i);
                }
                ++i;
            }
            append(Tessellator::polyline(vertices, bulges, true));
        } else {
            // Edge reading stops early at an edge that does not start with a 72 group.
            const int edges = code(i) == 93 ? int(value(i++)) : 0;
            for (int e = 0; e < edges && code(i) == 72; ++e) {
                const int type = int(value(i++));
                // For each code only the first value is kept; an absent code reads as 0 through
                // operator[].
                std::unordered_map<int, double> v;
                QPolygonF controls;
                QVector<double> knots, weights;
                // An edge's values run until the next edge, loop or the boundary's end.
                while (i < m_groups.size() && code(i) != 72 && code(i) != 92 && code(i) != 97 &&
                       code(i) != 75 && code(i) != 1001) {
                    const int c = code(i);
                    if (type == 4 && c == 10)
                        controls << QPointF(value(i), 0);
                    else if (type == 4 && c == 20 && !controls.isEmpty())
                        controls.last().setY(value(i));
                    else if (type == 4 && c == 40)
                        knots << value(i);
                    else if (type == 4 && c == 42)
                        weights << value(i);
                    else if (!v.count(c))
                        v[c] = value(i);
                    ++i;
                }
                // Edges are counterclockwise unless 73 is present and 0.
                const bool ccw = !v.count(73) || v[73] != 0;
                const QPointF centre(v[10], v[20]);
                QPolygonF points;
                if (type == 1) {
                    points << centre << QPointF(v[11], v[21]);
                } else if (type == 2 && v[40] > 0) {
                    // A clockwise arc is built from the negated, swapped angles and then reversed:
                    // 30 to 90 clockwise is built from -90 to -30.
                    points = ccw ? Tessellator::arc(centre, v[40], v[50], v[51])
                                 : Tessellator::arc(centre, v[40], -v[51], -v[50]);
                    if (!ccw)
                        std::reverse(points.begin(), points.end());
                } else if (type == 3) {
                    const double ratio = qBound(1e-6, v[40], 1.0);
                    const double a = qDegreesToRadians(v[50]), b = qDegreesToRadians(v[51]);
                    points = ccw ? Tessellator::ellipse(centre, QPointF(v[11], v[21]), ratio, a, b)
                                 : Tessellator::ellipse(centre, QPointF(v[11], v[21]), ratio, -b, -a);
                    if (!ccw)
                        std::reverse(points.begin(), points.end());
                } else if (type == 4) {
                    // The spline's degree comes from 94 and defaults to 3.
                    points =
                        Tessellator::spline(controls, knots, weights, int(v.count(94) ? v[94] : 3), false);
                }
                append(points);
            }
        }
        // The loop's source boundary objects (330 groups) are not drawn.
        if (code(i) == 97)
            for (++i; code(i) == 330; ++i) {
            }
        // A loop that gave no points is dropped, and a hatch with no loops left is not added.
        if (!outline.isEmpty())
            entity.loops << outline;
    }
    if (!entity.loops.isEmpty())
        commit(entity);
}

} // namespace cadengine
