"""Writes the DXF drawings the reader and writer tests use, with ezdxf.

    make_test_dxf.py FOLDER

One drawing per version ezdxf writes (R12 to 2018), each with many text and
dimension styles, an LWPOLYLINE, a POLYLINE, a hatch, a dimension with its
block, MTEXT, a block with attributes, extended data and an extension
dictionary; an R2000 drawing in the GBK code page with Chinese text.
"""
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def fill(doc):
    msp = doc.modelspace()
    r12 = doc.dxfversion == "AC1009"
    for i in range(25):
        doc.styles.new(f"STYLE{i}", dxfattribs={"font": "txt.shx", "height": 0})
    for i in range(10):
        doc.dimstyles.new(f"DIM{i}", dxfattribs={"dimtxt": 1 + i / 10})
    doc.layers.new("WALLS", dxfattribs={"color": 3})
    if not r12:
        doc.appids.new("VEXTEST")
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "WALLS"})
    msp.add_circle((3, 3), 2)
    msp.add_arc((0, 0), 4, 10, 120)
    msp.add_text("Hello", dxfattribs={"height": 2.5, "style": "STYLE3"}).set_placement((1, 1))
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"closed": True})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_attdef("TAG", (0, 0), dxfattribs={"height": 1})
    insert = msp.add_blockref("MARK", (20, 20))
    insert.add_auto_attribs({"TAG": "value"})
    dim = msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF")
    dim.render()
    if r12:
        return
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb", dxfattribs={"closed": True})
    mtext = msp.add_mtext("first line\\Psecond {\\fArial|b1;bold} line", dxfattribs={"char_height": 2})
    mtext.dxf.insert = (30, 30)
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    line = msp.add_line((5, 5), (8, 8))
    line.set_xdata("VEXTEST", [(1000, "note"), (1040, 3.5), (1070, 7)])
    line.new_extension_dict()
    msp.add_ellipse((50, 50), major_axis=(10, 0), ratio=0.5)
    msp.add_spline([(0, 0), (5, 5), (10, 0), (15, 5)])


def main(folder):
    for version in VERSIONS:
        doc = ezdxf.new(version, setup=True)
        fill(doc)
        doc.saveas(f"{folder}/ezdxf_{version}.dxf")
        if version in ("R12", "R2000", "R2018"):
            doc.saveas(f"{folder}/ezdxf_{version}_bin.dxf", fmt="bin")
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.encoding = "gbk"
    doc.modelspace().add_text("中文字样", dxfattribs={"height": 2})
    doc.layers.new("图层一")
    doc.saveas(f"{folder}/gbk_R2000.dxf", encoding="gbk")


if __name__ == "__main__":
    main(sys.argv[1])
