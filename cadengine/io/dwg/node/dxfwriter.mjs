// Writes a drawing read by libredwg as R2000 ASCII DXF, with the entity kinds
// the engine draws. Kinds it cannot show (3D solids, images, wipeouts, rays,
// tables, whose block libredwg does not link from AutoCAD 2010 on) are left
// out and counted.

const DEGREES = 180 / Math.PI;
// DWG stores lineweights as an index; DXF wants hundredths of a millimetre.
const WEIGHTS = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211];

function number(value) {
  return Number.isFinite(value) ? String(value) : '0';
}

// R2000 DXF text is in a code page; anything outside ASCII goes as \U+XXXX.
function text(value, lineBreak = ' ') {
  let result = '';
  for (const ch of String(value ?? '').replace(/\r?\n/g, lineBreak)) {
    const code = ch.codePointAt(0);
    if (code >= 0x20 && code < 0x7f) {
      result += ch;
    } else if (code >= 0x80) {
      for (const unit of code > 0xffff ? [...String.fromCodePoint(code)].map((c) => c.charCodeAt(0)) : [code])
        result += `\\U+${unit.toString(16).toUpperCase().padStart(4, '0')}`;
    }
  }
  return result;
}

function weight(index) {
  if (index === 29 || index === undefined) return -1;
  if (index === 30) return -2;
  if (index === 31) return -3;
  return WEIGHTS[index] ?? -3;
}

function flat(extrusion) {
  return !extrusion || extrusion.z === undefined || (extrusion.x === 0 && extrusion.y === 0 && extrusion.z >= 0);
}

export class DxfWriter {
  constructor(database) {
    this.db = database;
    this.out = [];
    this.skipped = new Map();
  }

  blocks() {
    return this.db.tables?.BLOCK_RECORD?.entries ?? [];
  }

  pair(code, value) {
    this.out.push(String(code), typeof value === 'number' ? number(value) : String(value));
  }

  point(code, p, withZ = true) {
    this.pair(code, p?.x ?? 0);
    this.pair(code + 10, p?.y ?? 0);
    if (withZ) this.pair(code + 20, p?.z ?? 0);
  }

  write() {
    this.header();
    this.tables();
    this.blockSection();
    this.section('ENTITIES', () => this.entities(this.modelEntities()));
    this.objects();
    this.pair(0, 'EOF');
    return this.out.join('\n') + '\n';
  }

  section(name, body) {
    this.pair(0, 'SECTION');
    this.pair(2, name);
    body();
    this.pair(0, 'ENDSEC');
  }

  header() {
    this.section('HEADER', () => {
      this.pair(9, '$ACADVER');
      this.pair(1, 'AC1015');
      this.pair(9, '$DWGCODEPAGE');
      this.pair(3, 'ANSI_1252');
      this.pair(9, '$INSUNITS');
      this.pair(70, this.db.header?.INSUNITS ?? 0);
    });
  }

  tables() {
    this.section('TABLES', () => {
      this.table('LAYER', this.layers(), (layer) => {
        this.pair(2, text(layer.name));
        this.pair(70, (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0));
        const color = layer.colorIndex > 0 && layer.colorIndex < 256 ? layer.colorIndex : 7;
        this.pair(62, layer.off ? -color : color);
        this.pair(6, text(layer.lineType || 'CONTINUOUS'));
        this.pair(370, weight(layer.lineweight));
      });
      this.table('BLOCK_RECORD', this.blocks(), (block) => {
        this.pair(5, block.handle);
        this.pair(2, text(block.name));
      });
    });
  }

  layers() {
    const seen = new Set();
    return (this.db.tables?.LAYER?.entries ?? []).filter((layer) => {
      const key = String(layer.name).toUpperCase();
      return !seen.has(key) && seen.add(key);
    });
  }

  table(name, entries, body) {
    this.pair(0, 'TABLE');
    this.pair(2, name);
    this.pair(70, entries.length);
    for (const entry of entries) {
      this.pair(0, name);
      body(entry);
    }
    this.pair(0, 'ENDTAB');
  }

  modelEntities() {
    const model = this.blocks().find((b) => /^\*model_space$/i.test(b.name));
    return model ? model.entities : this.db.entities ?? [];
  }

  blockSection() {
    this.section('BLOCKS', () => {
      for (const block of this.blocks()) {
        if (/^\*model_space$/i.test(block.name)) continue;
        this.pair(0, 'BLOCK');
        this.pair(8, '0');
        this.pair(2, text(block.name));
        this.pair(70, (block.flags ?? 0) & 7);
        this.point(10, block.basePoint);
        this.pair(3, text(block.name));
        this.entities(block.entities ?? []);
        this.pair(0, 'ENDBLK');
        this.pair(8, '0');
      }
    });
  }

  objects() {
    this.section('OBJECTS', () => {
      let handle = 0x7fff0000;
      for (const layout of this.db.objects?.LAYOUT ?? []) {
        this.pair(0, 'LAYOUT');
        this.pair(5, (handle++).toString(16).toUpperCase());
        this.pair(100, 'AcDbLayout');
        this.pair(1, text(layout.layoutName));
        this.pair(71, layout.tabOrder ?? 0);
        this.pair(330, layout.paperSpaceTableId ?? '0');
      }
    });
  }

  entities(list) {
    for (const entity of list) {
      if (entity.isVisible === false) continue;
      const write = this[`write_${entity.type}`];
      if (write) write.call(this, entity);
      else this.skipped.set(entity.type, (this.skipped.get(entity.type) ?? 0) + 1);
    }
  }

  common(type, e) {
    this.pair(0, type);
    this.pair(8, text(e.layer || '0'));
    if (e.lineType && !/^bylayer$/i.test(e.lineType)) this.pair(6, text(e.lineType));
    if (e.colorIndex !== undefined && e.colorIndex !== 256) this.pair(62, e.colorIndex);
    if (Number.isInteger(e.color) && e.color >= 0 && e.color <= 0xffffff) this.pair(420, e.color);
    const w = weight(e.lineweight);
    if (w !== -1) this.pair(370, w);
  }

  extrusion(direction) {
    if (!flat(direction)) this.point(210, direction);
  }

  write_LINE(e) {
    this.common('LINE', e);
    this.point(10, e.startPoint);
    this.point(11, e.endPoint);
    this.extrusion(e.extrusionDirection);
  }

  write_POINT(e) {
    this.common('POINT', e);
    this.point(10, e.position);
    this.extrusion(e.extrusionDirection);
  }

  write_CIRCLE(e) {
    this.common('CIRCLE', e);
    this.point(10, e.center);
    this.pair(40, e.radius);
    this.extrusion(e.extrusionDirection);
  }

  write_ARC(e) {
    this.common('ARC', e);
    this.point(10, e.center);
    this.pair(40, e.radius);
    this.pair(50, e.startAngle * DEGREES);
    this.pair(51, e.endAngle * DEGREES);
    this.extrusion(e.extrusionDirection);
  }

  write_ELLIPSE(e) {
    this.common('ELLIPSE', e);
    this.point(10, e.center);
    this.point(11, e.majorAxisEndPoint);
    this.pair(40, e.axisRatio);
    this.pair(41, e.startAngle);
    this.pair(42, e.endAngle);
    this.extrusion(e.extrusionDirection);
  }

  lwpolyline(e, vertices, closed, extrusion) {
    this.common('LWPOLYLINE', e);
    this.pair(90, vertices.length);
    this.pair(70, closed ? 1 : 0);
    for (const v of vertices) {
      this.point(10, v, false);
      if (v.bulge) this.pair(42, v.bulge);
    }
    this.extrusion(extrusion);
  }

  write_LWPOLYLINE(e) {
    this.lwpolyline(e, e.vertices ?? [], e.flag & 1, e.extrusionDirection);
  }

  polyline(e, flags) {
    this.common('POLYLINE', e);
    this.pair(66, 1);
    this.point(10, { x: 0, y: 0, z: e.elevation ?? 0 });
    this.pair(70, flags);
    this.extrusion(e.extrusionDirection);
    for (const v of e.vertices ?? []) {
      this.pair(0, 'VERTEX');
      this.pair(8, text(e.layer || '0'));
      this.point(10, v);
      if (v.bulge) this.pair(42, v.bulge);
      this.pair(70, flags & 8 ? 32 : 0);
    }
    this.pair(0, 'SEQEND');
    this.pair(8, text(e.layer || '0'));
  }

  write_POLYLINE2D(e) {
    this.polyline(e, e.flag & 1);
  }

  write_POLYLINE3D(e) {
    this.polyline(e, (e.flag & 1) | 8);
  }

  write_SPLINE(e) {
    this.common('SPLINE', e);
    const controls = e.controlPoints ?? [];
    const fits = e.fitPoints ?? [];
    const knots = e.knots ?? [];
    this.pair(70, e.flag ?? 0);
    this.pair(71, e.degree ?? 3);
    this.pair(72, knots.length);
    this.pair(73, controls.length);
    this.pair(74, fits.length);
    for (const k of knots) this.pair(40, k);
    controls.forEach((p, i) => {
      this.point(10, p);
      if (e.weights?.length === controls.length) this.pair(41, e.weights[i]);
    });
    for (const p of fits) this.point(11, p);
  }

  corners(type, e) {
    this.common(type, e);
    const last = e.corner4 ?? e.corner3;
    [e.corner1, e.corner2, e.corner3, last].forEach((p, i) => this.point(10 + i, p));
  }

  write_SOLID(e) {
    this.corners('SOLID', e);
    this.extrusion(e.extrusionDirection);
  }

  write_TRACE(e) {
    this.corners('TRACE', e);
    this.extrusion(e.extrusionDirection);
  }

  write_3DFACE(e) {
    this.corners('3DFACE', e);
    this.pair(70, e.flag ?? 0);
  }

  textFields(t, valignCode) {
    this.point(10, t.startPoint);
    this.pair(40, t.textHeight);
    this.pair(50, (t.rotation ?? 0) * DEGREES);
    if (t.xScale > 0) this.pair(41, t.xScale);
    if (t.obliqueAngle) this.pair(51, t.obliqueAngle * DEGREES);
    if (t.styleName) this.pair(7, text(t.styleName));
    if (t.generationFlag) this.pair(71, t.generationFlag);
    this.pair(72, t.halign ?? 0);
    if (t.halign || t.valign) this.point(11, t.endPoint ?? t.startPoint);
    this.extrusion(t.extrusionDirection);
    this.pair(valignCode, t.valign ?? 0);
  }

  write_TEXT(e) {
    this.common('TEXT', e);
    this.pair(1, text(e.text));
    this.textFields(e, 73);
  }

  attribute(a) {
    this.common('ATTRIB', a);
    this.pair(1, text(a.text?.text));
    this.pair(2, text(a.tag));
    this.pair(70, a.flags ?? 0);
    this.textFields(a.text ?? {}, 74);
  }

  write_MTEXT(e) {
    this.common('MTEXT', e);
    this.point(10, e.insertionPoint);
    this.pair(40, e.textHeight);
    this.pair(41, e.rectWidth ?? 0);
    this.pair(71, e.attachmentPoint || 1);
    this.pair(72, e.drawingDirection || 1);
    const value = text(e.text, '\\P');
    // Readers keep at most 250 characters a group: the leading parts go as code 3.
    for (let i = 0; i + 250 < value.length; i += 250) this.pair(3, value.slice(i, i + 250));
    this.pair(1, value.slice(Math.floor(Math.max(value.length - 1, 0) / 250) * 250));
    if (e.styleName) this.pair(7, text(e.styleName));
    const d = e.direction;
    const angle = d && (d.x || d.y) ? Math.atan2(d.y, d.x) : e.rotation ?? 0;
    this.pair(50, angle * DEGREES);
    this.extrusion(e.extrusionDirection);
  }

  insert(e, name, point, scale, rotation, attribs = []) {
    this.common('INSERT', e);
    if (attribs.length) this.pair(66, 1);
    this.pair(2, text(name));
    this.point(10, point);
    this.pair(41, scale.x || 1);
    this.pair(42, scale.y || 1);
    this.pair(43, scale.z || 1);
    this.pair(50, rotation * DEGREES);
    if (e.columnCount > 1) this.pair(70, e.columnCount);
    if (e.rowCount > 1) this.pair(71, e.rowCount);
    if (e.columnSpacing) this.pair(44, e.columnSpacing);
    if (e.rowSpacing) this.pair(45, e.rowSpacing);
    this.extrusion(e.extrusionDirection);
    if (!attribs.length) return;
    for (const a of attribs) this.attribute(a);
    this.pair(0, 'SEQEND');
    this.pair(8, text(e.layer || '0'));
  }

  write_INSERT(e) {
    const scale = { x: e.xScale, y: e.yScale, z: e.zScale };
    const attribs = (e.attribs ?? []).filter((a) => a.isVisible !== false);
    this.insert(e, e.name, e.insertionPoint, scale, e.rotation ?? 0, attribs);
  }

  write_DIMENSION(e) {
    this.common('DIMENSION', e);
    this.pair(2, text(e.name));
    this.point(10, e.definitionPoint);
    this.point(11, e.textPoint, false);
    this.pair(70, e.dimensionType ?? 0);
    if (e.text) this.pair(1, text(e.text));
    if (e.styleName) this.pair(3, text(e.styleName));
    if (e.subDefinitionPoint1) this.point(13, e.subDefinitionPoint1);
    if (e.subDefinitionPoint2) this.point(14, e.subDefinitionPoint2);
    if (e.centerPoint) this.point(15, e.centerPoint);
    if (e.arcPoint) this.point(16, e.arcPoint);
    if (e.leaderLength) this.pair(40, e.leaderLength);
    if (e.rotationAngle) this.pair(50, e.rotationAngle * DEGREES);
    this.extrusion(e.extrusionDirection);
  }

  write_LEADER(e) {
    const vertices = e.vertices ?? [];
    this.common('LEADER', e);
    if (e.styleName) this.pair(3, text(e.styleName));
    this.pair(71, e.isArrowheadEnabled ? 1 : 0);
    this.pair(72, e.isSpline ? 1 : 0);
    this.pair(73, e.leaderCreationFlag ?? 3);
    this.pair(76, vertices.length);
    for (const v of vertices) this.point(10, v);
  }

  // A multiline is drawn as one polyline per element, offset along the miters.
  write_MLINE(e) {
    const vertices = e.vertices ?? [];
    const closed = (e.flags & 2) !== 0;
    for (let line = 0; line < (e.numberOfLines ?? 0); ++line) {
      const points = vertices.map((v) => {
        const offset = v.lines?.[line]?.segmentParams?.[0] ?? 0;
        return { x: v.vertex.x + v.miterDirection.x * offset, y: v.vertex.y + v.miterDirection.y * offset };
      });
      this.lwpolyline(e, points, closed, e.extrusionDirection);
    }
  }

  write_HATCH(e) {
    this.common('HATCH', e);
    this.point(10, { x: 0, y: 0, z: 0 });
    this.extrusion(e.extrusionDirection);
    this.pair(2, text(e.patternName || 'SOLID'));
    this.pair(70, e.solidFill ? 1 : 0);
    this.pair(71, e.associativity ? 1 : 0);
    const paths = e.boundaryPaths ?? [];
    this.pair(91, paths.length);
    for (const path of paths) this.hatchPath(path);
    this.pair(75, e.hatchStyle ?? 0);
    this.pair(76, e.patternType ?? 1);
    if (!e.solidFill) {
      this.pair(52, (e.patternAngle ?? 0) * DEGREES);
      this.pair(41, e.patternScale || 1);
      this.pair(77, 0);
      this.pair(78, 0);
    }
    this.pair(98, 0);
  }

  hatchPath(path) {
    this.pair(92, path.boundaryPathTypeFlag ?? 0);
    if (path.vertices) {
      this.pair(72, path.vertices.some((v) => v.bulge) ? 1 : 0);
      this.pair(73, path.isClosed === false ? 0 : 1);
      this.pair(93, path.vertices.length);
      for (const v of path.vertices) {
        this.point(10, v, false);
        if (v.bulge) this.pair(42, v.bulge);
      }
    } else {
      const edges = path.edges ?? [];
      this.pair(93, edges.length);
      for (const edge of edges) this.hatchEdge(edge);
    }
    this.pair(97, 0);
  }

  hatchEdge(edge) {
    this.pair(72, edge.type);
    if (edge.type === 1) {
      this.point(10, edge.start, false);
      this.point(11, edge.end, false);
    } else if (edge.type === 2) {
      this.point(10, edge.center, false);
      this.pair(40, edge.radius);
      this.pair(50, edge.startAngle * DEGREES);
      this.pair(51, edge.endAngle * DEGREES);
      this.pair(73, edge.isCCW === false ? 0 : 1);
    } else if (edge.type === 3) {
      this.point(10, edge.center, false);
      this.point(11, edge.end, false);
      this.pair(40, edge.lengthOfMinorAxis);
      this.pair(50, edge.startAngle * DEGREES);
      this.pair(51, edge.endAngle * DEGREES);
      this.pair(73, edge.isCCW === false ? 0 : 1);
    } else if (edge.type === 4) {
      const controls = edge.controlPoints ?? [];
      const rational = controls.some((p) => p.weight !== undefined && p.weight !== 1);
      this.pair(94, edge.degree ?? 3);
      this.pair(73, rational ? 1 : 0);
      this.pair(74, edge.isPeriodic ? 1 : 0);
      this.pair(95, (edge.knots ?? []).length);
      this.pair(96, controls.length);
      for (const k of edge.knots ?? []) this.pair(40, k);
      for (const p of controls) {
        this.point(10, p, false);
        if (rational) this.pair(42, p.weight ?? 1);
      }
    }
  }

  write_VIEWPORT(e) {
    this.common('VIEWPORT', e);
    this.point(10, e.viewportCenter);
    this.pair(40, e.width);
    this.pair(41, e.height);
    this.pair(68, 1);
    this.pair(69, e.viewportId ?? 2);
    this.point(12, e.displayCenter, false);
    this.point(17, e.targetPoint);
    this.pair(45, e.viewHeight);
  }
}
