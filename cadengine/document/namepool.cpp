/*
 * Maps a fixed list of recurring DXF names to their positions and back. find hashes a value
 * through a lookup built once from the list, name indexes the list directly, and size gives its
 * length. A number is a position, so the list's order is part of every encoded value.
 */
#include "namepool.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace cadengine {

namespace {

// Matching is by exact bytes, so a value that differs only in letter case is not pooled and is
// stored as plain text. A name's number is its place here: reordering or inserting changes what
// already encoded records decode to, while appending at the end does not.
constexpr std::string_view names[] = {
    "SECTION",
    "ENDSEC",
    "EOF",
    "TABLE",
    "ENDTAB",
    "BLOCK",
    "ENDBLK",
    "SEQEND",
    "VERTEX",
    "ATTRIB",
    "ATTDEF",
    "LINE",
    "CIRCLE",
    "ARC",
    "ELLIPSE",
    "POINT",
    "LWPOLYLINE",
    "POLYLINE",
    "SPLINE",
    "TEXT",
    "MTEXT",
    "INSERT",
    "SOLID",
    "TRACE",
    "3DFACE",
    "HATCH",
    "DIMENSION",
    "LEADER",
    "MLINE",
    "VIEWPORT",
    "XLINE",
    "RAY",
    "IMAGE",
    "WIPEOUT",
    "MULTILEADER",
    "REGION",
    "3DSOLID",
    "BODY",
    "TOLERANCE",
    "SHAPE",
    "CLASS",
    "LAYER",
    "LTYPE",
    "STYLE",
    "VIEW",
    "UCS",
    "VPORT",
    "DIMSTYLE",
    "APPID",
    "BLOCK_RECORD",
    "DICTIONARY",
    "ACDBDICTIONARYWDFLT",
    "ACDBPLACEHOLDER",
    "LAYOUT",
    "XRECORD",
    "MLINESTYLE",
    "GROUP",
    "PLOTSETTINGS",
    "DICTIONARYVAR",
    "MATERIAL",
    "VISUALSTYLE",
    "SCALE",
    "TABLESTYLE",
    "MLEADERSTYLE",
    "AcDbEntity",
    "AcDbLine",
    "AcDbCircle",
    "AcDbArc",
    "AcDbEllipse",
    "AcDbPoint",
    "AcDbPolyline",
    "AcDb2dPolyline",
    "AcDb3dPolyline",
    "AcDbVertex",
    "AcDb2dVertex",
    "AcDb3dPolylineVertex",
    "AcDbPolyFaceMesh",
    "AcDbPolyFaceMeshVertex",
    "AcDbFaceRecord",
    "AcDbPolygonMesh",
    "AcDbPolygonMeshVertex",
    "AcDbSpline",
    "AcDbText",
    "AcDbMText",
    "AcDbBlockReference",
    "AcDbAttribute",
    "AcDbAttributeDefinition",
    "AcDbTrace",
    "AcDbFace",
    "AcDbHatch",
    "AcDbDimension",
    "AcDbAlignedDimension",
    "AcDbRotatedDimension",
    "AcDbLinearDimension",
    "AcDbRadialDimension",
    "AcDbDiametricDimension",
    "AcDb2LineAngularDimension",
    "AcDb3PointAngularDimension",
    "AcDbOrdinateDimension",
    "AcDbLeader",
    "AcDbViewport",
    "AcDbXline",
    "AcDbRay",
    "AcDbSequenceEnd",
    "AcDbBlockBegin",
    "AcDbBlockEnd",
    "AcDbSymbolTable",
    "AcDbSymbolTableRecord",
    "AcDbLayerTableRecord",
    "AcDbLinetypeTableRecord",
    "AcDbTextStyleTableRecord",
    "AcDbViewTableRecord",
    "AcDbUCSTableRecord",
    "AcDbViewportTableRecord",
    "AcDbDimStyleTable",
    "AcDbDimStyleTableRecord",
    "AcDbRegAppTableRecord",
    "AcDbBlockTableRecord",
    "AcDbDictionary",
    "AcDbDictionaryWithDefault",
    "AcDbPlotSettings",
    "AcDbLayout",
    "AcDbXrecord",
    "AcDbMlineStyle",
    "AcDbGroup",
    "AcDbPlaceHolder",
    "AcDbModelerGeometry",
    "AcDb3dSolid",
    "AcDbRasterImage",
    "AcDbWipeout",
    "AcDbMline",
    "{ACAD_REACTORS",
    "{ACAD_XDICTIONARY",
    "}",
    "ACAD",
    "0",
    "Defpoints",
};

struct Index {
    std::unordered_map<std::string_view, uint32_t> ids;
    // Each name maps to its own position; the keys are views of the literals, which last for the
    // whole program.
    Index() {
        for (uint32_t i = 0; i < std::size(names); ++i)
            ids.emplace(names[i], i);
    }
};

const Index &index() {
    // Built once on first use; C++ runs this initialisation only once, even with concurrent
    // callers.
    static const Index instance;
    return instance;
}

} // namespace

uint32_t NamePool::find(std::string_view name) {
    // Every listed name is shorter than 40 bytes, so longer values cannot match and skip the
    // hashing; empty values are never pooled.
    if (name.empty() || name.size() > 40)
        return none;
    const auto &ids = index().ids;
    const auto it = ids.find(name);
    return it == ids.end() ? none : it->second;
}

std::string_view NamePool::name(uint32_t id) {
    // A number outside the list gives an empty view instead of reading past the end.
    return id < std::size(names) ? names[id] : std::string_view();
}

uint32_t NamePool::size() {
    return static_cast<uint32_t>(std::size(names));
}

} // namespace cadengine
