#!/usr/bin/env python3
"""Makes Halvane's resources: the tick sound, the background tile, the logo
and the application icon (PNG sizes and a scalable SVG). Plain Python 3, no network, no other package; the
output is the same on every run.

    python3 resources/make_resources.py [output folder]   (default: beside this script)
"""

import math
import os
import random
import struct
import sys
import wave
import zlib

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


# ----------------------------------------------------------------- tick.wav
def make_tick(path):
    """A short click-like tick: a sharp attack, a bright decaying tone over a
    little noise, then silence; PCM, mono, 44100 Hz, 16 bit, 0.11 s."""
    rate = 44100
    count = int(rate * 0.11)
    rng = random.Random(8000)
    frames = bytearray()
    for n in range(count):
        t = n / rate
        attack = min(1.0, t / 0.0004)
        body = math.exp(-t / 0.006)
        tone = 0.55 * math.sin(2 * math.pi * 2400 * t) + 0.25 * math.sin(2 * math.pi * 3900 * t)
        noise = 0.35 * (rng.random() * 2 - 1) * math.exp(-t / 0.0015)
        sample = attack * (body * tone + noise)
        if t > 0.09:  # fade the tail to exact silence
            sample *= max(0.0, (0.11 - t) / 0.02)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, sample)) * 0.7 * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


# ----------------------------------------------------------------- tile.bmp
def periodic_noise(width, height, cells_x, cells_y, rng):
    """Smooth value noise that wraps at the edges, so the tile repeats
    without seams."""
    grid = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]

    def smooth(a):
        return a * a * (3 - 2 * a)

    out = []
    for y in range(height):
        gy = y * cells_y / height
        y0 = int(gy) % cells_y
        y1 = (y0 + 1) % cells_y
        fy = smooth(gy - int(gy))
        row = []
        for x in range(width):
            gx = x * cells_x / width
            x0 = int(gx) % cells_x
            x1 = (x0 + 1) % cells_x
            fx = smooth(gx - int(gx))
            top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
            bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
            row.append(top * (1 - fy) + bottom * fy - 0.5)
        out.append(row)
    return out


def make_tile(path):
    """A light grey-violet texture, 300 x 48, 24-bit, averaging about
    red 191, green 185, blue 198; seamless in both directions."""
    width, height = 300, 48
    rng = random.Random(8001)
    coarse = periodic_noise(width, height, 25, 4, rng)
    fine = periodic_noise(width, height, 100, 16, rng)
    grain = [[rng.random() - 0.5 for _ in range(width)] for _ in range(height)]
    shade = [[22 * coarse[y][x] + 10 * fine[y][x] + 5 * grain[y][x] for x in range(width)] for y in range(height)]
    mean = sum(map(sum, shade)) / (width * height)
    base = (191, 185, 198)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            s = shade[y][x] - mean
            # A touch more violet in the darker parts.
            pixel = (base[0] + s, base[1] + s * 1.05, base[2] + s * 0.85)
            row.append(tuple(max(0, min(255, int(round(c)))) for c in pixel))
        rows.append(row)
    write_bmp24(path, width, height, rows)


def write_bmp24(path, width, height, rows):
    stride = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        image += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + image)


# --------------------------------------------------------- logo and icons
def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def rounded_box_distance(px, py, half, radius):
    qx = abs(px) - half + radius
    qy = abs(py) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    h = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * h, py - ay - dy * h)


def power_symbol_distance(px, py):
    """Distance to the power symbol (coordinates in units of the icon's
    size, centre at 0,0): an open ring with a bar through its gap, both with
    round ends."""
    cy = 0.035
    radius, half_stroke, gap = 0.245, 0.047, math.radians(40)
    x, y = px, py - cy
    angle = math.atan2(x, -y)  # 0 straight up
    if abs(angle) > gap:
        ring = abs(math.hypot(x, y) - radius) - half_stroke
    else:
        ex, ey = radius * math.sin(gap), -radius * math.cos(gap)
        ring = min(math.hypot(x - ex, y - ey), math.hypot(x + ex, y - ey)) - half_stroke
    bar = segment_distance(x, y, 0.0, -0.315, 0.0, -0.045) - half_stroke
    return min(ring, bar)


def render_icon(size):
    """RGBA rows of the icon: a white power symbol on a red rounded square
    with a soft gradient, a light top sheen and a faint shadow under the
    symbol. Edges are antialiased from exact distances."""
    pixel = 1.0 / size
    margin = max(0.5, size / 32) / size
    half = 0.5 - margin
    corner = 0.2
    top_colour = (236, 72, 62)
    bottom_colour = (178, 24, 30)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            px = (i + 0.5) / size - 0.5
            py = (j + 0.5) / size - 0.5
            box = rounded_box_distance(px, py, half, corner)
            alpha = clamp01(0.5 - box / pixel)
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            t = clamp01((py + half) / (2 * half))
            colour = [top_colour[k] * (1 - t) + bottom_colour[k] * t for k in range(3)]
            # Sheen: a wide, faint ellipse of light over the upper part.
            sheen = clamp01(1.0 - math.hypot(px / 0.62, (py + 0.42) / 0.42)) * 0.22
            colour = [c + (255 - c) * sheen for c in colour]
            # Rim: slightly darker just inside the edge.
            rim = clamp01(1.0 + box / (0.035 + pixel)) * 0.18
            colour = [c * (1 - rim) for c in colour]
            # Shadow of the symbol, a little lower and blurred.
            shadow_d = power_symbol_distance(px, py - 0.018)
            shadow = clamp01(0.5 - shadow_d / max(0.03, 2 * pixel)) * 0.28
            colour = [c * (1 - shadow) for c in colour]
            symbol = clamp01(0.5 - power_symbol_distance(px, py) / pixel)
            colour = [c + (255 - c) * symbol for c in colour]
            row.append(tuple(int(round(max(0, min(255, c)))) for c in colour) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def make_svg(path):
    """The icon drawn with the same shapes as render_icon, as a scalable
    vector image for the icon theme (one unit of render_icon is 256 here)."""
    u = 256.0
    margin = u / 32
    cx, cy = u / 2, u / 2 + 0.035 * u
    radius, stroke, gap = 0.245 * u, 2 * 0.047 * u, math.radians(40)
    ex, ey = radius * math.sin(gap), radius * math.cos(gap)
    bar_top, bar_bottom = cy - 0.315 * u, cy - 0.045 * u

    def symbol(dy, paint):
        return (f'<g fill="none" stroke="{paint}" stroke-width="{stroke:.2f}" stroke-linecap="round">'
                f'<path d="M {cx - ex:.2f} {cy - ey + dy:.2f} A {radius:.2f} {radius:.2f} 0 1 0 '
                f'{cx + ex:.2f} {cy - ey + dy:.2f}"/>'
                f'<path d="M {cx:.2f} {bar_top + dy:.2f} L {cx:.2f} {bar_bottom + dy:.2f}"/></g>')

    side = u - 2 * margin
    svg = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{u:.0f}" height="{u:.0f}" '
        f'viewBox="0 0 {u:.0f} {u:.0f}">\n'
        '<defs>\n'
        f'<linearGradient id="body" x1="0" y1="{margin:.2f}" x2="0" y2="{u - margin:.2f}" '
        'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#ec483e"/>'
        '<stop offset="1" stop-color="#b2181e"/></linearGradient>\n'
        f'<radialGradient id="sheen" cx="{cx:.2f}" cy="{u / 2 - 0.42 * u:.2f}" r="{0.62 * u:.2f}" '
        f'gradientTransform="translate(0 {u / 2 - 0.42 * u:.2f}) scale(1 {0.42 / 0.62:.4f}) '
        f'translate(0 {-(u / 2 - 0.42 * u):.2f})" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#fff" stop-opacity="0.22"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>\n'
        '</defs>\n'
        f'<rect x="{margin:.2f}" y="{margin:.2f}" width="{side:.2f}" height="{side:.2f}" '
        f'rx="{0.2 * u:.2f}" fill="url(#body)"/>\n'
        f'<rect x="{margin:.2f}" y="{margin:.2f}" width="{side:.2f}" height="{side:.2f}" '
        f'rx="{0.2 * u:.2f}" fill="url(#sheen)"/>\n'
        f'<g opacity="0.28">{symbol(0.018 * u, "#000")}</g>\n'
        f'{symbol(0.0, "#fff")}\n'
        '</svg>\n')
    with open(path, "w", encoding="utf-8") as out:
        out.write(svg)


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", ihdr))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    make_tick(os.path.join(folder, "tick.wav"))
    make_tile(os.path.join(folder, "tile.bmp"))
    icons = {size: render_icon(size) for size in ICON_SIZES}
    write_png(os.path.join(folder, "logo.png"), icons[128])
    for size, rows in icons.items():
        icon_dir = os.path.join(folder, "icons", "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(icon_dir, exist_ok=True)
        write_png(os.path.join(icon_dir, "halvane.png"), rows)
    svg_dir = os.path.join(folder, "icons", "hicolor", "scalable", "apps")
    os.makedirs(svg_dir, exist_ok=True)
    make_svg(os.path.join(svg_dir, "halvane.svg"))


if __name__ == "__main__":
    main()
