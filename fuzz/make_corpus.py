#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the seed corpus of the fuzz targets: one small input per element
layout, in the input formats described in harness.h and the targets.

Usage: fuzz/make_corpus.py   (rewrites fuzz/corpus/<target>/ in place)
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

NONE, FIXED, T, TV, TLV, TL16V, TVLV, SINGLE_TV, GAN = range(9)

# Table modes of the scenario header.
GSM, FILLED, GSM_PLUS, EMPTY_PLUS = range(4)


def scenario(mode, entries=(), lead1=0, lead2=0, tables=1, fill=(NONE, 0)):
    flags = mode | (4 if lead1 else 0) | (8 if lead2 else 0) | ((tables - 1) << 4)
    out = bytes([flags, lead1, lead2, fill[0], fill[1], len(entries)])
    for tag, kind, flen in entries:
        out += bytes([tag, kind, flen])
    return out


def roundtrip_extras(order=(), prefix=0, one=(0, 0, 0), made=(), repeat=False):
    tag, length, flags = one
    out = bytes([len(order) | (0x40 if repeat else 0)]) + bytes(order) + bytes([prefix])
    out += bytes([tag, (length >> 8) & 0xff, length & 0xff, flags])
    out += bytes([len(made)])
    for mtag, mlen in made:
        out += bytes([mtag, mlen >> 8, mlen & 0xff])
    return out


def value(n, start=0):
    return bytes((start + i) & 0xff for i in range(n))


# A BSSMAP message: Layer 3 Information (TLV), then two TV elements.
GSM_MSG = bytes.fromhex("1714062b122b0b402bb705d06382950305400708439"
                        "02c044042")

# (name, scenario, run, roundtrip extras): one case per layout.
CASES = [
    ("lv_lead", scenario(EMPTY_PLUS, [(0x23, TLV, 0)], lead1=0x10),
     bytes([3]) + value(3, 0xa0) + bytes([0x23, 1, 0xff]),
     roundtrip_extras(order=[0x23, 0x10], one=(0x23, 3, 0))),
    ("lv_lead2", scenario(EMPTY_PLUS, [(0x23, TV, 0)], lead1=0x10, lead2=0x11, tables=2),
     bytes([2, 0xa0, 0xa1, 0, 0x23, 0x42]),
     roundtrip_extras(order=[0x23, 0x23], one=(0x23, 1, 0))),
    ("tv", scenario(EMPTY_PLUS, [(0x23, TV, 0), (0x24, TV, 0)]),
     bytes([0x23, 0x42, 0x24, 0x43]),
     roundtrip_extras(order=[0x24, 0x23], one=(0x24, 1, 2))),
    ("fixed", scenario(EMPTY_PLUS, [(0x23, FIXED, 3), (0x24, FIXED, 0), (0x25, FIXED, 255)]),
     bytes([0x23, 1, 2, 3, 0x24, 0x25]) + value(255),
     roundtrip_extras(order=[0x25, 0x24, 0x23], one=(0x25, 255, 0), made=[(0x23, 2)])),
    ("t", scenario(EMPTY_PLUS, [(0x23, T, 0), (0x24, TLV, 0)]),
     bytes([0x23, 0x24, 0, 0x23]),
     roundtrip_extras(order=[0x23], one=(0x23, 0, 0))),
    ("tlv", scenario(EMPTY_PLUS, [(0x23, TLV, 0)], tables=3),
     bytes([0x23, 2, 0x55, 0xaa, 0x23, 0, 0x23, 1, 0x77]),
     roundtrip_extras(order=[0x23], one=(0x23, 300, 0), made=[(0x23, 255), (0x24, 256)])),
    ("tl16v", scenario(EMPTY_PLUS, [(0x23, TL16V, 0)]),
     bytes([0x23, 0x01, 0x02]) + value(0x102),
     roundtrip_extras(order=[0x23], one=(0x23, 0xffff, 1), made=[(0x23, 0xffff), (0x23, 0)])),
    ("tvlv_short", scenario(EMPTY_PLUS, [(0x23, TVLV, 0)]),
     bytes([0x23, 0x82, 0x55, 0xaa, 0x23, 0x80]),
     roundtrip_extras(order=[0x23], one=(0x23, 127, 0))),
    ("tvlv_long", scenario(EMPTY_PLUS, [(0x23, TVLV, 0)]),
     bytes([0x23, 0x00, 0x80]) + value(0x80),
     roundtrip_extras(order=[0x23], one=(0x23, 0x7fff, 0), made=[(0x23, 0x8000)])),
    ("gan_short", scenario(EMPTY_PLUS, [(0x23, GAN, 0)]),
     bytes([0x23, 0x02, 0x55, 0xaa, 0x23, 0x80, 0x01, 0x42]),
     roundtrip_extras(order=[0x23], one=(0x23, 128, 0))),
    ("gan_long", scenario(EMPTY_PLUS, [(0x23, GAN, 0)]),
     bytes([0x23, 0x80, 0x82]) + value(0x82),
     roundtrip_extras(order=[0x23], one=(0x23, 0x8000, 0), made=[(0x23, 0x7fff)])),
    ("single_tv", scenario(EMPTY_PLUS, [(0x08, SINGLE_TV, 0), (0x85, TV, 0)]),
     bytes([0x83, 0x85, 0x01, 0x8f]),
     roundtrip_extras(order=[0x08], one=(0x08, 1, 2))),
    ("gsm0808", scenario(GSM),
     GSM_MSG,
     roundtrip_extras(order=[0x2c, 0x40, 0x17])),
    ("mixed", scenario(FILLED, [(0x01, FIXED, 2), (0x02, T, 0), (0x03, TV, 0),
                                (0x05, TL16V, 0), (0x06, TVLV, 0), (0x07, SINGLE_TV, 0),
                                (0x08, GAN, 0), (0x7c, 12, 0)],
                       lead1=0x20, tables=2, fill=(TLV, 0)),
     bytes([1, 0xee, 0x01, 0xa, 0xb, 0x02, 0x03, 0x33, 0x04, 1, 0x44, 0x05, 0, 1, 0x55,
            0x06, 0x81, 0x66, 0x7c, 0x08, 1, 0x88, 0x04, 0, 0x02]),
     roundtrip_extras(order=[8, 7, 6, 5, 4, 3, 2, 1, 4], prefix=3, repeat=True)),
]


def shift_input(script, run):
    out = bytes([len(script)])
    for fn, param in script:
        out += bytes([fn, param])
    return out + run


LV_FN, TLV_FN, V_FIXED_FN, MATCH_TLV_FN, MATCH_TV_FN = range(5)

# The groups of the check program's sweep: TLV, TV with a fixed value length,
# a bare value and LV, walked with matching calls.
GROUP = bytes([0x1a, 3]) + value(3) + bytes([0x1a]) + value(3) + value(3) + bytes([3]) + value(3)
SHIFT_CASES = [
    ("groups", shift_input([(MATCH_TLV_FN, 2), (MATCH_TLV_FN, 0), (MATCH_TV_FN, 3 << 3),
                            (V_FIXED_FN, 3 << 3), (LV_FN, 0)], GROUP * 3)),
    ("tlv_cut", shift_input([(TLV_FN, 0)], bytes([0x1a, 0xff, 1, 2]))),
    ("lv_exact", shift_input([(LV_FN, 1), (V_FIXED_FN, 1 << 2)], bytes([2, 1, 2, 9, 9]))),
    ("huge_len", shift_input([(V_FIXED_FN, 4 << 2), (MATCH_TV_FN, 6 << 2)], bytes([0x1a, 1]))),
    ("empty", shift_input([(V_FIXED_FN, 7 << 2)], b"")),
]


# The ways the msg target reads a message, picked by its first byte.
BSSMAP, BSSAP, RSL, BSSGP, BSSGP_STEP, DTAP, DTAP_BSSAP = range(7)

# Whole messages for the msg target: (name, way of reading, message). A
# BSSAP message gets its header (discriminator, length) here.
TLLI_QOS = "c0000001 000021"
MSG_CASES = [
    ("assignment_request", BSSMAP, "01 0b04010ba125 060100 7c06c0a8640a0fa0 7d029f20 7f0000002a 8a00"),
    ("handover_request", BSSAP, "10 0b03010801 0a0101 12033319a2 05050100010002 05050100010003 040158 4001"),
    ("clear_command", BSSMAP, "20 040109"),
    ("paging", BSSAP, "52 0808292624321132 54f6 090412345678 1a03050001 2400"),
    ("cipher_mode_command", BSSMAP, "53 0a09020102030405060708 2301"),
    ("reset", BSSAP, "30 040120 8101"),
    ("complete_layer3", BSSMAP,
     "57 05080000f11000010002 170f05087000f110000157 05f412345678 7d029f20"),
    ("lcls_connect_control", BSSAP, "74 8a00 8b01"),
    ("connectionless_information", BSSMAP, "3a 4a020102 4a020304 4900030a0b0c"),
    ("reroute_command", BSSAP, "78 1703050870 8601 17020304"),
    ("unexpected_and_missing", BSSMAP, "22 1501 1b 1502"),
    ("unknown_type", BSSMAP, "ff 040109"),
    ("undefined_tag", BSSMAP, "20 040109 0200"),
]
MSG_CASES += [(name, RSL, h) for name, h in [
    ("rsl_channel_activation",
     "08 21 010a 0300 06040001080107 0100 0400 0d05 1802 3602 20a0"),
    ("rsl_data_indication", "02 02 0141 0200 0b000305 0812"),
    ("rsl_data_request_long_l3", "02 01 0141 0200 0b012c" + value(300).hex()),
    ("rsl_establish_indication_t_bit", "03 06 0141 0200"),
    ("rsl_paging_command", "0c 15 0190 0e05 0c05f412345678 2801"),
    ("rsl_channel_activation_ack_fixed", "08 22 010a 081234"),
    ("rsl_sms_broadcast_request", "0c 17 0190 24" + value(23).hex()),
    ("rsl_sacch_filling", "10 1a 1e05 170010"),
    ("rsl_type_of_another_group", "02 21 010a 0300 0400"),
    ("rsl_bad_discriminator", "04 21 010a"),
    ("rsl_undefined_tag", "08 21 010a 1d00"),
]]
MSG_CASES += [(name, BSSGP, h) for name, h in [
    ("bssgp_dl_unitdata", "00" + TLLI_QOS + "1682 00c8 0e85" + value(5).hex()),
    ("bssgp_dl_unitdata_long_forms", "00" + TLLI_QOS + "160002 00c8 0e0005" + value(5).hex()),
    ("bssgp_dl_unitdata_llc_300", "00" + TLLI_QOS + "1682 00c8 0e012c" + value(300).hex()),
    ("bssgp_ul_unitdata", "01" + TLLI_QOS + "0888" + value(8).hex() + "0e80"),
    ("bssgp_unitdata_cut_in_qos", "00 c0000001 00"),
    ("bssgp_bvc_reset", "22 048200 02 078108 0888" + value(8).hex()),
    ("bssgp_paging_ps", "06 0d88" + value(8).hex() + "0a820000 1b86" + value(6).hex() +
     "1883000021 2084c0000001"),
    ("bssgp_flush_ll_bvci_twice", "2a 1f84c0000001 04820001 04820002"),
    ("bssgp_unknown_type", "03 04820001"),
    ("bssgp_later_element", "22 04820000 a381ff 078108"),
]]
MSG_CASES += [
    ("bssgp_step_later_element", BSSGP_STEP, "22 04820000 a381ff 078108"),
    ("bssgp_step_later_element_long", BSSGP_STEP, "22 04820000 a30002abcd 078108"),
]


MSG_CASES += [
    ("dtap_location_updating_request", DTAP,
     "05 48 70 62f2200001 33 08 2926200000000010 33 02 1234 c1 d2"),
    ("dtap_cm_service_request", DTAP_BSSAP, "05 24 11 03 5758a6 05 f412345678 82"),
    ("dtap_setup_priority", DTAP, "23 45 d1 04 01 a0 04 01 a0 82 5e 04 812143f5 a1"),
    ("dtap_release_three_causes", DTAP, "83 2d 0802e090 0802e090 0802e09f"),
    ("dtap_disconnect_extended_ti", DTAP, "73 85 25 02e090 1e02e088"),
    ("dtap_immediate_assignment_rest", DTAP, "06 3f 00 520b9d 234567 01 00 7c1234 2b2b2b"),
    ("dtap_handover_command", DTAP, "06 2b 1234 0b9d23 47 05 d1 63 01 7c 1234"),
    ("dtap_unknown_protocol", DTAP, "08 01 02 03"),
    ("dtap_cp_data", DTAP_BSSAP, "89 01 03 010203"),
    ("rsl_data_indication_l3", RSL, "02 02 0141 0200 0b000f 05 08 70 62f2200001 33 05f412345678"),
]


def msg_input(way, hexmsg):
    msg = bytes.fromhex(hexmsg.replace(" ", ""))
    if way == BSSAP:
        msg = bytes([0, len(msg)]) + msg
    if way == DTAP_BSSAP:
        msg = bytes([1, 0x80, len(msg)]) + msg
    return bytes([way]) + msg


def write(target, cases):
    d = os.path.join(HERE, "corpus", target)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    for name, data in cases:
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


def main():
    write("parse", [(name, sc + run) for name, sc, run, _ in CASES])
    write("roundtrip", [(name, sc + extras + run) for name, sc, run, extras in CASES])
    write("shift", SHIFT_CASES)
    # The cursor: each layout as read without unknown_as, and undefined
    # tags read as TvLV and as TLV.
    cursor = [(name, sc + bytes([NONE]) + run) for name, sc, run, _ in CASES]
    cursor += [
        ("unknown_as_tvlv", scenario(EMPTY_PLUS, [(0x04, TLV, 0), (0x08, SINGLE_TV, 0)]) +
         bytes([TVLV]) + bytes([0x99, 0x81, 7, 0x04, 0, 0x98, 0, 1, 5, 0x85])),
        ("unknown_as_tlv_gsm", scenario(GSM) + bytes([TLV]) + GSM_MSG[:5] + bytes([0x02, 1, 9]) +
         GSM_MSG[5:]),
    ]
    write("cursor", cursor)
    write("msg", [(name, msg_input(b, h)) for name, b, h in MSG_CASES])


if __name__ == "__main__":
    main()
