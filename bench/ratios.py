#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Run the benchmark binary and print each figure beside its limit.

Every figure of the codec is read as a ratio to a limit measured in the same
run (bench/limits.h): the medians of --repetitions repetitions, run in random
interleaving so that a slow spell of a noisy machine hits all benchmarks
alike. Prints one table: figure, limit, ratio, target, PASS/FAIL; then the
figures that have no target (clear variants, shift functions, the run-length
family).

Exit status: 0 whatever the verdicts, unless --strict (then 1 when a target
fails); 2 when the benchmark does not run or a benchmark reports an error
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

# figure, its limit, target ratio (figure / limit must not exceed it).
TARGETS = [
    ("tlv_parse/i", "limit_walk/i", 1.15),
    ("tlv_parse/ii", "limit_walk/ii", 1.25),
    ("tlv_parse/iii", "limit_walk/iii", 1.30),
    ("tlv_parse/iv", "limit_walk/iv", 1.30),
    ("tlv_parse2x3/ii", "limit_walk2x3/ii", 1.25),
    ("tlv_parse2x3/iii", "limit_walk2x3/iii", 1.25),
    ("tlv_encode/i", "limit_encode/i", 1.50),
    ("tlv_encode/ii", "limit_encode/ii", 1.50),
    ("tlv_encode_ordered/i", "limit_encode_ordered/i", 1.50),
    ("tlv_encode_ordered/ii", "limit_encode_ordered/ii", 1.50),
]

# The clear of the tables (what is left of a parse of an empty run) against
# the 32-byte-store floor; a target only where the machine has AVX2.
CLEAR_TARGETS = [
    ("tlv_parse/empty", "limit_clear1/avx2", 1.10),
    ("tlv_parse2x3/empty", "limit_clear3/avx2", 1.10),
]

# Figures without a target, each against a reference: what the fallbacks
# and a wider encoder scan would give.
INFO = [
    ("limit_clear1/memset", "limit_clear1/avx2"),
    ("limit_clear1/sse2", "limit_clear1/avx2"),
    ("limit_clear1/avx2_at16", "limit_clear1/avx2"),
    ("limit_clear3/memset", "limit_clear3/avx2"),
    ("limit_clear3/sse2", "limit_clear3/avx2"),
    ("limit_encode_wide/i", "limit_encode/i"),
    ("limit_encode_wide/ii", "limit_encode/ii"),
    ("shift/mixed_run", None),
]

RUN_LENGTHS = [16, 64, 256, 1024, 4096, 16384, 65536]
# The run-length family is linear when the cost of each further byte, from
# 1 KiB on, stays within this factor from one length to the next.
FLAT_SPREAD = 1.25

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


def verdict(ratio, target):
    return "PASS" if ratio <= target else "FAIL"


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
    print("build:     %s, %s; AVX2 %s" % (ctx.get("velk_compiler", "?"),
                                          ctx.get("velk_build_type", "?"),
                                          "yes" if avx2 else "no"))
    print("method:    median %s of %d repetitions x %g s, random interleaving, %d run(s)"
          % (args.metric, args.repetitions, args.min_time, len(runs)))
    if ctx.get("velk_build_type", "").lower() in ("debug", ""):
        print("WARNING:   not an optimised build; the figures mean little")
    print()

    failed = 0
    rows = [("figure", "ns", "limit", "ns", "ratio", "target", "")]

    def row(fig, lim, target):
        nonlocal failed
        if fig not in t or lim not in t:
            return
        r = t[fig] / t[lim]
        v = verdict(r, target) if target else "-"
        if v == "FAIL":
            failed += 1
        rows.append((fig, "%.1f" % t[fig], lim, "%.1f" % t[lim], "%.3f" % r,
                     "<= %.2f" % target if target else "", v))

    for fig, lim, target in TARGETS:
        row(fig, lim, target)
    for fig, lim, target in CLEAR_TARGETS:
        if avx2:
            row(fig, lim, target)
        else:
            row(fig, lim.replace("avx2", "memset"), None)
    for fig, ref in INFO:
        if fig in t and ref is None:
            rows.append((fig, "%.1f" % t[fig], "", "", "", "", ""))
        elif ref:
            row(fig, ref, None)

    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) if i in (0, 2) else c.rjust(w)
                        for i, (c, w) in enumerate(zip(r, widths))).rstrip())

    # The run-length family: ns per byte, the cost of each further byte, and
    # the ratio to the bare walk at the same length.
    fam = [(n, t.get("tlv_parse_run/%d" % n), t.get("limit_walk_run/%d" % n))
           for n in RUN_LENGTHS]
    fam = [f for f in fam if f[1] is not None]
    if fam:
        print()
        print("run length  tlv_parse ns  ns/byte  further ns/byte  limit ns  ratio")
        slopes = []
        prev = None
        for n, lib, lim in fam:
            slope = ""
            if prev:
                s = (lib - prev[1]) / (n - prev[0])
                slope = "%.3f" % s
                if n > 1024:
                    slopes.append(s)
            ratio = "%.3f" % (lib / lim) if lim else ""
            print("%10d  %12.1f  %7.3f  %15s  %8s  %5s" % (
                n, lib, lib / n, slope, "%.1f" % lim if lim else "", ratio))
            prev = (n, lib)
        if len(slopes) >= 2 and min(slopes) > 0:
            spread = max(slopes) / min(slopes)
            v = verdict(spread, FLAT_SPREAD)
            if v == "FAIL":
                failed += 1
            print("linear from 1 KiB on: further ns/byte within %.2fx (target <= %.2fx)  %s"
                  % (spread, FLAT_SPREAD, v))

    if errors:
        print()
        for name, msg in sorted(errors.items()):
            print("ERROR %s: %s" % (name, msg))
        return 2
    print()
    print("%d target(s) failed" % failed if failed else "all targets hold")
    return 1 if args.strict and failed else 0


if __name__ == "__main__":
    sys.exit(main())
