#!/usr/bin/env python3
"""Draws the Quorix icon: a blue shield with white password asterisks.

Writes a multi-image Windows icon: 256x256, 48x48, 32x32 and 16x16, each a 32-bit PNG with alpha (Windows reads
PNG images in icons of every size since Vista).
Every image is rendered from the same shapes with supersampling, so edges are anti-aliased.
Only the standard library is used (zlib and struct).

    python3 make_icon.py [output.ico] [--preview preview.png]
"""
import math
import struct
import sys
import zlib

TOP = (72, 150, 235)
BOTTOM = (22, 70, 150)
RIM = (12, 42, 96)
STAR = (255, 255, 255)


def shield_half_width(y):
    """Half the shield's width at height y (0 top, 1 bottom); None above or below the shield."""
    top, shoulder, tip = 0.06, 0.52, 0.96
    if y < top or y > tip:
        return None
    if y <= shoulder:
        return 0.40
    t = (y - shoulder) / (tip - shoulder)
    return 0.40 * (1.0 - t * t) ** 0.85


def shield_distance(x, y):
    """Approximate distance inside the shield's outline (negative outside); corners rounded at the top."""
    half = shield_half_width(y)
    if half is None:
        return -1.0
    radius = 0.09
    dx = abs(x - 0.5)
    if y < 0.06 + radius and dx > half - radius:
        cx, cy = half - radius, 0.06 + radius
        return radius - math.hypot(dx - cx, y - cy)
    return min(half - dx, y - 0.06, 0.96 - y)


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


def make_star(cx, cy, radius, thickness):
    """Six spokes (three bars through the centre), rounded ends; returns a membership test."""
    bars = []
    for k in range(3):
        angle = math.pi / 2 + k * math.pi / 3
        dx, dy = radius * math.cos(angle), radius * math.sin(angle)
        bars.append((cx - dx, cy - dy, cx + dx, cy + dy))
    reach = radius + thickness

    def inside(x, y):
        if abs(x - cx) > reach or abs(y - cy) > reach:
            return False
        return any(segment_distance(x, y, *bar) <= thickness for bar in bars)

    return inside


def stars_for(size):
    """Three asterisks where there is room for them, one large one on the small images."""
    if size >= 48:
        return [make_star(x, 0.46, 0.082, 0.027) for x in (0.27, 0.50, 0.73)]
    return [make_star(0.5, 0.47, 0.22, 0.07)]


def colour_at(x, y, stars, rim):
    """Straight (not premultiplied) RGBA of one sample."""
    depth = shield_distance(x, y)
    if depth < 0:
        return (0, 0, 0, 0)
    if any(star(x, y) for star in stars):
        return STAR + (255,)
    if depth < rim:
        return RIM + (255,)
    t = min(1.0, max(0.0, (y - 0.06) / 0.9))
    r, g, b = (TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3))
    if x < 0.5:  # the lit half of the shield
        r, g, b = (min(255.0, c * 1.12 + 8) for c in (r, g, b))
    return (r, g, b, 255)


def render(size):
    """Rows of RGBA pixels, top row first."""
    samples = max(4, min(16, 1024 // size))
    stars = stars_for(size)
    rim = max(0.025, 1.2 / size)
    step = 1.0 / (size * samples)
    pixels = []
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                y = (row * samples + sy + 0.5) * step
                for sx in range(samples):
                    x = (col * samples + sx + 0.5) * step
                    r, g, b, a = colour_at(x, y, stars, rim)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (samples * samples)
            if acc[3] > 0:
                rgb = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            line.append((rgb[0], rgb[1], rgb[2], round(alpha)))
        pixels.append(line)
    return pixels


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def paeth(left, up, up_left):
    estimate = left + up - up_left
    near_left, near_up, near_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if near_left <= near_up and near_left <= near_up_left:
        return left
    return up if near_up <= near_up_left else up_left


def filter_row(kind, row, prior):
    """One scanline under PNG filter kind (0 none, 1 sub, 2 up, 3 average, 4 Paeth); 4 bytes per pixel."""
    out = bytearray(len(row))
    for i, value in enumerate(row):
        left = row[i - 4] if i >= 4 else 0
        up = prior[i]
        up_left = prior[i - 4] if i >= 4 else 0
        predicted = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
        out[i] = (value - predicted) & 0xFF
    return bytes(out)


def filtered_rows(rows, choose):
    """The filtered image data; choose(candidates) picks one of the five filtered forms of each row."""
    prior = bytes(len(rows[0]))
    data = b""
    for row in rows:
        candidates = [bytes((kind,)) + filter_row(kind, row, prior) for kind in range(5)]
        data += choose(candidates)
        prior = row
    return data


def smallest_sum(candidates):
    """The usual heuristic: the row whose bytes, read as signed, are closest to zero."""
    return min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1:]))


def encode_png(pixels):
    """Straight RGBA, 8 bits per channel. The image data is filtered with each filter for every row and with the
    per-row heuristic; the smallest compressed result is kept. Every choice decodes to the same pixels."""
    size = len(pixels)
    rows = [bytes(v for px in line for v in px) for line in pixels]
    choices = [smallest_sum] + [lambda c, kind=kind: c[kind] for kind in range(5)]
    idat = min((zlib.compress(filtered_rows(rows, choose), 9) for choose in choices), key=len)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", idat) +
            png_chunk(b"IEND", b""))


def encode_icon(images):
    """images: list of (size, bytes). Directory entries in the order given."""
    offset = 6 + 16 * len(images)
    directory = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(data for _, data in images)


def main(argv):
    out = "Quorix.ico"
    preview = None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--preview":
            preview = args.pop(0)
        else:
            out = arg
    images = [(size, encode_png(render(size))) for size in (256, 48, 32, 16)]
    with open(out, "wb") as f:
        f.write(encode_icon(images))
    if preview:
        with open(preview, "wb") as f:
            f.write(images[0][1])


if __name__ == "__main__":
    main(sys.argv[1:])
