#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Draw cost against run length from a benchmark run's JSON.

Reads the JSON of one or more runs (bench/ratios.py --json-out, or the
program's own --benchmark_format=json output; several files give the median
of their medians) and draws, for runs of 16 B to 64 KiB, the time of a parse
with tlv_parse and with the wire-order cursor, the walk floor, the parse
limit (clear floor + walk floor) and the libmnl peer: on the left the time
per run, on the right the time per byte, both on log scales.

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
    per_run = []
    ctx = {}
    for path in expand(paths):
        with open(path) as f:
            data = json.load(f)
        ctx = data.get("context", ctx)
        med = {}
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            med[name] = b["cpu_time"] * TO_NS[b.get("time_unit", "ns")]
        per_run.append(med)
    names = set().union(*per_run)
    return {n: statistics.median([m[n] for m in per_run if n in m]) for n in names}, ctx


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

    t, ctx = medians(args.json)
    clears = [v for n, v in t.items() if n.startswith("floor_clear1/")]
    clear = min(clears) if clears else None

    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    drawn = 0
    for prefix, label, color, style in SERIES:
        xs, ys = [], []
        for name, v in t.items():
            base = "floor_walk_run" if prefix == "LIMIT" else prefix
            if not name.startswith(base + "/"):
                continue
            if prefix == "LIMIT":
                if clear is None:
                    continue
                v = v + clear
            xs.append(int(name.split("/")[1]))
            ys.append(v)
        if not xs:
            continue
        xs, ys = zip(*sorted(zip(xs, ys)))
        left.plot(xs, ys, style, color=color, marker="o", markersize=3, label=label)
        right.plot(xs, [y / x for x, y in zip(xs, ys)], style, color=color, marker="o",
                   markersize=3, label=label)
        drawn += 1
    if not drawn:
        sys.exit("plot.py: no run-length benchmarks in the JSON")
    for ax, what in ((left, "ns per run"), (right, "ns per byte")):
        ax.set_xscale("log", base=2)
        ax.set_yscale("log")
        ax.set_xlabel("run length (bytes)")
        ax.set_ylabel(what)
        ax.grid(True, which="both", linewidth=0.3)
    left.legend(fontsize=8)
    fig.suptitle("%s, %s" % (ctx.get("velk_compiler", "?"), ctx.get("velk_build_type", "?")),
                 fontsize=10)
    fig.tight_layout()
    fig.savefig(args.out, dpi=args.dpi)
    print("plot.py: wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
