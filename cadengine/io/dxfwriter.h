#pragma once

#include "document/drawing.h"

#include <QString>
#include <string>

class DL_Dxf;
class DL_WriterA;
class DL_Attributes;

namespace cadengine {

// Writes a Drawing as an ASCII DXF R2000 file with dxflib's writer, so that
// DxfReader reads it back to the same model: layers, blocks, model and
// paper space, layouts and every entity kind the model holds.
class DxfWriter {
public:
    static bool write(const Drawing &drawing, const QString &path, QString &error);

    // Non-ASCII characters as \U+XXXX, which R2000 readers understand whatever their code page.
    static std::string escaped(const QString &text);

private:
    DxfWriter(const Drawing &drawing, DL_Dxf &dxf, DL_WriterA &out);

    void header();
    void tables();
    void layerTable();
    void blockRecords();
    void blocks();
    void entities();
    void objects();
    void block(int index);
    void entity(const QVector<Entity> &list, int &index);
    void polyline(const Entity &entity, const DL_Attributes &attributes);
    void spline(const Entity &entity, const DL_Attributes &attributes);
    void solid(const Entity &entity, const DL_Attributes &attributes);
    void hatch(const Entity &entity, const DL_Attributes &attributes);
    void text(const Entity &entity, const DL_Attributes &attributes);
    void mtext(const Entity &entity, const DL_Attributes &attributes);
    void insert(const QVector<Entity> &list, int &index, const DL_Attributes &attributes);
    void dimension(const Entity &entity, const DL_Attributes &attributes);
    void viewport(const Entity &entity, const DL_Attributes &attributes);
    void layout(const Layout &layout, unsigned long handle, unsigned long owner);
    DL_Attributes attributes(const Entity &entity) const;
    std::string layerName(int layer) const;
    bool isLayoutBlock(int block) const;

    const Drawing &m_drawing;
    DL_Dxf &m_dxf;
    DL_WriterA &m_out;
    QVector<unsigned long> m_records;       // block record handle per block
    QVector<unsigned long> m_layoutHandles; // LAYOUT object handle per layout
    int m_nextViewport = 2;
};

} // namespace cadengine
