#!/usr/bin/env python3
"""Writes universal-file models: the examples, the reader's test fixtures and
large models for benchmarks.

  generate_uff.py                 examples beside this script (tower.unv, tower_complex.unv)
  generate_uff.py --out DIR       the examples into DIR
  generate_uff.py --fixtures DIR  the small test fixtures into DIR
  generate_uff.py --large DIR     a model of 100,000 nodes with 10 modes (large.unv)

Files are written the way analysis tools write them: fixed-width columns,
datasets between "    -1" lines, nodes in dataset 15, trace lines in
dataset 82 and mode shapes in datasets 55. Output is deterministic.
"""

import argparse
import math
import os
import sys

DELIM = "%6d\n" % -1


def dataset_151(model, description):
    lines = [DELIM, "%6d\n" % 151, model + "\n", description + "\n",
             "generate_uff.py\n", "01-Jan-24 00:00:00\n", "01-Jan-24 00:00:00\n",
             "generate_uff.py\n", "01-Jan-24 00:00:00\n", DELIM]
    return "".join(lines)


def dataset_164():
    return (DELIM + "%6d\n" % 164 +
            "%10d%20s%10d\n" % (1, "SI - mks (Newton)", 2) +
            "%25.16E%25.16E%25.16E\n" % (1.0, 1.0, 1.0) +
            "%25.16E\n" % 273.15 + DELIM)


def dataset_15(nodes):
    """nodes: (label, x, y, z)."""
    out = [DELIM, "%6d\n" % 15]
    for label, x, y, z in nodes:
        out.append("%10d%10d%10d%10d%13.5E%13.5E%13.5E\n" % (label, 0, 0, 11, x, y, z))
    out.append(DELIM)
    return "".join(out)


def dataset_82(number, entries, ident="Trace line", colour=8):
    """entries: node labels, 0 for a break; eight per line as tools write them."""
    out = [DELIM, "%6d\n" % 82, "%10d%10d%10d\n" % (number, len(entries), colour), ident + "\n"]
    for i in range(0, len(entries), 8):
        out.append("".join("%10d" % e for e in entries[i:i + 8]) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_55_real(mode, freq, damping, shape, rotations=False, mass=1.0):
    """shape: (label, dx, dy, dz); a mode of real shape (normal mode)."""
    ndv = 6 if rotations else 3
    out = [DELIM, "%6d\n" % 55,
           "Mode %d\n" % mode, "Normal mode\n", "Generated model\n", "NONE\n", "NONE\n",
           "%10d%10d%10d%10d%10d%10d\n" % (1, 2, 3 if rotations else 2, 8, 2, ndv),
           "%10d%10d%10d%10d\n" % (2, 4, 1, mode),
           "%13.5E%13.5E%13.5E%13.5E\n" % (freq, mass, damping, 0.0)]
    for label, dx, dy, dz in shape:
        values = [dx, dy, dz] + ([0.1 * dy, -0.1 * dx, 0.0] if rotations else [])
        out.append("%10d\n" % label)
        out.append("".join("%13.5E" % v for v in values) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_55_complex(mode, eig_re, eig_im, shape, rotations=False):
    """shape: (label, (re, im) x3); every value of a node on one line."""
    ndv = 6 if rotations else 3
    out = [DELIM, "%6d\n" % 55,
           "Mode %d\n" % mode, "Complex mode\n", "Generated model\n", "NONE\n", "NONE\n",
           "%10d%10d%10d%10d%10d%10d\n" % (1, 3, 3 if rotations else 2, 8, 5, ndv),
           "%10d%10d%10d%10d\n" % (2, 6, 1, mode),
           "%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n" % (eig_re, eig_im, 1.0, 0.0, 0.0, 0.0)]
    for label, pairs in shape:
        values = []
        for re, im in pairs:
            values += [re, im]
        if rotations:
            values += [0.0] * 6
        out.append("%10d\n" % label)
        out.append("".join("%13.5E" % v for v in values) + "\n")
    out.append(DELIM)
    return "".join(out)


def write(path, text, crlf=False):
    with open(path, "w", newline="\r\n" if crlf else "\n") as f:
        f.write(text)


# --- Examples: a lattice tower ---------------------------------------------

LEVELS = 30
WIDTH = 6.0
STOREY = 1.0
PERIMETER = 8  # nodes around each level


def tower_label(level, corner):
    return 100 * (level + 1) + corner + 1


def tower_nodes():
    # Corners and mid-sides of the square cross-section, counter-clockwise.
    h = WIDTH / 2
    corners = [(0.0, 0.0), (h, 0.0), (WIDTH, 0.0), (WIDTH, h),
               (WIDTH, WIDTH), (h, WIDTH), (0.0, WIDTH), (0.0, h)]
    nodes = []
    for level in range(LEVELS):
        taper = 1.0 - 0.4 * level / (LEVELS - 1)
        for c, (x, y) in enumerate(corners):
            cx = WIDTH / 2 + (x - WIDTH / 2) * taper
            cy = WIDTH / 2 + (y - WIDTH / 2) * taper
            nodes.append((tower_label(level, c), cx, cy, level * STOREY))
    return nodes


def tower_trace():
    """Legs, rings and one diagonal per face and storey, separated by breaks."""
    entries = []
    for c in range(PERIMETER):
        entries += [tower_label(level, c) for level in range(LEVELS)] + [0]
    for level in range(LEVELS):
        entries += [tower_label(level, c) for c in list(range(PERIMETER)) + [0]] + [0]
    for level in range(LEVELS - 1):
        for c in range(PERIMETER):
            entries += [tower_label(level, c), tower_label(level + 1, (c + 1) % PERIMETER), 0]
    return entries[:-1]


def tower_shape(nodes, kind):
    height = (LEVELS - 1) * STOREY
    shape = []
    for label, x, y, z in nodes:
        s = z / height
        bend1 = 1.0 - math.cos(math.pi * s / 2)
        bend2 = math.sin(1.5 * math.pi * s) * s
        rx, ry = x - WIDTH / 2, y - WIDTH / 2
        if kind == "bend-x":
            d = (bend1, 0.0, 0.0)
        elif kind == "bend-y":
            d = (0.0, bend1, 0.0)
        elif kind == "torsion":
            d = (-ry * s, rx * s, 0.0)
        elif kind == "bend-x-2":
            d = (bend2, 0.0, 0.0)
        else:  # breathing of the cross-section
            d = (rx * math.sin(math.pi * s), ry * math.sin(math.pi * s), 0.0)
        shape.append((label,) + d)
    return shape


REAL_MODES = [("bend-x", 1.2, 0.010), ("bend-y", 1.25, 0.011), ("torsion", 3.4, 0.015),
              ("bend-x-2", 7.5, 0.020), ("breathing", 11.8, 0.025)]


def write_examples(out):
    nodes = tower_nodes()
    text = dataset_151("Lattice tower", "240 nodes, trace lines, 5 real modes")
    text += dataset_164() + dataset_15(nodes) + dataset_82(1, tower_trace(), "Tower")
    for i, (kind, freq, damping) in enumerate(REAL_MODES):
        text += dataset_55_real(i + 1, freq, damping, tower_shape(nodes, kind))
    write(os.path.join(out, "tower.unv"), text)

    # Complex modes of the same tower, rotations included: the motion lags
    # along the height, so each mode travels instead of standing.
    text = dataset_151("Lattice tower", "4 complex modes with rotations")
    height = (LEVELS - 1) * STOREY
    for i, (kind, freq, damping) in enumerate(REAL_MODES[:4]):
        omega = 2 * math.pi * freq
        shape = []
        for label, dx, dy, dz in tower_shape(nodes, kind):
            z = next(n[3] for n in nodes if n[0] == label)
            phase = 0.8 * z / height
            c, s = math.cos(phase), math.sin(phase)
            shape.append((label, [(dx * c, dx * s), (dy * c, dy * s), (dz * c, dz * s)]))
        text += dataset_55_complex(i + 1, -damping * omega, omega * math.sqrt(1 - damping ** 2),
                                   shape, rotations=True)
    write(os.path.join(out, "tower_complex.unv"), text)


# --- Test fixtures: a plate of six nodes -------------------------------------

PLATE = [(1, 0.0, 0.0, 0.0), (2, 1.0, 0.0, 0.0), (3, 2.0, 0.0, 0.0),
         (4, 0.0, 1.0, 0.0), (5, 1.0, 1.0, 0.0), (6, 2.0, 1.0, -0.5)]
PLATE_TRACE = [1, 2, 3, 6, 5, 4, 1, 0, 2, 5]


def plate_modes():
    shape = [(n[0], 0.0, 0.0, 0.1 * n[0]) for n in PLATE]
    cshape = [(n[0], [(0.0, 0.0), (0.0, 0.0), (0.2 * n[0], -0.1 * n[0])]) for n in PLATE]
    return (dataset_55_real(1, 12.5, 0.02, shape) +
            dataset_55_real(2, 20.0, 0.03, shape[:3], rotations=True) +
            dataset_55_complex(3, -3.0, 100.0, cshape, rotations=True) +
            dataset_55_complex(4, -1.0, 50.0, cshape[3:]))


def write_fixtures(out):
    head = dataset_151("Plate", "six nodes") + dataset_164()
    geometry = dataset_15(PLATE) + dataset_82(1, PLATE_TRACE, "Plate outline") + \
        dataset_82(2, [1, 5], "Second trace line, not read")
    write(os.path.join(out, "plate.unv"), head + geometry + plate_modes())
    write(os.path.join(out, "plate_crlf.unv"), head + geometry + plate_modes(), crlf=True)
    write(os.path.join(out, "split_geometry.unv"), head + geometry)
    write(os.path.join(out, "split_modes.unv"), head + plate_modes())


# --- Large model for benchmarks -----------------------------------------------

def write_large(out, nx=400, ny=250, modes=10):
    """A plate of nx x ny nodes (100,000) and `modes` real modes."""
    nodes = []
    for j in range(ny):
        for i in range(nx):
            nodes.append((j * nx + i + 1, float(i), float(j), 0.0))
    trace = []
    for j in range(ny):
        trace += [j * nx + i + 1 for i in range(nx)] + [0]
    for i in range(nx):
        trace += [j * nx + i + 1 for j in range(ny)] + [0]
    path = os.path.join(out, "large.unv")
    with open(path, "w", newline="\n") as f:
        f.write(dataset_151("Large plate", "%d nodes, %d modes" % (len(nodes), modes)))
        f.write(dataset_15(nodes))
        f.write(dataset_82(1, trace[:-1], "Grid"))
        for m in range(1, modes + 1):
            shape = [(label, 0.0, 0.0, math.sin(m * math.pi * x / nx) * math.sin(math.pi * y / ny))
                     for label, x, y, z in nodes]
            f.write(dataset_55_real(m, 2.0 * m, 0.01, shape))
    return path


def main(argv):
    parser = argparse.ArgumentParser(description="Writes universal-file models.")
    parser.add_argument("--out", help="folder for the examples (default: beside this script)")
    parser.add_argument("--fixtures", metavar="DIR", help="write the test fixtures into DIR")
    parser.add_argument("--large", metavar="DIR", help="write a 100,000-node model into DIR")
    args = parser.parse_args(argv)
    if args.fixtures:
        os.makedirs(args.fixtures, exist_ok=True)
        write_fixtures(args.fixtures)
    if args.large:
        os.makedirs(args.large, exist_ok=True)
        write_large(args.large)
    if args.out or not (args.fixtures or args.large):
        out = args.out or os.path.dirname(os.path.abspath(__file__))
        os.makedirs(out, exist_ok=True)
        write_examples(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
