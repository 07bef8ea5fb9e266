#!/usr/bin/env python3
"""Turns the pixel art of res/art/*.txt into the .bmp, .ico and .cur files of the resource script.

Usage: make-art.py SOURCE.txt OUTPUT.(bmp|ico|cur)

A source file holds lines of directives and pictures ('#' starts a comment line):
    colour X RRGGBB     the character X stands for that colour
    colour X none       transparent (icons and cursors only)
    depth N             bits per pixel of a bitmap (1, 4 or 8); otherwise the fewest that fit
    hotspot X Y         the cursor's hot spot
    frame               starts a picture: the rows that follow, all of one width
A bitmap places its frames side by side (a toolbar strip); an icon or cursor keeps each frame
as one image of the file. Palette entry 0 is always black, so that the transparent pixels of
icons and cursors (mask bit 1, colour entry 0) leave the screen as it is.
"""
import struct
import sys


def fail(message):
    sys.stderr.write("make-art: %s\n" % message)
    sys.exit(1)


def parse(path):
    colours, frames = {}, []
    depth, hotspot = None, (0, 0)
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.rstrip("\n")
            words = line.split()
            if not words or line.startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            if words[0] == "colour" and len(words) == 3:
                colours[words[1]] = None if words[2] == "none" else int(words[2], 16)
            elif words[0] == "depth" and len(words) == 2:
                depth = int(words[1])
            elif words[0] == "hotspot" and len(words) == 3:
                hotspot = (int(words[1]), int(words[2]))
            elif words[0] == "frame" and len(words) == 1:
                frames.append([])
            elif frames and len(words) == 1:
                row = words[0]
                for ch in row:
                    if ch not in colours:
                        fail("%s: character %r has no colour" % (where, ch))
                if frames[-1] and len(row) != len(frames[-1][0]):
                    fail("%s: row is %d wide, the frame %d" % (where, len(row), len(frames[-1][0])))
                frames[-1].append(row)
            else:
                fail("%s: cannot read %r" % (where, line))
    if not frames or not all(frames):
        fail("%s: no pictures" % path)
    return colours, frames, depth, hotspot


def make_palette(colours, frames, depth):
    used = []
    for frame in frames:
        for row in frame:
            for ch in row:
                value = colours[ch]
                if value is not None and value not in used:
                    used.append(value)
    if 0 in used:
        used.remove(0)
    palette = [0] + used
    if depth is None:
        depth = next((d for d in (1, 4, 8) if len(palette) <= 1 << d), None)
    if depth is None or len(palette) > 1 << depth:
        fail("%d colours do not fit" % len(palette))
    palette += [0] * ((1 << depth) - len(palette))
    return palette, depth


def rgbquads(palette):
    return b"".join(struct.pack("<BBBB", v & 0xFF, (v >> 8) & 0xFF, v >> 16, 0) for v in palette)


def pack_rows(rows, depth):
    """Rows of palette indexes, bottom row first, each padded to whole 32-bit units."""
    out = bytearray()
    for row in reversed(rows):
        bits, count = 0, 0
        line = bytearray()
        for index in row:
            bits = (bits << depth) | index
            count += depth
            if count == 8:
                line.append(bits)
                bits, count = 0, 0
        if count:
            line.append(bits << (8 - count))
        line += b"\0" * (-len(line) % 4)
        out += line
    return bytes(out)


def info_header(width, height, depth, image_bytes, colour_count):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, depth, 0, image_bytes, 0, 0,
                       colour_count, 0)


def indexes(frame, colours, palette):
    return [[palette.index(colours[ch]) if colours[ch] is not None else 0 for ch in row]
            for row in frame]


def write_bitmap(colours, frames, depth):
    height = len(frames[0])
    if any(len(frame) != height for frame in frames):
        fail("the frames of a bitmap must be equally tall")
    if any(colours[ch] is None for frame in frames for row in frame for ch in row):
        fail("a bitmap has no transparent pixels")
    strip = ["".join(frame[y] for frame in frames) for y in range(height)]
    palette, depth = make_palette(colours, [strip], depth)
    pixels = pack_rows(indexes(strip, colours, palette), depth)
    header = info_header(len(strip[0]), height, depth, len(pixels), len(palette))
    offset = 14 + len(header) + 4 * len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + \
        rgbquads(palette) + pixels


def write_icon(colours, frames, depth, hotspot, cursor):
    entries, images = [], []
    for frame in frames:
        palette, bits = make_palette(colours, [frame], depth)
        width, height = len(frame[0]), len(frame)
        xor = pack_rows(indexes(frame, colours, palette), bits)
        mask = pack_rows([[1 if colours[ch] is None else 0 for ch in row] for row in frame], 1)
        header = info_header(width, 2 * height, bits, len(xor) + len(mask), 0)
        images.append(header + rgbquads(palette) + xor + mask)
        if cursor:
            planes, count = hotspot
        else:
            planes, count = 1, bits
        entries.append((width & 0xFF, height & 0xFF, (1 << bits) & 0xFF if bits < 8 else 0,
                        planes, count))
    data = struct.pack("<HHH", 0, 2 if cursor else 1, len(frames))
    offset = 6 + 16 * len(frames)
    for (width, height, colour_count, planes, count), image in zip(entries, images):
        data += struct.pack("<BBBBHHII", width, height, colour_count, 0, planes, count, len(image),
                            offset)
        offset += len(image)
    return data + b"".join(images)


def main():
    if len(sys.argv) != 3:
        fail("usage: make-art.py SOURCE.txt OUTPUT.(bmp|ico|cur)")
    source, output = sys.argv[1], sys.argv[2]
    colours, frames, depth, hotspot = parse(source)
    kind = output.rsplit(".", 1)[-1].lower()
    if kind == "bmp":
        data = write_bitmap(colours, frames, depth)
    elif kind in ("ico", "cur"):
        data = write_icon(colours, frames, depth, hotspot, kind == "cur")
    else:
        fail("unknown output kind %r" % kind)
    with open(output, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
