#!/usr/bin/python3
# The Python peers on the inputs of our benchmarks, one line per figure, to be
# run in the same sitting as bench_calc_contour and bench_calc_gridding (this
# machine is shared: only ratios hold). A peer that is not installed skips
# its rows. Usage: /usr/bin/python3 bench/peers.py [contour] [grid] (the
# system interpreter, which has Debian's python3-contourpy and python3-scipy).
import statistics
import sys
import time


def contour():
    try:
        import numpy as np
        import contourpy
    except ImportError as missing:
        print(f"contour: skipped ({missing.name} is not installed)")
        return
    # bench/calc_contour.cpp: sin x cos y + 0.1 x over [0, 10]^2, 1000 x 1000,
    # levels -0.8 to 1.0 by 0.2; x down the rows, y along the columns.
    n = 1000
    t = np.arange(n) * (10.0 / (n - 1))
    x, y = np.meshgrid(t, t, indexing="ij")
    z = np.sin(x) * np.cos(y) + 0.1 * x
    levels = [-0.8 + 0.2 * k for k in range(10)]
    gen = contourpy.contour_generator(t, t, z.T, name="serial")
    times = []
    for _ in range(7):
        start = time.perf_counter()
        lines = [gen.lines(level) for level in levels]
        times.append(time.perf_counter() - start)
    points = sum(len(line) for level in lines for line in level)
    print(f"contour: contourpy {contourpy.__version__} serial, 10 levels 1000x1000: "
          f"median {statistics.median(times) * 1e3:.1f} ms, min {min(times) * 1e3:.1f} ms, {points} points")


def grid():
    try:
        import numpy as np
        import scipy
        from scipy.interpolate import griddata
    except ImportError as missing:
        print(f"grid: skipped ({missing.name} is not installed)")
        return
    # bench/calc_gridding.cpp: 10^6 points, v = sin 8x, onto 500 x 500 over
    # the unit square: scattered, on the nodes of a lattice twice as fine
    # (many twice), and on one line.
    n, lines = 1_000_000, 500
    rng = np.random.default_rng(1)
    scattered = rng.random((n, 2))
    lattice = np.floor(scattered * (2 * lines - 2)) / (2 * lines - 2)
    collinear = np.column_stack([scattered[:, 0], scattered[:, 0]])
    gx, gy = np.meshgrid(np.linspace(0, 1, lines), np.linspace(0, 1, lines), indexing="ij")
    for name, pts in (("scattered", scattered), ("on a lattice", lattice), ("collinear", collinear)):
        start = time.perf_counter()
        try:
            g = griddata(pts, np.sin(8 * pts[:, 0]), (gx, gy), method="linear")
            outcome = f"{int(np.isnan(g).sum())} nodes left NaN"
        except Exception as failure:  # the triangulation gives up
            outcome = f"gave up: {type(failure).__name__}"
        elapsed = time.perf_counter() - start
        print(f"grid: scipy {scipy.__version__} griddata linear, 10^6 points {name} -> 500x500: "
              f"{elapsed * 1e3:.0f} ms, {outcome}")


if __name__ == "__main__":
    runs = {"contour": contour, "grid": grid}
    for what in sys.argv[1:] or list(runs):
        if what not in runs:
            sys.exit(f"unknown peer: {what}")
        runs[what]()
