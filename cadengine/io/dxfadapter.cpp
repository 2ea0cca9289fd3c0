/*
 * Receives dxflib's parse callbacks and builds a Drawing's layers, blocks and entities. begin
 * fills layer, colours and line weight from the current attributes; simple entities are committed
 * at once. Polylines, splines, leaders and hatches are opened instead and collect vertices,
 * control points, knots or edges until the next open, endEntity or endBlock calls finish.
 * Alongside, processCodeValuePair gathers selected group codes of each object, which yield block
 * records, layouts, viewports and hatch edge directions. Coordinates pass through finite, and when
 * the extrusion is mirrored X is negated and angles are reflected.
 */
#include "io/dxfadapter.h"

#include "document/tessellator.h"
#include "io/mtextformat.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cadengine {

namespace {

// Values that would break the geometry (NaN, 1e300) are read as 0.
double finite(double value) {
    // The bound is strict, so 1e20, the value an empty drawing uses, becomes 0.
    return std::isfinite(value) && std::abs(value) < 1e15 ? value : 0.0;
}

QPointF point(double x, double y) {
    return QPointF(finite(x), finite(y));
}

// Each byte maps to one character; used for header values and handles.
QString latin(const std::string &text) {
    return QString::fromLatin1(text.data(), int(text.size()));
}

} // namespace

DxfAdapter::DxfAdapter(Drawing &drawing, const TextDecoder &decoder)
    : m_drawing(drawing), m_decoder(decoder) {}

// Maps the four kept codes to indices 0 to 3, which serve both as bits of seen and as places in
// values; any other code gives -1.
int DxfAdapter::slot(unsigned int code) {
    switch (code) {
    case 2:
        return 0;
    case 5:
        return 1;
    case 50:
        return 2;
    case 70:
        return 3;
    default:
        return -1;
    }
}

void DxfAdapter::processCodeValuePair(unsigned int code, const std::string &value) {
    // Tracked before a code 0 replaces m_next, since the edge tracking reads the type of the
    // object being gathered.
    trackHatchEdgeFlags(code, value);
    if (code == 0) {
        recordObject(m_next);
        // At each code 0 the finished object is recorded and kept as m_raw, and a new one starts
        // with the code's value as its type.
        m_raw = std::move(m_next);
        m_next = Raw();
        m_next.type = value;
        return;
    }
    keep(m_next, code, value);
}

void DxfAdapter::trackHatchEdgeFlags(unsigned int code, const std::string &value) {
    if (code == 0) {
        // dxflib adds a hatch's edges after it has passed on the next code 0.
        m_edgeCcwReady = std::move(m_edgeCcw);
        m_edgeCcw.clear();
        m_polylinePath = false;
        return;
    }
    if (m_next.type != "HATCH")
        return;
    if (code == 92)
        m_polylinePath = (std::atoi(value.c_str()) & 2) != 0;
    else if (code == 72 && !m_polylinePath)
        m_edgeCcw.push_back(-1);
    else if (code == 73 && !m_polylinePath && !m_edgeCcw.empty())
        m_edgeCcw.back() = std::atoi(value.c_str()) != 0 ? 1 : 0;
}

bool DxfAdapter::takeEdgeCounterClockwise() {
    // An empty queue or an entry of -1 both give counter-clockwise.
    if (m_edgeCcwReady.empty())
        return true;
    const int flag = m_edgeCcwReady.front();
    m_edgeCcwReady.pop_front();
    return flag != 0; // counter-clockwise unless the file says otherwise
}

void DxfAdapter::keep(Raw &object, unsigned int code, const std::string &value) {
    const int index = slot(code);
    // Only the first occurrence of each kept code is stored; later repeats are ignored.
    if (index >= 0 && !(object.seen & (1u << index))) {
        object.values[index] = value;
        object.seen |= 1u << index;
    }
    if (object.type == "VIEWPORT") {
        if (code == 8)
            object.layer = value;
        else if (code != 1 && code < 100)
            object.numbers[int(code)] = std::atof(value.c_str());
        return;
    }
    if (object.type != "LAYOUT")
        return;
    // A layout's own codes follow its subclass marker; the plot settings before it reuse 1 and 330.
    if (code == 100)
        object.inLayoutClass = value == "AcDbLayout";
    else if (object.inLayoutClass && code == 1)
        object.layoutName = value;
    else if (object.inLayoutClass && code == 71)
        object.layoutOrder = std::atoi(value.c_str());
    else if (object.inLayoutClass && code == 330)
        object.layoutRecord = value;
}

void DxfAdapter::recordObject(const Raw &object) {
    const auto value = [&](int code) {
        // A code that was never seen gives an empty string.
        return object.seen & (1u << slot(code)) ? object.values[slot(code)] : std::string();
    };
    if (object.type == "BLOCK_RECORD")
        m_blockRecords[value(5)] = value(2);
    else if (object.type == "LAYOUT" && !object.layoutName.empty())
        m_layouts.append(
            {object.layoutOrder, {m_decoder.decode(object.layoutName), latin(object.layoutRecord)}});
    else if (object.type == "VIEWPORT")
        addViewport(object);
}

// Viewport 1 is the sheet itself, and status 0 or less means switched off.
void DxfAdapter::addViewport(const Raw &object) {
    const auto number = [&](int code, double otherwise = 0.0) {
        const auto found = object.numbers.find(code);
        // A missing code gives the fallback, a present one goes through finite.
        return found == object.numbers.end() ? otherwise : finite(found->second);
    };
    // A zero or negative width, height or view height is dropped as well.
    if (number(69) == 1 || number(68) <= 0 || number(40) <= 0 || number(41) <= 0 || number(45) <= 0)
        return;
    Entity viewport;
    viewport.kind = EntityKind::Viewport;
    viewport.layer = layerIndex(object.layer.empty() ? std::string("0") : object.layer);
    // Without code 62 the colour follows the layer; otherwise it is clamped to 0 to 256.
    viewport.color = object.numbers.count(62) ? qBound(0, int(number(62)), 256) : ColorByLayer;
    // The second point adds codes 17 and 27 to 12 and 22: with 12 = 50 and 17 = 10 its X is 60.
    viewport.points << QPointF(number(10), number(20))
                    << QPointF(number(12) + number(17), number(22) + number(27));
    viewport.scale = QPointF(number(40), number(41));
    viewport.height = number(45);
    // Outside a block, viewports go to paper space.
    m_drawing.block(m_block >= 0 ? m_block : m_drawing.paperSpace()).entities.append(viewport);
}

QList<QPair<QString, QString>> DxfAdapter::paperLayouts() const {
    auto layouts = m_layouts;
    // Stable, so layouts with the same order keep their file order.
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QPair<QString, QString>> result;
    for (const auto &layout : layouts) {
        const auto record = m_blockRecords.find(layout.second.second.toStdString());
        const QString block = record == m_blockRecords.end() ? QString() : m_decoder.decode(record->second);
        // Layouts whose owner is model space, or whose owner record is unknown, are dropped.
        if (block.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) != 0 && !block.isEmpty())
            result << qMakePair(layout.second.first, block);
    }
    return result;
}

void DxfAdapter::setVariableString(const std::string &key, const std::string &value, int) {
    if (key == "$DWGCODEPAGE") {
        m_drawing.header.codePage = latin(value);
        // Strings decoded before this value is read keep the earlier decoding.
        m_decoder.setCodePage(m_drawing.header.codePage);
    } else if (key == "$ACADVER") {
        m_drawing.header.version = latin(value);
        m_decoder.setVersion(m_drawing.header.version);
    }
}

void DxfAdapter::setVariableInt(const std::string &key, int value, int) {
    if (key == "$INSUNITS")
        m_drawing.header.units = value;
}

void DxfAdapter::setVariableVector(const std::string &key, double x, double y, double, int) {
    QRectF &extents = m_drawing.header.extents;
    // An empty drawing says 1e20 / -1e20; such values mean "no extents".
    const bool sane = std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e15 && std::abs(y) < 1e15;
    if (key == "$EXTMIN" && sane)
        extents.setTopLeft(QPointF(x, y));
    else if (key == "$EXTMAX" && sane)
        extents.setBottomRight(QPointF(x, y));
}

void DxfAdapter::addLayer(const DL_LayerData &data) {
    Layer layer;
    layer.name = m_decoder.decode(data.name);
    const int color = attributes.getColor();
    // A negative colour marks the layer off; a colour of -5 gives colour 5, off, and magnitudes
    // outside 1 to 255 give 7.
    layer.color = std::abs(color) >= 1 && std::abs(color) <= 255 ? std::abs(color) : 7;
    layer.on = color >= 0 && !data.off;
    layer.frozen = data.flags & 1;
    layer.locked = data.flags & 4;
    // Only the low 24 bits are kept; a negative value means no true colour.
    layer.trueColor = attributes.getColor24() >= 0 ? (attributes.getColor24() & 0xffffff) : -1;
    layer.lineWeight = attributes.getWidth() >= 0 ? attributes.getWidth() : WeightDefault;
    // Keyed by the raw name, so later entity lookups skip decoding.
    m_layers[data.name] = m_drawing.setLayer(layer);
}

void DxfAdapter::addBlock(const DL_BlockData &data) {
    // Entities arriving until endBlock go into this block.
    m_block = m_drawing.useBlock(m_decoder.decode(data.name));
    m_drawing.block(m_block).base = point(data.bpx, data.bpy);
}

void DxfAdapter::endBlock() {
    // An entity still open when its block ends is closed into that block first.
    finish();
    m_block = -1;
}

int DxfAdapter::layerIndex(const std::string &name) {
    const auto found = m_layers.find(name);
    if (found != m_layers.end())
        return found->second;
    // A layer named by an entity but never defined is created through useLayer and cached.
    const int index = m_drawing.useLayer(m_decoder.decode(name));
    m_layers.emplace(name, index);
    return index;
}

Entity DxfAdapter::begin(EntityKind kind) {
    Entity entity;
    entity.kind = kind;
    entity.layer = layerIndex(attributes.getLayer());
    // The magnitude drops the off sign; anything above 256 follows the layer.
    const int color = std::abs(attributes.getColor());
    entity.color = color <= 256 ? color : ColorByLayer;
    entity.trueColor = attributes.getColor24() >= 0 ? (attributes.getColor24() & 0xffffff) : -1;
    // Line weight is clamped to the range WeightDefault to 211.
    entity.lineWeight = qBound(WeightDefault, attributes.getWidth(), 211);
    return entity;
}

void DxfAdapter::commit(Entity &entity) {
    int block = m_block;
    if (block < 0)
        block = attributes.isInPaperSpace() ? m_drawing.paperSpace() : m_drawing.modelSpace();
    m_drawing.block(block).entities.append(std::move(entity));
}

void DxfAdapter::open(const Entity &entity) {
    // Opening a new entity closes the previous one first.
    finish();
    m_open = entity;
    m_isOpen = true;
    // Vertices arrive in later callbacks, so the orientation is taken now.
    m_openMirrored = mirrored();
}

void DxfAdapter::finish() {
    if (!m_isOpen)
        return;
    m_isOpen = false;
    if (m_open.kind == EntityKind::Spline && m_open.points.isEmpty()) {
        // A spline without control points falls back to its fit points, and its knots are dropped.
        m_open.points = m_fitPoints;
        m_open.knots.clear();
    }
    m_fitPoints.clear();
    const bool drawable =
        m_open.kind == EntityKind::Hatch ? !m_open.loops.isEmpty() : m_open.points.size() > 1;
    if (drawable)
        commit(m_open);
    m_open = Entity();
}

void DxfAdapter::endEntity() {
    finish();
}

// Entities in object coordinates with the extrusion (0, 0, -1) are mirrored
// about the Y axis; other 3D orientations are drawn flat as they are.
bool DxfAdapter::mirrored() const {
    const double *direction = extrusion->getDirection();
    return direction[2] < 0;
}

QPointF DxfAdapter::ocs(double x, double y) const {
    // Only X flips; Y is passed as it is.
    return point(mirrored() ? -x : x, y);
}

void DxfAdapter::addPoint(const DL_PointData &data) {
    Entity entity = begin(EntityKind::Point);
    entity.points << point(data.x, data.y);
    commit(entity);
}

void DxfAdapter::addLine(const DL_LineData &data) {
    Entity entity = begin(EntityKind::Line);
    entity.points << point(data.x1, data.y1) << point(data.x2, data.y2);
    commit(entity);
}

void DxfAdapter::addArc(const DL_ArcData &data) {
    Entity entity = begin(EntityKind::Arc);
    entity.points << ocs(data.cx, data.cy);
    // A zero radius, including one from a non-finite value, is not committed.
    entity.radius = std::abs(finite(data.radius));
    entity.start = finite(data.angle1);
    entity.end = finite(data.angle2);
    if (mirrored()) {
        // Mirroring swaps and reflects the angles: an arc from 0 to 90 becomes 90 to 180.
        entity.start = 180.0 - finite(data.angle2);
        entity.end = 180.0 - finite(data.angle1);
    }
    if (entity.radius > 0)
        commit(entity);
}

void DxfAdapter::addCircle(const DL_CircleData &data) {
    Entity entity = begin(EntityKind::Circle);
    entity.points << ocs(data.cx, data.cy);
    entity.radius = std::abs(finite(data.radius));
    if (entity.radius > 0)
        commit(entity);
}

void DxfAdapter::addEllipse(const DL_EllipseData &data) {
    Entity entity = begin(EntityKind::Ellipse);
    entity.points << point(data.cx, data.cy) << point(data.mx, data.my);
    // The ratio is clamped to 1e-6 to 1; a zero major axis drops the ellipse.
    entity.radius = qBound(1e-6, finite(data.ratio), 1.0);
    entity.start = finite(data.angle1);
    entity.end = finite(data.angle2);
    if (entity.points[1] != QPointF())
        commit(entity);
}

void DxfAdapter::addPolyline(const DL_PolylineData &data) {
    Entity entity = begin(EntityKind::Polyline);
    entity.closed = data.flags & 1;
    open(entity);
}

void DxfAdapter::addVertex(const DL_VertexData &data) {
    if (!m_isOpen || m_open.kind != EntityKind::Polyline)
        return;
    m_open.points << point(m_openMirrored ? -data.x : data.x, data.y);
    // Mirroring reverses the turning direction, so the bulge changes sign.
    m_open.bulges << (m_openMirrored ? -finite(data.bulge) : finite(data.bulge));
}

void DxfAdapter::addSpline(const DL_SplineData &data) {
    Entity entity = begin(EntityKind::Spline);
    // Degree is clamped to 1 to 25; flag bits 1 or 2 both mark the spline closed.
    entity.degree = quint8(qBound(1u, data.degree, 25u));
    entity.closed = data.flags & 3;
    open(entity);
}

void DxfAdapter::addControlPoint(const DL_ControlPointData &data) {
    if (!m_isOpen || m_open.kind != EntityKind::Spline)
        return;
    m_open.points << point(data.x, data.y);
    m_open.weights << finite(data.w);
}

void DxfAdapter::addFitPoint(const DL_FitPointData &data) {
    if (m_isOpen && m_open.kind == EntityKind::Spline)
        m_fitPoints << point(data.x, data.y);
}

void DxfAdapter::addKnot(const DL_KnotData &data) {
    if (m_isOpen && m_open.kind == EntityKind::Spline)
        m_open.knots << finite(data.k);
}

void DxfAdapter::addInsert(const DL_InsertData &data) {
    Entity entity = begin(EntityKind::Insert);
    entity.name = m_decoder.decode(data.name);
    entity.points << ocs(data.ipx, data.ipy);
    entity.scale =
        QPointF(finite(data.sx) == 0 ? 1.0 : finite(data.sx), finite(data.sy) == 0 ? 1.0 : finite(data.sy));
    entity.rotation = finite(data.angle);
    if (mirrored()) {
        // Mirroring negates the rotation and the X scale.
        entity.rotation = -entity.rotation;
        entity.scale.setX(-entity.scale.x());
    }
    // At least one column and one row.
    entity.columns = qMax(1, data.cols);
    entity.rows = qMax(1, data.rows);
    entity.spacing = point(data.colSp, data.rowSp);
    commit(entity);
}

// Corners 1, 2, 3, 4 of a SOLID or TRACE outline as 1, 2, 4, 3.
void DxfAdapter::addCorners(EntityKind kind, const DL_TraceData &data) {
    Entity entity = begin(kind);
    // Consecutive equal corners are dropped, so a triangle whose third and fourth corners match
    // keeps three points.
    const int order[] = {0, 1, 3, 2};
    for (const int i : order) {
        const QPointF corner =
            kind == EntityKind::Solid ? ocs(data.x[i], data.y[i]) : point(data.x[i], data.y[i]);
        if (entity.points.isEmpty() || entity.points.last() != corner)
            entity.points << corner;
    }
    entity.filled = kind == EntityKind::Solid;
    entity.closed = true;
    if (kind == EntityKind::Polyline)
        entity.bulges.fill(0.0, entity.points.size());
    commit(entity);
}

void DxfAdapter::addTrace(const DL_TraceData &data) {
    addCorners(EntityKind::Solid, data);
}

void DxfAdapter::addSolid(const DL_SolidData &data) {
    addCorners(EntityKind::Solid, data);
}

void DxfAdapter::add3dFace(const DL_3dFaceData &data) {
    addCorners(EntityKind::Polyline, data);
}

void DxfAdapter::addMTextChunk(const std::string &text) {
    // Collected until addMText, which puts them before its own text.
    m_mtextChunks += text;
}

void DxfAdapter::addMText(const DL_MTextData &data) {
    Entity entity = begin(EntityKind::MText);
    entity.points << point(data.ipx, data.ipy);
    entity.height = std::abs(finite(data.height));
    // dxflib's angle is in degrees or radians depending on the writer; the codes are plain.
    if (has(50))
        entity.rotation = finite(std::atof(raw(50).c_str()));
    else if (data.dirx != 0.0 || data.diry != 0.0)
        entity.rotation = qRadiansToDegrees(std::atan2(finite(data.diry), finite(data.dirx)));
    // Attachment 1 to 9 gives column and row: 1 becomes halign 0 and valign 3, and 9 becomes
    // halign 2 and valign 1.
    const int attachment = qBound(1, data.attachmentPoint, 9) - 1;
    entity.halign = quint8(attachment % 3);
    entity.valign = quint8(3 - attachment / 3);
    entity.text = MTextFormat::plain(m_decoder.decodeText(m_mtextChunks + data.text));
    // Cleared so the next MTEXT starts without this text.
    m_mtextChunks.clear();
    commit(entity);
}

Entity DxfAdapter::textLike(EntityKind kind, const DL_TextData &data) {
    Entity entity = begin(kind);
    entity.points << ocs(data.ipx, data.ipy) << ocs(data.apx, data.apy);
    entity.height = std::abs(finite(data.height));
    // A missing or non-positive width factor becomes 1.
    entity.widthFactor = finite(data.xScaleFactor) > 0 ? finite(data.xScaleFactor) : 1.0;
    entity.rotation = qRadiansToDegrees(finite(data.angle));
    if (mirrored())
        entity.rotation = 180.0 - entity.rotation;
    entity.halign = quint8(qBound(0, data.hJustification, 5));
    entity.valign = quint8(qBound(0, data.vJustification, 3));
    entity.text = m_decoder.decodeText(data.text);
    return entity;
}

void DxfAdapter::addText(const DL_TextData &data) {
    Entity entity = textLike(EntityKind::Text, data);
    commit(entity);
}

void DxfAdapter::addAttribute(const DL_AttributeData &data) {
    // Bit 1 of code 70 marks an invisible attribute, which is not drawn.
    if (std::atoi(raw(70).c_str()) & 1)
        return; // invisible
    Entity entity = textLike(EntityKind::Attribute, data);
    entity.name = m_decoder.decode(data.tag);
    commit(entity);
}

void DxfAdapter::addDimension(const DL_DimensionData &) {
    const std::string block = raw(2);
    // A dimension without a block name (code 2) cannot be drawn and is only counted.
    if (block.empty()) {
        ++m_skipped;
        return;
    }
    Entity entity = begin(EntityKind::Dimension);
    entity.name = m_decoder.decode(block);
    commit(entity);
}

void DxfAdapter::addDimAlign(const DL_DimensionData &data, const DL_DimAlignedData &) {
    addDimension(data);
}

void DxfAdapter::addDimLinear(const DL_DimensionData &data, const DL_DimLinearData &) {
    addDimension(data);
}

void DxfAdapter::addDimRadial(const DL_DimensionData &data, const DL_DimRadialData &) {
    addDimension(data);
}

void DxfAdapter::addDimDiametric(const DL_DimensionData &data, const DL_DimDiametricData &) {
    addDimension(data);
}

void DxfAdapter::addDimAngular(const DL_DimensionData &data, const DL_DimAngular2LData &) {
    addDimension(data);
}

void DxfAdapter::addDimAngular3P(const DL_DimensionData &data, const DL_DimAngular3PData &) {
    addDimension(data);
}

void DxfAdapter::addDimOrdinate(const DL_DimensionData &data, const DL_DimOrdinateData &) {
    addDimension(data);
}

void DxfAdapter::addLeader(const DL_LeaderData &) {
    // Vertices follow in addLeaderVertex, with a zero bulge each.
    open(begin(EntityKind::Polyline));
}

void DxfAdapter::addLeaderVertex(const DL_LeaderVertexData &data) {
    if (!m_isOpen || m_open.kind != EntityKind::Polyline)
        return;
    m_open.points << point(data.x, data.y);
    m_open.bulges << 0.0;
}

void DxfAdapter::addHatch(const DL_HatchData &data) {
    Entity entity = begin(EntityKind::Hatch);
    entity.filled = data.solid;
    entity.name = m_decoder.decode(data.pattern);
    open(entity);
}

void DxfAdapter::addHatchLoop(const DL_HatchLoopData &) {
    if (!m_isOpen || m_open.kind != EntityKind::Hatch)
        return;
    // A new loop starts only when the last one has points, so an empty loop is reused.
    if (m_open.loops.isEmpty() || !m_open.loops.last().isEmpty())
        m_open.loops << QPolygonF();
}

void DxfAdapter::addHatchEdge(const DL_HatchEdgeData &data) {
    if (!m_isOpen || m_open.kind != EntityKind::Hatch)
        return;
    // An edge arriving before any loop starts one.
    if (m_open.loops.isEmpty())
        m_open.loops << QPolygonF();
    appendEdge(data);
}

// Flattens one boundary edge onto the loop being built.
void DxfAdapter::appendEdge(const DL_HatchEdgeData &edge) {
    // Every edge but a polyline path has its entry, whether it uses it or not.
    const bool ccw = edge.type == 0 || takeEdgeCounterClockwise();
    QPolygonF points;
    const QPointF centre = point(edge.cx, edge.cy);
    // Arc angles are turned into degrees; the ellipse below is given them unconverted.
    const double start = qRadiansToDegrees(finite(edge.angle1));
    const double end = qRadiansToDegrees(finite(edge.angle2));
    if (edge.type == 0) {
        QPolygonF vertices;
        QVector<double> bulges;
        for (const std::vector<double> &v : edge.vertices) {
            if (v.size() < 2)
                continue;
            vertices << point(v[0], v[1]);
            bulges << (v.size() > 2 ? finite(v[2]) : 0.0);
        }
        points = Tessellator::polyline(vertices, bulges, true);
    } else if (edge.type == 1) {
        points << point(edge.x1, edge.y1) << point(edge.x2, edge.y2);
    } else if (edge.type == 2 && edge.radius > 0) {
        // Clockwise edges give their angles mirrored.
        points = ccw ? Tessellator::arc(centre, finite(edge.radius), start, end)
                     : Tessellator::arc(centre, finite(edge.radius), -end, -start);
        if (!ccw)
            std::reverse(points.begin(), points.end());
    } else if (edge.type == 3) {
        const QPointF axis = point(edge.mx, edge.my);
        const double ratio = qBound(1e-6, finite(edge.ratio), 1.0);
        points = ccw ? Tessellator::ellipse(centre, axis, ratio, finite(edge.angle1), finite(edge.angle2))
                     : Tessellator::ellipse(centre, axis, ratio, -finite(edge.angle2), -finite(edge.angle1));
        if (!ccw)
            std::reverse(points.begin(), points.end());
    } else if (edge.type == 4) {
        QPolygonF controls;
        for (const std::vector<double> &v : edge.controlPoints) {
            if (v.size() >= 2)
                controls << point(v[0], v[1]);
        }
        // Knots and weights are copied as given.
        QVector<double> knots(edge.knots.begin(), edge.knots.end());
        QVector<double> weights(edge.weights.begin(), edge.weights.end());
        points = Tessellator::spline(controls, knots, weights, int(edge.degree), false);
    }
    QPolygonF &loop = m_open.loops.last();
    // The mirror flip is applied after flattening; a point equal to the last one, such as the
    // shared end of two edges, is skipped.
    for (QPointF p : points) {
        if (m_openMirrored)
            p.setX(-p.x());
        if (loop.isEmpty() || loop.last() != p)
            loop << p;
    }
}

} // namespace cadengine
