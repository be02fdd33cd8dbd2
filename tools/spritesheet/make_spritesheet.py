#!/usr/bin/env python3
"""Builds the interface sprite sheet from its text description.

No picture of the sheet is drawn by hand: every frame is a rounded rectangle
described by one line of the description file, packed into one PNG and listed
in a TexturePacker plist (format 2) next to it, so the engine's sprite-frame
cache loads it like any packed sheet.

Description lines (blank lines and '#' comments are skipped):

    name.png  WIDTHxHEIGHT  fill=#RRGGBB[AA] [border=#RRGGBB[AA]] [line=N]
              [radius=N] [insets=LEFT,TOP,RIGHT,BOTTOM]

The insets are the nine-slice caps a page sets on the frame; the tool refuses
a frame too small for them, so a stretched frame never shows a broken corner.

A frame may be listed more than once with the same description (branches
that meet keep both sides' lines); two different descriptions of one name are
refused.

Usage: make_spritesheet.py DESCRIPTION OUTPUT_DIR
writes OUTPUT_DIR/image/texturepacker.plist and OUTPUT_DIR/image/texturepacker.png

       make_spritesheet.py --pictures DESCRIPTION OUTPUT_DIR
paints every frame as a picture file of its own instead, at OUTPUT_DIR/NAME
(names such as "image/gamelist_item_normal.png": the program's loose pictures)
"""

import os
import struct
import sys
import zlib

SHEET_NAME = "texturepacker"
PADDING = 2


class Frame:
    def __init__(self, name, width, height, fill, border, line, radius, insets, where):
        self.name = name
        self.width = width
        self.height = height
        self.fill = fill
        self.border = border
        self.line = line
        self.radius = radius
        self.insets = insets
        self.where = where
        self.x = 0
        self.y = 0


def fail(message):
    sys.stderr.write("make_spritesheet: %s\n" % message)
    sys.exit(1)


def parse_colour(text, where):
    if not text.startswith("#") or len(text) not in (7, 9):
        fail("%s: colour '%s' is not #RRGGBB or #RRGGBBAA" % (where, text))
    try:
        values = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
    except ValueError:
        fail("%s: colour '%s' is not hexadecimal" % (where, text))
    if len(values) == 3:
        values.append(255)
    return tuple(values)


def parse_int(text, where, what):
    try:
        value = int(text)
    except ValueError:
        fail("%s: %s '%s' is not a whole number" % (where, what, text))
    if value < 0:
        fail("%s: %s must not be negative" % (where, what))
    return value


def parse_description(path, allow_empty=False):
    frames = []
    names = {}
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            # colours sit after '=', so a word that starts with '#' starts a comment
            words = []
            for word in raw.split():
                if word.startswith("#"):
                    break
                words.append(word)
            line = " ".join(words)
            if not line:
                continue
            where = "%s:%d" % (os.path.basename(path), number)
            words = line.split()
            if len(words) < 3:
                fail("%s: expected a name, a size and a fill colour" % where)
            name, size = words[0], words[1]
            if name in names:
                first_words, first_where = names[name]
                if first_words != words:
                    fail("%s: frame '%s' is listed twice with different pictures (first at %s)"
                         % (where, name, first_where))
                continue
            names[name] = (words, where)
            if "x" not in size:
                fail("%s: size '%s' is not WIDTHxHEIGHT" % (where, size))
            w_text, h_text = size.split("x", 1)
            width = parse_int(w_text, where, "width")
            height = parse_int(h_text, where, "height")
            if width == 0 or height == 0:
                fail("%s: frame '%s' has no area" % (where, name))
            options = {}
            for word in words[2:]:
                if "=" not in word:
                    fail("%s: option '%s' is not key=value" % (where, word))
                key, value = word.split("=", 1)
                options[key] = value
            unknown = set(options) - {"fill", "border", "line", "radius", "insets"}
            if unknown:
                fail("%s: unknown option(s) %s" % (where, ", ".join(sorted(unknown))))
            if "fill" not in options:
                fail("%s: frame '%s' has no fill colour" % (where, name))
            fill = parse_colour(options["fill"], where)
            border = parse_colour(options["border"], where) if "border" in options else None
            line_width = parse_int(options.get("line", "2" if border else "0"), where, "line")
            radius = parse_int(options.get("radius", "0"), where, "radius")
            if radius * 2 > min(width, height):
                fail("%s: radius %d does not fit a %dx%d frame" % (where, radius, width, height))
            insets = (0, 0, 0, 0)
            if "insets" in options:
                parts = options["insets"].split(",")
                if len(parts) != 4:
                    fail("%s: insets need LEFT,TOP,RIGHT,BOTTOM" % where)
                insets = tuple(parse_int(p, where, "inset") for p in parts)
                left, top, right, bottom = insets
                if left + right >= width or top + bottom >= height:
                    fail("%s: insets %s leave no centre in a %dx%d frame" % (where, options["insets"], width, height))
            frames.append(Frame(name, width, height, fill, border, line_width, radius, insets, where))
    if not frames and not allow_empty:
        fail("%s lists no frame" % path)
    return frames


def pack(frames):
    """Shelf packing, tallest first, into the smallest power-of-two width that keeps the sheet squarish."""
    order = sorted(frames, key=lambda f: (-f.height, -f.width, f.name))
    area = sum((f.width + PADDING) * (f.height + PADDING) for f in frames)
    sheet_width = 64
    widest = max(f.width for f in frames) + PADDING * 2
    while sheet_width * sheet_width < area or sheet_width < widest:
        sheet_width *= 2
    x = y = PADDING
    shelf = 0
    for frame in order:
        if x + frame.width + PADDING > sheet_width:
            x = PADDING
            y += shelf + PADDING
            shelf = 0
        frame.x, frame.y = x, y
        x += frame.width + PADDING
        shelf = max(shelf, frame.height)
    sheet_height = 64
    while sheet_height < y + shelf + PADDING:
        sheet_height *= 2
    return sheet_width, sheet_height


def coverage(px, py, width, height, radius, inset):
    """Share of pixel (px, py) inside the rounded rectangle shrunk by inset, 4x4 samples."""
    left, top = inset, inset
    right, bottom = width - inset, height - inset
    r = max(0.0, radius - inset)
    if right <= left or bottom <= top:
        return 0.0
    # only pixels near the outline need samples: one signed distance decides the rest
    mx, my = px + 0.5, py + 0.5
    ccx = min(max(mx, left + r), right - r)
    ccy = min(max(my, top + r), bottom - r)
    if left + r <= mx <= right - r or top + r <= my <= bottom - r:
        edge = min(mx - left, right - mx, my - top, bottom - my)
    else:
        edge = r - ((mx - ccx) ** 2 + (my - ccy) ** 2) ** 0.5
    if edge >= 1.0:
        return 1.0
    if edge <= -1.0:
        return 0.0
    inside = 0
    for sy in range(4):
        for sx in range(4):
            x = px + (sx + 0.5) / 4.0
            y = py + (sy + 0.5) / 4.0
            if x < left or x > right or y < top or y > bottom:
                continue
            cx = min(max(x, left + r), right - r)
            cy = min(max(y, top + r), bottom - r)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r or r == 0:
                inside += 1
    return inside / 16.0


def blend(under, over, amount):
    """Straight-alpha 'over' of colour over (with extra coverage amount) onto under."""
    a_over = over[3] / 255.0 * amount
    a_under = under[3] / 255.0
    a_out = a_over + a_under * (1.0 - a_over)
    if a_out <= 0.0:
        return (0, 0, 0, 0)
    channels = []
    for i in range(3):
        value = (over[i] * a_over + under[i] * a_under * (1.0 - a_over)) / a_out
        channels.append(int(round(value)))
    channels.append(int(round(a_out * 255.0)))
    return tuple(channels)


def draw(frame, pixels, sheet_width):
    for py in range(frame.height):
        for px in range(frame.width):
            outer = coverage(px, py, frame.width, frame.height, frame.radius, 0)
            if outer == 0.0:
                continue
            if frame.border is not None and frame.line > 0:
                inner = coverage(px, py, frame.width, frame.height, frame.radius, frame.line)
                colour = blend((0, 0, 0, 0), frame.border, outer - inner)
                colour = blend(colour, frame.fill, inner)
            else:
                colour = blend((0, 0, 0, 0), frame.fill, outer)
            offset = ((frame.y + py) * sheet_width + frame.x + px) * 4
            pixels[offset:offset + 4] = bytes(colour)


def png_bytes(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)
        rows.extend(pixels[y * stride:(y + 1) * stride])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def plist_text(frames, sheet_width, sheet_height):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for frame in sorted(frames, key=lambda f: f.name):
        out += ['    <key>%s</key>' % xml_text(frame.name), '    <dict>',
                '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (frame.x, frame.y, frame.width, frame.height),
                '      <key>offset</key><string>{0,0}</string>',
                '      <key>rotated</key><false/>',
                '      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>' % (frame.width, frame.height),
                '      <key>sourceSize</key><string>{%d,%d}</string>' % (frame.width, frame.height),
                '    </dict>']
    out += ['  </dict>', '  <key>metadata</key>', '  <dict>',
            '    <key>format</key><integer>2</integer>',
            '    <key>realTextureFileName</key><string>%s.png</string>' % SHEET_NAME,
            '    <key>size</key><string>{%d,%d}</string>' % (sheet_width, sheet_height),
            '    <key>textureFileName</key><string>%s.png</string>' % SHEET_NAME,
            '  </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as handle:
        handle.write(data)
    os.replace(tmp, path)


def picture_path(folder, name, where):
    """The output file of a loose picture; a name must stay inside the folder."""
    parts = name.split("/")
    if not name.endswith((".png", ".webp")) or name.startswith("/") or "\\" in name or any(p in ("", ".", "..") for p in parts):
        fail("%s: picture name '%s' is not a relative .png or .webp path" % (where, name))
    return os.path.join(folder, *parts)


def paint_pictures(description, folder):
    for frame in parse_description(description, allow_empty=True):
        frame.x = frame.y = 0
        pixels = bytearray(frame.width * frame.height * 4)
        draw(frame, pixels, frame.width)
        path = picture_path(folder, frame.name, frame.where)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_if_changed(path, png_bytes(frame.width, frame.height, pixels))


def main(argv):
    if len(argv) == 4 and argv[1] == "--pictures":
        paint_pictures(argv[2], argv[3])
        return
    if len(argv) != 3:
        fail("usage: make_spritesheet.py [--pictures] DESCRIPTION OUTPUT_DIR")
    frames = parse_description(argv[1])
    sheet_width, sheet_height = pack(frames)
    pixels = bytearray(sheet_width * sheet_height * 4)
    for frame in frames:
        draw(frame, pixels, sheet_width)
    folder = os.path.join(argv[2], "image")
    os.makedirs(folder, exist_ok=True)
    write_if_changed(os.path.join(folder, SHEET_NAME + ".png"), png_bytes(sheet_width, sheet_height, pixels))
    write_if_changed(os.path.join(folder, SHEET_NAME + ".plist"),
                     plist_text(frames, sheet_width, sheet_height).encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv)
