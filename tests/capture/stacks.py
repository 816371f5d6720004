# SPDX-License-Identifier: Apache-2.0
"""Builders of the layers a capture carries, as bytes: each function wraps
a payload in one layer, so a test writes a frame as the stack reads, from
the inside out: sctp_data(m3ua_data(sccp_dt1(1, bssap(msg))))."""
import struct


def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def checksum(b):
    if len(b) % 2:
        b += b"\0"
    s = sum(struct.unpack(">%dH" % (len(b) // 2), b))
    while s >> 16:
        s = (s & 0xffff) + (s >> 16)
    return (~s) & 0xffff


# ---- link and IP --------------------------------------------------------

def ethernet(payload, ethertype=0x0800, vlans=()):
    h = bytes.fromhex("020000000002") + bytes.fromhex("020000000001")
    for v in vlans:
        h += struct.pack(">HH", 0x8100, v)
    return h + struct.pack(">H", ethertype) + payload


def sll(payload, ethertype=0x0800):
    return struct.pack(">HHH", 0, 1, 6) + bytes.fromhex("020000000001") + b"\0\0" + \
        struct.pack(">H", ethertype) + payload


def sll2(payload, ethertype=0x0800):
    return struct.pack(">HHIHBB", ethertype, 0, 2, 1, 0, 6) + \
        bytes.fromhex("020000000001") + b"\0\0" + payload


def ipv4(payload, proto, src="10.0.0.1", dst="10.0.0.2"):
    a = bytes(int(x) for x in src.split("."))
    b = bytes(int(x) for x in dst.split("."))
    h = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + len(payload), 1, 0x4000, 64, proto, 0, a, b)
    h = h[:10] + struct.pack(">H", checksum(h)) + h[12:]
    return h + payload


def ipv6(payload, proto):
    src = bytes.fromhex("20010db8000000000000000000000001")
    dst = bytes.fromhex("20010db8000000000000000000000002")
    return struct.pack(">IHBB", 0x60000000, len(payload), proto, 64) + src + dst + payload


def tcp(payload, sport, dport, seq, flags=0x18):
    return struct.pack(">HHIIBBHHH", sport, dport, seq, 1, 0x50, flags, 65535, 0, 0) + payload


def udp(payload, sport, dport):
    return struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) + payload


def chunks(*cs):
    """SCTP chunks, each padded, behind a common header text2pcap writes."""
    return b"".join(pad4(c) for c in cs)


def sctp(cs, sport=2905, dport=2905):
    return struct.pack(">HHII", sport, dport, 1, 0) + chunks(*cs)


# ---- SCTP chunks ----------------------------------------------------------

def sctp_data(payload, tsn=1, stream=0, ssn=0, ppid=3, flags=3):
    return struct.pack(">BBHIHHI", 0, flags, 16 + len(payload), tsn, stream, ssn, ppid) + payload


def sctp_sack(tsn=1):
    return struct.pack(">BBHIIHH", 3, 0, 16, tsn, 65535, 0, 0)


# ---- SS7 ------------------------------------------------------------------

def m3ua_data(payload, opc=1, dpc=2, si=3, ni=2, mp=0, sls=5):
    pd = struct.pack(">IIBBBB", opc, dpc, si, ni, mp, sls) + payload
    params = struct.pack(">HH", 0x0006, 8) + struct.pack(">I", 100)  # routing context
    params += pad4(struct.pack(">HH", 0x0210, 4 + len(pd)) + pd)
    return struct.pack(">BBBBI", 1, 0, 1, 1, 8 + len(params)) + params


def m3ua_aspup():
    return struct.pack(">BBBBI", 1, 0, 3, 1, 8)


def mtp3(payload, opc=1, dpc=2, si=3, ni=2, sls=5):
    label = dpc & 0x3fff | (opc & 0x3fff) << 14 | (sls & 15) << 28
    return bytes([ni << 6 | si]) + struct.pack("<I", label) + payload


def m2pa_user(mtp3_msg, bsn=1, fsn=2):
    body = struct.pack(">II", bsn, fsn) + b"\0" + mtp3_msg
    return struct.pack(">BBBBI", 1, 0, 11, 1, 8 + len(body)) + body


def m2pa_status(state=1):
    body = struct.pack(">III", 0, 0, state)
    return struct.pack(">BBBBI", 1, 0, 11, 2, 8 + len(body)) + body


def mtp2(payload, bsn=1, fsn=1):
    li = min(len(payload), 63)
    return bytes([0x80 | bsn, 0x80 | fsn, li]) + payload


def mtp2_fisu():
    return bytes([0x81, 0x81, 0])


# ---- SCCP -----------------------------------------------------------------

def party(ssn, pc=None):
    ai = 0x42 | (0x01 if pc is not None else 0)
    b = bytes([ai]) + (struct.pack("<H", pc) if pc is not None else b"") + bytes([ssn])
    return bytes([len(b)]) + b


def sccp_cr(slr, data, called_ssn=254, calling_ssn=254):
    called = party(called_ssn)
    opt = bytes([0x04]) + party(calling_ssn) + bytes([0x0f, len(data)]) + data + b"\0"
    # type, slr, class 2, pointer to called (2: past this and the optional
    # pointer), pointer to the optional part
    return bytes([0x01]) + slr.to_bytes(3, "big") + bytes([0x02, 2, 1 + len(called)]) + \
        called + opt


def sccp_cc(dlr, slr):
    return bytes([0x02]) + dlr.to_bytes(3, "big") + slr.to_bytes(3, "big") + bytes([0x02, 0])


def sccp_dt1(dlr, data):
    return bytes([0x06]) + dlr.to_bytes(3, "big") + bytes([0x00, 1, len(data)]) + data


def sccp_rlsd(dlr, slr):
    return bytes([0x04]) + dlr.to_bytes(3, "big") + slr.to_bytes(3, "big") + bytes([0x00, 0])


def sccp_rlc(dlr, slr):
    return bytes([0x05]) + dlr.to_bytes(3, "big") + slr.to_bytes(3, "big")


def sccp_udt(data, called_ssn=254, calling_ssn=254):
    called, calling = party(called_ssn, 2), party(calling_ssn, 1)
    return bytes([0x09, 0x00, 3, 2 + len(called), 1 + len(called) + len(calling)]) + called + \
        calling + bytes([len(data)]) + data


def sccp_xudt(data, called_ssn=254, calling_ssn=254):
    called, calling = party(called_ssn, 2), party(calling_ssn, 1)
    p1 = 4
    p2 = 3 + len(called)
    p3 = 2 + len(called) + len(calling)
    return bytes([0x11, 0x00, 15, p1, p2, p3, 0]) + called + calling + bytes([len(data)]) + data


# ---- BSSAP, IPA, NS, LAPD -------------------------------------------------

def bssap(bssmap):
    return bytes([0x00, len(bssmap)]) + bssmap


def dtap(l3, dlci=0):
    return bytes([0x01, dlci, len(l3)]) + l3


def ipa(stream, payload):
    return struct.pack(">HB", len(payload), stream) + payload


def ns_unitdata(bssgp, bvci=2):
    return bytes([0x00, 0x00]) + struct.pack(">H", bvci) + bssgp


def ns_alive():
    return bytes([0x0a])


def lapd_i(payload, sapi=0, tei=1, ns=0, nr=0):
    return bytes([sapi << 2, tei << 1 | 1, ns << 1, nr << 1]) + payload


def lapd_rr(sapi=0, tei=1, nr=0):
    return bytes([sapi << 2, tei << 1 | 1, 0x01, nr << 1])
