#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The layer-3 messages RSL carries behind an L2 pseudo length, and the one
of BSSMAP's Layer 3 Message Contents, as velk-decode --json and tshark read
them.

tshark_l3.py VELK_DECODE

For each fixture (an IMMEDIATE ASSIGN COMMAND and a DELETE INDICATION with
their Full Immediate Assign Info, IMMEDIATE ASSIGNMENT REJECT and EXTENDED
in it too, a SACCH FILLING with a SYSTEM INFORMATION 5 in its L3
Information, a BCCH INFORMATION with a SYSTEM INFORMATION 3 in its Full BCCH
Information, one with a pseudo length that does not match its message; a
CIPHER MODE COMPLETE), both must agree on the L2 pseudo length, the protocol
discriminator and the message type and where it lies; for a message
velk-decode has a definition of, on where each element's fields lie and
what they say. velk-decode must judge the pseudo length as the fixture
says. Exit status 0 when all agree, 1 otherwise, 77 (skipped) without
tshark or text2pcap.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

USER_DLT = 147

# protocol, hex, whether velk-decode finds the pseudo length right (None:
# the message has none)
FIXTURES = [
    # IMMEDIATE ASSIGN COMMAND: IMMEDIATE ASSIGNMENT of SDCCH/8 2 on
    # timeslot 2, ARFCN 925, RA 35, TA 1, padded with rest octets
    ("rsl", "0c16 0190 2b17 2d063f0052039d23456701002b2b2b2b2b2b2b2b2b2b2b", True),
    # DELETE INDICATION: TCH/H on timeslot 2, TSC 5, ARFCN 124, TA 63
    ("rsl", "0c14 0190 2b17 2d063f0012a07c0a12343f002b2b2b2b2b2b2b2b2b2b2b", True),
    # SACCH FILLING: SYSTEM INFORMATION 5, its neighbour cells empty
    ("rsl", "101a 1e05 0b0013 49061d" + "00" * 16, True),
    # BCCH INFORMATION: SYSTEM INFORMATION 3 in Full BCCH Information
    ("rsl", "0c11 0180 1e03 2717 49061b000162f2200001490300286504000000c8002b2b", True),
    # IMMEDIATE ASSIGN COMMAND: IMMEDIATE ASSIGNMENT REJECT of four requests,
    # and IMMEDIATE ASSIGNMENT EXTENDED of two with a starting time
    ("rsl", "0c16 0190 2b17 4d063a00234567 0a2445670a2545670a2645670a2b2b2b", True),
    ("rsl", "0c16 0190 2b17 550639005203 9d2345670112a07c24456702007c12342b", True),
    # the pseudo length one too many (12 for 11 octets)
    ("rsl", "0c16 0190 2b17 31063f0052039d23456701002b2b2b2b2b2b2b2b2b2b2b", False),
    # BSSMAP CIPHER MODE COMPLETE: its Layer 3 Message Contents the RR
    # CIPHERING MODE COMPLETE with the IMEISV, no pseudo length
    ("bssmap", "55 200d 0632 1709333254769810 3254f6 2c01", None),
]

DISSECTORS = {"rsl": "gsm_abis_rsl", "bssmap": "gsm_a_bssmap"}

# An element of velk-decode's layer-3 message: which tshark fields say what
# about it, each with the velk-decode field it must equal ("value0": the
# value's first octet as a number) and the octet of the element it lies at.
ELEMENT_FIELDS = {
    "Channel Description": [("gsm_a.rr.timeslot", "timeslot", 0),
                            ("gsm_a.rr.training_sequence", "tsc", 1),
                            ("gsm_a.rr.hopping_channel", "hopping", 1),
                            ("gsm_a.rr.single_channel_arfcn", "arfcn", 1)],
    "Request Reference": [("gsm_a.rr.ra", "value0", 0)],
    "Timing Advance": [("gsm_a.rr.timing_adv", "value0", 0)],
    # the first digit shares its octet with the identity type, behind the
    # tag and length
    "Mobile Identity": [("gsm_a.imeisv", "digits", 2)],
}


def tshark_packets(dissector, msgs, tmp):
    txt = os.path.join(tmp, "l3.txt")
    pcap = os.path.join(tmp, "l3.pcap")
    with open(txt, "w") as f:
        for h in msgs:
            f.write("000000 " + " ".join(h[i:i + 2] for i in range(0, len(h), 2)) + "\n")
    subprocess.run(["text2pcap", "-q", "-l", str(USER_DLT), txt, pcap], check=True)
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
    uat = 'uat:user_dlts:"User 0 (DLT=%d)","%s","0","","0",""' % (USER_DLT, dissector)
    pdml = subprocess.run(["tshark", "-n", "-o", uat, "-r", pcap, "-T", "pdml"], env=env,
                          check=True, stdout=subprocess.PIPE).stdout
    return ET.fromstring(pdml).findall("packet")


def fields(pkt):
    """Every named field of the packet: name -> [(pos, show)]."""
    out = {}
    for f in pkt.iter("field"):
        if f.get("name"):
            out.setdefault(f.get("name"), []).append((int(f.get("pos", "0")), f.get("show")))
    return out


def number(show):
    return int(show, 16) if show.startswith("0x") else int(show)


def compare(right, pkt, record):
    faults = []
    els = [e for e in record["elements"] if e.get("l3")]
    if len(els) != 1:
        return ["velk-decode nests %d messages, not one" % len(els)]
    el, l3 = els[0], els[0]["l3"]
    # The element's value starts behind its tag and length octets.
    value_at = el["offset"] + (3 if el["layout"] == "TL16V" else 2)
    base = value_at + 1  # the layer-3 message, behind the pseudo length
    f = fields(pkt)
    l2 = l3.get("l2_pseudo_length")
    peer_l2 = f.get("gsm_a.rr.l2_pseudo_len")
    if right is None:
        base = value_at
        if l2 or peer_l2:
            return ["an L2 pseudo length: velk-decode %r, tshark %r" % (l2, peer_l2)]
    elif not l2 or not peer_l2:
        return ["no L2 pseudo length: velk-decode %r, tshark %r" % (l2, peer_l2)]
    else:
        if peer_l2[0] != (value_at, str(l2["length"])):
            faults.append("L2 pseudo length %d at %d, tshark %s at %d"
                          % (l2["length"], value_at, peer_l2[0][1], peer_l2[0][0]))
        if l2["ok"] != right:
            faults.append("velk-decode judges the pseudo length %s"
                          % ("wrong", "right")[l2["ok"]])
    pd = int(l3["header"][1], 16)
    peer_pd = f.get("gsm_a.L3_protocol_discriminator", [(None, "")])[0]
    if peer_pd != (base, "0x%02x" % pd):
        faults.append("protocol discriminator %d, tshark %r" % (pd, peer_pd))
    peer_type = f.get("gsm_a.dtap.msg_rr_type", [(None, "")])[0]
    if peer_type[0] != base + 1 or number(peer_type[1]) != l3["type"]:
        faults.append("type 0x%02x at %d, tshark %r" % (l3["type"], base + 1, peer_type))
    if l3["type"] in (0x3f, 0x39, 0x3a, 0x1b, 0x1d, 0x32) and \
            not l3["check"]["result"] == "valid":
        faults.append("velk-decode: the %s does not pass its check" % l3["name"])
    checked = 0
    for e in l3["elements"]:
        for peer_name, key, rel in ELEMENT_FIELDS.get(e["name"], []):
            at = base + e["offset"] + rel
            want = (int(e["value"][:2], 16) if key == "value0"
                    else int(e["fields"][key]) if e["fields"] else None)
            got = [s for p, s in f.get(peer_name, []) if p == at]
            if not got:
                faults.append("%s: no %s of tshark's at offset %d" % (e["name"], peer_name, at))
            elif number(got[0]) != want:
                faults.append("%s.%s %r, tshark's %s %s" % (e["name"], key, want, peer_name,
                                                            got[0]))
            checked += 1
    # the fields of the channel descriptions, request references and timing
    # advances; of the Mobile Identity
    want = {0x3f: 6, 0x39: 12, 0x3a: 4, 0x32: 1}.get(l3["type"], 0)
    if checked != want:
        faults.append("%d fields compared, not %d" % (checked, want))
    return faults


def main():
    decode = sys.argv[1]
    if not shutil.which("tshark") or not shutil.which("text2pcap"):
        print("tshark or text2pcap not installed: skipped")
        return 77
    msgs = [h.replace(" ", "") for _, h, _ in FIXTURES]
    records, pkts = [], []
    with tempfile.TemporaryDirectory() as tmp:
        for proto, dissector in DISSECTORS.items():
            these = [h for (p, _, _), h in zip(FIXTURES, msgs) if p == proto]
            d = subprocess.run([decode, "--proto", proto, "--json"] + these,
                               stdout=subprocess.PIPE)
            records += [json.loads(line) for line in d.stdout.decode().splitlines()]
            pkts += tshark_packets(dissector, these, tmp)
    order = [h for p in DISSECTORS for (q, _, _), h in zip(FIXTURES, msgs) if q == p]
    if len(records) != len(msgs) or len(pkts) != len(msgs):
        print("FAIL: %d records, %d packets for %d fixtures" % (len(records), len(pkts),
                                                                 len(msgs)))
        return 1
    right_of = {h: r for (_, _, r), h in zip(FIXTURES, msgs)}
    bad = 0
    for h, pkt, rec in zip(order, pkts, records):
        faults = compare(right_of[h], pkt, rec)
        print("%s %s %s" % ("FAIL" if faults else "ok  ", h, rec["name"]))
        for x in faults:
            print("      " + x)
        bad += bool(faults)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
