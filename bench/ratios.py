#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Run the benchmark binaries and print each goal with its verdict.

Every figure of the codec is read as a ratio to a floor measured in the same
run (bench/floors.h), or to the libmnl peer: the medians of --repetitions
repetitions, run in random interleaving so that a slow spell of a noisy
machine hits all benchmarks alike. --bench may be given once per build (a
g++ and a clang build, say): each build is run in turn and gets its own
columns. Prints the CPU model and the commit, then one table: figure, what
it is measured against, the goal, and per build the figure, the ratio and
PASS/FAIL (n/a where a benchmark is not built); then figures without a goal,
and per build the run-length family with its linearity goals.

Exit status: 0 whatever the verdicts, unless --strict (then 1 when a goal is
missed); 2 when a benchmark does not run or reports an error (a setup check
failed, so its figures mean nothing).

  python3 bench/ratios.py --bench build/bench/velk_bench
  python3 bench/ratios.py --bench build-gcc/bench/velk_bench \
      --bench build-clang/bench/velk_bench --cpu 3 --runs 3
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
        out.append(("tlv_parse/" + s, ["CLEAR1", "floor_walk/" + s], "<=", 1.15))
    for s in PARSE_SETS:
        out.append(("tlv_parse2x3/" + s, ["CLEAR3", "floor_walk/" + s], "<=", 1.15))
    for s in PARSE_SETS:
        out.append(("tlv_cursor/" + s, ["floor_walk/" + s], "<=", 1.25))
    out.append(("tlv_parse/i", ["tlv_cursor/i"], ">=", 4.0))
    out.append(("msg_parse_check/bssmap", ["tlv_parse/bssmap"], "<=", 1.30))
    out.append(("msg_parse_check/complete_layer3_dtap",
                ["msg_parse_check/complete_layer3_bssmap"], "<=", 1.00))
    for s in ["i", "ii", "bssmap"]:
        out.append(("tlv_encode/" + s, ["floor_encode/" + s], "<=", 1.50))
    for s in ["i", "ii", "bssmap"]:
        out.append(("tlv_encode_ordered/" + s, ["floor_copy/" + s], "<=", 2.00))
    out.append(("msg_encode/bssmap", ["floor_msg_encode/bssmap"], "<=", 1.50))
    out.append(("peer_mnl/ii", ["tlv_parse/ii"], ">=", 1.80))
    out.append(("peer_mnl/iii", ["tlv_parse/iii"], ">=", 2.50))
    return out


# Figures without a goal, each against a reference (CLEAR1 and CLEAR3 as
# above).
INFO = [("floor_clear%d/%s" % (n, w), ["CLEAR%d" % n])
        for n in (1, 3) for w in ("avx512", "avx2", "sse2", "memset")]
INFO.append(("shift/mixed_run", None))

RUN_LENGTHS = [16, 64, 256, 1024, 4096, 16384, 65536]
# The families whose cost must be a straight line in the run length: every
# length's time within this fraction of the line a + b * bytes fitted to all
# of them (least squares on relative errors).
LINEAR = ["tlv_parse_run", "tlv_cursor_run"]
LINEAR_TOL = 0.10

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


def commit():
    here = os.path.dirname(os.path.abspath(__file__))
    try:
        out = subprocess.run(["git", "-C", here, "describe", "--always", "--dirty"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return out.stdout.strip() or "unknown"
    except OSError:
        return "unknown"


def run_once(args, bench):
    cmd = []
    if args.cpu is not None:
        if not shutil.which("taskset"):
            sys.exit("ratios.py: --cpu needs taskset")
        cmd += ["taskset", "-c", str(args.cpu)]
    cmd += [
        bench,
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
        sys.exit("ratios.py: %s gave no JSON (exit status %d)" % (bench, proc.returncode))
    return data


def medians(data, metric):
    """Median time in ns and bytes per iteration per benchmark name, and the
    names that failed."""
    out, size, errors = {}, {}, {}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            ns = b[metric] * TO_NS[b.get("time_unit", "ns")]
            out[name] = ns
            if b.get("bytes_per_second"):
                size[name] = b["bytes_per_second"] * ns * 1e-9
    return out, size, errors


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


class Build:
    """The kept or fresh runs of one benchmark binary."""

    def __init__(self, runs, metric):
        self.runs = runs
        per_run, sizes = [], []
        self.errors = {}
        for data in runs:
            med, size, err = medians(data, metric)
            per_run.append(med)
            sizes.append(size)
            self.errors.update(err)
        names = set().union(*per_run) if per_run else set()
        self.t = {n: statistics.median([m[n] for m in per_run if n in m]) for n in names}
        self.size = {n: statistics.median([m[n] for m in sizes if n in m])
                     for n in set().union(*sizes)} if sizes else {}
        self.ctx = runs[-1].get("context", {}) if runs else {}
        self.label = self.ctx.get("velk_compiler", "?").strip()
        short = self.label.split()
        self.short = " ".join(short[:2]) if short else "?"


def print_table(rows, left=(0, 1)):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) if i in left else c.rjust(w)
                        for i, (c, w) in enumerate(zip(r, widths))).rstrip())


def run_family(b, fam_name):
    """The points (bytes per run, ns) of a run-length family."""
    pts = []
    for n in RUN_LENGTHS:
        name = "%s/%d" % (fam_name, n)
        if name in b.t:
            pts.append((b.size.get(name, n), b.t[name], n))
    return pts


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", action="append",
                    help="a benchmark binary; give it once per build to compare "
                         "(default: build/bench/velk_bench)")
    ap.add_argument("--repetitions", type=int, default=10,
                    help="repetitions per benchmark, at least 10 (default 10)")
    ap.add_argument("--min-time", type=float, default=0.1,
                    help="seconds per repetition (default 0.1)")
    ap.add_argument("--runs", type=int, default=1,
                    help="run each binary this often and take the median of its medians")
    ap.add_argument("--cpu", type=int, help="pin to this CPU with taskset")
    ap.add_argument("--metric", choices=["cpu_time", "real_time"], default="cpu_time")
    ap.add_argument("--filter", help="--benchmark_filter to pass on (partial tables)")
    ap.add_argument("--json-out",
                    help="save the raw JSON here: FILE.<build>.<run>.json, build and run "
                         "counted from 1")
    ap.add_argument("--json-in", action="append",
                    help="read saved JSON instead of running (may be repeated; files are "
                         "grouped into builds by the compiler they name)")
    ap.add_argument("--strict", action="store_true", help="exit 1 when a target fails")
    args = ap.parse_args()
    if args.repetitions < 10:
        ap.error("--repetitions must be at least 10")

    groups = {}
    if args.json_in:
        for path in args.json_in:
            with open(path) as f:
                data = json.load(f)
            key = data.get("context", {}).get("velk_compiler", "?")
            groups.setdefault(key, []).append(data)
    else:
        benches = args.bench or [os.path.join(here, "..", "build", "bench", "velk_bench")]
        for bi, bench in enumerate(benches):
            runs = []
            for k in range(args.runs):
                data = run_once(args, bench)
                runs.append(data)
                if args.json_out:
                    with open("%s.%d.%d.json" % (args.json_out, bi + 1, k + 1), "w") as f:
                        json.dump(data, f, indent=1)
            groups["%d:%s" % (bi, bench)] = runs
    builds = [Build(runs, args.metric) for runs in groups.values()]

    ctx = builds[0].ctx
    print("CPU:       %s, %s CPUs%s" % (ctx.get("velk_cpu") or cpu_model(),
                                         ctx.get("num_cpus", "?"),
                                         ", pinned to CPU %d" % args.cpu
                                         if args.cpu is not None else ""))
    if not args.json_in:
        print("commit:    %s" % commit())
    for b in builds:
        c = b.ctx
        print("build:     %s, %s; AVX2 %s, AVX-512F %s; peer %s" % (
            b.label, c.get("velk_build_type", "?"), c.get("velk_avx2", "?"),
            c.get("velk_avx512", "?"), c.get("velk_peer", "?")))
        if c.get("velk_build_type", "").lower() in ("debug", ""):
            print("WARNING:   %s is not an optimised build; its figures mean little" % b.label)
    print("method:    median %s of %d repetitions x %g s, random interleaving, %d run(s)"
          % (args.metric, args.repetitions, args.min_time, len(builds[0].runs)))
    print()

    failed = {b.label: 0 for b in builds}
    missing = 0
    hdr = ["figure", "against", "goal"]
    for b in builds:
        hdr += [b.short + " ns", "ref ns", "ratio", ""]
    rows = [tuple(hdr)]
    for fig, refs, op, target in goals():
        row = [fig, " + ".join(refs), "%s %.2f" % (op, target)]
        shown = False
        for b in builds:
            fv = b.t.get(fig)
            parts = [value(b.t, r) for r in refs]
            if fv is None or any(v is None for v, _ in parts):
                row += ["-", "-", "-", "n/a"]
                missing += 1
                continue
            shown = True
            rv = sum(v for v, _ in parts)
            r = fv / rv
            v = verdict(r, op, target)
            if v == "FAIL":
                failed[b.label] += 1
            row += ["%.1f" % fv, "%.1f" % rv, "%.3f" % r, v]
        if shown or not args.filter:
            rows.append(tuple(row))
    for fig, refs in INFO:
        row = [fig, " + ".join(refs) if refs else "", ""]
        shown = False
        for b in builds:
            if fig not in b.t:
                row += ["", "", "", ""]
                continue
            shown = True
            if refs is None:
                row += ["%.1f" % b.t[fig], "", "", ""]
            else:
                rv = sum(value(b.t, r)[0] or 0 for r in refs)
                row += ["%.1f" % b.t[fig], "%.1f" % rv,
                        "%.3f" % (b.t[fig] / rv) if rv else "-", "-"]
        if shown:
            rows.append(tuple(row))
    print_table(rows)

    # The run-length families of each build: the codec, the floors and the
    # peer at each length, and whether the codec's cost is a straight line
    # in the bytes of a run.
    for b in builds:
        fams = {f: run_family(b, f) for f in LINEAR}
        if not any(len(p) >= 3 for p in fams.values()):
            continue
        clear1, _ = value(b.t, "CLEAR1")
        print()
        print("%s, runs of at least N bytes cut from one stream of elements:" % b.label)
        rows = [("N", "bytes", "tlv_parse", "/byte", "off fit", "cursor", "/byte", "off fit",
                 "walk floor", "parse limit", "parse/limit", "libmnl")]
        fits = {}
        for f, pts in fams.items():
            if len(pts) >= 3:
                fits[f] = linear_fit([(x, v) for x, v, _ in pts])
        parse = {n: (x, v) for x, v, n in fams["tlv_parse_run"]}
        cursor = {n: (x, v) for x, v, n in fams["tlv_cursor_run"]}

        def off(f, x, v):
            if f not in fits:
                return "-"
            a, bb = fits[f]
            return "%+.1f%%" % (100 * (v / (a + bb * x) - 1))
        for n in RUN_LENGTHS:
            if n not in parse and n not in cursor:
                continue
            x, pv = parse.get(n, (None, None))
            cx, cv = cursor.get(n, (None, None))
            x = x or cx
            walk = b.t.get("floor_walk_run/%d" % n)
            limit = walk + clear1 if walk is not None and clear1 is not None else None
            peer = b.t.get("peer_mnl_run/%d" % n)
            rows.append(("%d" % n, "%.1f" % x,
                         "%.1f" % pv if pv else "-", "%.3f" % (pv / x) if pv else "-",
                         off("tlv_parse_run", x, pv) if pv else "-",
                         "%.1f" % cv if cv else "-", "%.3f" % (cv / x) if cv else "-",
                         off("tlv_cursor_run", x, cv) if cv else "-",
                         "%.1f" % walk if walk is not None else "-",
                         "%.1f" % limit if limit else "-",
                         "%.3f" % (pv / limit) if limit and pv else "-",
                         "%.1f" % peer if peer is not None else "-"))
        print_table(rows, left=())
        for f, pts in fams.items():
            if f not in fits:
                continue
            a, bb = fits[f]
            worst = max(abs(v / (a + bb * x) - 1) for x, v, _ in pts)
            ok = worst <= LINEAR_TOL and len(pts) == len(RUN_LENGTHS)
            if not ok:
                failed[b.label] += 1
            print("%s linear from %d B to %d B: %.1f ns + %.3f ns/byte, every length "
                  "within %.1f%% of it (goal <= %.0f%%)  %s"
                  % (f, pts[0][2], pts[-1][2], a, bb, 100 * worst, 100 * LINEAR_TOL,
                     "PASS" if ok else "FAIL"))

    errors = {}
    for b in builds:
        for name, msg in b.errors.items():
            errors["%s: %s" % (b.label, name)] = msg
    if errors:
        print()
        for name, msg in sorted(errors.items()):
            print("ERROR %s: %s" % (name, msg))
        return 2
    print()
    for b in builds:
        n = failed[b.label]
        print("%s: %s" % (b.label, "%d goal(s) missed" % n if n else "all goals hold"))
    if missing:
        print("%d figure(s) not measured (n/a: a benchmark not built or filtered out)"
              % missing)
    return 1 if args.strict and any(failed.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
