#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The capture benchmark: velk-decode -r beside tshark on one capture.

capture_bench.py --velk VELK_DECODE --make MAKE_CAPTURE [--frames N]
                 [--no-tshark] [--big BYTES] [--smoke]

MAKE_CAPTURE writes a capture of N signalling frames (default one million:
SCTP/M3UA/SCCP/BSSMAP, IPA/TCP/RSL and NS/UDP/BSSGP, see make_capture.cpp)
into a temporary folder; each program then reads it once, its output thrown
away, and its CPU time (user + system) and peak memory are taken from the
kernel's account of the process (wait4). The goals:
  velk-decode --json        at most 1/10 of the CPU of tshark -T json
  velk-decode --stats       at most 1/20 of the CPU of tshark -q -z io,stat,0
tshark decodes the same stacks (IPA on TCP 3003, NS on UDP 23000 by -d).
--big BYTES makes a capture of about that size as well and reads it with
--stats, to show that memory does not grow with the file. --smoke: a few
thousand frames, velk-decode only, and a check of what it counted (the
test bench.capture.smoke).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

TSHARK_DECODE = ["-d", "tcp.port==3003,gsm_ipa", "-d", "udp.port==23000,gprs-ns"]


def measure(cmd, stdout=subprocess.DEVNULL):
    """CPU seconds (user + system), wall seconds and peak memory (MiB) of
    CMD run to its end."""
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    return ru.ru_utime + ru.ru_stime, wall, ru.ru_maxrss / 1024.0, p.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velk", required=True)
    ap.add_argument("--make", required=True)
    ap.add_argument("--frames", type=int, default=1000000)
    ap.add_argument("--no-tshark", action="store_true")
    ap.add_argument("--big", type=int, default=0)
    ap.add_argument("--smoke", action="store_true")
    a = ap.parse_args()
    if a.smoke:
        a.frames, a.no_tshark = 4000, True

    with tempfile.TemporaryDirectory(prefix="velk-capture-bench-") as tmp:
        cap = os.path.join(tmp, "signalling.pcap")
        subprocess.run([a.make, cap, str(a.frames)], check=True)
        size = os.path.getsize(cap)
        print("capture: %d frames, %.1f MB" % (a.frames, size / 1e6))
        if a.smoke:
            out = subprocess.run([a.velk, "-r", cap, "--stats", "--json"], check=True,
                                 stdout=subprocess.PIPE).stdout
            s = json.loads(out)["summary"]
            # The generator's mix: every frame but the NS-ALIVE ones holds a
            # message, all of them valid.
            alive = sum(1 for i in range(a.frames) if i % 4 == 3 and (i // 4) % 32 == 31)
            want = a.frames - alive
            ok = s["frames"] == a.frames and s["messages"] == want and \
                s["checks"].get("valid") == want
            print("smoke: %d frames, %d messages, %s valid: %s"
                  % (s["frames"], s["messages"], s["checks"].get("valid"),
                     "OK" if ok else "FAIL"))
            return 0 if ok else 1

        rows = []
        for label, cmd in (
                ("velk-decode -r (listing)", [a.velk, "-r", cap]),
                ("velk-decode -r --json", [a.velk, "-r", cap, "--json"]),
                ("velk-decode -r --stats", [a.velk, "-r", cap, "--stats"])):
            rows.append((label,) + measure(cmd))
        if not a.no_tshark:
            for label, cmd in (
                    ("tshark -T json", ["tshark", "-n", "-r", cap, "-T", "json"] + TSHARK_DECODE),
                    ("tshark -q -z io,stat,0",
                     ["tshark", "-n", "-r", cap, "-q", "-z", "io,stat,0"] + TSHARK_DECODE)):
                rows.append((label,) + measure(cmd))
        print("%-28s %10s %10s %12s" % ("", "CPU s", "wall s", "peak MiB"))
        for label, cpu, wall, rss, rc in rows:
            print("%-28s %10.2f %10.2f %12.1f%s" % (label, cpu, wall, rss,
                                                    "" if rc in (0, 1) else "  (exit %d)" % rc))
        cpu = {r[0]: r[1] for r in rows}
        good = True
        if not a.no_tshark:
            for ours, theirs, goal in (
                    ("velk-decode -r --json", "tshark -T json", 10),
                    ("velk-decode -r --stats", "tshark -q -z io,stat,0", 20)):
                ratio = cpu[theirs] / cpu[ours] if cpu[ours] > 0 else float("inf")
                met = ratio >= goal
                good = good and met
                print("%s: %.0f times less CPU than %s (goal %d): %s"
                      % (ours, ratio, theirs, goal, "met" if met else "MISSED"))
        if a.big:
            big = os.path.join(tmp, "big.pcap")
            frames = int(a.frames * a.big / size)
            os.remove(cap)
            subprocess.run([a.make, big, str(frames)], check=True)
            c, w, rss, rc = measure([a.velk, "-r", big, "--stats"])
            print("big capture: %d frames, %.2f GB: --stats %.1f s CPU, peak %.1f MiB"
                  % (frames, os.path.getsize(big) / 1e9, c, rss))
        return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
