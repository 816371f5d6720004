#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Draw cost against run length from a benchmark run's JSON.

Reads the JSON of one or more runs (bench/ratios.py --json-out, or the
program's own --benchmark_format=json output; several files of one compiler
give the median of their medians, files of several compilers a row each) and
draws, for runs of 16 B to 64 KiB, the time of a parse with tlv_parse and
with the wire-order cursor, the walk floor, the parse limit (clear floor +
walk floor) and the libmnl peer against the mean bytes of a run: on the left
the time per run, on the right the time per byte, both on log scales.

  python3 bench/plot.py --out bench.png run.json [run2.json ...]
"""

import argparse
import glob
import json
import os
import statistics
import sys

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

SERIES = [
    ("tlv_parse_run", "tlv_parse", "C0", "-"),
    ("tlv_cursor_run", "cursor (tlv_next)", "C2", "-"),
    ("LIMIT", "parse limit (clear + walk floor)", "0.3", "--"),
    ("floor_walk_run", "walk floor", "0.55", ":"),
    ("peer_mnl_run", "libmnl peer", "C3", "-."),
]


def expand(paths):
    """PATH, or the files PATH.1 .. PATH.N that ratios.py --runs N
    --json-out PATH writes."""
    out = []
    for path in paths:
        if os.path.exists(path):
            out.append(path)
        else:
            out += sorted(glob.glob(glob.escape(path) + ".[0-9]*"))
    if not out:
        sys.exit("plot.py: no such file: %s" % " ".join(paths))
    return out


def medians(paths):
    """Per compiler: the median times, the mean bytes of each run-length
    benchmark, and the context."""
    groups = {}
    for path in expand(paths):
        with open(path) as f:
            data = json.load(f)
        ctx = data.get("context", {})
        med, size = {}, {}
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            med[name] = b["cpu_time"] * TO_NS[b.get("time_unit", "ns")]
            if b.get("bytes_per_second"):
                size[name] = b["bytes_per_second"] * med[name] * 1e-9
        g = groups.setdefault(ctx.get("velk_compiler", "?").strip(), ([], [], ctx))
        g[0].append(med)
        g[1].append(size)
    out = []
    for label, (per_run, sizes, ctx) in groups.items():
        names = set().union(*per_run)
        t = {n: statistics.median([m[n] for m in per_run if n in m]) for n in names}
        sz = {n: statistics.median([m[n] for m in sizes if n in m]) for n in set().union(*sizes)}
        out.append((label, t, sz, ctx))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("json", nargs="+", help="JSON of a run (several: median of medians)")
    ap.add_argument("--out", default="bench.png", help="the picture to write (default bench.png)")
    ap.add_argument("--dpi", type=int, default=80)
    args = ap.parse_args()
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("plot.py: needs matplotlib (Debian python3-matplotlib)")

    builds = medians(args.json)
    fig, axes = plt.subplots(len(builds), 2, figsize=(10, 4 * len(builds)), squeeze=False)
    cpu = "?"
    for (label, t, size, ctx), (left, right) in zip(builds, axes):
        cpu = ctx.get("velk_cpu", cpu)
        clears = [v for n, v in t.items() if n.startswith("floor_clear1/")]
        clear = min(clears) if clears else None
        drawn = 0
        for prefix, name_, color, style in SERIES:
            xs, ys = [], []
            for name, v in t.items():
                base = "floor_walk_run" if prefix == "LIMIT" else prefix
                if not name.startswith(base + "/"):
                    continue
                if prefix == "LIMIT":
                    if clear is None:
                        continue
                    v = v + clear
                xs.append(size.get(name, int(name.split("/")[1])))
                ys.append(v)
            if not xs:
                continue
            xs, ys = zip(*sorted(zip(xs, ys)))
            left.plot(xs, ys, style, color=color, marker="o", markersize=3, label=name_)
            right.plot(xs, [y / x for x, y in zip(xs, ys)], style, color=color, marker="o",
                       markersize=3, label=name_)
            drawn += 1
        if not drawn:
            sys.exit("plot.py: no run-length benchmarks in the JSON")
        for ax, what in ((left, "ns per run"), (right, "ns per byte")):
            ax.set_xscale("log", base=2)
            ax.set_yscale("log")
            ax.set_xlabel("mean bytes of a run")
            ax.set_ylabel(what)
            ax.grid(True, which="both", linewidth=0.3)
            ax.set_title("%s, %s" % (label, ctx.get("velk_build_type", "?")), fontsize=9)
        left.legend(fontsize=8)
    fig.suptitle(cpu, fontsize=10)
    fig.tight_layout()
    fig.savefig(args.out, dpi=args.dpi)
    print("plot.py: wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
