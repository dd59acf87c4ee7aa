#!/usr/bin/env python3
"""Writes an icon drawn in the subset of MVG that icons/*.mvg use (fill, stroke, stroke-width,
polygon, line, path) as SVG on the same 48 x 48 grid, so that the scalable icon and the
rendered ones come from one drawing.  usage: mvg-to-svg.py ICON.mvg > ICON.svg"""
import shlex
import sys


def main(source):
    style = {"fill": "#000000", "stroke": "none", "stroke-width": "1"}
    shapes = []
    for line in open(source, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        words = shlex.split(line)
        i = 0
        while i < len(words):
            word = words[i]
            if word in style:
                style[word] = words[i + 1]
                i += 2
                continue
            points = []
            i += 1
            while i < len(words) and words[i] not in style:
                points.append(words[i])
                i += 1
            shapes.append(shape(word, points, style))
    print('<?xml version="1.0" encoding="UTF-8"?>')
    print('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">')
    for s in shapes:
        print("  " + s)
    print("</svg>")


def shape(kind, points, style):
    paint = 'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="miter"' % (
        style["fill"], style["stroke"], style["stroke-width"])
    if kind == "polygon":
        return '<polygon points="%s" %s/>' % (" ".join(points), paint)
    if kind == "line":
        (x1, y1), (x2, y2) = (p.split(",") for p in points)
        return '<line x1="%s" y1="%s" x2="%s" y2="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            x1, y1, x2, y2, style["stroke"], style["stroke-width"])
    if kind == "path":
        return '<path d="%s" %s/>' % (points[0], paint)
    sys.exit("mvg-to-svg: no SVG form for the primitive %r" % kind)


if __name__ == "__main__":
    main(sys.argv[1])
