#!/usr/bin/env python3
"""Finds demo applications' icons in a screenshot by their colours.

Usage: find-icon.py [--bounds] SCREENSHOT NAME...

For each demo application NAME, prints one line "NAME COUNT X Y": how many pixels of the
screenshot lie on the vertical gradient of that application's icon body (scripts/make-demo-home
draws each from a top to a bottom colour), and their centre, which is the icon's centre. COUNT is
0 (and X Y are -1) when the icon is not on screen. The screenshot is read through ImageMagick.
With --bounds, each line goes on with "LEFT TOP RIGHT BOTTOM": the box of those pixels near the
centre (a stray pixel of the same colours elsewhere on screen does not count), which is the icon
body's.
"""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# How far (per channel, in RGB space) a pixel may lie from the gradient and still count.
TOLERANCE = 9


def demo_home_script():
    path = os.path.join(ROOT, "scripts", "make-demo-home")
    loader = importlib.machinery.SourceFileLoader("make_demo_home", path)
    found = importlib.util.spec_from_loader("make_demo_home", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


def gradient(name, demo):
    for index, (_, app, _, _) in enumerate(demo.APPS):
        if app == name:
            return demo.colours(index)
    raise SystemExit("no demo application is called %r" % name)


def read_pixels(screenshot):
    data = subprocess.run(["convert", screenshot, "-depth", "8", "ppm:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:]


def on_gradient(pixel, top, bottom):
    """Whether `pixel` lies within TOLERANCE of the segment from `bottom` to `top`."""
    direction = [t - b for t, b in zip(top, bottom)]
    length = sum(d * d for d in direction)
    offset = [p - b for p, b in zip(pixel, bottom)]
    t = sum(o * d for o, d in zip(offset, direction)) / length if length else 0.0
    if t < -0.02 or t > 1.02:
        return False
    t = min(1.0, max(0.0, t))
    return all(abs(p - (b + d * t)) <= TOLERANCE for p, b, d in zip(pixel, bottom, direction))


def colour_table(width, height, pixels):
    """Each colour of the screenshot with its pixel count and the sums of its coordinates."""
    table = {}
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        for x in range(width):
            colour = row[3 * x:3 * x + 3]
            entry = table.get(colour)
            if entry is None:
                table[colour] = [1, x, y]
            else:
                entry[0] += 1
                entry[1] += x
                entry[2] += y
    return table


def bounds(width, height, pixels, colours, centre, reach):
    """The box of the pixels in `colours` at most `reach` from `centre` along each axis."""
    cx, cy = centre
    left, top, right, bottom = width, height, -1, -1
    for y in range(max(0, cy - reach), min(height, cy + reach + 1)):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        for x in range(max(0, cx - reach), min(width, cx + reach + 1)):
            if row[3 * x:3 * x + 3] in colours:
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
    return left, top, right, bottom


def main(arguments):
    with_bounds = arguments[:1] == ["--bounds"]
    if with_bounds:
        arguments = arguments[1:]
    if len(arguments) < 2:
        raise SystemExit(__doc__)
    demo = demo_home_script()
    image = read_pixels(arguments[0])
    table = colour_table(*image)
    for name in arguments[1:]:
        top, bottom = gradient(name, demo)
        count = sum_x = sum_y = 0
        matching = set()
        for colour, (n, xs, ys) in table.items():
            if on_gradient(tuple(colour), top, bottom):
                matching.add(colour)
                count += n
                sum_x += xs
                sum_y += ys
        if not count:
            print("%s 0 -1 -1" % name + (" -1 -1 -1 -1" if with_bounds else ""))
            continue
        centre = (sum_x // count, sum_y // count)
        line = "%s %d %d %d" % (name, count, centre[0], centre[1])
        if with_bounds:
            # The body is a little less than a square of the count's side.
            box = bounds(*image, matching, centre, int(count ** 0.5))
            line += " %d %d %d %d" % box
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
