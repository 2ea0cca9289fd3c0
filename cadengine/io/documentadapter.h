#pragma once

#include "document/drawing.h"
#include "io/textdecoder.h"

#include "dxfgroup.h"

#include <QList>
#include <QPair>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadengine {

class CadDocument;

// Builds the viewer's Drawing from a lossless CadDocument: header values,
// layers, blocks, layouts and the entities of model and paper space. Every
// entity keeps the index of the document record it came from, so that an
// edit can be written back to that record.
class DocumentAdapter {
public:
    DocumentAdapter(const CadDocument &document, Drawing &drawing);

    void run();
    // Entities read but not drawn (XLINE, RAY, IMAGE, a dimension without block ...).
    int skipped() const { return m_skipped; }

private:
    using Groups = std::vector<DxfGroupView>;

    void readHeader(size_t index);
    void readLayer();
    void readLinetype();
    int linetypeIndex(std::string_view name);
    void readLayout();
    void readEntity(size_t index, size_t &next);

    // Values of the current record.
    const DxfGroupView *find(int code, int nth = 0) const;
    double number(int code, double otherwise = 0.0) const;
    int integer(int code, int otherwise = 0) const;
    std::string text(int code) const;
    QPointF point(int xCode) const;
    bool mirrored() const { return number(230, 1.0) < 0; }
    QPointF ocs(int xCode) const;

    Entity begin(EntityKind kind);
    void commit(Entity &entity);
    int layerIndex(std::string_view name);
    void load(size_t index);

    void addArcOrCircle(EntityKind kind);
    void addPolyline(size_t index, size_t &next);
    void addLwPolyline();
    void addSpline();
    void addText(EntityKind kind);
    void addMText();
    void addInsert();
    void addCorners(EntityKind kind);
    void addHatch();
    void addViewport();
    void addLeader();
    void assignLayouts();

    const CadDocument &m_document;
    Drawing &m_drawing;
    TextDecoder m_decoder;
    Groups m_groups;
    std::string m_type;
    int m_block = -1; // the block being read, -1 in the ENTITIES section
    size_t m_record = 0;
    std::unordered_map<std::string, int> m_layers;
    std::unordered_map<std::string, int> m_linetypes;            // name as in the file -> index
    std::vector<std::pair<int, std::string>> m_layerLinetypes;   // layer index, linetype name
    std::unordered_map<std::string, std::string> m_blockRecords; // handle -> name
    QList<std::pair<int, QPair<QString, QString>>> m_layouts;    // order, (name, record handle)
    int m_skipped = 0;
};

} // namespace cadengine
