"""Reads DXF files with ezdxf, audits them and prints what each holds.

    audit_dxf.py FILE...

Per file one JSON line: the audit's error count and messages, the entity
types of model space, paper space and the blocks, the table entries, the
block names and the object types, so that a test can compare a file the
engine wrote with its source.
"""
import collections
import json
import sys

import ezdxf
from ezdxf import recover


def summary(path):
    doc, auditor = recover.readfile(path)
    auditor = doc.audit()
    entities = collections.Counter(e.dxftype() for e in doc.modelspace())
    paper = collections.Counter(e.dxftype() for layout in doc.layouts if layout.name != "Model" for e in layout)
    tables = {}
    for name in ("layers", "linetypes", "styles", "dimstyles", "appids", "ucs", "views", "viewports"):
        tables[name] = sorted(entry.dxf.name for entry in getattr(doc, name))
    blocks = {b.name: sorted(e.dxftype() for e in b) for b in doc.blocks}
    objects = collections.Counter(o.dxftype() for o in doc.objects)
    return {
        "version": doc.dxfversion,
        "errors": len(auditor.errors),
        "messages": [str(e.message) for e in auditor.errors][:5],
        "entities": dict(entities),
        "paper": dict(paper),
        "tables": tables,
        "blocks": blocks,
        "objects": dict(objects),
        "texts": sorted(e.dxf.text for e in doc.modelspace() if e.dxftype() in ("TEXT", "MTEXT")),
    }


for path in sys.argv[1:]:
    try:
        print(json.dumps(summary(path), sort_keys=True, ensure_ascii=False))
    except Exception as error:  # a file ezdxf cannot read at all
        print(json.dumps({"failed": f"{type(error).__name__}: {error}"}))
