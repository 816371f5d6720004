#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Set the library's reading of generated messages against tshark's.

peer_compare.py PROTOCOL PEER_GEN [ROW]

Runs PEER_GEN PROTOCOL, which writes messages built by the library and the
elements the library reads from each (tag, offset, value offset, value
length). All messages go into one capture (text2pcap, a user link type mapped
to the protocol's dissector); tshark decodes it to PDML, and for every
message tshark must name the same message type, and the elements it finds
must be the library's: the same count, and for each the same tag, offset,
value offset and value length. Any expert
message of tshark (malformed packet, extraneous data, missing element ...) on
a generated message fails it, unless the generator lists it as a documented
fault of the dissector for that element. For every element the library's
value layer covers, each field it decodes is set against the field tshark
shows (peer_fields.py), and a table per element is printed.

With ROW (TAG=KIND, see peer_gen), the generator writes and reads the
messages with that one row of the element table changed, and the comparison
must then fail: this shows that a wrong row does not go unnoticed. ROW
TAG.KEY^MASK likewise changes one field of one element value.

Exit status: 0 when everything agrees (with ROW: when some message
differs), 1 otherwise, 77 (skipped) when tshark or text2pcap is not
installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import peer_fields

# How each protocol's PDML shows a message: the dissector to map the link
# type to, the protocol node, the field of the message type, the fields
# holding an element's tag, and the fields of its length indicator.
PROTOCOLS = {
    "bssmap": {
        "dissector": "gsm_a_bssmap",
        "proto": "gsm_a.bssmap",
        "type": "gsm_a.bssmap.msgtype",
        # gsm_a.bssmap.elem_id, and gsm_bssmap_le.elem_id or
        # gsm_a.common.elem_id for the elements of the dissector's other parts
        "tag": lambda name: name.endswith(".elem_id"),
        "len": ("gsm_a.len",),
        # behind the BSSAP header too: the BSSMAP discriminator and the
        # length of the rest
        "frame": {
            "dissector": "bssap",
            "disc": "bssap.pdu_type",
            "max": 255,
            "prefix": lambda body: bytes([0x00, len(body)]),
        },
    },
    "rsl": {
        "dissector": "gsm_abis_rsl",
        "proto": "gsm_abis_rsl",
        "type": "gsm_abis_rsl.msg_type",
        "tag": lambda name: name == "gsm_abis_rsl.ie_id",
        "len": ("gsm_abis_rsl.ie_length",),
        # the message group: tshark names every group of the standard
        "disc": "gsm_abis_rsl.msg_dsc",
    },
    "bssgp": {
        "dissector": "bssgp",
        "proto": "bssgp",
        "type": "bssgp.pdu_type",
        # bssgp.elem_id, and gsm_a.*.elem_id for the elements it shares
        # with the other GSM dissectors
        "tag": lambda name: name.endswith(".elem_id"),
        "len": ("gsm_a.len",),
    },
    "dtap": {
        "dissector": "gsm_a_dtap",
        "proto": "gsm_a.dtap",
        # gsm_a.dtap.msg_mm_type, msg_cc_type, msg_rr_type, msg_sms_type
        "type": lambda name: name.startswith("gsm_a.dtap.msg_") and name.endswith("_type"),
        "tag": lambda name: name.endswith(".elem_id"),
        "len": ("gsm_a.len",),
        # elements without a tag at fixed places: the generator writes
        # them with the tag -1
        "positional": True,
        # behind the BSSAP header (DTAP discriminator, DLCI, length), and
        # the messages a mobile station opens a connection with inside a
        # COMPLETE LAYER 3 INFORMATION (Cell Identifier: LAC 1, then Layer
        # 3 Information)
        "frames": [
            {
                "label": "BSSAP",
                "dissector": "bssap",
                "disc": "bssap.pdu_type",
                "max": 255,
                "prefix": lambda body: bytes([0x01, 0x00, len(body)]),
                "fields": True,
            },
            {
                "label": "COMPLETE LAYER 3 INFORMATION",
                "dissector": "gsm_a_bssmap",
                "max": 255,
                "prefix": lambda body: bytes([0x57, 0x05, 0x03, 0x05, 0x00, 0x01, 0x17,
                                              len(body)]),
                # MM LOCATION UPDATING REQUEST, CM SERVICE REQUEST, IMSI
                # DETACH INDICATION, CM RE-ESTABLISHMENT REQUEST; RR PAGING
                # RESPONSE
                "only": lambda body: (body[0] & 0x0f, body[1] & 0x3f) in (
                    (5, 0x08), (5, 0x24), (5, 0x01), (5, 0x28), (6, 0x27)),
                "fields": True,
            },
        ],
    },
}

USER_DLT = 147
FIELD_NAMES = {}  # element tag: the name of its value description
SKIPPED = 77


def read_generated(text):
    """The generator's records: allowances, notes and messages."""
    allow, unsized, notes, msgs = [], set(), [], []
    cur = None
    for line in text.splitlines():
        word, _, rest = line.partition(" ")
        if word == "allow":
            tag, _, msg = rest.partition(" ")
            allow.append((int(tag, 16), msg))
        elif word == "unsized":
            unsized.add(int(rest, 16))
        elif word == "note":
            notes.append(rest)
        elif word == "msg":
            cur = {"label": rest, "hex": "", "els": []}
        elif word == "name":
            cur["name"] = rest
        elif word == "hex":
            cur["hex"] = rest
        elif word == "probe":
            cur["probe"] = int(rest, 16)
        elif word == "el":
            tag, ofs, vofs, vlen = rest.split()
            cur["els"].append((int(tag, 16), int(ofs), int(vofs), int(vlen)))
        elif word in ("fv", "fn", "fe", "fd", "fi"):
            peer_fields.record(cur, word, rest, FIELD_NAMES)
        elif word == "end":
            msgs.append(cur)
            cur = None
        else:
            raise SystemExit("peer_compare: unexpected generator output: %r" % line)
    return allow, unsized, notes, msgs


def run(cmd, env=None):
    """Run CMD; its output, or its error output and an exit on failure."""
    p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        sys.stderr.write(p.stderr.decode(errors="replace"))
        raise SystemExit("peer_compare: %s failed (exit status %d)" % (cmd[0], p.returncode))
    return p.stdout


def run_tshark(cfg, msgs, tmp):
    """Decode all messages with tshark; returns the PDML packet nodes."""
    txt = os.path.join(tmp, "messages.txt")
    pcap = os.path.join(tmp, "messages.pcap")
    with open(txt, "w") as f:
        for m in msgs:
            h = m["hex"]
            f.write("000000 " + " ".join(h[i:i + 2] for i in range(0, len(h), 2)) + "\n")
    run(["text2pcap", "-q", "-l", str(USER_DLT), txt, pcap])
    # A home of its own, so that no preferences of the user's reach tshark.
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
    uat = 'uat:user_dlts:"User 0 (DLT=%d)","%s","0","","0",""' % (USER_DLT, cfg["dissector"])
    pdml = os.path.join(tmp, "messages.pdml")
    with open(pdml, "wb") as f:
        p = subprocess.run(["tshark", "-n", "-o", uat, "-r", pcap, "-T", "pdml"], env=env,
                           stdout=f, stderr=subprocess.PIPE)
    if p.returncode != 0:
        sys.stderr.write(p.stderr.decode(errors="replace"))
        raise SystemExit("peer_compare: tshark failed (exit status %d)" % p.returncode)
    # One packet at a time: the probes make the PDML large.
    for _, node in ET.iterparse(pdml):
        if node.tag == "packet":
            yield node


def peer_elements(cfg, pkt, unsized):
    """The elements tshark found, as (tag, offset, value offset, value
    length, size), and its expert messages as (element tag or None, text).
    An element of a tag in UNSIZED shown with no size and no length field
    ends where the next element (or the message) starts."""
    els, experts = [], []
    end = None

    def experts_in(node, owner):
        for f in node.iter("field"):
            if f.get("name") == "_ws.expert":
                text = [c.get("show") for c in f.iter("field")
                        if c.get("name") == "_ws.expert.message"]
                experts.append((owner, text[0] if text else f.get("showname", "")))

    for proto in pkt.findall("proto"):
        name = proto.get("name")
        if name == "_ws.malformed":
            experts.append((None, "malformed packet"))
            continue
        if name != cfg["proto"]:
            if name not in ("geninfo", "frame", "user_dlt"):
                experts_in(proto, None)
            continue
        end = int(proto.get("pos")) + int(proto.get("size"))
        if cfg.get("positional"):
            dtap_elements(cfg, proto, els, experts_in)
            continue
        for f in proto.findall("field"):
            if cfg["tag"](f.get("name", "")):
                # an element of its tag alone is shown as the tag field
                pos = int(f.get("pos"))
                els.append((int(f.get("show"), 16), pos, pos + 1, 0, int(f.get("size"))))
                experts_in(f, els[-1][0])
                continue
            kids = f.findall("field")
            tag = [k for k in kids if cfg["tag"](k.get("name", ""))]
            if not tag:
                # a field behind an element, inside its bounds (or empty at
                # its end), belongs to it: the RSL dissector shows some
                # contents that way
                pos, size = int(f.get("pos", -1)), int(f.get("size", 0))
                inside = [e for e in els if e[1] < pos < e[1] + e[4]
                          or (size == 0 and pos == e[1] + e[4] and e[3] == 0)]
                experts_in(f, inside[-1][0] if inside else None)
                continue
            t = int(tag[0].get("show"), 16)
            pos, size = int(f.get("pos")), int(f.get("size"))
            ln = [k for k in kids if k.get("name") in cfg["len"]]
            if ln:
                vofs = int(ln[0].get("pos")) + int(ln[0].get("size"))
                vlen = int(ln[0].get("show"))
            else:
                vofs, vlen = pos + 1, size - 1
            els.append((t, pos, vofs, vlen, size))
            experts_in(f, t)
    for i, (t, pos, vofs, vlen, size) in enumerate(els):
        if size == 0 and t in unsized and vofs == pos + 1:
            size = (els[i + 1][1] if i + 1 < len(els) else end) - pos
            els[i] = (t, pos, vofs, size - 1, size)
    return els, experts


def dtap_elements(cfg, proto, els, experts_in):
    """The elements of a DTAP message as tshark shows them: every field
    without a name of its own at the top of the message (the header fields
    have names), those without a tag positional (tag -1), their value behind
    the length field where there is one."""
    for f in proto.findall("field"):
        if cfg["tag"](f.get("name", "")):
            # an element of its tag alone is shown as the tag field
            pos = int(f.get("pos"))
            els.append((int(f.get("show"), 16), pos, pos + 1, 0, int(f.get("size"))))
            experts_in(f, els[-1][0])
            continue
        if f.get("name") or f.get("show", "").startswith("Extraneous Data"):
            experts_in(f, None)
            continue
        kids = f.findall("field")
        pos, size = int(f.get("pos")), int(f.get("size"))
        tag = [k for k in kids if cfg["tag"](k.get("name", ""))]
        ln = [k for k in kids if k.get("name") in cfg["len"]]
        t = int(tag[0].get("show"), 16) if tag else -1
        if ln:
            vofs = int(ln[0].get("pos")) + int(ln[0].get("size"))
            vlen = int(ln[0].get("show"))
        elif tag:
            vofs, vlen = pos + 1, size - 1
        else:
            vofs, vlen = pos, size
        els.append((t, pos, vofs, vlen, size))
        experts_in(f, t)


def same_name(a, b):
    """Message names compared by their letters and digits, case aside."""
    def key(s):
        return re.sub(r"[^a-z0-9]", "", s.lower())
    return key(a) == key(b)


def peer_type_name(cfg, pkt):
    """The name tshark gives the message's type ("CHANnel ACTIVation" from
    "Message type: CHANnel ACTIVation (0x21)"), or None."""
    match = cfg["type"] if callable(cfg["type"]) else (lambda name: name == cfg["type"])
    for f in pkt.iter("field"):
        if match(f.get("name", "")):
            text = f.get("showname", "")
            text = text.split(": ", 1)[1] if ": " in text else text
            text = re.sub(r"^Message Type ", "", text)
            return re.sub(r"\(0x[0-9a-fA-F]+\)", "", text).strip()
    return None


def disc_fault(cfg, pkt):
    """The discriminator of the message as tshark shows it, when tshark
    does not know it (None when it does, or the protocol has none)."""
    field = cfg.get("disc")
    if not field:
        return None
    for f in pkt.iter("field"):
        if f.get("name") == field:
            text = f.get("showname", "")
            return text if "Unknown" in text or "Reserved" in text else None
    return "no discriminator"


def differences(cfg, m, pkt, unsized, allow, shift=0):
    """What sets tshark's reading of the message M (its elements SHIFT bytes
    further on) apart from the library's."""
    els, experts = peer_elements(cfg, pkt, unsized)
    why = []
    peer_name = peer_type_name(cfg, pkt)
    if peer_name is None or not same_name(peer_name, m["name"]):
        why.append("a %s for the library, a %s for tshark" % (m["name"], peer_name))
    disc = disc_fault(cfg, pkt)
    if disc:
        why.append("tshark does not know the discriminator: %s" % disc)
    ours = [(t, o + shift, v + shift, n) for t, o, v, n in m["els"]]
    if len(els) != len(ours):
        why.append("%d elements, tshark finds %d" % (len(ours), len(els)))
    for a, b in zip(ours, els):
        if a != b[:4] or b[4] != a[2] + a[3] - a[1]:
            why.append("element 0x%02x at %d: value at %d, %d bytes; tshark: 0x%02x at %d, "
                       "value at %d, %d bytes, size %d" % (a + b))
    for owner, text in experts:
        if not any(owner == t and text.startswith(s) for t, s in allow):
            where = "in element 0x%02x" % owner if owner is not None else "in the message"
            why.append("tshark %s: %s" % (where, text))
    return why


def framed(frame, msgs):
    """The messages that fit the outer FRAME, framed."""
    out = []
    for m in msgs:
        body = bytes.fromhex(m["hex"])
        if len(body) <= frame["max"] and frame.get("only", lambda b: True)(body):
            out.append(dict(m, hex=(frame["prefix"](body) + body).hex()))
    return out


def compare(proto, gen, row=None):
    cfg = PROTOCOLS[proto]
    out = run([gen, proto] + ([row] if row else [])).decode()
    allow, unsized, notes, msgs = read_generated(out)
    faults = []
    field_stats = peer_fields.Stats()
    n_els = n_probes = n_framed = 0
    framed_stats = []
    with tempfile.TemporaryDirectory(prefix="velk-peer-") as tmp:
        n_pkts = 0
        for m, pkt in zip(msgs, run_tshark(cfg, msgs, tmp)):
            n_pkts += 1
            why = differences(cfg, m, pkt, unsized, allow)
            if "probe" not in m:
                why += peer_fields.compare_message(proto, cfg, m, pkt, field_stats)
            pkt.clear()
            if "probe" in m:
                # The peer takes the element the definition does not list.
                n_probes += 1
                if not why:
                    faults.append((m, ["tshark takes element 0x%02x as part of the message; "
                                       "the definition does not list it" % m["probe"]]))
                continue
            n_els += len(m["els"])
            if why:
                faults.append((m, why))
        if n_pkts != len(msgs):
            print("%s: tshark decoded %d packets of %d messages" % (proto, n_pkts, len(msgs)))
            return 1
        # The same messages in their outer frames (the discriminator and
        # length before them, or a whole outer message), where they hold
        # them.
        frames = cfg.get("frames") or ([dict(cfg["frame"], label="framed")]
                                       if "frame" in cfg else [])
        for frame in frames if not row else []:
            outer = dict(cfg, dissector=frame["dissector"], disc=frame.get("disc"))
            shift = len(frame["prefix"](b""))
            fmsgs = [m for m in framed(frame, msgs) if "probe" not in m]
            n = 0
            stats = peer_fields.Stats()
            for m, pkt in zip(fmsgs, run_tshark(outer, fmsgs, tmp)):
                n += 1
                why = differences(outer, m, pkt, unsized, allow, shift)
                if frame.get("fields"):
                    why += peer_fields.compare_message(proto, cfg, m, pkt, stats, shift)
                pkt.clear()
                if why:
                    faults.append((dict(m, label="%s (%s)" % (m["label"], frame["label"])),
                                   why))
            if n != len(fmsgs):
                print("%s: tshark decoded %d packets of %d framed messages"
                      % (proto, n, len(fmsgs)))
                return 1
            n_framed += n
            if frame.get("fields"):
                framed_stats.append((frame["label"], fmsgs, stats))

    print("%s: %d messages (%d in their frame too), %d elements compared with tshark; "
          "%d probes; %d messages differ"
          % (proto, len(msgs) - n_probes, n_framed, n_els, n_probes, len(faults)))
    field_faults = peer_fields.report(proto, msgs, field_stats, FIELD_NAMES)
    for where, fmsgs, stats in framed_stats:
        field_faults += peer_fields.report(proto, fmsgs, stats, FIELD_NAMES, " (%s)" % where)
    faults += [({"label": "fields", "hex": ""}, [f]) for f in field_faults]
    if row:
        print("%s: with the row %s changed, %s" % (proto, row, "the comparison fails, as it must"
                                                   if faults else "NOTHING DIFFERS"))
        for m, why in faults[:3]:
            print("  %s: %s" % (m["label"], why[0]))
        return 0 if faults else 1
    print("%s: documented differences of the dissector:" % proto)
    for n in notes:
        print("  " + n)
    for m, why in faults[:400]:
        print("MISMATCH %s: %s" % (m["label"], m["hex"][:120]))
        for w in why:
            print("    " + w)
    return 1 if faults else 0


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in PROTOCOLS:
        sys.exit("usage: peer_compare.py {%s} PEER_GEN [TAG=KIND | TAG.KEY^MASK]"
                 % ",".join(PROTOCOLS))
    missing = [t for t in ("tshark", "text2pcap") if not shutil.which(t)]
    if missing:
        print("skipped: %s not installed (Debian package tshark)" % " and ".join(missing))
        return SKIPPED
    return compare(*sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
