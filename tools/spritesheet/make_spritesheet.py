#!/usr/bin/env python3
"""Builds the interface sprite sheet from its text description.

No picture of the sheet is drawn by hand: every frame is a rounded rectangle
described by one line of the description file, packed into one PNG and listed
in a TexturePacker plist (format 2) next to it, so the engine's sprite-frame
cache loads it like any packed sheet.

Description lines (blank lines and '#' comments are skipped):

    name.png  WIDTHxHEIGHT  fill=#RRGGBB[AA] [border=#RRGGBB[AA]] [line=N]
              [radius=N] [insets=LEFT,TOP,RIGHT,BOTTOM] [margin=LEFT,TOP,RIGHT,BOTTOM]
              [open=SIDE[,SIDE...]]
              [badge="AB"] [badgefill=#...] [badgecolour=#...]
              [icon=NAME] [iconcolour=#...]
              [text="WORDS"] [textcolour=#...] [textsize=N] [font=bold|regular]
              [glyphs="0123456789"] [fade=up|down|left|right]
              [caption="X,Y,SIZE[,#RRGGBB][,bold|regular][,left|centre|right]:WORDS"]...

fade thins the fill out evenly towards that side, transparent at its edge (a
mask that darkens a picture at one side without a seam where it ends).

The insets are the nine-slice caps a page sets on the frame; the tool refuses
a frame too small for them, so a stretched frame never shows a broken corner.
A margin leaves that much of the frame's edges clear: the rounded rectangle,
and what stands on it, fill what is left (a button whose place a page fixes
with its words just below, and whose picture must keep clear of them).

open names sides (left, top, right, bottom) where the rounded rectangle runs
on past the picture's edge: no outline and no corner there, the fill up to
the edge. A frame drawn from several pictures (a box under a separate top
edge) joins its pieces along their open sides.

What stands on a frame, from left to right: a badge (a disc of badgefill
holding its letters, as a gamepad key's cap), an icon (one of the simple
shapes of ICONS, in iconcolour) and a text; together they are centred in the
frame, and a text too wide for it is made smaller until it fits. Values with
spaces are written in double quotes.

A caption stands words at a place of their own, for pictures that carry
more than one line (a guide page's title and its hints, a mark in a card's
corner): WORDS at SIZE pixels, centred on the point X,Y of the frame (x from
the left edge, y from the top edge; with "left" X is where the words begin,
with "right" where they end), in the colour given (white when none) and bold
unless "regular" is named. A frame may carry any number of captions, each
its own caption= option, drawn after everything else; words too wide for
the frame are made smaller until they fit inside it.

A frame with glyphs is a character atlas (the pictures of number labels): the
frame is split into as many cells side by side as it has glyphs, and each
glyph stands centred in its own cell in textcolour, all at one size. A frame
whose width the glyphs do not divide is refused, as the label would read its
digits from the wrong places. Letters are drawn by the small FreeType
tool that the build passes with --text-tool (render_text.cpp beside this
file); a description without letters needs none.

A frame may be listed more than once with the same description (branches
that meet keep both sides' lines); two different descriptions of one name are
refused.

Each section of the description (the frames under one comment) is packed in
a rectangle of the sheet of its own, a region: a page draws frames of a few
sections, and the engine uploads only the regions it draws. Each region is
also written as a picture of its own beside the sheet
(texturepacker-region-N.png), and the plist's metadata lists them under
"regions" with their place on the sheet.

Usage: make_spritesheet.py [--text-tool TOOL] DESCRIPTION OUTPUT_DIR
writes OUTPUT_DIR/image/texturepacker.plist and OUTPUT_DIR/image/texturepacker.png,
and the regions beside them

       make_spritesheet.py [--text-tool TOOL] --pictures DESCRIPTION OUTPUT_DIR
paints every frame as a picture file of its own instead, at OUTPUT_DIR/NAME
(names such as "image/gamelist_item_normal.png": the program's loose pictures)
"""

import copy
import math
import os
import re
import struct
import subprocess
import sys
import zlib

SHEET_NAME = "texturepacker"
PADDING = 2


class Frame:
    def __init__(self, name, width, height, fill, border, line, radius, insets, where, marks=None, section=0):
        self.name = name
        self.section = section
        self.margin = (0, 0, 0, 0)  # left, top, right, bottom left clear
        self.open = ()  # sides where the rectangle runs on past the picture
        self.width = width
        self.height = height
        self.fill = fill
        self.border = border
        self.line = line
        self.radius = radius
        self.insets = insets
        self.where = where
        self.marks = marks or {}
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


def parse_sides(options, key, where):
    """LEFT,TOP,RIGHT,BOTTOM of an option such as margin= or insets=; none given is all zero."""
    if key not in options:
        return (0, 0, 0, 0)
    parts = options[key].split(",")
    if len(parts) != 4:
        fail("%s: %s needs LEFT,TOP,RIGHT,BOTTOM" % (where, key))
    return tuple(parse_int(p, where, key) for p in parts)


OPEN_SIDES = ("left", "top", "right", "bottom")


def parse_open(options, where):
    """The sides of open=, in the order of OPEN_SIDES; none given is none."""
    if "open" not in options:
        return ()
    sides = options["open"].split(",")
    for side in sides:
        if side not in OPEN_SIDES:
            fail("%s: open side '%s' is none of %s" % (where, side, ", ".join(OPEN_SIDES)))
    if len(set(sides)) != len(sides):
        fail("%s: open names a side twice" % where)
    return tuple(side for side in OPEN_SIDES if side in sides)


def parse_description(path, allow_empty=False):
    frames = []
    names = {}
    # A comment after frames starts the next section.
    section = 0
    after_frame = False
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            if raw.lstrip().startswith("#"):
                if after_frame:
                    section += 1
                after_frame = False
                continue
            # colours sit after '=', so a word that starts with '#' starts a comment
            words = []
            for word in split_words(raw, "%s:%d" % (os.path.basename(path), number)):
                if word.startswith("#"):
                    break
                words.append(word)
            if not words:
                continue
            where = "%s:%d" % (os.path.basename(path), number)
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
            captions = []
            for word in words[2:]:
                if "=" not in word:
                    fail("%s: option '%s' is not key=value" % (where, word))
                key, value = word.split("=", 1)
                if key == "caption":
                    captions.append(parse_caption(value, where))
                    continue
                if key in options:
                    fail("%s: option '%s' is given twice" % (where, key))
                options[key] = value
            unknown = set(options) - {"fill", "border", "line", "radius", "insets", "margin", "open"} - set(MARK_OPTIONS)
            if unknown:
                fail("%s: unknown option(s) %s" % (where, ", ".join(sorted(unknown))))
            if "fill" not in options:
                fail("%s: frame '%s' has no fill colour" % (where, name))
            fill = parse_colour(options["fill"], where)
            border = parse_colour(options["border"], where) if "border" in options else None
            line_width = parse_int(options.get("line", "2" if border else "0"), where, "line")
            radius = parse_int(options.get("radius", "0"), where, "radius")
            margin = parse_sides(options, "margin", where)
            if "margin" in options:
                if margin[0] + margin[2] >= width or margin[1] + margin[3] >= height:
                    fail("%s: margin %s leaves nothing of a %dx%d frame" % (where, options["margin"], width, height))
            plate_width, plate_height = width - margin[0] - margin[2], height - margin[1] - margin[3]
            if radius * 2 > min(plate_width, plate_height):
                fail("%s: radius %d does not fit a %dx%d frame" % (where, radius, plate_width, plate_height))
            insets = parse_sides(options, "insets", where)
            if "insets" in options:
                left, top, right, bottom = insets
                if left + right >= width or top + bottom >= height:
                    fail("%s: insets %s leave no centre in a %dx%d frame" % (where, options["insets"], width, height))
            marks = parse_marks(options, where)
            if captions:
                if "glyphs" in marks:
                    fail("%s: a glyph atlas holds nothing but its glyphs" % where)
                for caption in captions:
                    if not (0 <= caption["x"] <= width and 0 <= caption["y"] <= height):
                        fail("%s: caption '%s' stands outside the %dx%d frame" % (where, caption["words"], width, height))
                marks["captions"] = captions
            if "glyphs" in marks and width % len(marks["glyphs"]):
                fail("%s: %d glyphs do not divide a frame %d wide into equal cells"
                     % (where, len(marks["glyphs"]), width))
            frame = Frame(name, width, height, fill, border, line_width, radius, insets, where, marks, section)
            frame.margin = margin
            frame.open = parse_open(options, where)
            frames.append(frame)
            after_frame = True
    if not frames and not allow_empty:
        fail("%s lists no frame" % path)
    return frames


def split_words(raw, where):
    """The words of a line; a value in double quotes keeps its spaces."""
    words = []
    for match in re.finditer(r'(?:[^\s"]+|"[^"]*")+|"', raw):
        word = match.group(0)
        if word.count('"') % 2:
            fail("%s: a quote is not closed" % where)
        words.append(word.replace('"', ''))
    return words


# The options of what stands on a frame, and their defaults.
MARK_OPTIONS = {
    "badge": None, "badgefill": "#FFFFFF", "badgecolour": "#1A1D24",
    "icon": None, "iconcolour": "#FFFFFF",
    "text": None, "textcolour": "#FFFFFF", "textsize": None, "font": "bold",
    "glyphs": None,
    "fade": None,
}

# fade=SIDE: the fill thins out evenly towards that side, transparent at its edge.
FADE_SIDES = ("up", "down", "left", "right")


def parse_marks(options, where):
    marks = {}
    for key, default in MARK_OPTIONS.items():
        value = options.get(key, default)
        if value is None:
            continue
        if key.endswith("fill") or key.endswith("colour"):
            value = parse_colour(value, where)
        elif key == "textsize":
            value = parse_int(value, where, "text size")
        elif key == "icon" and value not in ICONS:
            fail("%s: unknown icon '%s' (known: %s)" % (where, value, ", ".join(sorted(ICONS))))
        elif key == "fade" and value not in FADE_SIDES:
            fail("%s: fade '%s' is none of %s" % (where, value, ", ".join(FADE_SIDES)))
        elif key == "font" and value not in ("bold", "regular"):
            fail("%s: font '%s' is neither bold nor regular" % (where, value))
        elif key in ("text", "badge", "glyphs") and not value:
            fail("%s: an empty %s" % (where, key))
        marks[key] = value
    if "glyphs" in marks and ({"badge", "icon", "text"} & set(marks)):
        fail("%s: a glyph atlas holds nothing but its glyphs" % where)
    return marks


def parse_caption(value, where):
    """X,Y,SIZE[,#colour][,bold|regular][,left|centre|right]:WORDS"""
    if ":" not in value:
        fail("%s: caption '%s' is not X,Y,SIZE:WORDS" % (where, value))
    place, words = value.split(":", 1)
    if not words.strip():
        fail("%s: an empty caption" % where)
    fields = place.split(",")
    if len(fields) < 3:
        fail("%s: caption '%s' needs X,Y,SIZE before its words" % (where, value))
    caption = {"x": parse_int(fields[0], where, "caption x"), "y": parse_int(fields[1], where, "caption y"),
               "size": parse_int(fields[2], where, "caption size"), "colour": (255, 255, 255, 255),
               "font": "bold", "align": "centre", "words": words}
    if caption["size"] < 6:
        fail("%s: caption size %d is too small to read" % (where, caption["size"]))
    for field in fields[3:]:
        if field.startswith("#"):
            caption["colour"] = parse_colour(field, where)
        elif field in ("bold", "regular"):
            caption["font"] = field
        elif field in ("left", "centre", "right"):
            caption["align"] = field
        else:
            fail("%s: caption field '%s' is none of a colour, bold/regular or left/centre/right" % (where, field))
    return caption


# ----- simple icons ------------------------------------------------------------
#
# Each icon is a list of shapes in a unit box (x to the right, y downwards,
# 0..1), drawn in the icon's colour; a shape of "clear" cuts through what the
# icon drew before it.

def _chevron(points):
    return [("stroke", points, 0.14)]


ICONS = {
    "arrow-left": _chevron([(0.66, 0.12), (0.30, 0.5), (0.66, 0.88)]),
    "arrow-right": _chevron([(0.34, 0.12), (0.70, 0.5), (0.34, 0.88)]),
    "arrow-up": _chevron([(0.12, 0.66), (0.5, 0.30), (0.88, 0.66)]),
    "arrow-down": _chevron([(0.12, 0.34), (0.5, 0.70), (0.88, 0.34)]),
    "triangle-left": [("polygon", [(0.74, 0.12), (0.22, 0.5), (0.74, 0.88)])],
    "triangle-right": [("polygon", [(0.26, 0.12), (0.78, 0.5), (0.26, 0.88)])],
    "back": [("stroke", [(0.55, 0.18), (0.22, 0.5), (0.55, 0.82)], 0.12), ("stroke", [(0.24, 0.5), (0.82, 0.5)], 0.12)],
    "menu": [("rect", 0.12, 0.18, 0.88, 0.30), ("rect", 0.12, 0.44, 0.88, 0.56), ("rect", 0.12, 0.70, 0.88, 0.82)],
    "dots": [("disc", 0.2, 0.5, 0.1), ("disc", 0.5, 0.5, 0.1), ("disc", 0.8, 0.5, 0.1)],
    "plus": [("rect", 0.42, 0.12, 0.58, 0.88), ("rect", 0.12, 0.42, 0.88, 0.58)],
    "minus": [("rect", 0.12, 0.42, 0.88, 0.58)],
    "cross": [("stroke", [(0.2, 0.2), (0.8, 0.8)], 0.13), ("stroke", [(0.8, 0.2), (0.2, 0.8)], 0.13)],
    "tick": [("stroke", [(0.14, 0.52), (0.40, 0.78), (0.86, 0.24)], 0.14)],
    "play": [("polygon", [(0.28, 0.14), (0.84, 0.5), (0.28, 0.86)])],
    "notch": [("polygon", [(0.5, 0.12), (0.94, 0.88), (0.06, 0.88)])],
    "pause": [("rect", 0.24, 0.16, 0.42, 0.84), ("rect", 0.58, 0.16, 0.76, 0.84)],
    "search": [("ring", 0.42, 0.42, 0.28, 0.1), ("stroke", [(0.62, 0.62), (0.86, 0.86)], 0.13)],
    "lock": [("ring", 0.5, 0.36, 0.2, 0.08), ("rect", 0.2, 0.42, 0.8, 0.88)],
    # The shackle lifted and swung off its left post.
    "unlock": [("ring", 0.62, 0.26, 0.2, 0.08), ("clear", ("rect", 0.3, 0.27, 0.52, 0.48)),
               ("rect", 0.2, 0.42, 0.8, 0.88)],
    "eye": [("polygon", [(0.04 + 0.92 * k / 16, 0.5 - 0.34 * math.sin(math.pi * k / 16)) for k in range(17)]
             + [(0.04 + 0.92 * k / 16, 0.5 + 0.34 * math.sin(math.pi * k / 16)) for k in range(15, 0, -1)]),
            ("clear", ("disc", 0.5, 0.5, 0.22)), ("disc", 0.5, 0.5, 0.13)],
    "message": [("rect", 0.1, 0.22, 0.9, 0.78), ("clear", ("stroke", [(0.14, 0.28), (0.5, 0.56), (0.86, 0.28)], 0.08))],
    "chat": [("disc", 0.5, 0.44, 0.36), ("polygon", [(0.22, 0.62), (0.14, 0.92), (0.46, 0.74)]),
             ("clear", ("disc", 0.32, 0.44, 0.06)), ("clear", ("disc", 0.5, 0.44, 0.06)),
             ("clear", ("disc", 0.68, 0.44, 0.06))],
    "wired": [("rect", 0.38, 0.12, 0.62, 0.36), ("rect", 0.46, 0.36, 0.54, 0.62), ("rect", 0.14, 0.58, 0.86, 0.66),
              ("rect", 0.14, 0.62, 0.24, 0.88), ("rect", 0.76, 0.62, 0.86, 0.88), ("rect", 0.45, 0.62, 0.55, 0.88)],
    "wifi": [("arc", 0.5, 0.86, 0.70, 0.1), ("arc", 0.5, 0.86, 0.46, 0.1), ("disc", 0.5, 0.82, 0.1)],
    "phone": [("rect", 0.14, 0.66, 0.28, 0.88), ("rect", 0.36, 0.48, 0.50, 0.88), ("rect", 0.58, 0.30, 0.72, 0.88),
              ("rect", 0.80, 0.12, 0.94, 0.88)],
    "offline": [("arc", 0.5, 0.86, 0.70, 0.1), ("arc", 0.5, 0.86, 0.46, 0.1), ("disc", 0.5, 0.82, 0.1),
                ("stroke", [(0.12, 0.12), (0.88, 0.88)], 0.1)],
    "gear": [("ring", 0.5, 0.5, 0.26, 0.14)] + [("rect", 0.44, 0.06, 0.56, 0.94)] + [("rect", 0.06, 0.44, 0.94, 0.56)]
            + [("stroke", [(0.2, 0.2), (0.8, 0.8)], 0.12), ("stroke", [(0.8, 0.2), (0.2, 0.8)], 0.12),
               ("clear", ("disc", 0.5, 0.5, 0.14))],
    "star": [("polygon", [(0.5 + 0.45 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                           0.54 - 0.45 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)])],
    "heart": [("disc", 0.32, 0.36, 0.2), ("disc", 0.68, 0.36, 0.2), ("polygon", [(0.14, 0.44), (0.86, 0.44), (0.5, 0.88)])],
    "coin": [("disc", 0.5, 0.5, 0.42), ("clear", ("ring", 0.5, 0.5, 0.30, 0.06))],
    "home": [("polygon", [(0.5, 0.1), (0.92, 0.5), (0.08, 0.5)]), ("rect", 0.2, 0.48, 0.8, 0.9),
             ("clear", ("rect", 0.42, 0.62, 0.58, 0.9))],
    "user": [("disc", 0.5, 0.32, 0.2), ("disc", 0.5, 0.96, 0.42)],
    "download": [("rect", 0.42, 0.1, 0.58, 0.56), ("polygon", [(0.2, 0.5), (0.8, 0.5), (0.5, 0.8)]),
                 ("rect", 0.14, 0.84, 0.86, 0.94)],
    "refresh": [("arc", 0.5, 0.5, 0.36, 0.12), ("polygon", [(0.62, 0.04), (0.94, 0.2), (0.64, 0.38)])],
    "gamepad": [("disc", 0.28, 0.54, 0.24), ("disc", 0.72, 0.54, 0.24), ("rect", 0.28, 0.32, 0.72, 0.76),
                ("clear", ("rect", 0.16, 0.5, 0.38, 0.58)), ("clear", ("rect", 0.23, 0.43, 0.31, 0.65)),
                ("clear", ("disc", 0.72, 0.46, 0.05)), ("clear", ("disc", 0.72, 0.62, 0.05))],
    "save": [("rect", 0.14, 0.12, 0.86, 0.88), ("clear", ("rect", 0.28, 0.12, 0.66, 0.36)),
             ("clear", ("rect", 0.26, 0.56, 0.74, 0.88))],
    # A speaker: the box, its cone and two waves.
    "speaker": [("polygon", [(0.08, 0.36), (0.28, 0.36), (0.52, 0.14), (0.52, 0.86), (0.28, 0.64), (0.08, 0.64)]),
                ("stroke", [(0.64, 0.36), (0.70, 0.5), (0.64, 0.64)], 0.08),
                ("stroke", [(0.76, 0.24), (0.86, 0.5), (0.76, 0.76)], 0.08)],
    # The ninja helpers' types: a sword for attack, a rimmed shield for
    # defence, a pair of scales for balance.
    "sword": [("polygon", [(0.5, 0.04), (0.59, 0.14), (0.59, 0.60), (0.41, 0.60), (0.41, 0.14)]),
              ("rect", 0.24, 0.60, 0.76, 0.68), ("rect", 0.45, 0.68, 0.55, 0.86), ("disc", 0.5, 0.90, 0.07)],
    "shield": [("polygon", [(0.5, 0.04), (0.90, 0.17), (0.86, 0.54), (0.5, 0.96), (0.14, 0.54), (0.10, 0.17)]),
               ("clear", ("polygon", [(0.5, 0.13), (0.81, 0.23), (0.77, 0.52), (0.5, 0.85), (0.23, 0.52), (0.19, 0.23)])),
               ("polygon", [(0.5, 0.20), (0.74, 0.28), (0.71, 0.50), (0.5, 0.76), (0.29, 0.50), (0.26, 0.28)])],
    "scales": [("disc", 0.5, 0.14, 0.07), ("rect", 0.46, 0.16, 0.54, 0.84), ("rect", 0.10, 0.22, 0.90, 0.28),
               ("rect", 0.28, 0.84, 0.72, 0.92),
               ("stroke", [(0.16, 0.26), (0.06, 0.58)], 0.04), ("stroke", [(0.16, 0.26), (0.26, 0.58)], 0.04),
               ("stroke", [(0.84, 0.26), (0.74, 0.58)], 0.04), ("stroke", [(0.84, 0.26), (0.94, 0.58)], 0.04),
               ("polygon", [(0.02, 0.58), (0.30, 0.58), (0.24, 0.67), (0.08, 0.67)]),
               ("polygon", [(0.70, 0.58), (0.98, 0.58), (0.92, 0.67), (0.76, 0.67)])],
    # A mouse from above: the body, its two buttons parted by a line.
    "mouse": [("disc", 0.5, 0.34, 0.24), ("rect", 0.26, 0.34, 0.74, 0.68), ("disc", 0.5, 0.68, 0.24),
              ("clear", ("rect", 0.475, 0.08, 0.525, 0.40)), ("clear", ("rect", 0.24, 0.38, 0.76, 0.42))],
}


def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def _inside_polygon(px, py, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def _inside_shape(shape, x, y):
    kind = shape[0]
    if kind == "rect":
        return shape[1] <= x <= shape[3] and shape[2] <= y <= shape[4]
    if kind == "disc":
        return math.hypot(x - shape[1], y - shape[2]) <= shape[3]
    if kind == "ring":
        return abs(math.hypot(x - shape[1], y - shape[2]) - shape[3]) <= shape[4] / 2
    if kind == "arc":  # the upper part of a ring, as the waves of a signal
        return y <= shape[2] - 0.05 and abs(math.hypot(x - shape[1], y - shape[2]) - shape[3]) <= shape[4] / 2
    if kind == "polygon":
        return _inside_polygon(x, y, shape[1])
    if kind == "stroke":
        points, width = shape[1], shape[2]
        return any(_segment_distance(x, y, *points[i], *points[i + 1]) <= width / 2 for i in range(len(points) - 1))
    raise ValueError(kind)


def icon_mask(name, side):
    """Coverage of an icon in a square of side pixels, 4 x 4 samples a pixel."""
    mask = bytearray(side * side)
    for py in range(side):
        for px in range(side):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4.0) / side
                    y = (py + (sy + 0.5) / 4.0) / side
                    on = False
                    for shape in ICONS[name]:
                        if shape[0] == "clear":
                            if on and _inside_shape(shape[1], x, y):
                                on = False
                        elif not on and _inside_shape(shape, x, y):
                            on = True
                    hits += on
            mask[py * side + px] = hits * 255 // 16
    return side, side, bytes(mask)


# ----- letters -----------------------------------------------------------------

class TextTool:
    """The FreeType helper, started once and asked for one mask per text."""

    def __init__(self, path):
        self.path = path
        self.process = None
        self.cache = {}

    def mask(self, text, size, font, where):
        key = (text, size, font)
        if key in self.cache:
            return self.cache[key]
        if not self.path:
            fail("%s: letters need the text tool (--text-tool)" % where)
        if self.process is None:
            self.process = subprocess.Popen([self.path], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.process.stdin.write(("%d\t%s\t%s\n" % (size, font, text)).encode("utf-8"))
        self.process.stdin.flush()
        header = self.process.stdout.readline().split()
        if len(header) != 2:
            fail("%s: the text tool gave no mask for '%s'" % (where, text))
        width, height = int(header[0]), int(header[1])
        data = self.process.stdout.read(width * height)
        if len(data) != width * height:
            fail("%s: the text tool's mask for '%s' is short" % (where, text))
        self.cache[key] = (width, height, data)
        return self.cache[key]

    def close(self):
        if self.process is not None:
            self.process.stdin.close()
            self.process.wait()
            self.process = None


TEXT_TOOL = TextTool(None)


def stamp(pixels, sheet_width, left, top, mask, colour, clip):
    """Blends a coverage mask in one colour at (left, top), inside clip (x0, y0, x1, y1)."""
    width, height, data = mask
    for my in range(height):
        y = top + my
        if y < clip[1] or y >= clip[3]:
            continue
        for mx in range(width):
            x = left + mx
            amount = data[my * width + mx]
            if not amount or x < clip[0] or x >= clip[2]:
                continue
            offset = (y * sheet_width + x) * 4
            under = tuple(pixels[offset:offset + 4])
            pixels[offset:offset + 4] = bytes(blend(under, colour, amount / 255.0))


def text_mask(frame, text, room_width, room_height, size=None):
    """The text's mask at the largest size up to the asked one that fits the room."""
    marks = frame.marks
    size = size or marks.get("textsize") or max(8, int(room_height * 0.56))
    while True:
        mask = TEXT_TOOL.mask(text, size, marks.get("font", "bold"), frame.where)
        if (mask[0] <= room_width and mask[1] <= room_height) or size <= 8:
            return mask
        size -= max(1, size // 10)


def draw_glyphs(frame, pixels, sheet_width):
    """One glyph centred in each cell of a character atlas, all at one size."""
    marks = frame.marks
    glyphs = marks["glyphs"]
    cell = frame.width // len(glyphs)
    size = marks.get("textsize") or max(8, int(frame.height * 0.9))
    while True:
        masks = [TEXT_TOOL.mask(glyph, size, marks.get("font", "bold"), frame.where) for glyph in glyphs]
        if all(m[0] <= cell and m[1] <= frame.height for m in masks) or size <= 8:
            break
        size -= max(1, size // 10)
    clip = (frame.x, frame.y, frame.x + frame.width, frame.y + frame.height)
    for index, mask in enumerate(masks):
        left = frame.x + index * cell + (cell - mask[0]) // 2
        stamp(pixels, sheet_width, left, frame.y + (frame.height - mask[1]) // 2, mask, marks["textcolour"], clip)


def draw_captions(frame, pixels, sheet_width):
    clip = (frame.x, frame.y, frame.x + frame.width, frame.y + frame.height)
    for caption in frame.marks.get("captions", ()):
        size = caption["size"]
        while True:
            mask = TEXT_TOOL.mask(caption["words"], size, caption["font"], frame.where)
            if mask[0] <= frame.width - 4 or size <= 8:
                break
            size -= max(1, size // 10)
        if caption["align"] == "left":
            left = caption["x"]
        elif caption["align"] == "right":
            left = caption["x"] - mask[0]
        else:
            left = caption["x"] - mask[0] // 2
        # the words stay inside the frame even where their point is near an edge
        left = max(0, min(left, frame.width - mask[0]))
        top = max(0, min(caption["y"] - mask[1] // 2, frame.height - mask[1]))
        stamp(pixels, sheet_width, frame.x + left, frame.y + top, mask, caption["colour"], clip)


def draw_marks(frame, pixels, sheet_width):
    marks = frame.marks
    if not marks:
        return
    if "glyphs" in marks:
        draw_glyphs(frame, pixels, sheet_width)
        return
    inset = max(frame.line, 2)
    clip = (frame.x + inset, frame.y + inset, frame.x + frame.width - inset, frame.y + frame.height - inset)
    height = frame.height - inset * 2
    gap = max(4, height // 6)
    parts = []  # (width, painter)
    if "badge" in marks:
        side = height - gap
        disc = (side, side, _disc_mask(side))
        letters = text_mask(frame, marks["badge"], int(side * 0.76), int(side * 0.6), max(8, int(side * 0.6)))

        def paint_badge(x, side=side, disc=disc, letters=letters):
            stamp(pixels, sheet_width, x, frame.y + inset + (height - side) // 2, disc, marks["badgefill"], clip)
            stamp(pixels, sheet_width, x + (side - letters[0]) // 2, frame.y + inset + (height - letters[1]) // 2,
                  letters, marks["badgecolour"], clip)
        parts.append((side, paint_badge))
    if "icon" in marks:
        # A big card's icon stays a sign, not a poster (and quick to paint).
        side = max(4, min(int(height * 0.62), int((frame.width - inset * 2) * 0.62), 120))
        icon = icon_mask(marks["icon"], side)

        def paint_icon(x, side=side, icon=icon):
            stamp(pixels, sheet_width, x, frame.y + inset + (height - side) // 2, icon, marks["iconcolour"], clip)
        parts.append((side, paint_icon))
    if "text" in marks:
        used = sum(w for w, _ in parts) + gap * len(parts)
        letters = text_mask(frame, marks["text"], frame.width - inset * 2 - gap - used, height)

        def paint_text(x, letters=letters):
            stamp(pixels, sheet_width, x, frame.y + inset + (height - letters[1]) // 2, letters,
                  marks["textcolour"], clip)
        parts.append((letters[0], paint_text))
    total = sum(w for w, _ in parts) + gap * (len(parts) - 1)
    x = frame.x + (frame.width - total) // 2
    for width, paint in parts:
        paint(x)
        x += width + gap


def _disc_mask(side):
    data = bytearray(side * side)
    for py in range(side):
        for px in range(side):
            data[py * side + px] = int(round(coverage(px, py, side, side, side / 2.0, 0) * 255))
    return bytes(data)


def pack_shelves(frames, width):
    """Shelf packing, tallest first, of frames into rows `width` wide, a padding around each; sets each
    frame's .x and .y and returns the height and the width used, the padding after the last included."""
    x = y = PADDING
    shelf = right = 0
    for item in sorted(frames, key=lambda f: (-f.height, -f.width, f.name)):
        if x + item.width + PADDING > width:
            x = PADDING
            y += shelf + PADDING
            shelf = 0
        item.x, item.y = x, y
        x += item.width + PADDING
        right = max(right, x)
        shelf = max(shelf, item.height)
    return y + shelf + PADDING, right


class Region:
    """A section's frames, packed in a rectangle of the sheet of their own."""

    def __init__(self, frames, width, height):
        self.frames, self.width, self.height = frames, width, height
        self.x = self.y = 0


def pack(frames):
    """Packs the frames section by section: each section's frames in a rectangle of their own, a region,
    about square; the regions by shelf packing into the smallest power-of-two width that keeps the sheet
    squarish, as tall as the shelves need. Returns the sheet's width, its height and the regions."""
    sections = []
    for frame in frames:
        if not sections or sections[-1][0] != frame.section:
            sections.append((frame.section, []))
        sections[-1][1].append(frame)
    regions = []
    for _, members in sections:
        area = sum((f.width + PADDING) * (f.height + PADDING) for f in members)
        width = max(max(f.width for f in members) + PADDING * 2, int(math.ceil(math.sqrt(area * 1.15))))
        # Each region holds the padding on all sides of its frames: a frame's
        # edge filtered in its region blends what it does in the whole sheet.
        height, right = pack_shelves(members, width)
        regions.append(Region(members, min(width, right), height))
    area = sum(r.width * r.height for r in regions)
    sheet_width = 64
    widest = max(r.width for r in regions)
    while sheet_width * sheet_width < area or sheet_width < widest:
        sheet_width *= 2
    # Regions touch: their own padding stands between their frames.
    x = y = shelf = 0
    for region in sorted(regions, key=lambda r: (-r.height, -r.width, r.frames[0].name)):
        if x + region.width > sheet_width:
            x = 0
            y += shelf
            shelf = 0
        region.x, region.y = x, y
        x += region.width
        shelf = max(shelf, region.height)
    for region in regions:
        for frame in region.frames:
            frame.x += region.x
            frame.y += region.y
    # As tall as its shelves (in steps of 8 rows), not the next power of two:
    # the GL takes any size, and every row stands in memory while the sheet
    # is on the GPU (4096 x 2048 would leave a sixth of it empty).
    sheet_height = (y + shelf + 7) // 8 * 8
    return sheet_width, sheet_height, regions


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


def faded(colour, side, px, py, width, height):
    """The colour with its alpha thinned towards the side (rows run top down)."""
    if side is None:
        return colour
    if side in ("up", "down"):
        share = (py + 0.5) / height
        keep = share if side == "up" else 1.0 - share
    else:
        share = (px + 0.5) / width
        keep = share if side == "left" else 1.0 - share
    return colour[:3] + (int(round(colour[3] * keep)),)


def plate_of(frame):
    """The part of the frame its margin leaves: where the rectangle and its marks stand."""
    left, top, right, bottom = frame.margin
    if not (left or top or right or bottom):
        return frame
    plate = copy.copy(frame)
    plate.x, plate.y = frame.x + left, frame.y + top
    plate.width, plate.height = frame.width - left - right, frame.height - top - bottom
    return plate


def draw(frame, pixels, sheet_width):
    plate = plate_of(frame)
    # An open side's outline and corners stand beyond the picture's edge.
    beyond = plate.radius + plate.line + 2
    run = {side: (beyond if side in frame.open else 0) for side in OPEN_SIDES}
    width = plate.width + run["left"] + run["right"]
    height = plate.height + run["top"] + run["bottom"]
    for py in range(plate.height):
        for px in range(plate.width):
            rx, ry = px + run["left"], py + run["top"]
            outer = coverage(rx, ry, width, height, plate.radius, 0)
            if outer == 0.0:
                continue
            if plate.border is not None and plate.line > 0:
                inner = coverage(rx, ry, width, height, plate.radius, plate.line)
                colour = blend((0, 0, 0, 0), plate.border, outer - inner)
                colour = blend(colour, plate.fill, inner)
            else:
                colour = blend((0, 0, 0, 0), plate.fill, outer)
            colour = faded(colour, frame.marks.get("fade"), px, py, plate.width, plate.height)
            offset = ((plate.y + py) * sheet_width + plate.x + px) * 4
            pixels[offset:offset + 4] = bytes(colour)
    draw_marks(plate, pixels, sheet_width)
    draw_captions(frame, pixels, sheet_width)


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


def region_name(index):
    return "%s-region-%d.png" % (SHEET_NAME, index)


def plist_text(frames, sheet_width, sheet_height, regions):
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
            '    <key>regions</key>', '    <array>']
    for index, region in enumerate(regions):
        out += ['      <dict><key>file</key><string>%s</string><key>x</key><integer>%d</integer>'
                '<key>y</key><integer>%d</integer><key>width</key><integer>%d</integer>'
                '<key>height</key><integer>%d</integer></dict>'
                % (region_name(index), region.x, region.y, region.width, region.height)]
    out += ['    </array>', '  </dict>', '</dict>', '</plist>', '']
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
    argv = list(argv)
    if len(argv) > 2 and argv[1] == "--text-tool":
        TEXT_TOOL.path = argv[2]
        del argv[1:3]
    try:
        run(argv)
    finally:
        TEXT_TOOL.close()


def run(argv):
    if len(argv) == 4 and argv[1] == "--pictures":
        paint_pictures(argv[2], argv[3])
        return
    if len(argv) != 3:
        fail("usage: make_spritesheet.py [--text-tool TOOL] [--pictures] DESCRIPTION OUTPUT_DIR")
    frames = parse_description(argv[1])
    sheet_width, sheet_height, regions = pack(frames)
    pixels = bytearray(sheet_width * sheet_height * 4)
    for frame in frames:
        draw(frame, pixels, sheet_width)
    folder = os.path.join(argv[2], "image")
    os.makedirs(folder, exist_ok=True)
    write_if_changed(os.path.join(folder, SHEET_NAME + ".png"), png_bytes(sheet_width, sheet_height, pixels))
    stride = sheet_width * 4
    for index, region in enumerate(regions):
        rows = bytearray()
        for y in range(region.y, region.y + region.height):
            rows += pixels[y * stride + region.x * 4:y * stride + (region.x + region.width) * 4]
        write_if_changed(os.path.join(folder, region_name(index)), png_bytes(region.width, region.height, rows))
    write_if_changed(os.path.join(folder, SHEET_NAME + ".plist"),
                     plist_text(frames, sheet_width, sheet_height, regions).encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv)
