#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""velk-decode -r against tshark, frame by frame, on captures of every stack.

capture_compare.py VELK_DECODE [CASE...]

Each case builds a capture: its frames go through text2pcap (which adds the
Ethernet, IP, UDP, TCP or SCTP headers itself where a case asks it to; the
cases that need what text2pcap cannot make, such as a VLAN tag, a Linux
cooked header or a TCP gap, write those headers themselves), and the pieces
are joined with mergecap. velk-decode reads the capture as JSON Lines,
tshark dissects it to PDML, and for every frame:
  - both find the same messages (BSSMAP, RSL, BSSGP, and DTAP where
    velk-decode decodes it), in the same order, with the same type name;
  - each message has the same elements: tag, offset from the message type
    (from the message start for RSL), and value length;
  - where velk-decode says where in the frame the message lies, that is
    where tshark puts it.
Besides, each case states what velk-decode alone must show: the stack
path, SCCP types and references, skipped frames, reported faults.

Documented differences (the case says so where one applies):
  - tshark does not follow an IPA stream over a TCP gap: frames behind a
    gap are compared with velk-decode's reading only.
  - A frame cut by the snap length: tshark marks it malformed; velk-decode
    reports the cut with its layer and decodes what lies before the cut.

Exit status 0 when everything agrees, 1 otherwise, 77 (skipped) without
tshark, text2pcap or mergecap.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
from stacks import *  # noqa: E402,F401,F403
import peer_compare  # noqa: E402

SKIPPED = 77

# Messages (hex, as in tests/tools/golden).
ASSIGNMENT_REQUEST = bytes.fromhex(
    "010b030108010100210a09030123456789abcdef7c06c0a8640a0fa07d0580828357ff7f00000001")
CLEAR_COMMAND = bytes.fromhex("20040109")
PAGING = bytes.fromhex("520808292610214365870909" "04deadbeef1a03050001" "2400")
RSL_CHAN_ACT = bytes.fromhex("0821010a030006040001080107010104000d051802360220a0")
RSL_DATA_IND = bytes.fromhex("0202014102000b0010052411035758a6082926200000000010")
RSL_PAGING = bytes.fromhex("0d150190 0e050c05f412345678 2801".replace(" ", ""))
# CM SERVICE REQUEST: service type 1, CKSN 1, classmark 2, IMSI.
CM_SERVICE_REQUEST = bytes.fromhex("052411035758a6082926200000000010")
BSSGP_BVC_RESET = bytes.fromhex("2204820002078108088862f21000010000 01".replace(" ", ""))
BSSGP_PAGING_PS = bytes.fromhex(
    "060d8809620210325476f80a8200001b8662f2100001011883000021208 4c0000001".replace(" ", ""))

# How each protocol shows in PDML (peer_compare's table), and where its
# proto node starts relative to the message velk-decode reads.
CFG = peer_compare.PROTOCOLS
BASE = {"bssmap": 2, "rsl": 0, "bssgp": 0, "dtap": 3}  # bssmap, dtap: behind the BSSAP header
# The messages a capture frame carries: the DTAP inside a Layer 3
# Information is decoded under its element, not as a message of its own.
PDML_PROTO = {CFG[p]["proto"]: p for p in CFG if p in BASE}


def hexdump_lines(frame):
    return "000000 " + " ".join("%02x" % b for b in frame) + "\n"


class Case:
    """A capture made of parts, each part frames with text2pcap options."""

    def __init__(self, name, parts, expect=None, tshark_opts=(), compare=True, velk_opts=()):
        self.name = name
        self.parts = parts  # [(text2pcap options, [frame bytes])]
        self.expect = expect or (lambda recs, faults, err: [])
        self.tshark_opts = list(tshark_opts)
        self.compare = compare  # False: frames where tshark is not the judge
        self.velk_opts = list(velk_opts)


def run(cmd, ok=(0,), env=None):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    if p.returncode not in ok:
        sys.stderr.write(p.stderr.decode(errors="replace"))
        raise SystemExit("capture_compare: %s failed (exit status %d)" % (cmd[0], p.returncode))
    return p


def build(case, tmp):
    files = []
    for i, (opts, frames) in enumerate(case.parts):
        txt = os.path.join(tmp, "%s.%d.txt" % (case.name, i))
        out = os.path.join(tmp, "%s.%d.pcap" % (case.name, i))
        with open(txt, "w") as f:
            for fr in frames:
                f.write(hexdump_lines(fr))
        run(["text2pcap", "-q", "-F", "pcap"] + opts + [txt, out])
        files.append(out)
    pcap = os.path.join(tmp, case.name + ".pcap")
    if len(files) == 1:
        shutil.copy(files[0], pcap)
    else:
        run(["mergecap", "-F", "pcap", "-a", "-w", pcap] + files)
    return pcap


def velk(decode, pcap, opts):
    p = run([decode, "-r", pcap, "--json"] + opts, ok=(0, 1))
    recs, faults = {}, []
    for line in p.stdout.decode().splitlines():
        j = json.loads(line)
        if "fault" in j:
            faults.append(j)
        else:
            recs.setdefault(j["frame"], []).append(j)
    return recs, faults, p.stderr.decode()


def tshark(pcap, tmp, opts):
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
    p = run(["tshark", "-n", "-r", pcap, "-T", "pdml"] + opts, env=env)
    pkts = ET.fromstring(p.stdout).findall("packet")
    out = {}
    def inside(node, msgs):
        pos = int(node.get("pos"))
        return any(int(m.get("pos")) < pos < int(m.get("pos")) + int(m.get("size"))
                   for _, m in msgs)

    def ours_in(node, msgs):
        # A message of ours, not what it carries (the layer 3 message in an
        # RSL or BSSMAP element is shown as DTAP within its bytes).
        for child in node.findall("proto"):
            name = PDML_PROTO.get(child.get("name"))
            if name and not inside(child, msgs):
                msgs.append((name, child))
            elif not name:
                ours_in(child, msgs)

    for n, pkt in enumerate(pkts, 1):
        msgs = []
        ours_in(pkt, msgs)
        out[n] = msgs
    return out


def tshark_message(name, node):
    """Type name, position and elements (tag, offset from the proto node,
    value length) of one message of tshark's."""
    cfg = CFG[name]
    wrap = ET.Element("packet")
    wrap.append(node)
    # An element shown without a size ends where the next one starts.
    els, _ = peer_compare.peer_elements(cfg, wrap, set(range(256)))
    pos = int(node.get("pos"))
    return (peer_compare.peer_type_name(cfg, wrap), pos,
            [(t, p - pos, vlen) for (t, p, vofs, vlen, size) in els])


def positional(layout):
    """An element read by its place (V, LV, ...), which tshark shows without
    a tag."""
    return layout.startswith(("V", "LV", "REST"))


def ours(rec):
    base = BASE[rec["proto"]]
    return (rec["name"], None if rec["frame_offset"] is None else rec["frame_offset"] + base,
            [(-1 if positional(e["layout"]) else e["iei"], e["offset"] - base, e["length"])
             for e in rec["elements"]])


def compare_frames(case, recs, peer):
    why = []
    for n in sorted(set(recs) | set(k for k, v in peer.items() if v)):
        a = [r for r in recs.get(n, []) if r["proto"] in BASE]
        b = peer.get(n, [])
        if len(a) != len(b):
            why.append("frame %d: velk-decode finds %d messages, tshark %d" % (n, len(a), len(b)))
            continue
        for r, (pname, node) in zip(a, b):
            name, pos, els = ours(r)
            tname, tpos, tels = tshark_message(pname, node)
            if r["proto"] != pname:
                why.append("frame %d: %s for velk-decode, %s for tshark" % (n, r["proto"], pname))
            if tname is None or not peer_compare.same_name(name, tname):
                why.append("frame %d: %s for velk-decode, %s for tshark" % (n, name, tname))
            if pos is not None and pos != tpos:
                why.append("frame %d: %s at %d for velk-decode, %d for tshark"
                           % (n, name, pos, tpos))
            if els != tels:
                why.append("frame %d: %s elements %s; tshark %s" % (n, name, els, tels))
    return why


def check(case, decode, tmp):
    pcap = build(case, tmp)
    recs, faults, err = velk(decode, pcap, case.velk_opts)
    why = []
    if case.compare:
        why += compare_frames(case, recs, tshark(pcap, tmp, case.tshark_opts))
    why += case.expect(recs, faults, err)
    n = sum(len(v) for v in recs.values())
    print("%s: %d frames with messages, %d messages, %d faults reported%s"
          % (case.name, len(recs), n, len(faults), "" if not why else ", %d differ" % len(why)))
    for w in why:
        print("  MISMATCH " + w)
    return not why


# ---- expectations ---------------------------------------------------------

def expect_stack(frame, path, sccp=None, index=0):
    def f(recs, faults, err):
        rs = recs.get(frame, [])
        if len(rs) <= index:
            return ["frame %d: no message %d" % (frame, index)]
        r = rs[index]
        why = []
        if r["stack"] != path:
            why.append("frame %d: stack %s, not %s" % (frame, r["stack"], path))
        if sccp is not None:
            got = None if r["sccp"] is None else {k: r["sccp"][k] for k in sccp}
            if got != sccp:
                why.append("frame %d: sccp %s, not %s" % (frame, got, sccp))
        return why
    return f


def expect_fault(frame, kind, layer):
    def f(recs, faults, err):
        if not any(x["frame"] == frame and x["fault"]["kind"] == kind and
                   x["fault"]["layer"] == layer for x in faults):
            return ["frame %d: no %s fault in %s (faults: %s)" % (frame, kind, layer, faults)]
        return []
    return f


def expect_none(*frames):
    def f(recs, faults, err):
        return ["frame %d: messages where none are" % n for n in frames if recs.get(n)]
    return f


def expect_count(n):
    def f(recs, faults, err):
        got = sum(len(v) for v in recs.values())
        return [] if got == n else ["%d messages, not %d" % (got, n)]
    return f


def all_of(*fs):
    return lambda recs, faults, err: [w for f in fs for w in f(recs, faults, err)]


# ---- the cases --------------------------------------------------------------

def cases():
    ar = bssap(ASSIGNMENT_REQUEST)
    cc = bssap(CLEAR_COMMAND)
    pg = bssap(PAGING)
    long_msg = bssap(ASSIGNMENT_REQUEST)
    frag = sctp_data(m3ua_data(sccp_dt1(7, long_msg)))[16:]
    third = len(frag) // 3
    sigtran = Case("sigtran", [
        (["-s", "2905,2905,1"], [
            # 1: CR with data, then DT1, in one packet
            chunks(sctp_data(m3ua_data(sccp_cr(0x010203, cc)), tsn=1),
                   sctp_data(m3ua_data(sccp_dt1(0x0a0b0c, ar)), tsn=2)),
            # 2: CC (no data), an SACK, an ASPUP: nothing of ours
            chunks(sctp_sack(), sctp_data(m3ua_data(sccp_cc(0x010203, 0x0a0b0c)), tsn=3),
                   sctp_data(m3ua_aspup(), tsn=4)),
            # 3: UDT paging and XUDT paging
            chunks(sctp_data(m3ua_data(sccp_udt(pg)), tsn=5),
                   sctp_data(m3ua_data(sccp_xudt(pg)), tsn=6)),
            # 4-6: one M3UA message in three fragments
            chunks(sctp_data(frag[:third], tsn=7, stream=1, flags=2)),
            chunks(sctp_data(frag[third:2 * third], tsn=8, stream=1, flags=0)),
            chunks(sctp_data(frag[2 * third:], tsn=9, stream=1, flags=1)),
            # 7: RLSD and RLC; 10: DTAP in a DT1
            #
            chunks(sctp_data(m3ua_data(sccp_rlsd(0x010203, 0x0a0b0c)), tsn=10),
                   sctp_data(m3ua_data(sccp_rlc(0x0a0b0c, 0x010203)), tsn=11)),
        ]),
        # 8: a DNS query: another protocol
        (["-u", "40000,53"], [bytes.fromhex("12340100000100000000000003777777076578616d706c6503636f6d0000010001")]),
        # 9: the PPID alone decides: port 9000, PPID 3
        (["-S", "9000,9000,3"], [m3ua_data(sccp_dt1(5, cc))]),
        # 10: DTAP
        (["-S", "2905,2905,3"], [m3ua_data(sccp_dt1(5, dtap(CM_SERVICE_REQUEST, 0x80)))]),
    ], all_of(
        expect_stack(1, "eth/ip/sctp/m3ua/sccp/bssap", {"name": "CR", "slr": 0x010203, "called_ssn": 254, "calling_ssn": 254}),
        expect_stack(1, "eth/ip/sctp/m3ua/sccp/bssap", {"name": "DT1", "dlr": 0x0a0b0c}, 1),
        expect_stack(3, "eth/ip/sctp/m3ua/sccp/bssap", {"name": "UDT", "called_ssn": 254}),
        expect_stack(3, "eth/ip/sctp/m3ua/sccp/bssap", {"name": "XUDT"}, 1),
        expect_stack(6, "eth/ip/sctp/m3ua/sccp/bssap", {"name": "DT1", "dlr": 7}),
        expect_stack(9, "eth/ip/sctp/m3ua/sccp/bssap"),
        expect_stack(10, "eth/ip/sctp/m3ua/sccp/bssap"),
        expect_none(2, 4, 5, 7, 8),
        expect_count(7)),
        tshark_opts=["-o", "sctp.reassembly:TRUE"])

    cut = Case("snaplen", [
        (["-s", "2905,2905,1"], [
            chunks(sctp_data(m3ua_data(sccp_dt1(1, cc)), tsn=1),
                   sctp_data(m3ua_data(sccp_dt1(2, ar)), tsn=2)),
        ]),
    ], all_of(expect_fault(1, "snaplen", "sctp"), expect_count(1)), compare=False)

    m2pa = Case("m2pa", [
        (["-S", "3565,3565,5"], [
            m2pa_user(mtp3(sccp_udt(pg))),
            m2pa_status(),
            m2pa_user(mtp3(sccp_dt1(3, ar), opc=100, dpc=200)),
        ]),
    ], all_of(expect_stack(1, "eth/ip/sctp/m2pa/mtp3/sccp/bssap"), expect_none(2),
              expect_count(2)))

    mtp2_case = Case("mtp2", [
        (["-l", "140"], [mtp2(mtp3(sccp_udt(pg))), mtp2_fisu(), mtp2(mtp3(sccp_dt1(9, ar)))]),
    ], all_of(expect_stack(1, "mtp2/mtp3/sccp/bssap"), expect_none(2), expect_count(2)))

    mtp3_case = Case("mtp3", [
        (["-l", "141"], [mtp3(sccp_udt(pg)), mtp3(sccp_dt1(9, ar)), mtp3(b"\x01\x02", si=5)]),
    ], all_of(expect_stack(1, "mtp3/sccp/bssap"), expect_none(3), expect_count(2)))

    # IPA, each segment whole messages: two (RSL and a CCM PING), one, two
    # RSL and an SCCP message, an OML message.
    r1, r2, r3 = ipa(0, RSL_CHAN_ACT), ipa(0, RSL_DATA_IND), ipa(0, RSL_PAGING)
    s1 = ipa(0xfd, sccp_dt1(0x112233, ar))
    ipa_case = Case("ipa", [(["-T", "3003,40000"], [
        r1 + ipa(0xfe, b"\x00"), r2, r3 + s1, ipa(0xff, b"\x10\x01\x02")])], all_of(
        expect_stack(1, "eth/ip/tcp/ipa/rsl"),
        expect_stack(3, "eth/ip/tcp/ipa/sccp/bssap", {"name": "DT1", "dlr": 0x112233}, 1),
        expect_none(4), expect_count(4)))
    # The same messages split over segments and merged: tshark reads each
    # segment of an IPA stream on its own, so here velk-decode alone is
    # checked; the messages are those tshark agreed with above.
    ipa_split = Case("ipa_split", [(["-T", "3003,40000"], [
        r1 + ipa(0xfe, b"\x00"), r2[:5], r2[5:] + r3 + s1[:3], s1[3:]])], all_of(
        expect_stack(1, "eth/ip/tcp/ipa/rsl"), expect_none(2),
        expect_stack(3, "eth/ip/tcp/ipa/rsl", None, 1),
        expect_stack(4, "eth/ip/tcp/ipa/sccp/bssap", {"name": "DT1", "dlr": 0x112233}),
        expect_count(4)), compare=False)

    # A TCP gap (headers written here, as text2pcap numbers segments
    # without gaps): the bytes of segment 2 never come; reading resumes at
    # the next IPA header, in segment 3 behind the rest of a message.
    seq = 1000
    segs = []
    for payload in (r1, r2 + r3[:4], r3[4:] + s1):
        segs.append(ethernet(ipv4(tcp(payload, 40000, 3003, seq), 6)))
        seq += len(payload)
    gap = Case("tcp_gap", [(["-l", "1"], [segs[0], segs[2]])], all_of(
        expect_fault(2, "gap", "tcp"), expect_stack(2, "eth/ip/tcp/ipa/sccp/bssap"),
        expect_count(2)), compare=False)

    ns_case = Case("ns", [
        (["-u", "23000,23000"], [
            ns_unitdata(BSSGP_BVC_RESET, bvci=0), ns_alive(), ns_unitdata(BSSGP_PAGING_PS)]),
    ], all_of(expect_stack(1, "eth/ip/udp/ns/bssgp"), expect_none(2), expect_count(2)),
        tshark_opts=["-d", "udp.port==23000,gprs-ns"])

    lapd_case = Case("lapd", [
        (["-l", "203"], [lapd_i(RSL_CHAN_ACT), lapd_rr(), lapd_i(b"\x10\x01", sapi=62),
                         lapd_i(RSL_PAGING)]),
    ], all_of(expect_stack(1, "lapd/rsl"), expect_none(2, 3), expect_count(2)),
        tshark_opts=["-o", "lapd.use_gsm_sapi_values:TRUE"])

    def m3(ref):
        return sctp([sctp_data(m3ua_data(sccp_dt1(ref, ar)))])

    links = [
        Case("vlan", [(["-l", "1"], [
            ethernet(ipv4(m3(1), 132), vlans=(100,)),
            ethernet(b"\x00\x01\x08\x00\x06\x04\x00\x01" + bytes(20), 0x0806)])],
            all_of(expect_stack(1, "eth/vlan/ip/sctp/m3ua/sccp/bssap"), expect_none(2))),
        Case("sll", [(["-l", "113"], [sll(ipv4(m3(2), 132))])],
             expect_stack(1, "sll/ip/sctp/m3ua/sccp/bssap")),
        Case("sll2", [(["-l", "276"], [sll2(ipv4(m3(3), 132))])],
             expect_stack(1, "sll2/ip/sctp/m3ua/sccp/bssap")),
        Case("ipv6", [(["-l", "101"], [ipv6(m3(4), 132)])],
             expect_stack(1, "ipv6/sctp/m3ua/sccp/bssap")),
    ]
    return [sigtran, cut, m2pa, mtp2_case, mtp3_case, ipa_case, ipa_split, gap, ns_case,
            lapd_case] + links


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: capture_compare.py VELK_DECODE [CASE...]")
    missing = [t for t in ("tshark", "text2pcap", "mergecap", "editcap") if not shutil.which(t)]
    if missing:
        print("skipped: %s not installed (Debian package tshark)" % " and ".join(missing))
        return SKIPPED
    decode, only = sys.argv[1], sys.argv[2:]
    good = True
    with tempfile.TemporaryDirectory(prefix="velk-capture-") as tmp:
        for case in cases():
            if only and case.name not in only:
                continue
            if case.name == "snaplen":
                # The capture cut by the snap length: editcap cuts each frame.
                pcap = build(case, tmp)
                cut = os.path.join(tmp, "snaplen.cut.pcap")
                run(["editcap", "-s", "110", pcap, cut])
                recs, faults, err = velk(decode, cut, case.velk_opts)
                why = case.expect(recs, faults, err)
                print("snaplen: %d messages before the cut, %d faults reported%s"
                      % (sum(len(v) for v in recs.values()), len(faults),
                         "" if not why else ", %d differ" % len(why)))
                for w in why:
                    print("  MISMATCH " + w)
                good = good and not why
                continue
            good = check(case, decode, tmp) and good
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
