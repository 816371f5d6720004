// SPDX-License-Identifier: Apache-2.0
// make_capture FILE FRAMES - writes a pcap file (Ethernet, microsecond time
// stamps) of FRAMES signalling frames for the capture benchmark, in a
// fixed, repeating mix as a busy BSC's links carry it:
//   half SCTP/M3UA/SCCP/BSSMAP: DT1 with ASSIGNMENT REQUEST or CLEAR
//     COMMAND, UDT with PAGING, over 16 associations;
//   a quarter IPA over TCP: RSL (CHANNEL ACTIVATION, DATA INDICATION, PAGING
//     COMMAND), one message per segment, over 8 connections in order;
//   a quarter NS/UDP: NS-UNITDATA with BSSGP (BVC-RESET, PAGING-PS), one in
//     32 an NS-ALIVE.
// The file is made here and not kept in the tree.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Pairs digits across anything that is not 0-9 or a-f, so spaces may stand anywhere: "09 00" gives
// two bytes. Upper-case digits are skipped like spaces, and an odd last digit is dropped.
bytes hex(const char *s)
{
	bytes b;
	int hi = -1;
	for (; *s; s++) {
		const char c = *s;
		const int v = c >= '0' && c <= '9'   ? c - '0'
		              : c >= 'a' && c <= 'f' ? c - 'a' + 10
		                                     : -1;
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

// Network byte order; bits above the low 16 are lost, so a length passed in has to stay below
// 65536.
void put16(bytes &b, unsigned v)
{
	b.push_back(static_cast<uint8_t>(v >> 8));
	b.push_back(static_cast<uint8_t>(v));
}

void put32(bytes &b, uint32_t v)
{
	put16(b, v >> 16);
	put16(b, v & 0xffff);
}

// A is taken by value, so the caller's left operand stays unchanged unless the result is assigned
// back to it.
bytes cat(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

bytes eth_ip(const bytes &l4, uint8_t proto, uint8_t host)
{
	bytes f = hex("020000000002 020000000001 0800");
	// The IP total length covers its own 20-byte header and L4, but not the 14 Ethernet bytes
	// already in F.
	const size_t len = 20 + l4.size();
	f.push_back(0x45);
	f.push_back(0);
	put16(f, static_cast<unsigned>(len));
	put32(f, 0x00014000);
	f.push_back(64);
	f.push_back(proto);
	put16(f, 0);
	put32(f, 0x0a000001);
	put32(f, 0x0a000100u | host);
	return cat(f, l4);
}

// The length is a single byte, so DATA may hold at most 255 bytes; DLR gives its low 24 bits.
bytes sccp_dt1(uint32_t dlr, const bytes &data)
{
	bytes b = {0x06,
	           static_cast<uint8_t>(dlr >> 16),
	           static_cast<uint8_t>(dlr >> 8),
	           static_cast<uint8_t>(dlr),
	           0x00,
	           0x01,
	           static_cast<uint8_t>(data.size())};
	return cat(b, data);
}

bytes sccp_udt(const bytes &data)
{
	// 03 05 07 are pointers, each counted from its own position: the one at offset 4 leads to 4 +
	// 7 = 11, the length byte appended below. A longer or shorter address means new pointers.
	const bytes b = hex("09 00 03 05 07 02 42 fe 02 42 fe");
	bytes r = b;
	r.push_back(static_cast<uint8_t>(data.size()));
	return cat(r, data);
}

bytes m3ua_sctp(const bytes &sccp, uint32_t tsn, uint16_t port)
{
	bytes pd;
	put32(pd, 1);
	put32(pd, 2);
	pd.insert(pd.end(), {3, 2, 0, static_cast<uint8_t>(tsn & 15)});
	pd = cat(pd, sccp);
	bytes param;
	put16(param, 0x0210);
	// Taken before the padding, as the parameter length leaves it out, while the M3UA length below
	// counts it. With 13 bytes of SCCP, PD is 25, this length 29, the padded parameter 32 and the
	// M3UA length 40.
	put16(param, static_cast<unsigned>(4 + pd.size()));
	param = cat(param, pd);
	while (param.size() % 4)
		param.push_back(0);
	bytes m3 = {1, 0, 1, 1};
	put32(m3, static_cast<uint32_t>(8 + param.size()));
	m3 = cat(m3, param);
	bytes chunk = {0, 3};
	put16(chunk, static_cast<unsigned>(16 + m3.size()));
	put32(chunk, tsn);
	put16(chunk, 0);
	put16(chunk, static_cast<unsigned>(tsn & 0xffff));
	put32(chunk, 3);
	chunk = cat(chunk, m3);
	while (chunk.size() % 4)
		chunk.push_back(0);
	bytes sctp;
	put16(sctp, port);
	put16(sctp, 2905);
	put32(sctp, 1);
	put32(sctp, 0);
	return cat(sctp, chunk);
}

bytes tcp(uint16_t sport, uint32_t seq, const bytes &payload)
{
	bytes t;
	put16(t, sport);
	put16(t, 3003);
	put32(t, seq);
	put32(t, 1);
	// 0x50 gives a header of five 32-bit words, the 20 bytes written here.
	t.insert(t.end(), {0x50, 0x18, 0xff, 0xff, 0, 0, 0, 0});
	return cat(t, payload);
}

bytes udp(const bytes &payload)
{
	bytes u;
	put16(u, 23000);
	put16(u, 23000);
	put16(u, static_cast<unsigned>(8 + payload.size()));
	put16(u, 0);
	return cat(u, payload);
}

void le32(std::FILE *f, uint32_t v)
{
	const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
	                      static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
	std::fwrite(b, 1, 4, f);
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: make_capture FILE FRAMES\n");
		return 2;
	}
	const unsigned long frames = std::strtoul(argv[2], nullptr, 10);
	std::FILE *f = std::fopen(argv[1], "wb");
	if (!f) {
		std::perror(argv[1]);
		return 2;
	}
	// The pcap file header: magic, version 2.4, zone, sigfigs, snaplen,
	// link type 1.
	le32(f, 0xa1b2c3d4);
	// Two 16-bit fields in one write: the low half, 2, goes out first as the major version, then 4
	// as the minor.
	le32(f, 0x00040002);
	le32(f, 0);
	le32(f, 0);
	le32(f, 262144);
	le32(f, 1);

	// The second byte of each message counts the bytes after it (0x28 = 40 in the first), so it
	// must change with the contents.
	const bytes bssmap[] = {
		hex("00 28 "
	            "010b030108010100210a09030123456789abcdef7c06c0a8640a0fa07d0580828357ff7f0000"
	            "0001"),
		hex("00 04 20040109"),
	};
	const bytes paging = hex("00 18 520808292610214365870909 04deadbeef1a03050001 2400");
	const bytes rsl[] = {
		hex("0821010a030006040001080107010104000d051802360220a0"),
		hex("0202014102000b0010052411035758a6082926200000000010"),
		hex("0d1501900e050c05f4123456782801"),
	};
	const bytes bssgp[] = {
		hex("2204820002078108088862f2100001000001"),
		hex("060d8801620210325476f80a8200001b8662f21000010118830000212084c0000001"),
	};
	uint32_t tcp_seq[8] = {};
	for (unsigned long i = 0; i < frames; i++) {
		bytes fr;
		const unsigned kind = i % 4;
		if (kind < 2) {
			// Numbers the SCTP frames without gaps: i = 4, 5, 8 give n = 2, 3, 4. N serves as TSN
			// and also picks the association, so the TSNs of one association rise by 16.
			const uint32_t n = static_cast<uint32_t>(i / 4 * 2 + kind);
			const bytes sccp = n % 5 == 4 ? sccp_udt(paging)
			                              : sccp_dt1(n & 0xffffff, bssmap[n % 2]);
			fr = eth_ip(m3ua_sctp(sccp, n, static_cast<uint16_t>(2905 + n % 16)), 132,
			            static_cast<uint8_t>(n % 16));
		} else if (kind == 2) {
			const unsigned c = (i / 4) % 8;
			// The message changes only after all eight connections have sent it, every 32 frames.
			const bytes &m = rsl[(i / 32) % 3];
			bytes ipa;
			// The IPA length leaves out its own three-byte header.
			put16(ipa, static_cast<unsigned>(m.size()));
			ipa.push_back(0);
			ipa = cat(ipa, m);
			fr = eth_ip(tcp(static_cast<uint16_t>(40000 + c), tcp_seq[c], ipa), 6,
			            static_cast<uint8_t>(100 + c));
			// Advanced only after the frame is built, and by the header too: a 25-byte message
			// moves the next segment's number by 28.
			tcp_seq[c] += static_cast<uint32_t>(ipa.size());
		} else {
			bytes ns;
			// First true at i = 127; being an odd turn, it takes the place of a bssgp[1] frame.
			if ((i / 4) % 32 == 31)
				ns = {0x0a};
			else
				ns = cat(hex("00 00 0002"), bssgp[(i / 4) % 2]);
			fr = eth_ip(udp(ns), 17, 200);
		}
		// Frames lie 100 microseconds apart, so the seconds field steps once every 10000 frames.
		const uint64_t us = 1766654666ull * 1000000 + i * 100;
		le32(f, static_cast<uint32_t>(us / 1000000));
		le32(f, static_cast<uint32_t>(us % 1000000));
		// Captured and original length are equal, as no frame is cut.
		le32(f, static_cast<uint32_t>(fr.size()));
		le32(f, static_cast<uint32_t>(fr.size()));
		std::fwrite(fr.data(), 1, fr.size(), f);
	}
	// Closing flushes what stdio still buffers, so a write error can first show here.
	if (std::fclose(f) != 0) {
		std::perror(argv[1]);
		return 2;
	}
	return 0;
}
