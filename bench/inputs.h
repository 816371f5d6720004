/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The inputs of the benchmarks, built once before any figure is taken. All
 * are GSM 08.08 runs read with gsm0808_att_tlvdef(); random ones come from a
 * fixed seed, so every run of the benchmark measures the same bytes.
 */
#ifndef VELK_BENCH_INPUTS_H
#define VELK_BENCH_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velk_bench {

/* A run of elements and the number of elements in it. */
struct message {
	std::vector<uint8_t> bytes;
	int count = 0;
};

/* One element of a message: its tag, where it starts, its header and value
 * lengths. */
struct element {
	uint8_t tag;
	size_t at;
	size_t hdr;
	size_t len;
};

/* The elements of M in wire order, cut by hand with the GSM 08.08 table (not
 * with the library), for the kinds the inputs are laid with: T, TV, FIXED,
 * TLV and TL16V. Stops the program on any other kind or a cut element: the
 * inputs are built here and must be sound. */
std::vector<element> elements_of(const message &m);

/* (i) The 26 bytes 17 14 06 .. 40 42: a 20-byte TLV and two TVs. */
message gsm_sequence();

/* (ii) The elements of a BSSMAP ASSIGNMENT REQUEST (behind its message
 * type), laid with the element writers: TLV, FIXED, TV and T elements, in
 * the order the message carries them. */
message assignment_request();

/* (iii) Tag 0x1a (TLV) 256 times with one value byte: 768 bytes. */
message repeated_tag();

/* (iv) COUNT messages of 20 to 200 bytes each, of random GSM 08.08
 * elements. */
std::vector<message> varied_messages(unsigned count);

/* One BSSMAP message of the realistic set: the whole message (type octet
 * and elements) and its element run alone (count: the elements). */
struct bssmap_message {
	uint8_t type;
	std::vector<uint8_t> whole;
	message run;
};

/* The realistic set: one message of every type that gsm0808_msg_def()
 * defines, laid from its definition in its order: every mandatory element
 * and a few optional ones (about three per message, chosen with a fixed
 * seed), with values of the lengths such elements commonly have. */
std::vector<bssmap_message> bssmap_messages();

/* Runs of random GSM 08.08 elements, TOTAL bytes or a little more in all:
 * one stream of elements (the same for every LEN) cut behind the first
 * element that brings a run to LEN bytes or more, so that runs of every
 * length hold the same mix of elements (runs of exactly LEN bytes would
 * hold ever smaller ones as LEN falls). */
std::vector<message> mixed_runs(size_t len, size_t total);

/*
 * A run for the shift functions: GROUPS times the five elements
 *   LV | TV fixed (tag 0x01, 2 bytes) | TLV tag 0x0b | 4 bare bytes | TLV
 * with value lengths that vary from group to group. Its count is the number
 * of pieces a walker takes off, five per group.
 */
message shift_run(unsigned groups);

} // namespace velk_bench

#endif /* VELK_BENCH_INPUTS_H */
