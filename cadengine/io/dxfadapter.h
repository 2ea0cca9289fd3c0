#pragma once

#include <deque>

#include "document/drawing.h"
#include "io/textdecoder.h"

#include <dl_creationadapter.h>

#include <QList>
#include <QPair>
#include <array>
#include <string>
#include <unordered_map>

namespace cadengine {

// Receives what dxflib reads and puts it into a Drawing: header values,
// layers, blocks, and entities (those of the ENTITIES section into model or
// paper space). dxflib hands over the group codes of an object before it
// calls back for it, so the few codes its callbacks leave out (a
// dimension's block, an attribute's flags, layout names) are kept from
// processCodeValuePair.
class DxfAdapter : public DL_CreationAdapter {
public:
    DxfAdapter(Drawing &drawing, const TextDecoder &decoder);

    const TextDecoder &decoder() const { return m_decoder; }
    // (layout name, block name) of the paper-space layouts, in tab order.
    QList<QPair<QString, QString>> paperLayouts() const;
    // Entities read but not drawn (XLINE, RAY, IMAGE, a dimension without block ...).
    int skipped() const { return m_skipped; }
    // Commits an entity still open at the end of the input.
    void finish();

    void processCodeValuePair(unsigned int code, const std::string &value) override;
    void setVariableString(const std::string &key, const std::string &value, int code) override;
    void setVariableInt(const std::string &key, int value, int code) override;
    void setVariableVector(const std::string &key, double x, double y, double z, int code) override;

    void addLayer(const DL_LayerData &data) override;
    void addBlock(const DL_BlockData &data) override;
    void endBlock() override;

    void addPoint(const DL_PointData &data) override;
    void addLine(const DL_LineData &data) override;
    void addArc(const DL_ArcData &data) override;
    void addCircle(const DL_CircleData &data) override;
    void addEllipse(const DL_EllipseData &data) override;
    void addPolyline(const DL_PolylineData &data) override;
    void addVertex(const DL_VertexData &data) override;
    void addSpline(const DL_SplineData &data) override;
    void addControlPoint(const DL_ControlPointData &data) override;
    void addFitPoint(const DL_FitPointData &data) override;
    void addKnot(const DL_KnotData &data) override;
    void addInsert(const DL_InsertData &data) override;
    void addTrace(const DL_TraceData &data) override;
    void addSolid(const DL_SolidData &data) override;
    void add3dFace(const DL_3dFaceData &data) override;
    void addMTextChunk(const std::string &text) override;
    void addMText(const DL_MTextData &data) override;
    void addText(const DL_TextData &data) override;
    void addAttribute(const DL_AttributeData &data) override;
    void addDimAlign(const DL_DimensionData &data, const DL_DimAlignedData &) override;
    void addDimLinear(const DL_DimensionData &data, const DL_DimLinearData &) override;
    void addDimRadial(const DL_DimensionData &data, const DL_DimRadialData &) override;
    void addDimDiametric(const DL_DimensionData &data, const DL_DimDiametricData &) override;
    void addDimAngular(const DL_DimensionData &data, const DL_DimAngular2LData &) override;
    void addDimAngular3P(const DL_DimensionData &data, const DL_DimAngular3PData &) override;
    void addDimOrdinate(const DL_DimensionData &data, const DL_DimOrdinateData &) override;
    void addLeader(const DL_LeaderData &data) override;
    void addLeaderVertex(const DL_LeaderVertexData &data) override;
    void addHatch(const DL_HatchData &data) override;
    void addHatchLoop(const DL_HatchLoopData &data) override;
    void addHatchEdge(const DL_HatchEdgeData &data) override;
    void addXLine(const DL_XLineData &) override { ++m_skipped; }
    void addRay(const DL_RayData &) override { ++m_skipped; }
    void addImage(const DL_ImageData &) override { ++m_skipped; }
    void endEntity() override;

private:
    // dxflib leaves an edge's ccw unset when group 73 is absent: the flags
    // are collected here, one per edge of the current hatch, in file order.
    void trackHatchEdgeFlags(unsigned int code, const std::string &value);
    bool takeEdgeCounterClockwise();
    std::deque<int> m_edgeCcw; // -1: not given
    std::deque<int> m_edgeCcwReady;
    bool m_polylinePath = false;

    // The group codes kept for the object dxflib is about to call back for.
    struct Raw {
        std::string type;
        std::array<std::string, 4> values; // codes 2, 5, 50, 70
        unsigned seen = 0;
        bool inLayoutClass = false;
        std::string layoutName, layoutRecord;
        int layoutOrder = 0;
        // A VIEWPORT, which dxflib does not call back for.
        std::unordered_map<int, double> numbers;
        std::string layer;
    };
    static int slot(unsigned int code);
    bool has(int code) const { return slot(code) >= 0 && (m_raw.seen & (1u << slot(code))); }
    std::string raw(int code) const { return has(code) ? m_raw.values[slot(code)] : std::string(); }
    void keep(Raw &object, unsigned int code, const std::string &value);
    void recordObject(const Raw &object);
    void addViewport(const Raw &object);

    Entity begin(EntityKind kind);
    void commit(Entity &entity);
    void open(const Entity &entity);
    int layerIndex(const std::string &name);
    bool mirrored() const;
    QPointF ocs(double x, double y) const;
    void addDimension(const DL_DimensionData &data);
    void addCorners(EntityKind kind, const DL_TraceData &data);
    Entity textLike(EntityKind kind, const DL_TextData &data);
    void appendEdge(const DL_HatchEdgeData &edge);

    Drawing &m_drawing;
    TextDecoder m_decoder;
    Raw m_raw;        // the object being called back for
    Raw m_next;       // the object whose codes are being read
    int m_block = -1; // the block being read, -1 in the ENTITIES section
    Entity m_open;    // a polyline, spline, hatch or leader still taking vertices
    bool m_isOpen = false;
    bool m_openMirrored = false;
    QPolygonF m_fitPoints;
    std::string m_mtextChunks;
    std::unordered_map<std::string, int> m_layers;
    std::unordered_map<std::string, std::string> m_blockRecords; // handle -> name
    QList<std::pair<int, QPair<QString, QString>>> m_layouts;    // order, (name, record handle)
    int m_skipped = 0;
};

} // namespace cadengine
