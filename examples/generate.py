#!/usr/bin/env python3
"""Writes the example models of Oscivista next to this script.

Each example is one function that writes its files into a folder; EXAMPLES
lists them. Run without arguments to regenerate every example here, or name
some of them; the building's size and length of motion can be scaled:

    python3 examples/generate.py
    python3 examples/generate.py building --storeys 20 --images 600
    python3 examples/generate.py --out /tmp/models

Files written (python3 standard library only, deterministic output):
  frame.vol/.van/.vmo/.cfg     three-node frame with one panel
  building.vol/.van/.vmo/.cfg  multi-storey frame building: recorded sway
                               under a ground-motion burst, and its modes
"""

import argparse
import math
import os


def fmt(v):
    """A coordinate as written in the files: short, period decimal separator."""
    s = "%.5f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write(folder, name, lines):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")
    return path


def config_lines(ortho, nodes, edges, sides, node_r, edge_r, centre, theta, phi, gamma,
                 dist, width, skip, background):
    """The eight lines of a view configuration file."""
    g = lambda v: "%g" % v
    return [
        "_ORTHO %d SHOWNODES %d SHOWEDGES %d SHOWSIDES %d" % (ortho, nodes, edges, sides),
        "NodeRadius %s EdgeRadius %s" % (g(node_r), g(edge_r)),
        "_CENTER_X %s _CENTER_Y %s _CENTER_Z %s" % tuple(g(c) for c in centre),
        "_THETA %s _PHI %s _GAMMA %s" % (g(theta), g(phi), g(gamma)),
        "_DIST %s" % g(dist),
        " _LARGEUR %s" % g(width),
        "_N_SKIP_IMAGE %d" % skip,
        "_COULEUR_FOND %d" % background,
    ]


def geometry_lines(title, nodes, edges, sides):
    """nodes: [(name, x, y, z)]; edges: [(label, n1, n2, colour)];
    sides: [(label, [names], colour)]."""
    out = [title, "%d nodes" % len(nodes)]
    out += ["%s %s %s %s" % (n, fmt(x), fmt(y), fmt(z)) for n, x, y, z in nodes]
    out.append("%d edges" % len(edges))
    out += ["%s %s %s %d" % e for e in edges]
    out.append("%d sides" % len(sides))
    out += ["%s %d %s %d" % (label, len(names), " ".join(names), colour)
            for label, names, colour in sides]
    return out


def position_lines(positions):
    return ["%s %s %s" % (fmt(x), fmt(y), fmt(z)) for x, y, z in positions]


# --- the three-node frame -------------------------------------------------

def frame(folder, args):
    write(folder, "frame.vol", ["Frame with one panel", "3 nodes",
                                "P1 0 0 0", "P2 1 0 0", "P3 0 1 0",
                                "2", "E1 P1 P2 2", "E2 P2 P3 2",
                                "1", "S1 3 P1 P2 P3 4"])
    # Two images: as placed, then lifted by 0.1 along z.
    write(folder, "frame.van", ["0 0 0", "1 0 0", "0 1 0",
                                "0 0 0.1", "1 0 0.1", "0 1 0.1"])
    # Mode 1 bends the panel up, P3 twice as far as P1 and P2.
    # Mode 2 twists it about the x axis, with a quarter-period lag at P3.
    write(folder, "frame.vmo", ["1 0 12.5 0.02",
                                "0 0 0.1", "1 0 0.1", "0 1 0.2",
                                "0 0 0", "1 0 0", "0 1 0",
                                "2 0 31.7 0.035",
                                "0 0 -0.05", "1 0 0.05", "0 1 0",
                                "0 0 0", "1 0 0", "0 1 -0.08"])
    diag = math.sqrt(2)
    write(folder, "frame.cfg", config_lines(
        1, 1, 1, 1, 0.005 * diag * 4, 0.003 * diag * 4, (0.4, 0.4, 0), 0.785398, 0.61548, 0,
        20, 2.5, 0, 0))


# --- a multi-storey frame building ----------------------------------------

def building(folder, args):
    storeys, bx, by = args.storeys, args.bays_x, args.bays_y
    bay, storey_h = 6.0, 3.5
    width, depth, height = bx * bay, by * bay, storeys * storey_h
    cx, cy = width / 2, depth / 2

    def name(i, j, k):
        return "N%d_%d_%d" % (k, i, j)

    nodes = []
    for k in range(storeys + 1):
        for j in range(by + 1):
            for i in range(bx + 1):
                nodes.append((name(i, j, k), i * bay, j * bay, k * storey_h))

    # Columns light grey, beams blue, slabs dark grey, the roof slab brown.
    edges = []
    for k in range(storeys):
        for j in range(by + 1):
            for i in range(bx + 1):
                edges.append(("C%d_%d_%d" % (k, i, j), name(i, j, k), name(i, j, k + 1), 7))
    for k in range(1, storeys + 1):
        for j in range(by + 1):
            for i in range(bx):
                edges.append(("BX%d_%d_%d" % (k, i, j), name(i, j, k), name(i + 1, j, k), 9))
        for j in range(by):
            for i in range(bx + 1):
                edges.append(("BY%d_%d_%d" % (k, i, j), name(i, j, k), name(i, j + 1, k), 9))
    sides = []
    for k in range(1, storeys + 1):
        for j in range(by):
            for i in range(bx):
                corners = [name(i, j, k), name(i + 1, j, k), name(i + 1, j + 1, k),
                           name(i, j + 1, k)]
                sides.append(("F%d_%d_%d" % (k, i, j), corners, 6 if k == storeys else 8))
    write(folder, "building.vol", geometry_lines(
        "Frame building, %d storeys, %d x %d bays of %g m" % (storeys, bx, by, bay),
        nodes, edges, sides))

    # Mode shapes over the height, as a shear-flexural building sways:
    # (label, frequency Hz, damping, x(z), y(z), twist(z), lag) with z in 0..1
    # and lag the quarter-period part of the twist (imaginary part).
    half = lambda n: (lambda z: math.sin((2 * n - 1) * math.pi * z / 2))
    modes = [
        ("first bending along x", 0.92, 0.020, half(1), None, None),
        ("first bending along y", 1.08, 0.020, None, half(1), None),
        ("first torsion", 1.61, 0.025, None, None, half(1)),
        ("second bending along x", 2.87, 0.030, half(2), None, None),
        ("second bending along y", 3.34, 0.030, None, half(2), None),
        ("second torsion", 4.95, 0.035, None, None, half(2)),
    ]

    def displaced(shape_x, shape_y, twist, a):
        """Node positions for modal amplitudes a (metres at the top, radians/m)."""
        out = []
        for _, x, y, z in nodes:
            h = z / height
            dx = shape_x(h) * a if shape_x else 0.0
            dy = shape_y(h) * a if shape_y else 0.0
            if twist:
                t = twist(h) * a / max(width, depth)
                dx += -(y - cy) * t
                dy += (x - cx) * t
            out.append((x + dx, y + dy, z))
        return out

    reference = [(x, y, z) for _, x, y, z in nodes]
    lines = []
    for number, (label, f, zeta, sx, sy, tw) in enumerate(modes, 1):
        lines.append("%d 0 %g %g" % (number, f, zeta))
        lines += position_lines(displaced(sx, sy, tw, 1.0))
        # The torsion modes couple with a small lagging sway (complex modes).
        if tw:
            lines += position_lines(displaced(half(1), None, None, 0.15))
        else:
            lines += position_lines(reference)
    write(folder, "building.vmo", lines)

    # Recorded sway: the response to a ground-motion burst, each mode ringing
    # at its own frequency and decaying with its damping.
    dt = 0.02
    amplitude = [0.35, 0.25, 0.12, 0.06, 0.05, 0.03]
    phase = [0.0, 0.7, 1.9, 0.4, 2.3, 1.1]
    lines = []
    for n in range(args.images):
        t = n * dt
        burst = (t / 1.2) * math.exp(1 - t / 1.2)
        frame_pos = [[x, y, z] for _, x, y, z in nodes]
        for m, (label, f, zeta, sx, sy, tw) in enumerate(modes):
            w = 2 * math.pi * f
            a = amplitude[m] * burst * math.exp(-zeta * w * t / 4) * math.sin(w * t + phase[m])
            for idx, (x, y, z) in enumerate(displaced(sx, sy, tw, a)):
                frame_pos[idx][0] += x - nodes[idx][1]
                frame_pos[idx][1] += y - nodes[idx][2]
        lines += position_lines(frame_pos)
    write(folder, "building.van", lines)

    diag = math.sqrt(width ** 2 + depth ** 2 + height ** 2)
    write(folder, "building.cfg", config_lines(
        1, 0, 1, 1, round(0.005 * diag, 3), round(0.003 * diag, 3), (cx, cy, height / 2),
        0.785398, 0.4, 0, round(4 * diag), round(2.0 * diag), 0, 0))


def tower(folder, args):
    """The universal-file tower (tower.unv, tower_complex.unv), from generate_uff.py."""
    import importlib.util
    here = os.path.dirname(os.path.abspath(__file__))
    loader_spec = importlib.util.spec_from_file_location("generate_uff", os.path.join(here, "generate_uff.py"))
    mod = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(mod)
    mod.write_examples(folder)


# Every example, in the order they are written; add new ones here.
EXAMPLES = [
    ("frame", frame),
    ("building", building),
    ("tower", tower),
]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("names", nargs="*", help="examples to write (default: all)")
    p.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)),
                   help="folder to write into (default: beside this script)")
    p.add_argument("--storeys", type=int, default=10)
    p.add_argument("--bays-x", type=int, default=4)
    p.add_argument("--bays-y", type=int, default=3)
    p.add_argument("--images", type=int, default=250, help="images of recorded motion")
    args = p.parse_args()
    known = dict(EXAMPLES)
    for n in args.names:
        if n not in known:
            p.error("unknown example %r (known: %s)" % (n, ", ".join(known)))
    os.makedirs(args.out, exist_ok=True)
    for n, make in EXAMPLES:
        if not args.names or n in args.names:
            make(args.out, args)
            print("wrote", n)


if __name__ == "__main__":
    main()
