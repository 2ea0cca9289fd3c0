#pragma once

#include "document/drawing.h"

#include "dxfgroup.h"

#include <QVector>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cadengine {

class CadDocument;

// Builds a DXF 2000 CadDocument from a drawing that has none (a PDF page
// brought in, a new drawing): header, tables, blocks, entities and layouts,
// each record with its handle and owner, so that DxfDocumentWriter writes it
// like a drawing read from a file and DocumentAdapter reads back the same model.
class DrawingDocumentBuilder {
public:
    static std::shared_ptr<CadDocument> build(const Drawing &drawing);

private:
    using Groups = std::vector<DxfGroup>;

    explicit DrawingDocumentBuilder(const Drawing &drawing);

    void header();
    void tables();
    void table(const char *name, const std::vector<Groups> &entries);
    std::vector<Groups> layers();
    std::vector<Groups> blockRecords();
    void blocks();
    void entities();
    void objects();
    void entity(const QVector<Entity> &list, int &index, uint64_t owner);
    void common(Groups &groups, const Entity &entity, const char *type, uint64_t owner);
    void lwPolyline(Groups &groups, const Entity &entity);
    void spline(Groups &groups, const Entity &entity);
    void hatch(Groups &groups, const Entity &entity);
    void text(Groups &groups, const Entity &entity);
    void mtext(Groups &groups, const Entity &entity);
    void insert(Groups &groups, const Entity &entity, bool hasAttributes);
    void viewport(Groups &groups, const Entity &entity);
    void add(const Groups &groups);
    uint64_t next() { return m_nextHandle++; }
    std::string layerName(int layer) const;
    int attributesAfter(const QVector<Entity> &list, int index) const;

    const Drawing &m_drawing;
    std::shared_ptr<CadDocument> m_document;
    uint64_t m_nextHandle = 0x20;
    QVector<uint64_t> m_records;       // BLOCK_RECORD handle per block
    QVector<uint64_t> m_layoutHandles; // LAYOUT handle per layout
    int m_nextViewport = 2;
};

} // namespace cadengine
