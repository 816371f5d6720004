// SPDX-License-Identifier: Apache-2.0
// Link layers: Ethernet with its VLAN tags, the Linux cooked headers and the
// BSD loopback header, each down to an ethertype and its payload.

#include "tools/capture/layers.h"

namespace velk_capture {

namespace {

bool vlan_type(uint16_t t)
{
	return t == 0x8100 || t == 0x88a8 || t == 0x9100;
}

} // namespace

verdict ethernet(const uint8_t *p, size_t n, link_out &out)
{
	if (n < 14)
		return cut("Ethernet header");
	size_t at = 12;
	unsigned vlans = 0;
	uint16_t type = be16(p + at);
	while (vlan_type(type)) {
		if (n - at < 6)
			return cut("VLAN tag");
		at += 4;
		vlans++;
		type = be16(p + at);
	}
	at += 2;
	out.ethertype = type >= 0x0600 ? type : 0;
	out.vlans = vlans;
	out.p = p + at;
	out.n = n - at;
	return ok;
}

verdict linux_sll(const uint8_t *p, size_t n, link_out &out)
{
	if (n < 16)
		return cut("Linux cooked header");
	out.ethertype = be16(p + 14);
	out.vlans = 0;
	out.p = p + 16;
	out.n = n - 16;
	return ok;
}

verdict linux_sll2(const uint8_t *p, size_t n, link_out &out)
{
	if (n < 20)
		return cut("Linux cooked v2 header");
	out.ethertype = be16(p);
	out.vlans = 0;
	out.p = p + 20;
	out.n = n - 20;
	return ok;
}

verdict bsd_loop(const uint8_t *p, size_t n, link_out &out)
{
	if (n < 4)
		return cut("loopback header");
	// The family is in the byte order of the machine that wrote it.
	uint32_t af = le32(p);
	if (af > 0xffff)
		af = be32(p);
	out.ethertype = af == 2 ? 0x0800 : (af == 24 || af == 28 || af == 30) ? 0x86dd : 0;
	out.vlans = 0;
	out.p = p + 4;
	out.n = n - 4;
	return ok;
}

} // namespace velk_capture
