// SPDX-License-Identifier: Apache-2.0
// The layer readers of tools/capture: each layout read from a vector, the
// fields it gives, and every cut of the vector refused without a read past
// its end (the bytes sit in an allocation of their exact size, which
// AddressSanitizer guards).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/capture/layers.h"

using namespace velk_capture;

namespace {

std::vector<uint8_t> hex(const char *s)
{
	std::vector<uint8_t> b;
	int hi = -1;
	for (; *s; s++) {
		const char c = *s;
		int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
		if (v < 0)
			continue;
		if (hi < 0)
			hi = v;
		else {
			b.push_back(static_cast<uint8_t>(hi << 4 | v));
			hi = -1;
		}
	}
	return b;
}

// A reader as the tests call it: the verdict, and the payload length it
// gives (SIZE_MAX where it gives none).
using reader = std::function<verdict(const uint8_t *, size_t, size_t *)>;

struct layer_case {
	const char *label;
	reader read;
	const char *bytes;
	size_t payload; // the payload length read from the whole vector
	size_t min_len; // the shortest prefix that reads (ok): the layer's header
};

reader wrap_link(verdict (*f)(const uint8_t *, size_t, link_out &))
{
	return [f](const uint8_t *p, size_t n, size_t *len) {
		link_out o{};
		const verdict v = f(p, n, o);
		*len = o.n;
		return v;
	};
}

template <typename Out, typename F> reader wrap(F f)
{
	return [f](const uint8_t *p, size_t n, size_t *len) {
		Out o{};
		const verdict v = f(p, n, o);
		*len = o.n;
		return v;
	};
}

const layer_case cases[] = {
	{"ethernet", wrap_link(ethernet), "020000000002 020000000001 0800 4500", 2, 14},
	{"ethernet vlan", wrap_link(ethernet), "020000000002 020000000001 8100 0064 86dd 60", 1,
         18},
	{"sll", wrap_link(linux_sll), "0000 0001 0006 020000000001 0000 0800 45", 1, 16},
	{"sll2", wrap_link(linux_sll2), "0800 0000 00000002 0001 00 06 020000000001 0000 45", 1,
         20},
	{"ipv4", wrap<ip_out>(ipv4), "4500 0018 0001 4000 40 84 0000 0a000001 0a000002 aabbccdd", 4,
         20},
	{"ipv6 + hop-by-hop", wrap<ip_out>(ipv6),
         "60000000 000a 00 40 20010db8000000000000000000000001 20010db8000000000000000000000002"
         " 84 00 0000 00000000 aabb",
         2, 48},
	{"udp", wrap<udp_out>(udp), "5ac0 5ac0 000b 0000 0a0b0c", 3, 11},
	{"tcp", wrap<tcp_out>(tcp), "0bbb 9c40 000003e8 00000001 5018 ffff 0000 0000 01020304", 4,
         20},
	{"sctp", wrap<sctp_out>(sctp), "0b59 0b59 00000001 00000000 0003000800000000", 8, 12},
	{"m3ua data", wrap<m3ua_out>(m3ua),
         "01000101 00000024 0006 0008 00000064 0210 0012 00000001 00000002 03 02 00 05 0a0b 0000",
         2, 36},
	{"m2pa user data", wrap<m2pa_out>(m2pa),
         "01000b01 00000016 00000001 00000002 00 83 0a0b0c0d", 5, 22},
	{"mtp3", wrap<mtp3_out>(mtp3), "83 02400050 0a0b", 2, 5},
	{"ns unitdata", wrap<ns_out>(ns), "00 00 0002 2204", 2, 4},
	{"ipa", wrap<ipa_out>(ipa), "0003 00 080102", 3, 6},
	{"ipa ext", wrap<ipa_out>(ipa), "0003 ee 050102", 2, 6},
	{"lapd i frame", wrap<lapd_out>(lapd), "00 03 0000 0821", 2, 4},
	{"sccp dt1", wrap<sccp_out>(sccp), "06 000001 00 01 04 00020109", 4, 11},
	{"sccp udt", wrap<sccp_out>(sccp), "09 00 03 07 0b 04 43 0200 fe 04 43 0100 fe 02 2004", 2,
         18},
};

} // namespace

TEST(CaptureLayers, EveryVectorReadsAndEveryCutIsRefused)
{
	for (const layer_case &c : cases) {
		const std::vector<uint8_t> whole = hex(c.bytes);
		size_t len = SIZE_MAX;
		const verdict v = c.read(whole.data(), whole.size(), &len);
		EXPECT_EQ(v.s, st::ok) << c.label << ": " << (v.why ? v.why : "");
		EXPECT_EQ(len, c.payload) << c.label;
		// Each prefix in an allocation of its own exact size.
		for (size_t n = 0; n < c.min_len; n++) {
			const std::vector<uint8_t> cut(whole.begin(),
			                               whole.begin() + static_cast<long>(n));
			const auto buf = std::make_unique<uint8_t[]>(n ? n : 1);
			std::copy(cut.begin(), cut.end(), buf.get());
			size_t l = 0;
			EXPECT_NE(c.read(buf.get(), n, &l).s, st::ok) << c.label << " cut to " << n;
		}
	}
}

TEST(CaptureLayers, Fields)
{
	// IPv4: the payload ends at the total length, link padding dropped;
	// a total length past the bytes reads what there is, marked short.
	auto b = hex("4500 0018 0001 2000 40 84 0000 0a000001 0a000002 aabbccdd 0000");
	ip_out ip{};
	ASSERT_EQ(ipv4(b.data(), b.size(), ip).s, st::ok);
	EXPECT_EQ(ip.proto, 132);
	EXPECT_TRUE(ip.fragment); // more fragments
	EXPECT_FALSE(ip.short_frame);
	EXPECT_EQ(ip.n, 4u);
	b[3] = 0x40;
	ASSERT_EQ(ipv4(b.data(), b.size(), ip).s, st::ok);
	EXPECT_TRUE(ip.short_frame);
	EXPECT_EQ(ip.n, 6u);

	// M3UA Protocol Data.
	b = hex("01000101 0000001c 0210 0012 00000001 00000002 03 02 01 05 0a0b 0000");
	m3ua_out m{};
	ASSERT_EQ(m3ua(b.data(), b.size(), m).s, st::ok);
	EXPECT_TRUE(m.data);
	EXPECT_EQ(m.opc, 1u);
	EXPECT_EQ(m.dpc, 2u);
	EXPECT_EQ(m.si, 3);
	EXPECT_EQ(m.ni, 2);
	EXPECT_EQ(m.mp, 1);
	EXPECT_EQ(m.sls, 5);
	// Management (ASPUP): no data, no fault.
	b = hex("01000301 00000008");
	ASSERT_EQ(m3ua(b.data(), b.size(), m).s, st::ok);
	EXPECT_FALSE(m.data);
	// DATA without Protocol Data is a fault.
	b = hex("01000101 00000010 0006 0008 00000064");
	EXPECT_EQ(m3ua(b.data(), b.size(), m).s, st::bad);

	// MTP3: the ITU routing label, little-endian.
	b = hex("83 02400050");
	mtp3_out t{};
	ASSERT_EQ(mtp3(b.data(), b.size(), t).s, st::ok);
	EXPECT_EQ(t.si, 3);
	EXPECT_EQ(t.ni, 2);
	EXPECT_EQ(t.dpc, 2u);
	EXPECT_EQ(t.opc, 1u);
	EXPECT_EQ(t.sls, 5);

	// LAPD: SAPI and TEI; an RR frame has no information.
	b = hex("f8 03 01 00");
	lapd_out l{};
	ASSERT_EQ(lapd(b.data(), b.size(), l).s, st::ok);
	EXPECT_EQ(l.sapi, 62);
	EXPECT_EQ(l.tei, 1);
	EXPECT_FALSE(l.info);

	// SCTP: chunks walked, the last one's padding may be left out.
	b = hex("0003 0006 aabb 0000  0003 0011 00000001 0000 0000 00000003 42");
	size_t pos = 0;
	sctp_chunk c{};
	ASSERT_EQ(sctp_next_chunk(b.data(), b.size(), &pos, c).s, st::ok);
	EXPECT_EQ(c.type, 0);
	EXPECT_EQ(c.len, 2u);
	EXPECT_EQ(pos, 8u);
	ASSERT_EQ(sctp_next_chunk(b.data(), b.size(), &pos, c).s, st::ok);
	sctp_data d{};
	ASSERT_EQ(sctp_data_chunk(c, d).s, st::ok);
	EXPECT_EQ(d.flags, sctp_flag_begin | sctp_flag_end);
	EXPECT_EQ(d.ppid, 3u);
	EXPECT_EQ(d.n, 1u);
	const verdict end = sctp_next_chunk(b.data(), b.size(), &pos, c);
	EXPECT_EQ(end.s, st::bad);
	EXPECT_EQ(end.why, nullptr);
}

TEST(CaptureLayers, SccpTypes)
{
	struct row {
		const char *bytes;
		const char *name;
		long dlr, slr; // -1: absent
		int called, calling;
		const char *data; // null: no data parameter
	};
	const row rows[] = {
		{"01 010203 02 02 06 04 43 0200 fe 04 04 43 0100 fe 0f 02 2004 00", "CR", -1,
	         0x010203, 254, 254, "2004"},
		{"01 010203 02 02 00 04 43 0200 fe", "CR", -1, 0x010203, 254, -1, nullptr},
		{"02 010203 0a0b0c 02 01 03 02 42 fe 00", "CC", 0x010203, 0x0a0b0c, 254, -1,
	         nullptr},
		{"03 010203 00 01 0f 02 2004 00", "CREF", 0x010203, -1, -1, -1, "2004"},
		{"04 010203 0a0b0c 00 00", "RLSD", 0x010203, 0x0a0b0c, -1, -1, nullptr},
		{"05 010203 0a0b0c", "RLC", 0x010203, 0x0a0b0c, -1, -1, nullptr},
		{"06 0a0b0c 00 01 02 2004", "DT1", 0x0a0b0c, -1, -1, -1, "2004"},
		{"07 0a0b0c 0000 01 02 2004", "DT2", 0x0a0b0c, -1, -1, -1, "2004"},
		{"09 00 03 05 07 02 42 08 02 42 fe 02 2004", "UDT", -1, -1, 8, 254, "2004"},
		{"11 00 0f 04 06 08 00 02 42 fe 02 42 fe 02 2004", "XUDT", -1, -1, 254, 254,
	         "2004"},
		{"13 00 0f 0800 0900 0a00 0000 02 42 fe 02 42 fe 0200 2004", "LUDT", -1, -1, 254,
	         254, "2004"},
	};
	for (const row &r : rows) {
		const std::vector<uint8_t> b = hex(r.bytes);
		sccp_out s{};
		const verdict v = sccp(b.data(), b.size(), s);
		ASSERT_EQ(v.s, st::ok) << r.name << ": " << (v.why ? v.why : "");
		EXPECT_STREQ(sccp_type_name(s.type), r.name);
		EXPECT_EQ(s.have_dlr ? static_cast<long>(s.dlr) : -1, r.dlr) << r.name;
		EXPECT_EQ(s.have_slr ? static_cast<long>(s.slr) : -1, r.slr) << r.name;
		EXPECT_EQ(s.called_ssn, r.called) << r.name;
		EXPECT_EQ(s.calling_ssn, r.calling) << r.name;
		EXPECT_EQ(s.have_data, r.data != nullptr) << r.name;
		if (r.data) {
			EXPECT_EQ(std::vector<uint8_t>(s.p, s.p + s.n), hex(r.data)) << r.name;
		}
		// Every cut is refused, read in an allocation of its size.
		for (size_t n = 0; n < b.size(); n++) {
			const auto buf = std::make_unique<uint8_t[]>(n ? n : 1);
			std::copy(b.begin(), b.begin() + static_cast<long>(n), buf.get());
			sccp_out o{};
			const verdict cv = sccp(buf.get(), n, o);
			// A message whose optional part is cut before its end octet
			// still reads what is there.
			if (cv.s == st::ok) {
				EXPECT_TRUE(std::string(r.name) == "CR" ||
				            std::string(r.name) == "CC" ||
				            std::string(r.name) == "CREF" ||
				            std::string(r.name) == "RLSD")
					<< r.name << " cut to " << n;
			}
		}
	}
	// A pointer of 0 and an unknown type are faults.
	auto b = hex("06 0a0b0c 00 00");
	sccp_out s{};
	EXPECT_EQ(sccp(b.data(), b.size(), s).s, st::bad);
	b = hex("15 00");
	EXPECT_EQ(sccp(b.data(), b.size(), s).s, st::bad);
}

TEST(CaptureLayers, IpaHeaderSearch)
{
	// After a gap the reader looks for a header whose stream, length and
	// first byte fit, and whose message ends where the bytes end or is
	// followed by another such header.
	using g = ipa_guess;
	struct row {
		const char *bytes;
		ipa_guess guess;
	};
	const row rows[] = {
		{"0003 00 08 0102", g::yes},            // RSL, dedicated channel, ends there
		{"0003 00 08 0102 0002 fe 00", g::yes}, // and a CCM behind it
		{"0003 00 08 0102 0002 77 00", g::no},  // an unknown stream behind it
		{"0003 00 08 0102 00", g::maybe},       // the next header not there yet
		{"0010 00 08 0102", g::maybe},          // the message not there yet
		{"0190 0e 05 0c05", g::no},             // RSL, first byte no discriminator
		{"0004 fd 06 0000 01", g::yes},         // SCCP DT1
		{"0005 fd 40 0000 01", g::no},          // SCCP of no known type
		{"2000 00 08", g::no},                  // 8 KiB
		{"0001 42 00", g::no},                  // unknown stream
		{"00", g::maybe},
	};
	for (const row &r : rows) {
		const std::vector<uint8_t> b = hex(r.bytes);
		EXPECT_EQ(ipa_plausible(b.data(), b.size()), r.guess) << r.bytes;
	}
}
