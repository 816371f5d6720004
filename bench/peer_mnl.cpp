// SPDX-License-Identifier: Apache-2.0
// The libmnl peer (bench/peer_mnl.h).

#include "bench/peer_mnl.h"

#include <libmnl/libmnl.h>

#include <cstring>

namespace velk_bench {

namespace {

struct filing {
	mnl_table *t;
	int n;
};

// The least a callback can do: the type read from the header itself (no
// call back into libmnl), held to the table, the first of each filed.
int file_attr(const nlattr *attr, void *data)
{
	filing *f = static_cast<filing *>(data);
	const unsigned type = attr->nla_type & NLA_TYPE_MASK;
	if (type > 255)
		return MNL_CB_ERROR;
	if (!f->t->tb[type])
		f->t->tb[type] = attr;
	f->n++;
	return MNL_CB_OK;
}

} // namespace

message as_netlink(const message &m)
{
	message out;
	for (const element &e : elements_of(m)) {
		const size_t total = MNL_ATTR_HDRLEN + e.len;
		const size_t at = out.bytes.size();
		out.bytes.resize(at + MNL_ALIGN(total));
		nlattr a;
		a.nla_len = static_cast<uint16_t>(total);
		a.nla_type = e.tag;
		std::memcpy(out.bytes.data() + at, &a, sizeof(a));
		if (e.len)
			std::memcpy(out.bytes.data() + at + MNL_ATTR_HDRLEN,
			            m.bytes.data() + e.at + e.hdr, e.len);
		out.count++;
	}
	return out;
}

__attribute__((noinline)) int peer_mnl_parse(mnl_table *t, const uint8_t *buf, size_t len)
{
	std::memset(t->tb, 0, sizeof(t->tb));
	filing f{t, 0};
	if (mnl_attr_parse_payload(buf, len, file_attr, &f) == MNL_CB_ERROR)
		return -1;
	return f.n;
}

const uint8_t *peer_mnl_value(const mnl_table *t, uint8_t type, size_t *len)
{
	const nlattr *a = t->tb[type];
	if (!a)
		return nullptr;
	*len = mnl_attr_get_payload_len(a);
	return static_cast<const uint8_t *>(mnl_attr_get_payload(a));
}

} // namespace velk_bench
