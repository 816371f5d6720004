#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Run the benchmark binary and print each goal with its verdict.

Every figure of the codec is read as a ratio to a floor measured in the same
run (bench/floors.h), or to the libmnl peer: the medians of --repetitions
repetitions, run in random interleaving so that a slow spell of a noisy
machine hits all benchmarks alike. Prints one table: figure, what it is
measured against, ratio, goal, PASS/FAIL (n/a where a benchmark is not
built); then figures without a goal, and the run-length family with its
linearity goal.

Exit status: 0 whatever the verdicts, unless --strict (then 1 when a goal is
missed); 2 when the benchmark does not run or a benchmark reports an error
(a setup check failed, so its figures mean nothing).

  python3 bench/ratios.py --bench build/bench/velk_bench
  python3 bench/ratios.py --bench build/bench/velk_bench --cpu 3 --runs 3
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

# The sets every parser goal holds on (bench/bench_tlv.cpp).
PARSE_SETS = ["i", "ii", "iii", "iv", "bssmap", "empty"]

# The goals. Each compares FIG (a benchmark) with REF (a sum of benchmarks)
# as FIG / REF; "<=" goals bound that ratio from above, ">=" goals from
# below. CLEAR1 and CLEAR3 stand for the clear floor of one and of three
# tables: the fastest of the floor_clear benchmarks.
def goals():
    out = []
    for s in PARSE_SETS:
        out.append(("tlv_parse/" + s, ["CLEAR1", "floor_walk/" + s], "<=", 1.15,
                    "tlv_parse within 1.15x of the parse limit"))
    for s in PARSE_SETS:
        out.append(("tlv_parse2x3/" + s, ["CLEAR3", "floor_walk/" + s], "<=", 1.15,
                    "tlv_parse2 (3 tables) within 1.15x of the parse limit"))
    for s in PARSE_SETS:
        out.append(("tlv_cursor/" + s, ["floor_walk/" + s], "<=", 1.25,
                    "the cursor over a whole message within 1.25x of the walk floor"))
    out.append(("tlv_parse/i", ["tlv_cursor/i"], ">=", 4.0,
                "the cursor >= 4x faster than tlv_parse on the 26-byte message"))
    out.append(("msg_parse_check/bssmap", ["tlv_parse/bssmap"], "<=", 1.30,
                "parse + check of a BSSMAP message within 1.3x of tlv_parse"))
    for s in ["i", "ii", "bssmap"]:
        out.append(("tlv_encode/" + s, ["floor_encode/" + s], "<=", 1.50,
                    "tlv_encode within 1.5x of the encode floor"))
    for s in ["i", "ii", "bssmap"]:
        out.append(("tlv_encode_ordered/" + s, ["floor_copy/" + s], "<=", 1.50,
                    "tlv_encode_ordered within 1.5x of the copy floor (no scan)"))
    out.append(("msg_encode/bssmap", ["floor_msg_encode/bssmap"], "<=", 1.50,
                "the message encoder within 1.5x of the encode floor"))
    out.append(("peer_mnl/ii", ["tlv_parse/ii"], ">=", 1.80,
                "ahead of libmnl by >= 1.8x on the 150-byte set (ii, 137 bytes)"))
    out.append(("peer_mnl/iii", ["tlv_parse/iii"], ">=", 2.50,
                "ahead of libmnl by >= 2.5x on the 256-element set (iii)"))
    return out


# Figures without a goal, each against a reference.
INFO = [
    ("floor_clear1/memset", ["floor_clear1/avx2"]),
    ("floor_clear1/sse2", ["floor_clear1/avx2"]),
    ("floor_clear3/memset", ["floor_clear3/avx2"]),
    ("floor_clear3/sse2", ["floor_clear3/avx2"]),
    ("shift/mixed_run", None),
]

RUN_LENGTHS = [16, 64, 256, 1024, 4096, 16384, 65536]
# The run-length family is linear when every length's time lies within this
# fraction of the straight line a + b * length fitted to all of them (least
# squares on relative errors).
LINEAR_TOL = 0.15

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def run_once(args):
    cmd = []
    if args.cpu is not None:
        if not shutil.which("taskset"):
            sys.exit("ratios.py: --cpu needs taskset")
        cmd += ["taskset", "-c", str(args.cpu)]
    cmd += [
        args.bench,
        "--benchmark_repetitions=%d" % args.repetitions,
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true",
        "--benchmark_format=json",
        "--benchmark_min_time=%g" % args.min_time,
    ]
    if args.filter:
        cmd.append("--benchmark_filter=" + args.filter)
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        data = json.loads(proc.stdout)
    except json.JSONDecodeError:
        sys.stderr.write(proc.stderr)
        sys.exit("ratios.py: the benchmark gave no JSON (exit status %d)" % proc.returncode)
    return data, proc.returncode


def medians(data, metric):
    """Median time in ns per benchmark name, and the names that failed."""
    out, errors = {}, {}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            out[name] = b[metric] * TO_NS[b.get("time_unit", "ns")]
    return out, errors


def verdict(ratio, op, target):
    ok = ratio <= target if op == "<=" else ratio >= target
    return "PASS" if ok else "FAIL"


def value(t, name):
    """The median of NAME, or of the clear floor (CLEAR1, CLEAR3): the
    fastest floor_clear benchmark of one or three tables."""
    if name in ("CLEAR1", "CLEAR3"):
        pre = "floor_clear%s/" % name[-1]
        cands = [(v, n) for n, v in t.items() if n.startswith(pre)]
        if not cands:
            return None, name
        v, n = min(cands)
        return v, n
    return t.get(name), name


def linear_fit(points):
    """a, b of t = a + b * n by least squares on relative errors."""
    # Minimise sum(((t - a - b n) / t)^2): weighted least squares, w = 1/t^2.
    sw = swn = swnn = swt = swnt = 0.0
    for n, v in points:
        w = 1.0 / (v * v)
        sw += w
        swn += w * n
        swnn += w * n * n
        swt += w * v
        swnt += w * n * v
    det = sw * swnn - swn * swn
    b = (sw * swnt - swn * swt) / det
    a = (swt - b * swn) / sw
    return a, b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", default=os.path.join(here, "..", "build", "bench", "velk_bench"),
                    help="the benchmark binary (default: build/bench/velk_bench)")
    ap.add_argument("--repetitions", type=int, default=10,
                    help="repetitions per benchmark, at least 10 (default 10)")
    ap.add_argument("--min-time", type=float, default=0.1,
                    help="seconds per repetition (default 0.1)")
    ap.add_argument("--runs", type=int, default=1,
                    help="run the binary this often and take the median of its medians")
    ap.add_argument("--cpu", type=int, help="pin to this CPU with taskset")
    ap.add_argument("--metric", choices=["cpu_time", "real_time"], default="cpu_time")
    ap.add_argument("--filter", help="--benchmark_filter to pass on (partial tables)")
    ap.add_argument("--json-out",
                    help="save the raw JSON here (with --runs N: one file per run, .1 to .N)")
    ap.add_argument("--json-in", action="append",
                    help="read saved JSON instead of running (may be repeated)")
    ap.add_argument("--strict", action="store_true", help="exit 1 when a target fails")
    args = ap.parse_args()
    if args.repetitions < 10:
        ap.error("--repetitions must be at least 10")

    runs = []
    if args.json_in:
        for path in args.json_in:
            with open(path) as f:
                runs.append(json.load(f))
    else:
        for k in range(args.runs):
            data, _ = run_once(args)
            runs.append(data)
            if args.json_out:
                path = args.json_out if args.runs == 1 else "%s.%d" % (args.json_out, k + 1)
                with open(path, "w") as f:
                    json.dump(data, f, indent=1)

    per_run = []
    errors = {}
    for data in runs:
        med, err = medians(data, args.metric)
        per_run.append(med)
        errors.update(err)
    names = set().union(*per_run) if per_run else set()
    t = {n: statistics.median([m[n] for m in per_run if n in m]) for n in names}

    ctx = runs[-1].get("context", {})
    avx2 = ctx.get("velk_avx2") == "yes"
    print("machine:   %s, %s CPUs%s" % (cpu_model(), ctx.get("num_cpus", "?"),
                                         ", pinned to CPU %d" % args.cpu
                                         if args.cpu is not None else ""))
    print("build:     %s, %s; AVX2 %s; peer %s" % (
        ctx.get("velk_compiler", "?"), ctx.get("velk_build_type", "?"),
        "yes" if avx2 else "no", ctx.get("velk_peer", "?")))
    print("method:    median %s of %d repetitions x %g s, random interleaving, %d run(s)"
          % (args.metric, args.repetitions, args.min_time, len(runs)))
    if ctx.get("velk_build_type", "").lower() in ("debug", ""):
        print("WARNING:   not an optimised build; the figures mean little")
    print()

    failed = 0
    missing = 0
    rows = [("figure", "ns", "against", "ns", "ratio", "goal", "")]
    for fig, refs, op, target, _ in goals():
        fv = t.get(fig)
        parts = [value(t, r) for r in refs]
        if fv is None or any(v is None for v, _ in parts):
            if not args.filter:
                rows.append((fig, "-", " + ".join(n for _, n in parts), "-", "-",
                             "%s %.2f" % (op, target), "n/a"))
                missing += 1
            continue
        rv = sum(v for v, _ in parts)
        r = fv / rv
        v = verdict(r, op, target)
        if v == "FAIL":
            failed += 1
        rows.append((fig, "%.1f" % fv, " + ".join(n for _, n in parts), "%.1f" % rv,
                     "%.3f" % r, "%s %.2f" % (op, target), v))
    for fig, refs in INFO:
        if fig not in t:
            continue
        if refs is None:
            rows.append((fig, "%.1f" % t[fig], "", "", "", "", ""))
        elif all(r in t for r in refs):
            rv = sum(t[r] for r in refs)
            rows.append((fig, "%.1f" % t[fig], " + ".join(refs), "%.1f" % rv,
                         "%.3f" % (t[fig] / rv), "", "-"))

    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) if i in (0, 2) else c.rjust(w)
                        for i, (c, w) in enumerate(zip(r, widths))).rstrip())

    # The run-length family: the codec, the floors and the peer at each
    # length, and whether the codec's cost is a straight line in the length.
    fam = [(n, t.get("tlv_parse_run/%d" % n)) for n in RUN_LENGTHS]
    fam = [f for f in fam if f[1] is not None]
    if len(fam) >= 3:
        clear1, _ = value(t, "CLEAR1")
        a, b = linear_fit(fam)
        print()
        print("run length  tlv_parse ns  ns/byte  fit ns  off fit  walk floor  "
              "parse limit  ratio  cursor ns  libmnl ns")
        worst = 0.0
        for n, lib in fam:
            fit = a + b * n
            off = lib / fit - 1.0
            worst = max(worst, abs(off))
            walk = t.get("floor_walk_run/%d" % n)
            limit = walk + clear1 if walk is not None and clear1 is not None else None
            cur = t.get("tlv_cursor_run/%d" % n)
            peer = t.get("peer_mnl_run/%d" % n)
            print("%10d  %12.1f  %7.3f  %6.1f  %+6.1f%%  %10s  %11s  %5s  %9s  %9s" % (
                n, lib, lib / n, fit, 100 * off,
                "%.1f" % walk if walk is not None else "-",
                "%.1f" % limit if limit else "-",
                "%.3f" % (lib / limit) if limit else "-",
                "%.1f" % cur if cur is not None else "-",
                "%.1f" % peer if peer is not None else "-"))
        ok = worst <= LINEAR_TOL and len(fam) == len(RUN_LENGTHS)
        if not ok:
            failed += 1
        print("linear from %d B to %d B: %.1f ns + %.3f ns/byte, every length within "
              "%.1f%% of it (goal <= %.0f%%)  %s"
              % (fam[0][0], fam[-1][0], a, b, 100 * worst, 100 * LINEAR_TOL,
                 "PASS" if ok else "FAIL"))

    if errors:
        print()
        for name, msg in sorted(errors.items()):
            print("ERROR %s: %s" % (name, msg))
        return 2
    print()
    if failed:
        print("%d goal(s) missed" % failed)
    else:
        print("all goals hold")
    if missing:
        print("%d goal(s) not measured (n/a: a benchmark not built or filtered out)" % missing)
    return 1 if args.strict and failed else 0


if __name__ == "__main__":
    sys.exit(main())
