#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Every message the peer generator builds, through velk-decode --json and
velk-encode, comes back byte for byte.

roundtrip.py PROTOCOL PEER_GEN VELK_DECODE VELK_ENCODE

The generator writes each message's elements in the order of its definition
and in the layouts of the library's table, so each message that meets its
definition must come back the same; the few it builds without an element the
peer decoder cannot take (see peer_gen) are refused by velk-encode, and only
those. Exit status 0 when that holds, 1 otherwise.
"""
import json
import subprocess
import sys
import tempfile


def main():
    proto, gen, decode, encode = sys.argv[1:5]
    out = subprocess.run([gen, proto], check=True, stdout=subprocess.PIPE).stdout.decode()
    msgs = [line[4:] for line in out.splitlines() if line.startswith("hex ")]
    if not msgs:
        sys.exit("FAIL: the generator wrote no messages")
    with tempfile.NamedTemporaryFile("w", suffix=".hex") as f:
        f.write("\n".join(msgs) + "\n")
        f.flush()
        # exit status 1: a message with a value that does not decode (a
        # stretched value of fill octets), whose element is then written
        # from its hex
        d = subprocess.run([decode, "--proto", proto, "--json", "-f", f.name],
                           stdout=subprocess.PIPE)
    if d.returncode > 1:
        sys.exit("FAIL: velk-decode exit status %d" % d.returncode)
    records = d.stdout.decode().splitlines()
    e = subprocess.run([encode], input=d.stdout, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # The encoder refuses what it would lose or read back otherwise
    # (missing, unexpected and repeated elements), not a value of a length
    # its element does not allow (a stretched value).
    valid = [m for m, r in zip(msgs, records)
             if json.loads(r)["check"]
             and json.loads(r)["check"]["result"] in ("valid", "bad length")]
    back = e.stdout.decode().splitlines()
    refused = len(msgs) - len(valid)
    faults = []
    if e.returncode != (1 if refused else 0):
        faults.append("velk-encode exit status %d" % e.returncode)
    if len(e.stderr.decode().splitlines()) != refused:
        faults.append("velk-encode refused other messages than those that fail their check:\n"
                      + e.stderr.decode()[:2000])
    for m, b in zip(valid, back):
        if m != b:
            faults.append("%s came back as %s" % (m, b))
    if len(back) != len(valid):
        faults.append("%d messages back of %d" % (len(back), len(valid)))
    print("%s: %d messages, %d meeting their definitions came back through velk-decode --json "
          "and velk-encode, %d refused as they do not" % (proto, len(msgs), len(valid), refused))
    for x in faults[:20]:
        print("FAIL: " + x)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
