/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The peer: the netlink attribute parser of libmnl, on the same elements as
 * the codec, each laid as a netlink attribute (type = tag, payload = value,
 * padded to four bytes). It parses the way libmnl's users do: a table of
 * 256 attribute pointers emptied with memset, then mnl_attr_parse_payload
 * with the least callback: it reads the type from the attribute header,
 * holds it to the table and files the first attribute of each type. Built only
 * where libmnl is found (VELK_BENCH_MNL).
 */
#ifndef VELK_BENCH_PEER_MNL_H
#define VELK_BENCH_PEER_MNL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/inputs.h"

struct nlattr;

namespace velk_bench {

/* Attribute pointers by type, as libmnl's users keep them. */
struct mnl_table {
	const nlattr *tb[256];
};

/* The elements of M laid as netlink attributes, in wire order. */
message as_netlink(const message &m);

/* Empties T, then parses the attributes in BUF[0 .. LEN) into it. Returns
 * the number of attributes, or -1 when the callback refuses one. */
int peer_mnl_parse(mnl_table *t, const uint8_t *buf, size_t len);

/* The payload of the attribute filed under TYPE in T: null when none, else
 * its start, with its length in *LEN. */
const uint8_t *peer_mnl_value(const mnl_table *t, uint8_t type, size_t *len);

} // namespace velk_bench

#endif /* VELK_BENCH_PEER_MNL_H */
