#!/usr/bin/env python3
"""Draws the resource pictures under res/Images.

Run from the repository root: python3 scripts/make_images.py
Standard library only; the output is byte-for-byte reproducible.
"""

import math
import os
import struct
import zlib

OUT = os.path.join("res", "Images")
SS = 4  # sub-samples per axis on edge pixels

ACCENT = "#2F6FEB"
ACCENT_DARK = "#2257C9"
INK = "#2D2D2D"
LINE = "#D6D6D6"
MUTED = "#7B7D83"
RED = "#E5484D"
GREEN = "#1FA463"
ORANGE = "#F5A623"
WHITE = "#FFFFFF"


def rgb(hexcode, alpha=1.0):
    v = int(hexcode[1:], 16)
    return (v >> 16 & 255, v >> 8 & 255, v & 255, alpha)


def mix(c0, c1, t):
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def linear(c0, c1, x0, y0, x1, y1):
    """Paint that blends c0 into c1 along the line (x0,y0)-(x1,y1)."""
    c0, c1 = rgb(c0) if isinstance(c0, str) else c0, rgb(c1) if isinstance(c1, str) else c1
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy
    return lambda x, y: mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / n)


# Signed distance functions: negative inside, in pixels.
def sd_rrect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0) - r
    return f


def sd_segment(x0, y0, x1, y1, w, round_cap):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1e-9
    ux, uy = dx / length, dy / length
    ext = 0 if round_cap else w / 2

    def f(x, y):
        px, py = x - x0, y - y0
        u = px * ux + py * uy
        v = -px * uy + py * ux
        if round_cap:
            t = min(max(u, 0), length)
            return math.hypot(u - t, v) - w / 2
        return max(abs(u - length / 2) - length / 2 - ext, abs(v) - w / 2)
    return f


def sd_arc(cx, cy, r, w, a0, a1):
    """Round-capped arc from angle a0 to a1 (degrees, clockwise on screen)."""
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (a0, a1)]
    span = (a1 - a0) % 360 or 360

    def f(x, y):
        a = (math.degrees(math.atan2(y - cy, x - cx)) - a0) % 360
        if a <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w / 2
    return f


def sd_poly(pts):
    edges = list(zip(pts, pts[1:] + pts[:1]))

    def f(x, y):
        best, inside = 1e9, False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            t = min(max(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0), 1)
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return f


class Canvas:
    def __init__(self, w, h, bg=None):
        self.w, self.h = w, h
        base = list(rgb(bg)[:3]) + [1.0] if bg else [0.0, 0.0, 0.0, 0.0]
        self.px = [list(base) for _ in range(w * h)]
        self.clip = None

    def fill(self, sdf, box, paint):
        """Covers the shape with paint; paint None erases to transparent."""
        if isinstance(paint, str):
            paint = rgb(paint)
        x0, y0, x1, y1 = box
        if self.clip:
            x0, y0 = max(x0, self.clip[0]), max(y0, self.clip[1])
            x1, y1 = min(x1, self.clip[2]), min(y1, self.clip[3])
        offs = [(k + 0.5) / SS - 0.5 for k in range(SS)]
        for j in range(max(0, int(y0) - 1), min(self.h, int(math.ceil(y1)) + 1)):
            for i in range(max(0, int(x0) - 1), min(self.w, int(math.ceil(x1)) + 1)):
                x, y = i + 0.5, j + 0.5
                if self.clip and not (x0 <= x <= x1 and y0 <= y <= y1):
                    continue
                d = sdf(x, y)
                if d >= 0.75:
                    continue
                cov = 1.0 if d <= -0.75 else sum(
                    sdf(x + ox, y + oy) < 0 for ox in offs for oy in offs) / (SS * SS)
                if cov:
                    self._blend(j * self.w + i, cov, paint, x, y)

    def _blend(self, k, cov, paint, x, y):
        p = self.px[k]
        if paint is None:
            p[3] *= 1 - cov
            return
        c = paint(x, y) if callable(paint) else paint
        a = c[3] * cov
        out = a + p[3] * (1 - a)
        if out > 0:
            for n in range(3):
                p[n] = (c[n] * a + p[n] * p[3] * (1 - a)) / out
        p[3] = out

    def rrect(self, x0, y0, x1, y1, r, paint):
        self.fill(sd_rrect(x0, y0, x1, y1, r), (x0, y0, x1, y1), paint)

    def frame(self, x0, y0, x1, y1, r, w, paint):
        """Outline of a rounded rectangle, w wide, drawn inside the box."""
        outer = sd_rrect(x0, y0, x1, y1, r)
        inner = sd_rrect(x0 + w, y0 + w, x1 - w, y1 - w, max(r - w, 0))
        self.fill(lambda x, y: max(outer(x, y), -inner(x, y)), (x0, y0, x1, y1), paint)

    def circle(self, cx, cy, r, paint):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) - r,
                  (cx - r, cy - r, cx + r, cy + r), paint)

    def ring(self, cx, cy, r, w, paint):
        self.arc(cx, cy, r, w, 0, 360, paint)

    def arc(self, cx, cy, r, w, a0, a1, paint):
        e = r + w
        self.fill(sd_arc(cx, cy, r, w, a0, a1), (cx - e, cy - e, cx + e, cy + e), paint)

    def line(self, x0, y0, x1, y1, w, paint, round_cap=True):
        e = w
        box = (min(x0, x1) - e, min(y0, y1) - e, max(x0, x1) + e, max(y0, y1) + e)
        self.fill(sd_segment(x0, y0, x1, y1, w, round_cap), box, paint)

    def poly(self, pts, paint):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.fill(sd_poly(pts), (min(xs), min(ys), max(xs), max(ys)), paint)

    def arrowhead(self, x, y, angle, size, paint):
        """Triangle with its tip at (x, y) pointing along angle (degrees)."""
        a = math.radians(angle)
        bx, by = x - size * math.cos(a), y - size * math.sin(a)
        nx, ny = -math.sin(a) * size * 0.6, math.cos(a) * size * 0.6
        self.poly([(x, y), (bx + nx, by + ny), (bx - nx, by - ny)], paint)

    def arc_arrow(self, cx, cy, r, w, a0, a1, head, paint):
        """Clockwise arc ending in an arrowhead tangent to it."""
        self.arc(cx, cy, r, w, a0, a1, paint)
        a = math.radians(a1)
        tx, ty = -math.sin(a), math.cos(a)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        self.arrowhead(ex + tx * head * 0.6, ey + ty * head * 0.6, a1 + 90, head, paint)

    def _bytes(self, rgba):
        rows = []
        for j in range(self.h):
            row = bytearray()
            for p in self.px[j * self.w:(j + 1) * self.w]:
                if rgba:
                    row += bytes([round(p[0]), round(p[1]), round(p[2]), round(p[3] * 255)])
                else:  # flatten onto white
                    row += bytes(round(p[n] * p[3] + 255 * (1 - p[3])) for n in (2, 1, 0))
            rows.append(bytes(row))
        return rows

    def save_png(self, path):
        def chunk(tag, data):
            crc = struct.pack(">I", zlib.crc32(tag + data))
            return struct.pack(">I", len(data)) + tag + data + crc
        raw = b"".join(b"\0" + row for row in self._bytes(True))
        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save_bmp(self, path):
        """Uncompressed 24-bit BGR, bottom-up rows padded to 4 bytes."""
        pad = b"\0" * (-3 * self.w % 4)
        body = b"".join(row + pad for row in reversed(self._bytes(False)))
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body),
                           2835, 2835, 0, 0)
        head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 14 + 40)
        with open(path, "wb") as f:
            f.write(head + info + body)


# ---------------------------------------------------------------- shared shapes

def logo(c, x, y, s, inverted=False):
    """Drafting compass over the arc it draws, on a rounded badge of size s."""
    def p(u, v):
        return x + u * s, y + v * s
    m = 0.04 * s
    badge = linear("#4A8CF7", ACCENT_DARK, x, y, x + s * 0.6, y + s) if not inverted else WHITE
    ink = rgb(WHITE) if not inverted else rgb(ACCENT)
    c.rrect(x + m, y + m, x + s - m, y + s - m, 0.22 * s, badge)
    c.arc(*p(0.5, 0.24), 0.60 * s, 0.05 * s, 60, 120, ink[:3] + (0.55,))
    c.line(*p(0.5, 0.25), *p(0.31, 0.79), 0.085 * s, ink)
    c.line(*p(0.5, 0.25), *p(0.69, 0.79), 0.085 * s, ink)
    c.line(*p(0.395, 0.55), *p(0.605, 0.55), 0.05 * s, ink)
    c.line(*p(0.5, 0.09), *p(0.5, 0.2), 0.07 * s, ink)
    c.circle(*p(0.5, 0.25), 0.09 * s, ink)
    c.circle(*p(0.5, 0.25), 0.035 * s, badge)


def doc(c, x0, y0, x1, y1, fill, fold=None, edge=None):
    """Sheet with a folded top-right corner."""
    f = min(x1 - x0, y1 - y0) * 0.32
    body = [(x0, y0), (x1 - f, y0), (x1, y0 + f), (x1, y1), (x0, y1)]
    if edge:
        c.poly(body, edge)
        inner = [(x0 + 1, y0 + 1), (x1 - f - 0.4, y0 + 1), (x1 - 1, y0 + f + 0.4),
                 (x1 - 1, y1 - 1), (x0 + 1, y1 - 1)]
        c.poly(inner, fill)
    else:
        c.poly(body, fill)
    c.poly([(x1 - f, y0), (x1 - f, y0 + f), (x1, y0 + f)], fold or WHITE)


def letter_d(c, x0, y0, h, w, paint):
    """A stroked capital D, h high."""
    r = h / 2
    c.line(x0, y0, x0, y0 + h, w, paint, round_cap=False)
    c.line(x0, y0, x0 + r * 0.3, y0, w, paint, round_cap=False)
    c.line(x0, y0 + h, x0 + r * 0.3, y0 + h, w, paint, round_cap=False)
    c.arc(x0 + r * 0.3, y0 + r, r, w, 270, 90, paint)


# ---------------------------------------------------------------- title bar

def window_button(glyph, hover):
    c = Canvas(34, 34)
    if hover:
        c.rrect(2, 2, 32, 32, 4, "#ECEFF3")
    glyph(c, ACCENT if hover else INK)
    return c


def glyph_min(c, ink):
    c.line(11, 17, 23, 17, 1.6, ink)


def glyph_max(c, ink):
    c.frame(11, 11, 23, 23, 1.5, 1.5, ink)


def glyph_full(c, ink):
    c.line(13.75, 11.75, 22.25, 11.75, 1.5, ink, round_cap=False)
    c.line(22.25, 11.75, 22.25, 20.25, 1.5, ink, round_cap=False)
    c.line(13.75, 11.75, 13.75, 13.5, 1.5, ink, round_cap=False)
    c.line(20.5, 20.25, 22.25, 20.25, 1.5, ink, round_cap=False)
    c.frame(10, 14, 20, 24, 1.5, 1.5, ink)


def glyph_close(c, ink):
    c.line(11.5, 11.5, 22.5, 22.5, 1.6, ink)
    c.line(22.5, 11.5, 11.5, 22.5, 1.6, ink)


def close_hover():
    c = Canvas(34, 34)
    c.rrect(2, 2, 32, 32, 4, RED)
    glyph_close(c, WHITE)
    return c


def title_button(glyph):
    """76 x 29 pill; the glyph sits in the left 24 px, Qt draws the caption."""
    c = Canvas(76, 29)
    c.rrect(0.5, 0.5, 75.5, 28.5, 6, "#F1F4F9")
    glyph(c, ACCENT)
    return c


def glyph_person(c, ink):
    c.circle(15, 10.5, 3.4, ink)
    c.clip = (0, 0, 76, 21.5)
    c.circle(15, 22.5, 6.5, ink)
    c.clip = None


def glyph_headset(c, ink):
    c.arc(15, 15, 6, 1.6, 180, 360, ink)
    c.rrect(7.5, 14, 11, 20, 1.5, ink)
    c.rrect(19, 14, 22.5, 20, 1.5, ink)
    c.arc(15, 17, 5.5, 1.3, 60, 95, ink)
    c.circle(14.2, 22.4, 1.3, ink)


def glyph_menu(c, ink):
    for y in (10, 14.5, 19):
        c.line(9.5, y, 20.5, y, 1.8, ink)


# ---------------------------------------------------------------- splash and home

def splash_background():
    w, h = 742, 300
    c = Canvas(w, h)
    card = sd_rrect(0, 0, w, h, 10)
    c.fill(card, (0, 0, w, h), linear("#1D4CC4", "#3D7FF2", 0, h, w, 0))
    faint = rgb(WHITE, 0.06)
    for x in range(24, w, 24):
        c.line(x, 0, x, h, 1, faint, round_cap=False)
    for y in range(12, h, 24):
        c.line(0, y, w, y, 1, faint, round_cap=False)
    soft = rgb(WHITE, 0.14)
    c.ring(96, 214, 70, 2, soft)
    c.ring(96, 214, 40, 1.5, soft)
    c.line(6, 214, 186, 214, 1, soft)
    c.line(96, 124, 96, 296, 1, soft)
    c.poly([(600, 40), (700, 40), (600, 160)], rgb(WHITE, 0.08))
    c.arc(650, 260, 120, 2, 200, 300, soft)
    c.line(560, 278, 720, 278, 1.2, soft)
    c.arrowhead(560, 278, 180, 7, soft)
    c.arrowhead(720, 278, 0, 7, soft)
    c.fill(lambda x, y: -card(x, y), (0, 0, w, h), None)  # keep the rounded corners clear
    return c


def app_image():
    c = Canvas(80, 80)
    logo(c, 0, 0, 80, inverted=True)
    return c


def home_panel():
    w, h = 480, 430
    c = Canvas(w, h)
    c.rrect(0, 0, w, h, 0, linear("#F4F8FF", "#DDE8FD", 0, 0, w * 0.3, h))
    for x in range(12, w, 24):
        c.line(x, 0, x, h, 1, rgb(ACCENT, 0.05), round_cap=False)
    for y in range(12, h, 24):
        c.line(0, y, w, y, 1, rgb(ACCENT, 0.05), round_cap=False)
    c.circle(420, 60, 70, rgb(ACCENT, 0.08))
    c.circle(50, 390, 50, rgb(ACCENT, 0.06))
    for k in range(6):  # soft shadow
        c.rrect(50 - k, 74 - k + 6, 430 + k, 356 + k + 6, 10 + k, rgb("#1D3B7A", 0.025))
    c.rrect(50, 74, 430, 356, 10, WHITE)
    c.clip = (50, 74, 430, 100)
    c.rrect(50, 74, 430, 120, 10, "#F3F5F8")
    c.clip = None
    c.line(50, 100.5, 430, 100.5, 1, LINE, round_cap=False)
    for i, col in enumerate(("#FF6B5F", "#FFC234", "#35C759")):
        c.circle(68 + i * 14, 87, 4, col)
    for i in range(3):
        c.rrect(180 + i * 50, 83, 220 + i * 50, 91, 4, LINE)
    draw_part(c)
    c.line(344.5, 101, 344.5, 356, 1, LINE, round_cap=False)
    for i, width in enumerate((60, 44, 52, 36, 56, 40)):
        y = 122 + i * 28
        c.rrect(358, y, 358 + width, y + 7, 3.5, "#E3E7EE")
        c.rrect(358, y + 11, 414, y + 15, 2, "#F0F2F6")
    logo(c, 372, 300, 76)
    return c


def draw_part(c):
    """A flange plate in front, dimensioned, as on a drafting sheet."""
    blue, centre = rgb(ACCENT), rgb(ORANGE, 0.9)
    c.frame(90, 130, 300, 300, 18, 2.2, blue)
    c.ring(195, 215, 44, 2.2, blue)
    c.ring(195, 215, 22, 2.2, blue)
    for x, y in ((118, 158), (272, 158), (118, 272), (272, 272)):
        c.ring(x, y, 9, 2, blue)
        c.line(x - 14, y, x + 14, y, 1, centre)
        c.line(x, y - 14, x, y + 14, 1, centre)
    for k in range(7):  # dash-dot centre lines
        c.line(76 + k * 34, 215, 96 + k * 34, 215, 1.2, centre)
        c.line(195, 116 + k * 30, 195, 132 + k * 30, 1.2, centre)
    dim = rgb(MUTED)
    c.line(90, 304, 90, 334, 1, dim)
    c.line(300, 304, 300, 334, 1, dim)
    c.line(96, 326, 294, 326, 1.2, dim)
    c.arrowhead(90, 326, 180, 8, dim)
    c.arrowhead(300, 326, 0, 8, dim)
    c.rrect(175, 314, 215, 320, 3, rgb(MUTED, 0.6))


def clear_button():
    c = Canvas(78, 30)
    c.frame(0.5, 0.5, 77.5, 29.5, 4, 1, LINE)
    ink = rgb(MUTED)
    c.line(11, 10.5, 21, 10.5, 1.3, ink)
    c.line(14.5, 8.5, 17.5, 8.5, 1.3, ink)
    c.poly([(12, 12), (20, 12), (19.2, 22), (12.8, 22)], ink)
    c.line(14.8, 14, 15, 20, 0.9, WHITE)
    c.line(17.2, 14, 17, 20, 0.9, WHITE)
    return c


def remove_button():
    c = Canvas(14, 14)
    ink = rgb("#A3A6AD")
    c.line(3.5, 3.5, 10.5, 10.5, 1.4, ink)
    c.line(10.5, 3.5, 3.5, 10.5, 1.4, ink)
    return c


def item_icon():
    c = Canvas(16, 19)
    doc(c, 1, 1, 15, 18, ACCENT, fold="#9DBDF7")
    c.ring(8, 12, 3, 1.2, WHITE)
    c.line(3.5, 12, 12.5, 12, 1, WHITE)
    c.line(8, 7.5, 8, 16.5, 1, WHITE)
    return c


# ---------------------------------------------------------------- ribbon icons

def icon_page():
    c = Canvas(32, 32, WHITE)
    doc(c, 5, 2, 25, 30, WHITE, fold="#D1D5DB", edge="#6B7280")
    c.frame(9, 9, 21, 21, 1, 1.6, ACCENT)
    c.ring(15, 15, 3, 1.6, ACCENT)
    c.line(9, 25, 21, 25, 1.4, "#9CA3AF")
    c.circle(25, 26, 5.5, GREEN)
    c.line(22.5, 26, 27, 26, 1.5, WHITE)
    c.arrowhead(28.2, 26, 0, 3.2, WHITE)
    return c


def icon_pdf_to_dwg():
    c = Canvas(32, 32, WHITE)
    doc(c, 2, 2, 16, 20, "#E5372F", fold="#F3A09B")
    for y in (9, 12, 15):
        c.line(5, y, 12, y, 1.3, WHITE)
    doc(c, 15, 11, 30, 30, ACCENT, fold="#9DBDF7")
    letter_d(c, 19.5, 16.5, 9, 1.8, WHITE)
    c.line(7, 22, 7, 26.5, 1.8, ORANGE)
    c.line(7, 26.5, 11, 26.5, 1.8, ORANGE)
    c.arrowhead(14.5, 26.5, 0, 4.5, ORANGE)
    return c


def icon_export_image():
    c = Canvas(16, 16, WHITE)
    c.frame(1, 2, 15, 14, 1.5, 1.2, ACCENT)
    c.poly([(2, 13), (6, 7.5), (9, 11), (11, 8.5), (14, 13)], ACCENT)
    c.circle(10.8, 5.6, 1.5, ORANGE)
    return c


def icon_export_pdf():
    c = Canvas(16, 16, WHITE)
    doc(c, 2, 0.5, 14, 15.5, "#E5372F", fold="#F3A09B")
    for y in (7, 9.5, 12):
        c.line(4.5, y, 11.5, y, 1.1, WHITE, round_cap=False)
    return c


def icon_export_dwg():
    c = Canvas(16, 16, WHITE)
    doc(c, 2, 0.5, 14, 15.5, ACCENT, fold="#9DBDF7")
    letter_d(c, 5.2, 5, 7.5, 1.4, WHITE)
    return c


def icon_batch_convert():
    c = Canvas(16, 16, WHITE)
    doc(c, 0.5, 0.5, 8.5, 11.5, "#DCE7FD", edge=ACCENT)
    doc(c, 3.5, 4, 11.5, 15.5, ACCENT, fold="#9DBDF7")
    for y in (9, 11.5):
        c.line(5.5, y, 9.5, y, 1, WHITE, round_cap=False)
    c.line(10, 3.5, 13, 3.5, 1.6, GREEN, round_cap=False)
    c.arrowhead(15.8, 3.5, 0, 3.6, GREEN)
    return c


def icon_batch_print():
    c = Canvas(16, 16, WHITE)
    c.frame(4, 1, 12, 7, 0.5, 1, "#6B7280")
    c.rrect(1, 5, 15, 12, 1.5, "#4B5563")
    c.rrect(4, 9.5, 12, 15.5, 0.5, "#6B7280")
    c.rrect(5, 10.5, 11, 14.5, 0, WHITE)
    c.line(6, 12.5, 10, 12.5, 1, ACCENT, round_cap=False)
    c.circle(12.5, 7.5, 1, GREEN)
    return c


def icon_converter():
    c = Canvas(32, 32, WHITE)
    c.arc_arrow(16, 16, 11.5, 3, 195, 315, 7.5, ACCENT)
    c.arc_arrow(16, 16, 11.5, 3, 15, 135, 7.5, GREEN)
    doc(c, 11.5, 10, 20.5, 22, ACCENT, fold="#9DBDF7")
    return c


PICTURES = {
    "title.png": lambda: logo_canvas(34),
    "label.vexmoor.png": lambda: logo_canvas(256),
    "btn.min.png": lambda: window_button(glyph_min, False),
    "btn.min.hover.png": lambda: window_button(glyph_min, True),
    "btn.max.png": lambda: window_button(glyph_max, False),
    "btn.max.hover.png": lambda: window_button(glyph_max, True),
    "btn.full.png": lambda: window_button(glyph_full, False),
    "btn.full.hover.png": lambda: window_button(glyph_full, True),
    "btn.close.png": lambda: window_button(glyph_close, False),
    "btn.close.hover.png": close_hover,
    "btn.login.png": lambda: title_button(glyph_person),
    "btn.customer.png": lambda: title_button(glyph_headset),
    "btn.menu.png": lambda: title_button(glyph_menu),
    "bg.app.start.png": splash_background,
    "label.app.image.png": app_image,
    "bt.home.en.png": home_panel,
    "label.clear.png": clear_button,
    "btn.remove.png": remove_button,
    "label.item.png": item_icon,
    "btn.page.bmp": icon_page,
    "btn.dwg.bmp": icon_pdf_to_dwg,
    "btn.export.image.bmp": icon_export_image,
    "btn.export.pdf.bmp": icon_export_pdf,
    "btn.export.dwg.bmp": icon_export_dwg,
    "batch.convert.bmp": icon_batch_convert,
    "batch.print.bmp": icon_batch_print,
    "btn.convert.bmp": icon_converter,
}


def logo_canvas(size):
    c = Canvas(size, size)
    logo(c, 0, 0, size)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        canvas = draw()
        path = os.path.join(OUT, name)
        (canvas.save_bmp if name.endswith(".bmp") else canvas.save_png)(path)
        print(f"{path}  {canvas.w}x{canvas.h}")


if __name__ == "__main__":
    main()
