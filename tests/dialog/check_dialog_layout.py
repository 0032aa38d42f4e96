#!/usr/bin/env python3
"""Checks a screenshot of the start-up dialog against the layout that
dialog_layout printed: the window is the client area plus a one-pixel border,
push buttons and the combo box have their edges exactly on their rectangles,
and every other control draws inside its own.

usage: check_dialog_layout.py SHOT.ppm WINDOW-X WINDOW-Y WINDOW-W WINDOW-H LAYOUT.txt
"""
import sys


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    assert fields[0] == b'P6' and fields[3] == b'255', 'expected an 8-bit binary PPM'
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:]


def main():
    shot, wx, wy, ww, wh, layout = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    width, height, pixels = read_ppm(shot)

    def at(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    lines = [l.split() for l in open(layout) if l.strip()]
    client_w, client_h = int(lines[0][1]), int(lines[0][2])
    controls = [(int(l[0]), l[1], *map(int, l[2:6])) for l in lines[1:]]
    failures = []
    if (ww, wh) != (client_w + 2, client_h + 2):
        failures.append(f'window is {ww}x{wh}, expected {client_w + 2}x{client_h + 2}')
    cx, cy = wx + 1, wy + 1
    background = at(cx + 1, cy + client_h - 2)
    if at(wx, wy + wh // 2) == background or at(wx + ww // 2, wy) == background:
        failures.append('no border around the dialog')

    def filled(x, y):
        return at(cx + x, cy + y) != background

    for cid, kind, left, top, right, bottom in controls:
        # A drop-down combo box's rectangle covers its list: test its field.
        mid_y = top + 6 if kind == 'combo' else (top + bottom) // 2
        if kind in ('button', 'combo'):
            # The frame lies on the rectangle's edges, the background just outside.
            edges = [('left', filled(left, mid_y) and not filled(left - 1, mid_y)),
                     ('right', filled(right - 1, mid_y) and not filled(right, mid_y))]
            if kind == 'button':
                mid_x = left + 4
                edges += [('top', filled(mid_x, top) and not filled(mid_x, top - 1)),
                          ('bottom', filled(mid_x, bottom - 1) and not filled(mid_x, bottom))]
            for name, ok in edges:
                if not ok:
                    failures.append(f'control {cid} ({kind}): {name} edge not at its rectangle')
        else:
            inside = sum(filled(x, y) for x in range(left, right) for y in range(top, bottom))
            if inside < 10:
                failures.append(f'control {cid} ({kind}): nothing drawn inside its rectangle')
    for f in failures:
        print('layout:', f, file=sys.stderr)
    print(f'layout: {len(controls)} controls checked, {len(failures)} failures', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
