#!/usr/bin/env python3
"""Draws the program's pictures as 16-colour XPM images.

Run it from anywhere; it rewrites the .xpm files beside itself. The pictures
are committed, so the build does not need Python.
"""
import math
import os

# The 16 colours of the classic display palette, and "." for transparent.
PALETTE = {
    "k": "#000000", "m": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "r": "#FF0000", "l": "#00FF00", "y": "#FFFF00",
    "b": "#0000FF", "f": "#FF00FF", "c": "#00FFFF", "w": "#FFFFFF",
}


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [["."] * width for _ in range(height)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.px[y][x] = c

    def ring(self, cx, cy, rx, ry, c, inner=0.82):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if inner * inner < d <= 1.0:
                    self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
        for i in range(int(steps) + 1):
            t = i / steps
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def outline(self, c, inside):
        """Draws colour c on transparent pixels next to any pixel in `inside`."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] != ".":
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h and self.px[ny][nx] in inside:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.px[y][x] = c

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = ["/* XPM */", "static const char *const %s[] = {" % name,
                 '"%d %d %d 1",' % (self.w, self.h, len(used))]
        for c in used:
            lines.append('"%s c %s",' % (c, "None" if c == "." else PALETTE[c]))
        rows = ['"%s"' % "".join(r) for r in self.px]
        lines.append(",\n".join(rows))
        lines.append("};")
        return "\n".join(lines) + "\n"


def place_setting():
    """A plate of salad between a fork and a spoon, a glass of wine above."""
    p = Picture(38, 33)
    # Plate: white with a grey rim, salad in the middle.
    p.ellipse(17, 21, 11.4, 11.4, "w")
    p.ring(17, 21, 11.4, 11.4, "d", inner=0.92)
    p.ring(17, 21, 8.6, 8.6, "s", inner=0.88)
    p.ellipse(17, 21, 6.6, 6.2, "g")
    for cx, cy, rx, ry in ((14, 19, 3.2, 2.2), (20, 18, 3.0, 2.4), (16, 24, 3.4, 2.0), (21, 23, 2.6, 2.2)):
        p.ellipse(cx, cy, rx, ry, "l")
    for x, y in ((14, 22), (19, 21), (17, 18), (21, 25), (13, 25)):
        p.rect(x, y, x + 1, y, "r")
    for x, y in ((16, 21), (20, 20), (18, 25), (12, 21)):
        p.set(x, y, "y")
    p.outline("k", {"d"})
    # Fork on the left: four tines, a neck and a handle.
    for x in (1, 3, 5):
        p.rect(x, 9, x, 14, "s")
    p.rect(1, 15, 5, 16, "s")
    p.rect(2, 17, 4, 17, "s")
    p.rect(3, 18, 3, 31, "s")
    p.rect(2, 22, 4, 31, "s")
    p.rect(4, 22, 4, 31, "d")
    p.outline("k", {"s", "d"})
    # Spoon on the right: an oval bowl and a handle.
    p.ellipse(34, 16, 2.2, 3.2, "s")
    p.set(33, 15, "w")
    p.set(33, 16, "w")
    p.rect(34, 19, 34, 31, "s")
    p.rect(33, 24, 35, 31, "s")
    p.rect(35, 24, 35, 31, "d")
    p.outline("k", {"s", "d"})
    # A wine glass, top right: bowl, red wine, stem and foot.
    p.ellipse(31, 3.5, 3.6, 3.6, "c")
    p.rect(28, 0, 34, 1, ".")
    p.ellipse(31, 4.6, 2.8, 2.2, "m")
    p.rect(28, 0, 34, 3, ".")
    p.rect(28, 0, 28, 3, "c")
    p.rect(34, 0, 34, 3, "c")
    p.rect(29, 3, 33, 3, "r")
    p.rect(31, 8, 31, 9, "s")
    p.rect(29, 10, 33, 10, "s")
    p.outline("k", {"c", "s"})
    return p


def streamers():
    """Party balloons on strings and curling streamers with confetti."""
    p = Picture(32, 32)
    # Streamers first, behind the balloons.
    for i in range(32):
        y = 27 + 2.2 * math.sin(i / 2.0)
        p.set(i, y, "f")
        p.set(i, y + 1, "f")
    for i in range(32):
        x = 29 + 1.8 * math.sin(i / 1.8)
        p.set(x, i, "l")
    for i in range(20):
        p.set(2 + i * 0.5, 12 + i * 0.9 + 1.2 * math.sin(i), "c")
    # Strings.
    for (x0, y0), (x1, y1) in (((8, 15), (12, 30)), ((17, 12), (13, 30)), ((24, 17), (14, 30))):
        p.line(x0, y0, x1, y1, "d")
    # Balloons: red, blue, yellow, each with a knot and a highlight.
    for cx, cy, rx, ry, c in ((8, 8, 5.0, 6.0, "r"), (24, 10, 5.0, 6.0, "y"), (16, 6, 5.0, 5.8, "b")):
        p.ellipse(cx, cy, rx, ry, c)
        p.set(cx, cy + ry + 0.6, c)
        p.set(cx - 2, cy - 3, "w")
        p.set(cx - 2, cy - 2, "w")
        p.set(cx - 3, cy - 2, "w")
    p.outline("k", {"r", "b", "y"})
    # Confetti.
    for x, y, c in ((3, 22, "y"), (27, 2, "f"), (21, 22, "r"), (5, 29, "b"), (26, 24, "c"), (1, 1, "l"),
                    (12, 1, "f"), (19, 26, "y"), (30, 14, "r")):
        p.set(x, y, c)
    return p


def program_icon():
    """The program's icon: a plate with a fork and a knife under a red balloon."""
    p = Picture(32, 32)
    # The balloon's string first, so the plate hides its lower end.
    p.line(25, 8, 22, 14, "d")
    p.ellipse(15.5, 18, 10.5, 10.5, "w")
    p.ring(15.5, 18, 10.5, 10.5, "b", inner=0.86)
    p.ring(15.5, 18, 7.0, 7.0, "c", inner=0.82)
    p.outline("k", {"b"})
    # Fork, left of the plate, drawn over its rim.
    for x in (1, 3):
        p.rect(x, 8, x, 12, "s")
    p.rect(1, 13, 3, 14, "s")
    p.rect(2, 15, 2, 29, "s")
    p.outline("k", {"s"})
    # Knife, right of the plate.
    p.rect(29, 8, 30, 18, "s")
    p.rect(29, 19, 29, 29, "d")
    p.rect(30, 19, 30, 29, "d")
    p.outline("k", {"s", "d"})
    # Red balloon top right.
    p.ellipse(24, 3.5, 3.2, 3.6, "r")
    p.set(23, 2, "w")
    p.outline("k", {"r"})
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, picture in (("placesetting", place_setting()), ("streamers", streamers()),
                          ("corvelantine", program_icon())):
        with open(os.path.join(here, name + ".xpm"), "w") as out:
            out.write(picture.xpm(name))


if __name__ == "__main__":
    main()
