#!/usr/bin/env python3
"""Writes universal-file models: the examples, the reader's test fixtures and
large models for benchmarks.

  generate_uff.py                 examples beside this script (tower.unv, tower_complex.unv,
                                  fe/bracket.unv, plate_frf.unv, plate_time.unv)
  generate_uff.py --out DIR       the examples into DIR
  generate_uff.py --fixtures DIR  the small test fixtures into DIR
  generate_uff.py --functions DIR the test fixtures of measured functions into DIR
  generate_uff.py --large DIR     a model of 100,000 nodes with 10 modes (large.unv)

Files are written the way analysis tools write them: fixed-width columns,
datasets between "    -1" lines, nodes in dataset 15 (or 2411 in double
precision with D exponents), trace lines in dataset 82 (or elements in
2412), mode shapes in datasets 55 (or results in 2414), coordinate systems
in 18 or 2420, measured functions in 58 (text) or 58b (binary). Output is
deterministic.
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


def fortran_d(values, width=25):
    """1P3D25.16 as FORTRAN writes it: the exponent letter is D."""
    return "".join(("%*.16E" % (width, v)).replace("E", "D") for v in values)


def dataset_2411(nodes):
    """nodes: (label, export cs, displacement cs, x, y, z)."""
    out = [DELIM, "%6d\n" % 2411]
    for label, dcs, ucs, x, y, z in nodes:
        out.append("%10d%10d%10d%10d\n" % (label, dcs, ucs, 11))
        out.append(fortran_d((x, y, z)) + "\n")
    out.append(DELIM)
    return "".join(out)


BEAMS = (11, 21, 22, 23, 24, 31, 32)


def dataset_2412(elements):
    """elements: (label, descriptor, colour, node labels)."""
    out = [DELIM, "%6d\n" % 2412]
    for label, descriptor, colour, nodes in elements:
        out.append("%10d%10d%10d%10d%10d%10d\n" % (label, descriptor, 1, 1, colour, len(nodes)))
        if descriptor in BEAMS:
            out.append("%10d%10d%10d\n" % (0, 1, 1))
        for i in range(0, len(nodes), 8):
            out.append("".join("%10d" % n for n in nodes[i:i + 8]) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_2414(label, name, values, analysis=2, mode=1, freq=0.0, damping=0.0,
                 eigenvalue=(0.0, 0.0), location=1, result=8, rotations=False,
                 double=False, time=0.0, complex_values=None):
    """values: (node label, [numbers]) with 3 or 6 numbers per node for real
    data, twice that (re, im pairs) for complex data (analysis 3 or 7, or
    complex_values)."""
    complex_ = analysis in (3, 7) if complex_values is None else complex_values
    data_type = (6 if double else 5) if complex_ else (4 if double else 2)
    nval = 6 if rotations else 3
    out = [DELIM, "%6d\n" % 2414, "%10d\n" % label, "%-80s\n" % name, "%10d\n" % location,
           "%-80s\n" % name, "%-80s\n" % "generate_uff.py", "%-80s\n" % "01-Jan-24 00:00:00",
           "%-80s\n" % "LOAD SET 1", "%-80s\n" % "NONE",
           "%10d%10d%10d%10d%10d%10d\n" % (1, analysis, 3 if rotations else 2, result, data_type, nval),
           "%10d%10d%10d%10d%10d%10d%10d%10d\n" % (1, 0, 1, 0, 1, mode, 0, mode),
           "%10d%10d\n" % (0, 0),
           "%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n" % (time, freq, (2 * math.pi * freq) ** 2, 1.0,
                                                     damping, 0.0),
           "%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n" % (eigenvalue[0], eigenvalue[1], 1.0, 0.0, 0.0, 0.0)]
    for node, numbers in values:
        out.append("%10d\n" % node)
        if double:
            for i in range(0, len(numbers), 3):
                out.append(fortran_d(numbers[i:i + 3]) + "\n")
        else:
            for i in range(0, len(numbers), 6):
                out.append("".join("%13.5E" % v for v in numbers[i:i + 6]) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_2420(systems):
    """systems: (label, type, rows) with rows the four rows of the matrix:
    local x, y, z axes in global components, then the origin."""
    out = [DELIM, "%6d%74s\n" % (2420, ""), "%10d\n" % 1, "%-80s\n" % "Modal test part"]
    for label, kind, rows in systems:
        out.append("%10d%10d%10d\n" % (label, kind, 8))
        out.append("%-80s\n" % ("CS%d" % label))
        for row in rows:
            out.append(fortran_d(row) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_18(systems):
    """systems: (label, type, reference, origin, point on +x, point in +xz)."""
    out = [DELIM, "%6d\n" % 18]
    for label, kind, ref, o, px, pxz in systems:
        out.append("%10d%10d%10d%10d%10d\n" % (label, kind, ref, 8, 1))
        out.append("%-40s\n" % ("CS%d" % label))
        out.append("".join("%13.5E" % v for v in tuple(o) + tuple(px)) + "\n")
        out.append("".join("%13.5E" % v for v in pxz) + "\n")
    out.append(DELIM)
    return "".join(out)


def dataset_58_ascii(ident):
    """A short ASCII function (an FRF) with blank lines in its header, as one
    acquisition system writes them, and non-ASCII bytes in the identification."""
    out = [DELIM, "%6d\n" % 58, ident + "\n", "\n", "01-Jan-24 00:00:00\n", "Record 4\n", "NONE\n",
           "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n" % (4, 1, 1, 0, "Test", 1, 3, "Test", 2, 3),
           "%10d%10d%10d%13.5E%13.5E%13.5E\n" % (5, 4, 1, 0.0, 1.0, 0.0)]
    out += ["%10d%5d%5d%5d %-20s %-20s\n" % (0, 0, 0, 0, "NONE", "NONE")] * 4
    out.append("%13.5E%13.5E%13.5E%13.5E\n" % (1.0, 0.5, -1.0, 0.25))
    out.append(DELIM)
    return "".join(out)


def dataset_58b(payload):
    """Binary dataset 58: 11 text lines, then len(payload) raw bytes that run
    straight into the closing delimiter."""
    head = "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d\n" % (58, "b", 1, 2, 11, len(payload), 0, 0, 0, 0)
    lines = ["Binary FRF\n", "NONE\n", "01-Jan-24 00:00:00\n", "NONE\n", "NONE\n",
             "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n" % (4, 1, 1, 0, "Test", 1, 3, "Test", 2, 3),
             "%10d%10d%10d%13.5E%13.5E%13.5E\n" % (6, 2, 1, 0.0, 1.0, 0.0)]
    lines += ["%10d%5d%5d%5d %-20s %-20s\n" % (0, 0, 0, 0, "NONE", "NONE")] * 4
    return (DELIM + head + "".join(lines)).encode("latin-1") + payload + DELIM.encode("latin-1")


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
    os.makedirs(os.path.join(out, "fe"), exist_ok=True)
    write_bracket(os.path.join(out, "fe"))
    write_plate_test(out)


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
    write_fe_fixtures(out)


# --- Test fixtures as modal test systems and FE solvers export them ----------

ROT_Z_90 = ((0.0, 1.0, 0.0), (-1.0, 0.0, 0.0), (0.0, 0.0, 1.0))


def modal_test_export():
    """2420 systems, 2411 nodes in them, one trace line, complex modes in 55,
    and measured functions in 58 and 58b around them (a binary block whose
    bytes hold a line "-1")."""
    systems = [(1, 0, ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0), (0.0, 0.0, 0.0))),
               (2, 0, ROT_Z_90 + ((10.0, 0.0, 0.0),)),
               (3, 1, ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0), (0.0, 0.0, 0.0)))]
    nodes = [(1, 1, 1, 0.0, 0.0, 0.0),   # global
             (2, 1, 2, 1.0, 0.0, 0.0),   # displacements along the turned axes
             (3, 2, 1, 1.0, 0.0, 0.0),   # position in the turned system: (10, 1, 0)
             (4, 3, 3, 2.0, 90.0, 0.5),  # cylindrical: (0, 2, 0.5), radial axis along +y
             (5, 1, 1, 1.0, 1.0, 0.0)]
    shape1 = [(1, [(0.0, 0.0), (0.0, 0.0), (0.5, 0.1)]),
              (2, [(1.0, 0.0), (0.0, 0.0), (0.0, 0.0)]),
              (3, [(0.0, 0.0), (0.25, 0.0), (0.0, 0.0)]),
              (4, [(0.5, 0.0), (0.0, 0.0), (0.0, 0.0)]),
              (5, [(0.0, 0.0), (0.0, 0.0), (0.2, -0.2)])]
    shape2 = [(n, [(0.0, 0.0), (0.0, 0.0), (0.1 * n, 0.05 * n)]) for n in range(1, 6)]
    text = dataset_151("Modal test", "Export with local systems") + dataset_164()
    binary = dataset_58b(b"\x00\x00\x80\x3f\n    -1\n    15\n\r\n\xff\xfe" + bytes(range(256)))
    return (text.encode("latin-1") + binary +
            (dataset_58_ascii("Accel\xe9ration point 1 \xb5m/s\xb2") + dataset_2420(systems) +
             dataset_2411(nodes) + dataset_82(1, [1, 2, 3, 4, 5, 1], "Test object") +
             dataset_55_complex(1, -3.0, 100.0, shape1) +
             dataset_55_complex(2, -1.0, 50.0, shape2)).encode("latin-1"))


def modal_test_18():
    """An older export: dataset 18 systems, nodes in 15 with a line of blanks
    right after the dataset number, a trace line and real modes in 55."""
    systems = [(5, 0, 0, (0.0, 0.0, 1.0), (0.0, 1.0, 1.0), (0.0, 1.0, 2.0)),  # x=+y, y=+z, z=+x
               (6, 0, 5, (1.0, 0.0, 0.0), (2.0, 0.0, 0.0), (2.0, 1.0, 0.0))]  # in system 5
    text = dataset_151("Modal test", "Dataset 18 systems") + dataset_18(systems)
    nodes = [(1, 0, 0, 0.0, 0.0, 0.0), (2, 5, 5, 1.0, 0.0, 0.0), (3, 6, 0, 0.0, 0.0, 0.0)]
    text += DELIM + "%6d\n" % 15 + " " * 79 + "\n"
    for label, dcs, ucs, x, y, z in nodes:
        text += "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n" % (label, dcs, ucs, 11, x, y, z)
    text += DELIM + dataset_82(1, [1, 2, 3], "Three points")
    text += dataset_55_real(1, 8.5, 0.015, [(1, 0.0, 0.0, 0.0), (2, 0.0, 0.0, 1.0), (3, 0.0, 0.5, 0.0)])
    return text


def block_nodes(n=2, origin=(0.0, 0.0, 0.0), first=1):
    """(n+1)^3 nodes of a cube of n x n x n unit hexahedra."""
    nodes = []
    for k in range(n + 1):
        for j in range(n + 1):
            for i in range(n + 1):
                label = first + i + (n + 1) * j + (n + 1) ** 2 * k
                nodes.append((label, 0, 0, origin[0] + i, origin[1] + j, origin[2] + k))
    return nodes


def block_hexes(n=2, first_node=1, first_label=1, colour=7, descriptor=115):
    def lab(i, j, k):
        return first_node + i + (n + 1) * j + (n + 1) ** 2 * k
    out = []
    for k in range(n):
        for j in range(n):
            for i in range(n):
                corners = [lab(i, j, k), lab(i + 1, j, k), lab(i + 1, j + 1, k), lab(i, j + 1, k),
                           lab(i, j, k + 1), lab(i + 1, j, k + 1), lab(i + 1, j + 1, k + 1), lab(i, j + 1, k + 1)]
                out.append((first_label + len(out), descriptor, colour, corners))
    return out


def fe_part():
    """A 2 x 2 x 2 block of hexahedra (nodes 1-27), a tetrahedron on it, a
    plate of one quadrilateral and two triangles beside it and two beams."""
    nodes = block_nodes()
    nodes += [(28, 0, 0, 3.0, 0.0, 0.0),
              (29, 0, 0, -1.0, 0.0, 0.0), (30, 0, 0, -1.0, 1.0, 0.0), (31, 0, 0, -1.0, 2.0, 0.0),
              (32, 0, 0, -2.0, 2.0, 0.0), (33, 0, 0, -3.0, 2.0, 0.0)]
    elements = block_hexes()
    elements += [(9, 111, 4, [3, 6, 12, 28]),
                 (10, 94, 1, [29, 1, 4, 30]), (11, 91, 2, [30, 4, 7]), (12, 91, 2, [30, 7, 31]),
                 (13, 21, 14, [31, 32]), (14, 21, 14, [32, 33])]
    return nodes, elements


def fe_shape(nodes, kind):
    out = []
    for label, dcs, ucs, x, y, z in nodes:
        if kind == 1:
            out.append((label, [0.0, 0.0, 0.01 * label]))
        else:
            out.append((label, [0.02 * label, 0.0, 0.0, 0.0, 0.0, 0.1]))
    return out


def fe_export():
    """2411, 2412 and 2414: a static result, a stress result and element data
    (all skipped), then two normal modes, the second with rotations in
    double precision."""
    nodes, elements = fe_part()
    text = dataset_151("FE part", "Solver export") + dataset_164()
    text += dataset_2411(nodes) + dataset_2412(elements)
    text += dataset_2414(1, "STATIC DISPLACEMENT", fe_shape(nodes, 1), analysis=1)
    text += dataset_2414(2, "STRESS", [(n[0], [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]) for n in nodes],
                         result=2, rotations=True)
    text += dataset_2414(3, "ELEMENT DISPLACEMENT", [], location=2)
    text += dataset_2414(4, "MODE 1", fe_shape(nodes, 1), mode=1, freq=10.5, damping=0.01)
    text += dataset_2414(5, "MODE 2", fe_shape(nodes, 2), mode=2, freq=25.25, damping=0.02,
                         rotations=True, double=True)
    return text


def fe_complex_export():
    """The same part with complex modes in 2414."""
    nodes, elements = fe_part()
    text = dataset_151("FE part", "Complex modes") + dataset_2411(nodes) + dataset_2412(elements)
    shape = [(n[0], [0.0, 0.0, 0.0, 0.0, 0.02 * n[0], -0.01 * n[0]]) for n in nodes]
    text += dataset_2414(1, "COMPLEX MODE 1", shape, analysis=3, mode=1, eigenvalue=(-3.0, 100.0))
    text += dataset_2414(2, "COMPLEX MODE 2", shape, analysis=7, mode=2, eigenvalue=(-1.0, 50.0),
                         double=True)
    return text


def elements_only():
    """Nodes in 15, elements in 2412 and no trace line; real modes in 55."""
    nodes, elements = fe_part()
    text = dataset_151("Element geometry", "No trace line")
    text += dataset_15([(n[0], n[3], n[4], n[5]) for n in nodes]) + dataset_2412(elements)
    text += dataset_55_real(1, 4.0, 0.05, [(n[0], 0.0, 0.0, 0.01 * n[0]) for n in nodes])
    return text


def mixed_line_ends(text):
    """CRLF on every other line, LF on the others, no line end at the end."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = ""
    for i, line in enumerate(lines):
        if i == len(lines) - 1:
            out += line
        else:
            out += line + ("\r\n" if i % 2 else "\n")
    return out


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_fe_fixtures(out):
    write_bytes(os.path.join(out, "modal_test.unv"), modal_test_export())
    write(os.path.join(out, "modal_test_18.unv"), modal_test_18())
    write(os.path.join(out, "fe_part.unv"), fe_export())
    write_bytes(os.path.join(out, "fe_complex.unv"), mixed_line_ends(fe_complex_export()).encode("latin-1"))
    write(os.path.join(out, "elements_only.unv"), elements_only())


# --- Example: a bracket of shells and solids ----------------------------------

# Its size: length along x, width of the flange along y, height of the web.
BRACKET_L, BRACKET_W, BRACKET_H = 20.0, 10.0, 8.0
# Six normal modes: frequency (Hz) and damping ratio.
BRACKET_MODES = [(38.2, 0.012), (61.5, 0.014), (97.0, 0.010), (143.8, 0.018), (188.4, 0.015), (240.6, 0.020)]


def bracket_shape(kind, x, y, z):
    """Mode `kind` of the bracket at (x, y, z): shapes of the web bending,
    twisting and swaying and of the flange bending and twisting, clamped
    where the flange is bolted (far edge, y = W)."""
    L, W, H = BRACKET_L, BRACKET_W, BRACKET_H
    s, u = z / H, x / L - 0.5
    f = ((W - y) / W) ** 2
    if kind == 0:
        return (0.0, s ** 1.5 + 0.1 * f, 0.0)
    if kind == 1:
        return (0.0, 2 * u * s, 0.0)
    if kind == 2:
        return (0.0, 0.0, math.sin(math.pi * x / L) * f)
    if kind == 3:
        return (0.0, s * s * math.cos(2 * math.pi * x / L), 0.3 * f * math.cos(2 * math.pi * x / L))
    if kind == 4:
        return (0.0, 0.2 * s * u, 2 * u * f)
    return (s, 0.0, 0.0)


def write_bracket(out):
    """An angle bracket: a flange of shell quadrilaterals, a web of solid
    hexahedra standing on it and two gussets of shell triangles, 2,900 nodes
    and six normal modes in 2414, as an FE solver exports them."""
    step, L, W, H = 0.5, BRACKET_L, BRACKET_W, BRACKET_H
    nx, ny, nz, nt = int(L / step), int(W / step), int(H / step), 2
    labels = {}
    nodes = []

    def node(x, y, z):
        key = (round(x / step), round(y / step), round(z / step))
        if key not in labels:
            labels[key] = len(nodes) + 1
            nodes.append((len(nodes) + 1, 1, 1, key[0] * step, key[1] * step, key[2] * step))
        return labels[key]

    elements = []

    def element(descriptor, colour, corner_nodes):
        elements.append((len(elements) + 1, descriptor, colour, corner_nodes))

    # Web: solid, y from 0 to nt steps, z from 0 to H.
    for k in range(nz):
        for j in range(nt):
            for i in range(nx):
                p = [(i, j, k), (i + 1, j, k), (i + 1, j + 1, k), (i, j + 1, k)]
                element(115, 7, [node(a * step, b * step, c * step) for a, b, c in p] +
                        [node(a * step, b * step, (c + 1) * step) for a, b, c in p])
    # Flange: shells from the web's face on.
    for j in range(nt, ny):
        for i in range(nx):
            element(94, 9, [node(i * step, j * step, 0.0), node((i + 1) * step, j * step, 0.0),
                            node((i + 1) * step, (j + 1) * step, 0.0), node(i * step, (j + 1) * step, 0.0)])
    # Gussets: triangles in the planes x = 0 and x = L, y from the web face
    # on, under the line from (web face, 4) to (web face + 4, 0).
    g = int(4.0 / step)
    for x in (0.0, L):
        for b in range(g):
            for a in range(g - b):
                y0, z0 = (nt + a) * step, b * step
                element(91, 13, [node(x, y0, z0), node(x, y0 + step, z0), node(x, y0, z0 + step)])
                if a < g - b - 1:
                    element(91, 13, [node(x, y0 + step, z0), node(x, y0 + step, z0 + step),
                                     node(x, y0, z0 + step)])

    text = dataset_151("Angle bracket", "Shells and solids, 6 normal modes") + dataset_164()
    text += dataset_2420([(1, 0, ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0), (0.0, 0.0, 0.0)))])
    text += dataset_2411(nodes) + dataset_2412(elements)
    for m, (freq, damping) in enumerate(BRACKET_MODES):
        values = [(n[0], list(bracket_shape(m, n[3], n[4], n[5]))) for n in nodes]
        text += dataset_2414(m + 1, "MODE %d" % (m + 1), values, mode=m + 1, freq=freq, damping=damping)
    write(os.path.join(out, "bracket.unv"), text)


# --- Measured functions (datasets 58 and 58b) ------------------------------------

# Specific data types of the axes of a function.
DISPLACEMENT, VELOCITY, ACCELERATION, FORCE, TIME, FREQUENCY = 8, 11, 12, 13, 17, 18
# Units of a quantity: (length exponent, force exponent, label, units).
UNITS = {DISPLACEMENT: (1, 0, "Displacement", "m"), VELOCITY: (1, 0, "Velocity", "m/s"),
         ACCELERATION: (1, 0, "Acceleration", "m/s^2"), FORCE: (0, 1, "Force", "N"),
         TIME: (0, 0, "Time", "s"), FREQUENCY: (0, 0, "Frequency", "Hz")}


def dataset_164_units(code, text, length, force):
    """Units as FORTRAN writes them (D exponents): values / factor = SI."""
    return (DELIM + "%6d\n" % 164 + "%10d%20s%10d\n" % (code, text, 2) +
            fortran_d((length, force, 1.0)) + "\n" + fortran_d((273.15,)) + "\n" + DELIM)


def axis_record(data_type, units=None):
    """Records 8 to 11: I10, 3I5, 2(1X, 20A1)."""
    if data_type == 0:
        return "%10d%5d%5d%5d %-20s %-20s\n" % (0, 0, 0, 0, "NONE", "NONE")
    length, force, label, unit = UNITS[data_type]
    return "%10d%5d%5d%5d %-20s %-20s\n" % (data_type, length, force, 0, label, units or unit)


def function_records(ftype, number, response, reference, ord_type, count, even, x0, dx,
                     abscissa, ordinate, denominator, ident, ordinate_units=None):
    """Records 1 to 11 of a function. response, reference: (node, direction)."""
    recs = [ident, "NONE", "01-Jan-24 00:00:00", "Record 4", "NONE"]
    out = "".join("%-80s\n" % r for r in recs)
    out += "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n" % (
        ftype, number, 1, 0, "NONE", response[0], response[1], "NONE", reference[0], reference[1])
    out += "%10d%10d%10d%13.5E%13.5E%13.5E\n" % (ord_type, count, 1 if even else 0,
                                                x0 if even else 0.0, dx if even else 0.0, 0.0)
    out += axis_record(abscissa) + axis_record(ordinate, ordinate_units) + axis_record(denominator) + axis_record(0)
    return out


def function_numbers(ord_type, even, x, values):
    """The numbers a function stores, in file order."""
    complex_ = ord_type in (5, 6)
    nums = []
    for i, v in enumerate(values):
        if not even:
            nums.append(x[i])
        nums += [v.real, v.imag] if complex_ else [v.real if isinstance(v, complex) else v]
    return nums


def function_text(ord_type, even, x, values):
    """Record 12 in the format of its case: 6E13.5 for single precision,
    4E20.12 for double precision evenly spaced, 2(E13.5,E20.12) and
    E13.5,2E20.12 for double precision unevenly spaced (abscissa first)."""
    nums = function_numbers(ord_type, even, x, values)
    if ord_type in (2, 5):
        fmts, per = ["%13.5E"] * 6, 6
    elif even:
        fmts, per = ["%20.12E"] * 4, 4
    elif ord_type == 4:
        fmts, per = ["%13.5E", "%20.12E"] * 2, 4
    else:
        fmts, per = ["%13.5E", "%20.12E", "%20.12E"], 3
    lines = []
    for i in range(0, len(nums), per):
        chunk = nums[i:i + per]
        lines.append("".join(fmts[k] % v for k, v in enumerate(chunk)) + "\n")
    return "".join(lines)


def dataset_58(records, ord_type, even, x, values):
    return DELIM + "%6d\n" % 58 + records + function_text(ord_type, even, x, values) + DELIM


def dataset_58b_function(records, ord_type, even, x, values, little, newline_before_end=False):
    """58b: the 11 records as text, then the numbers in the byte order given
    and the precision of the ordinate (abscissas of uneven functions too)."""
    import struct
    nums = function_numbers(ord_type, even, x, values)
    code = ("<" if little else ">") + ("d" if ord_type in (4, 6) else "f") * len(nums)
    payload = struct.pack(code, *nums)
    head = "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d\n" % (58, "b", 1 if little else 2, 2, 11, len(payload), 0, 0, 0, 0)
    return ((DELIM + head + records).encode("latin-1") + payload +
            (("\n" if newline_before_end else "") + DELIM).encode("latin-1"))


# --- A known modal model: the bracket's modes at the points of a test --------
#
# Ten points of the bracket (coordinates in metres, the bracket being 20 cm
# long); eight are measured in three directions each, two are not. Point 3
# is the reference: the force there along its skewed x axis (system 2)
# excites every mode below 200 Hz about alike, so that the shape at each
# resonance is that mode's. The axes of points 7 and 8 are turned about z
# (system 3). Functions are made from
# H(w) = sum over r of phi_r phi_r^T / (w_r^2 - w^2 + 2 i zeta_r w_r w)
# with the bracket's modes phi_r at the points.

TEST_POINTS = [(1, 0.0, 0.0, 8.0), (2, 10.0, 0.0, 8.0), (3, 2.0, 0.0, 6.0), (4, 20.0, 0.0, 8.0),
               (5, 5.0, 0.0, 4.0), (6, 15.0, 0.0, 4.0), (7, 5.0, 4.0, 0.0), (8, 15.0, 4.0, 0.0),
               (9, 10.0, 4.0, 0.0), (10, 10.0, 0.0, 4.0)]
TEST_SCALE = 0.01
TEST_MEASURED = [1, 2, 3, 4, 5, 6, 7, 8]
TEST_TRACE = [1, 2, 4, 0, 5, 10, 6, 0, 7, 9, 8, 0, 1, 3, 5, 7, 0, 4, 6, 8, 0, 2, 10, 9]
TEST_REFERENCE = (3, 1)


def _skewed():
    """Axes turned 60 degrees about z, then tilted: x 45 degrees from +z."""
    x = (math.sin(math.pi / 4) * math.cos(math.pi / 3), math.sin(math.pi / 4) * math.sin(math.pi / 3),
         math.cos(math.pi / 4))
    y = (-math.sin(math.pi / 3), math.cos(math.pi / 3), 0.0)
    z = (x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0])
    return (x, y, z)


SKEWED = _skewed()
TURNED = ((0.0, 1.0, 0.0), (-1.0, 0.0, 0.0), (0.0, 0.0, 1.0))
IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))
TEST_LINES = [float(k) for k in range(201)]  # 0 to 200 Hz


def test_axes(label):
    return SKEWED if label == 3 else TURNED if label in (7, 8) else IDENTITY


def test_system(label):
    return 2 if label == 3 else 3 if label in (7, 8) else 1


def test_directions(label):
    """The directions measured at a point: +1, +2, +3, but one sensor of
    point 2 upside down (-3) and one of point 5 reversed (-1)."""
    if label == 2:
        return [1, 2, -3]
    if label == 5:
        return [-1, 2, 3]
    return [1, 2, 3]


def test_point(label):
    return next(p for p in TEST_POINTS if p[0] == label)


def test_phi(r, label):
    _, x, y, z = test_point(label)
    return bracket_shape(r, x, y, z)


def test_component(r, dof):
    """Mode r along the direction of a degree of freedom (node, direction)."""
    label, d = dof
    axis = test_axes(label)[abs(d) - 1]
    phi = test_phi(r, label)
    return math.copysign(1.0, d) * sum(phi[k] * axis[k] for k in range(3))


def test_frf(response, reference, f, modes=BRACKET_MODES):
    w = 2 * math.pi * f
    h = 0j
    for r, (fr, zeta) in enumerate(modes):
        wr = 2 * math.pi * fr
        h += test_component(r, response) * test_component(r, reference) / complex(wr * wr - w * w, 2 * zeta * wr * w)
    return h


def test_dofs():
    return [(label, d) for label in TEST_MEASURED for d in test_directions(label)]


def test_geometry(scale=TEST_SCALE):
    systems = [(1, 0, IDENTITY + ((0.0, 0.0, 0.0),)), (2, 0, SKEWED + ((0.0, 0.0, 0.0),)),
               (3, 0, TURNED + ((0.0, 0.0, 0.0),))]
    text = dataset_2420(systems) + DELIM + "%6d\n" % 15
    for label, x, y, z in TEST_POINTS:
        text += "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n" % (label, 1, test_system(label), 11,
                                                         x * scale, y * scale, z * scale)
    return text + DELIM + dataset_82(1, TEST_TRACE, "Test points")


def test_modes():
    """The bracket's modes at the points, each point's values along its own
    displacement axes (as dataset 55 gives them)."""
    text = ""
    for r, (freq, damping) in enumerate(BRACKET_MODES):
        shape = []
        for label, x, y, z in TEST_POINTS:
            phi = bracket_shape(r, x, y, z)
            axes = test_axes(label)
            shape.append((label,) + tuple(sum(phi[k] * a[k] for k in range(3)) for a in axes))
        text += dataset_55_real(r + 1, freq, damping, shape)
    return text


def test_header(description):
    # The model's name as a test system in a Latin-1 locale writes it.
    return dataset_151("\xc9querre d'essai", description)


def frf_set(quantity, to_value, ord_type, hammer=False, scale=1.0, dofs=None):
    """Records and values of a roving-response set (reference fixed at point
    3 +X) or of a roving-hammer set (response fixed there)."""
    out = []
    for n, dof in enumerate(dofs or test_dofs()):
        response, reference = (TEST_REFERENCE, dof) if hammer else (dof, TEST_REFERENCE)
        values = [scale * to_value(test_frf(dof, TEST_REFERENCE, f), f) for f in TEST_LINES]
        rec = function_records(4, n + 1, response, reference, ord_type, len(TEST_LINES), True, 0.0, 1.0,
                               FREQUENCY, quantity, FORCE, "FRF %d%+d / %d%+d" % (response + reference))
        out.append((rec, values))
    return out


def receptance(h, f):
    return h


def accelerance(h, f):
    w = 2 * math.pi * f
    return -w * w * h


def mobility(h, f):
    return complex(0.0, 2 * math.pi * f) * h


def write_function_fixtures(out):
    os.makedirs(out, exist_ok=True)
    si = dataset_164()
    write_bytes(os.path.join(out, "bracket_test.unv"),
                (test_header("Points de mesure, acc\xe9l\xe9ration en \xb5m/s\xb2") + si + test_geometry() +
                 test_modes()).encode("latin-1"))

    # Receptances as text, complex single precision, evenly spaced.
    text = test_header("Receptances") + si
    for rec, values in frf_set(DISPLACEMENT, receptance, 5):
        text += dataset_58(rec, 5, True, None, values)
    write_bytes(os.path.join(out, "bracket_frf.unv"), text.encode("latin-1"))

    # Accelerances in 58b, big-endian double precision, a line end before "-1".
    data = (test_header("Accelerances") + si).encode("latin-1")
    for rec, values in frf_set(ACCELERATION, accelerance, 6):
        data += dataset_58b_function(rec, 6, True, None, values, little=False, newline_before_end=True)
    write_bytes(os.path.join(out, "bracket_accel_be.unv"), data)

    # A roving-hammer set of mobilities in 58b, little-endian single precision.
    data = (test_header("Roving hammer") + si).encode("latin-1")
    for rec, values in frf_set(VELOCITY, mobility, 5, hammer=True):
        data += dataset_58b_function(rec, 5, True, None, values, little=True)
    write_bytes(os.path.join(out, "bracket_hammer_le.unv"), data)

    # Unevenly spaced lines (complex and real double precision), and
    # functions left out: a coherence, a rotation, a point not in the geometry.
    lines = [10.0 * (20.0 ** (k / 59.0)) for k in range(60)]
    text = test_header("Uneven lines") + si
    for n, dof in enumerate([(1, 3), (2, -3), (4, 3)]):
        values = [test_frf(dof, TEST_REFERENCE, f) for f in lines]
        rec = function_records(4, n + 1, dof, TEST_REFERENCE, 6, len(lines), False, 0.0, 0.0,
                               FREQUENCY, DISPLACEMENT, FORCE, "FRF uneven")
        text += dataset_58(rec, 6, False, lines, values)
    auto = [abs(test_frf((1, 3), TEST_REFERENCE, f)) ** 2 for f in lines]
    rec = function_records(2, 4, (1, 3), (1, 3), 4, len(lines), False, 0.0, 0.0, FREQUENCY, DISPLACEMENT, 0,
                           "Auto spectrum")
    text += dataset_58(rec, 4, False, lines, auto)
    rec = function_records(6, 5, (4, 3), TEST_REFERENCE, 2, 11, True, 0.0, 20.0, FREQUENCY, 0, 0, "Coherence")
    text += dataset_58(rec, 2, True, None, [1.0] * 11)
    for n, dof in enumerate([(2, 5), (99, 3)]):
        rec = function_records(4, 6 + n, dof, TEST_REFERENCE, 5, 11, True, 0.0, 20.0, FREQUENCY, DISPLACEMENT,
                               FORCE, "Left out")
        text += dataset_58(rec, 5, True, None, [complex(1.0, -1.0)] * 11)
    write_bytes(os.path.join(out, "bracket_uneven.unv"), text.encode("latin-1"))

    # A time record: every point moving in the bracket's third mode, a sine at its frequency.
    f3 = BRACKET_MODES[2][0]
    dt, samples = 1.0 / 1024.0, 128
    text = test_header("Time record, one sine") + si
    for n, dof in enumerate(test_dofs()):
        values = [1e-3 * test_component(2, dof) * math.sin(2 * math.pi * f3 * k * dt) for k in range(samples)]
        rec = function_records(1, n + 1, dof, (0, 0), 2, samples, True, 0.0, dt, TIME, DISPLACEMENT, 0,
                               "Time %d%+d" % dof)
        text += dataset_58(rec, 2, True, None, values)
    write_bytes(os.path.join(out, "bracket_time.unv"), text.encode("latin-1"))

    # The same test in millimetres and newtons: positions and receptances
    # (mm/N) a thousand times the SI ones.
    text = test_header("Millimetres") + dataset_164_units(10, "MN - mm (newton)", 1000.0, 1.0)
    text += test_geometry(TEST_SCALE * 1000.0)
    for rec, values in frf_set(DISPLACEMENT, receptance, 5, scale=1000.0, dofs=test_dofs()[:6]):
        text += dataset_58(rec.replace("%-20s\n" % "m", "%-20s\n" % "mm"), 5, True, None, values)
    write_bytes(os.path.join(out, "bracket_mm.unv"), text.encode("latin-1"))

    # Nodes alone: the points without lines, with the modes in global axes.
    text = dataset_151("Measurement grid", "Nodes only") + dataset_15(
        [(label, x * TEST_SCALE, y * TEST_SCALE, z * TEST_SCALE) for label, x, y, z in TEST_POINTS])
    for r, (freq, damping) in enumerate(BRACKET_MODES):
        text += dataset_55_real(r + 1, freq, damping, [(p[0],) + test_phi(r, p[0]) for p in TEST_POINTS])
    write(os.path.join(out, "nodes_only_15.unv"), text)

    write_fe_results(out)
    write_bytes(os.path.join(out, "mixed_small.unv"), mixed_small())


def mixed_small():
    """The test geometry with a few functions of every kind at once, short:
    text, binary in both byte orders, uneven lines, a time record, a type not
    used and a static result."""
    lines = [20.0 * k for k in range(11)]
    dofs = test_dofs()

    def frf(n, dof, ord_type, quantity=DISPLACEMENT):
        values = [test_frf(dof, TEST_REFERENCE, f) for f in lines]
        rec = function_records(4, n, dof, TEST_REFERENCE, ord_type, len(lines), True, 0.0, 20.0, FREQUENCY,
                               quantity, FORCE, "FRF %d%+d" % dof)
        return rec, values

    data = (test_header("Every kind") + dataset_164() + test_geometry()).encode("latin-1")
    for n, dof in enumerate(dofs[:3]):
        rec, values = frf(n + 1, dof, 5)
        data += dataset_58(rec, 5, True, None, values).encode("latin-1")
    for n, dof in enumerate(dofs[3:5]):
        rec, values = frf(n + 4, dof, 5)
        data += dataset_58b_function(rec, 5, True, None, values, little=True)
    for n, dof in enumerate(dofs[5:7]):
        rec, values = frf(n + 6, dof, 6)
        data += dataset_58b_function(rec, 6, True, None, values, little=False, newline_before_end=True)
    uneven = [10.0, 35.0, 61.5, 97.0, 150.0]
    rec = function_records(4, 8, dofs[7], TEST_REFERENCE, 6, len(uneven), False, 0.0, 0.0, FREQUENCY,
                           DISPLACEMENT, FORCE, "FRF uneven")
    text = dataset_58(rec, 6, False, uneven, [test_frf(dofs[7], TEST_REFERENCE, f) for f in uneven])
    rec = function_records(6, 9, dofs[0], TEST_REFERENCE, 2, 4, True, 0.0, 50.0, FREQUENCY, 0, 0, "Coherence")
    text += dataset_58(rec, 2, True, None, [1.0, 0.9, 0.8, 0.7])
    for n, dof in enumerate(dofs[:3]):
        values = [1e-3 * test_component(2, dof) * math.sin(2 * math.pi * 97.0 * k / 1024.0) for k in range(16)]
        rec = function_records(1, 10 + n, dof, (0, 0), 2, 16, True, 0.0, 1.0 / 1024.0, TIME, DISPLACEMENT, 0,
                               "Time %d%+d" % dof)
        text += dataset_58(rec, 2, True, None, values)
    text += dataset_2414(1, "STATIC", [(label, [0.0, 0.0, 0.001 * label]) for label in (1, 2, 3)], analysis=1)
    return data + text.encode("latin-1")


# --- FE results that are not modes: a cantilever of seven nodes ----------------

BEAM_NODES = [(k + 1, 0, 0, float(k), 0.0, 0.0) for k in range(7)]
BEAM_MODES = [(10.5, 0.02), (25.25, 0.02)]
BEAM_REFERENCE = 3  # node of the force of the frequency response


def beam_phi(r, x):
    """Bending in z of a beam simply supported at both ends."""
    return (0.0, 0.0, math.sin((r + 1) * math.pi * x / 6.0))


def write_fe_results(out):
    """2411 and 2412 (beams), two modes, then two static load sets, a
    transient result of 20 time steps (the first mode ringing at its
    frequency) and a frequency response of 41 lines (0 to 40 Hz, a force at
    node 3 along z), as an FE solver exports them."""
    elements = [(k + 1, 21, 5, [k + 1, k + 2]) for k in range(6)]
    geometry = dataset_2411(BEAM_NODES)
    text = dataset_151("FE beam", "Static, transient and frequency response results") + dataset_164()
    text += geometry + dataset_2412(elements)
    modes = ""
    for r, (freq, damping) in enumerate(BEAM_MODES):
        modes += dataset_2414(r + 1, "MODE %d" % (r + 1), [(n[0], list(beam_phi(r, n[3]))) for n in BEAM_NODES],
                              mode=r + 1, freq=freq, damping=damping)
    text += modes
    text += dataset_2414(11, "STATIC LOAD SET 1",
                         [(n[0], [0.0, 0.0, 0.01 * math.sin(math.pi * n[3] / 6.0)]) for n in BEAM_NODES], analysis=1)
    text += dataset_2414(12, "STATIC LOAD SET 2", [(n[0], [0.0, 0.02 * n[3] / 6.0, 0.0]) for n in BEAM_NODES],
                         analysis=1)
    f1, dt = BEAM_MODES[0][0], 0.01
    for k in range(20):
        t = k * dt
        values = [(n[0], [0.0, 0.0, 0.005 * beam_phi(0, n[3])[2] * math.sin(2 * math.pi * f1 * t)])
                  for n in BEAM_NODES]
        text += dataset_2414(100 + k, "TRANSIENT STEP %d" % (k + 1), values, analysis=4, time=t)
    xr = float(BEAM_REFERENCE - 1)
    for k in range(41):
        f = float(k)
        w = 2 * math.pi * f
        values = []
        for n in BEAM_NODES:
            h = 0j
            for r, (fr, zeta) in enumerate(BEAM_MODES):
                wr = 2 * math.pi * fr
                h += beam_phi(r, n[3])[2] * beam_phi(r, xr)[2] / complex(wr * wr - w * w, 2 * zeta * wr * w)
            values.append((n[0], [0.0, 0.0, 0.0, 0.0, h.real, h.imag]))
        text += dataset_2414(200 + k, "FREQUENCY RESPONSE %g HZ" % f, values, analysis=5, freq=f,
                             complex_values=True)
    write(os.path.join(out, "fe_beam_results.unv"), text)
    # The beam's nodes alone with its modes.
    write(os.path.join(out, "nodes_only_2411.unv"), dataset_151("FE beam", "Nodes only") + geometry + modes)


# --- Example: a plate under test, its FRFs and a time record ----------------

PLATE_A, PLATE_B, PLATE_NX, PLATE_NY = 0.6, 0.4, 7, 5
PLATE_REFERENCE = 1  # the hammer hits the corner at the origin, along +z


def plate_test_nodes():
    return [(j * PLATE_NX + i + 1, PLATE_A * i / (PLATE_NX - 1), PLATE_B * j / (PLATE_NY - 1), 0.0)
            for j in range(PLATE_NY) for i in range(PLATE_NX)]


def plate_test_trace():
    entries = []
    for j in range(PLATE_NY):
        entries += [j * PLATE_NX + i + 1 for i in range(PLATE_NX)] + [0]
    for i in range(PLATE_NX):
        entries += [j * PLATE_NX + i + 1 for j in range(PLATE_NY)] + [0]
    return entries[:-1]


# Modes of a plate hanging free: frequency (Hz), damping ratio and the
# shape along z over u, v (-0.5 to 0.5 across its length and width).
PLATE_MODES = [
    (35.0, 0.010, lambda u, v: 4 * u * v),                                    # torsion
    (52.0, 0.010, lambda u, v: math.cos(2 * math.pi * u)),                    # bending along its length
    (88.0, 0.012, lambda u, v: math.cos(2 * math.pi * v)),                    # bending across
    (118.0, 0.015, lambda u, v: 2 * v * math.sin(3 * math.pi * u)),           # second torsion
    (147.0, 0.015, lambda u, v: math.cos(2 * math.pi * u) * math.cos(2 * math.pi * v)),  # saddle
    (176.0, 0.020, lambda u, v: math.sin(3 * math.pi * u)),                   # third bending
]


def plate_phi(r, x, y):
    return PLATE_MODES[r][2](x / PLATE_A - 0.5, y / PLATE_B - 0.5)


def write_plate_test(out):
    """A plate measured at 35 points along z: plate_frf.unv holds its
    geometry and 35 accelerances (0 to 200 Hz, 401 lines) from a hammer at a
    corner; plate_time.unv its geometry and the time record of that impact
    (512 samples at 1024 Hz)."""
    nodes = plate_test_nodes()
    units = dataset_164()
    geometry = dataset_15(nodes) + dataset_82(1, plate_test_trace(), "Plate grid")
    ref = next(n for n in nodes if n[0] == PLATE_REFERENCE)
    lines = [0.5 * k for k in range(401)]
    text = dataset_151("Plate under test", "Accelerances, hammer at corner 1") + units + geometry
    for n, (label, x, y, z) in enumerate(nodes):
        values = []
        for f in lines:
            w = 2 * math.pi * f
            h = 0j
            for r, (fr, zeta, _) in enumerate(PLATE_MODES):
                wr = 2 * math.pi * fr
                h += plate_phi(r, x, y) * plate_phi(r, ref[1], ref[2]) / complex(wr * wr - w * w, 2 * zeta * wr * w)
            values.append(-w * w * h)
        rec = function_records(4, n + 1, (label, 3), (PLATE_REFERENCE, 3), 5, len(lines), True, 0.0, 0.5,
                               FREQUENCY, ACCELERATION, FORCE, "Point %d +Z / %d +Z" % (label, PLATE_REFERENCE))
        text += dataset_58(rec, 5, True, None, values)
    write(os.path.join(out, "plate_frf.unv"), text)

    # The impact: every mode ringing down from the hammer's blow.
    dt, samples = 1.0 / 1024.0, 512
    text = dataset_151("Plate under test", "Time record of a hammer blow at corner 1") + units + geometry
    for n, (label, x, y, z) in enumerate(nodes):
        values = []
        for k in range(samples):
            t = k * dt
            d = 0.0
            for r, (fr, zeta, _) in enumerate(PLATE_MODES):
                wr = 2 * math.pi * fr
                wd = wr * math.sqrt(1 - zeta * zeta)
                d += plate_phi(r, x, y) * plate_phi(r, ref[1], ref[2]) * math.exp(-zeta * wr * t) * math.sin(wd * t) / wd
            values.append(1e-3 * d)
        rec = function_records(1, n + 1, (label, 3), (0, 0), 2, samples, True, 0.0, dt, TIME, DISPLACEMENT, 0,
                               "Point %d +Z" % label)
        text += dataset_58(rec, 2, True, None, values)
    write(os.path.join(out, "plate_time.unv"), text)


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
    parser.add_argument("--functions", metavar="DIR", help="write the test fixtures of measured functions into DIR")
    args = parser.parse_args(argv)
    if args.fixtures:
        os.makedirs(args.fixtures, exist_ok=True)
        write_fixtures(args.fixtures)
    if args.functions:
        write_function_fixtures(args.functions)
    if args.large:
        os.makedirs(args.large, exist_ok=True)
        write_large(args.large)
    if args.out or not (args.fixtures or args.large or args.functions):
        out = args.out or os.path.dirname(os.path.abspath(__file__))
        os.makedirs(out, exist_ok=True)
        write_examples(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
