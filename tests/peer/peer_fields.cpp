// SPDX-License-Identifier: Apache-2.0
//
// The element values of the peer comparison: see peer_fields.h.
#include "peer_fields.h"

#include <arpa/inet.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "gsm/gsm0808_values.h"
#include "gsm/gsm0818_values.h"
#include "gsm/gsm0858_values.h"

namespace peer {
namespace {

// The struct of a value, zeroed, suitably aligned.
struct value_struct {
	std::vector<std::max_align_t> store;
	explicit value_struct(size_t size) : store(size / sizeof(std::max_align_t) + 1)
	{
	}
	void *get()
	{
		return store.data();
	}
};

const unsigned char *at(const void *s, size_t ofs)
{
	return static_cast<const unsigned char *>(s) + ofs;
}

// The field changed on purpose (set_changed_field), if any.
struct {
	bool set = false;
	std::string elem; // the element's key: "0x04", or a DTAP identity's name
	std::string key;
	uint64_t mask = 0;
} changed;

void print_desc(const velk_value_desc &d, const void *s, size_t ofs, const std::string &prefix,
                const std::string &elem)
{
	for (size_t i = 0; i < d.field_count; i++) {
		const velk_field &f = d.fields[i];
		if (f.shown && !f.shown(s))
			continue;
		const std::string path = prefix + f.key;
		switch (f.kind) {
		case VELK_FIELD_UINT:
		case VELK_FIELD_HEX:
		case VELK_FIELD_ENUM:
		case VELK_FIELD_BOOL: {
			uint64_t v = velk_field_get(s, &f, 0);
			if (changed.set && changed.elem == elem && changed.key == path)
				v ^= changed.mask;
			std::printf("fv %zu %s %" PRIu64 "\n", ofs, path.c_str(), v);
			if (f.kind == VELK_FIELD_ENUM && f.name)
				std::printf("fn %zu %s %s\n", ofs, path.c_str(),
				            f.name(static_cast<unsigned>(v)));
			break;
		}
		case VELK_FIELD_DIGITS: {
			const char *p = reinterpret_cast<const char *>(at(s, f.offset));
			std::printf("fv %zu %s %.*s\n", ofs, path.c_str(), (int)strnlen(p, f.size),
			            p);
			break;
		}
		case VELK_FIELD_BYTES: {
			uint64_t n = velk_field_get(s, &f, 1);
			if (n > f.size)
				n = f.size;
			std::printf("fv %zu %s ", ofs, path.c_str());
			for (uint64_t k = 0; k < n; k++)
				std::printf("%02x", at(s, f.offset)[k]);
			std::printf("\n");
			break;
		}
		case VELK_FIELD_IPADDR: {
			const uint64_t n = velk_field_get(s, &f, 1);
			char buf[INET6_ADDRSTRLEN] = "";
			if (n == 4 || n == 16)
				inet_ntop(n == 4 ? AF_INET : AF_INET6, at(s, f.offset), buf,
				          sizeof(buf));
			std::printf("fv %zu %s %s\n", ofs, path.c_str(), buf);
			break;
		}
		case VELK_FIELD_STRUCT:
			if (f.sub)
				print_desc(*f.sub, at(s, f.offset), ofs, path + ".", elem);
			break;
		case VELK_FIELD_LIST: {
			uint64_t n = velk_field_get(s, &f, 1);
			if (n > f.max)
				n = f.max;
			for (uint64_t k = 0; f.sub && k < n; k++)
				print_desc(*f.sub, at(s, f.offset + k * f.elem_size), ofs,
				           path + "[" + std::to_string(k) + "].", elem);
			break;
		}
		default:
			break;
		}
	}
}

// Values written by hand, for what a change of one field cannot reach:
// digit counts and the forms of a value.
struct hand_variant {
	const char *proto;
	uint8_t tag;
	const char *label;
	const char *hex;
};

constexpr hand_variant hand[] = {
	// Cell Identifier: CGI with a 2- and a 3-digit MNC, and each form
	{"bssmap", 0x05, "cgi-mnc2", "0062f2200001000a"},
	{"bssmap", 0x05, "cgi-mnc3", "006232211234ffff"},
	{"bssmap", 0x05, "cgi-mcc001-mnc01", "0000f1100001fffe"},
	{"bssmap", 0x05, "lac-ci", "01fffe0001"},
	{"bssmap", 0x05, "ci", "02abcd"},
	{"bssmap", 0x05, "no-cell", "03"},
	// Cell Identifier List: several cells of each form
	{"bssmap", 0x1a, "cgi-3", "0062f2200001000a6232211234ffff00f1100001fffe"},
	{"bssmap", 0x1a, "lac-ci-2", "0100010002fffeabcd"},
	{"bssmap", 0x1a, "ci-3", "020001fffe8000"},
	{"bssmap", 0x1a, "lai-2", "0462f220000100f110fffe"},
	{"bssmap", 0x1a, "lac-3", "050001fffe8000"},
	{"bssmap", 0x1a, "bss", "06"},
	{"bssmap", 0x1a, "empty-cgi", "00"},
	// Encryption Information with a key; AoIP addresses of both families
	{"bssmap", 0x0a, "a5_1-key", "020102030405060708"},
	{"bssmap", 0x0a, "a5_3-a5_1-key", "0a0102030405060708"},
	{"bssmap", 0x7c, "ipv6", "20010db80000000000000000000000010fa0"},
	{"bssmap", 0x7c, "ipv4", "c0000201ffff"},
	// Global Call Reference: identities of several lengths
	{"bssmap", 0x89, "gcr", "03010203020405050102030405"},
	{"bssmap", 0x89, "gcr-short", "01aa01bb01cc"},
	// Channel Type: several permitted speech versions
	{"bssmap", 0x0b, "speech-3", "0108819121"},
	{"bssmap", 0x0b, "speech-hr", "010905"},
	// IMEI; PLMN identities with 2- and 3-digit MNCs
	{"bssmap", 0x68, "imei-15", "3a53620000000000"},
	{"bssmap", 0x94, "mnc2", "62f220"},
	{"bssmap", 0x94, "mnc3", "623221"},
	{"bssmap", 0x95, "mnc2", "00f110"},
	{"bssmap", 0x95, "mnc3", "623221"},
	// IMSI and other identities: odd and even digit counts
	{"bssmap", 0x08, "imsi-15", "0910101032547698"},
	{"bssmap", 0x08, "imsi-14", "01101032547698f0"},
	{"bssmap", 0x08, "imsi-9", "0910325476"},
	{"rsl", 0x0c, "imsi-15", "0962022143658709"},
	{"rsl", 0x0c, "imsi-14", "01620221436587f9"},
	{"rsl", 0x0c, "tmsi", "f4deadbeef"},
	{"rsl", 0x0c, "imei-15", "3a53620000000000"},
	{"rsl", 0x0c, "imeisv-16", "0353620000000000f1"},
	// Priority: the generator's sample (0) is a spare level
	{"bssgp", 0x17, "level-1", "44"},
	{"bssgp", 0x17, "level-14", "3b"},
	// Cell Identifier, Routeing and Location Area: 3-digit MNCs
	{"bssgp", 0x08, "mnc3", "62322112340a0002"},
	{"bssgp", 0x1b, "mnc3", "6232211234ff"},
	{"bssgp", 0x10, "mnc3", "623221fffd"},
	{"bssgp", 0x0d, "imsi-14", "01101032547698f0"},
};

// Values not carried, as the peer cannot take them: a label of
// value_variants and why.
struct left_out_variant {
	const char *proto;
	uint8_t tag;
	const char *label;
	const char *why;
};

constexpr left_out_variant left_out[] = {
	{"rsl", 0x12, "slot_count=4095",
         "RACH Load with a slot count of 0x0fff not carried: the peer loses step behind RACH "
         "Load's "
         "first two octets and takes the 0x0f for Paging Load"},
};

std::vector<uint8_t> from_hex(const char *hex)
{
	std::vector<uint8_t> out;
	for (const char *p = hex; p[0] && p[1]; p += 2)
		out.push_back((uint8_t)std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
	return out;
}

// The octets of the struct S of D, or empty when D cannot encode it.
std::vector<uint8_t> encode(const velk_value_desc &d, const void *s)
{
	const int n = d.enc(nullptr, 0, s);
	if (n < 0)
		return {};
	std::vector<uint8_t> out((size_t)n);
	if (d.enc(out.data(), out.size(), s) != n)
		return {};
	return out;
}

// Whether VALUE decodes and encodes back to itself.
bool round_trips(const velk_value_desc &d, const std::vector<uint8_t> &value)
{
	value_struct s(d.size);
	if (d.dec(s.get(), value.data(), value.size()) < 0)
		return false;
	return encode(d, s.get()) == value;
}

// The candidates for a number field of SIZE octets: 0, 1, the powers of two
// less one up to its width (whatever bits it has, its largest value is one
// of them) and its top bit alone.
std::vector<uint64_t> number_candidates(size_t size)
{
	std::vector<uint64_t> out = {0, 1};
	for (unsigned bits = 2; bits <= 8 * size && bits < 64; bits++)
		out.push_back((uint64_t{1} << bits) - 1);
	out.push_back(uint64_t{1} << (8 * size - 1));
	return out;
}

} // namespace

const velk_value_desc *value_desc(const char *proto, uint8_t tag)
{
	if (!std::strcmp(proto, "bssmap"))
		return gsm0808_value_desc(tag);
	if (!std::strcmp(proto, "rsl"))
		return gsm0858_value_desc(tag);
	if (!std::strcmp(proto, "bssgp"))
		return gsm0818_value_desc(tag);
	return nullptr;
}

void print_fields(const char *proto, uint8_t tag, size_t ofs, const uint8_t *val, size_t len)
{
	const velk_value_desc *d = value_desc(proto, tag);
	if (!d || !d->dec)
		return;
	char key[8];
	std::snprintf(key, sizeof key, "0x%02x", tag);
	print_value_fields(*d, key, ofs, val, len);
}

void print_value_fields(const velk_value_desc &d, const std::string &key, size_t ofs,
                        const uint8_t *val, size_t len)
{
	if (!d.dec)
		return;
	static std::set<std::string> named;
	if (named.insert(key).second)
		std::printf("fd %s %s\n", key.c_str(), d.name);
	value_struct s(d.size);
	static const uint8_t none = 0;
	const int rc = d.dec(s.get(), len ? val : &none, len);
	if (rc < 0) {
		std::printf("fe %zu %s\n", ofs, velk_value_strerror(rc));
		return;
	}
	print_desc(d, s.get(), ofs, "", key);
}

std::vector<variant> value_variants(const char *proto, uint8_t tag,
                                    const std::vector<uint8_t> &sample)
{
	const velk_value_desc *d = value_desc(proto, tag);
	if (!d)
		return {};
	std::vector<variant> mine;
	for (const hand_variant &h : hand)
		if (!std::strcmp(h.proto, proto) && h.tag == tag)
			mine.push_back({h.label, from_hex(h.hex)});
	std::vector<variant> out;
	for (variant &v : value_variants(*d, sample, mine)) {
		bool keep = true;
		for (const left_out_variant &l : left_out)
			if (!std::strcmp(l.proto, proto) && l.tag == tag && v.label == l.label) {
				std::printf("note %s\n", l.why);
				keep = false;
			}
		if (keep)
			out.push_back(std::move(v));
	}
	return out;
}

std::vector<variant> value_variants(const velk_value_desc &desc, const std::vector<uint8_t> &sample,
                                    const std::vector<variant> &hand)
{
	std::vector<variant> out;
	const velk_value_desc *d = &desc;
	if (!d->dec || !d->enc)
		return out;
	std::set<std::vector<uint8_t>> seen = {sample};
	auto add = [&](const std::string &label, const std::vector<uint8_t> &v) {
		if (seen.insert(v).second)
			out.push_back({label, v});
	};

	// The fields are changed one at a time from the sample, or where the
	// library does not take the sample, from the first value written by
	// hand that it takes.
	value_struct base(d->size);
	bool have_base = d->dec(base.get(), sample.data(), sample.size()) == 0;
	for (const variant &h : hand)
		if (!have_base)
			have_base = d->dec(base.get(), h.value.data(), h.value.size()) == 0;
	if (have_base) {
		for (size_t i = 0; i < d->field_count; i++) {
			const velk_field &f = d->fields[i];
			if (f.shown && !f.shown(base.get()))
				continue;
			std::vector<uint64_t> cands;
			if (f.kind == VELK_FIELD_ENUM)
				for (uint64_t v = 0; v < 256; v++)
					cands.push_back(v);
			else if (f.kind == VELK_FIELD_BOOL)
				cands = {0, 1};
			else if (f.kind == VELK_FIELD_UINT || f.kind == VELK_FIELD_HEX)
				cands = number_candidates(f.size);
			for (uint64_t v : cands) {
				value_struct s(d->size);
				std::memcpy(s.get(), base.get(), d->size);
				if (velk_field_set(s.get(), &f, 0, v) < 0)
					continue;
				const std::vector<uint8_t> bytes = encode(*d, s.get());
				if (bytes.empty() || !round_trips(*d, bytes))
					continue;
				value_struct back(d->size);
				d->dec(back.get(), bytes.data(), bytes.size());
				if (velk_field_get(back.get(), &f, 0) != v)
					continue;
				add(std::string(f.key) + "=" + std::to_string(v), bytes);
			}
		}
	}
	for (const variant &h : hand) {
		if (!round_trips(*d, h.value)) {
			std::fprintf(stderr,
			             "peer_gen: %s %s: the library does not read the value back as "
			             "it was\n",
			             d->name, h.label.c_str());
			std::exit(1);
		}
		add(h.label, h.value);
	}
	return out;
}

bool set_changed_field(const char *arg)
{
	// TAG in hex (written as print_fields names it), or a DTAP identity
	const char *end = std::strchr(arg, '.');
	if (!end || end == arg)
		return false;
	std::string elem(arg, end);
	char *tend;
	const unsigned long tag = std::strtoul(elem.c_str(), &tend, 16);
	if (!*tend) {
		if (tag > 255)
			return false;
		char key[8];
		std::snprintf(key, sizeof key, "0x%02x", (unsigned)tag);
		elem = key;
	}
	const char *caret = std::strchr(end, '^');
	if (!caret || caret == end + 1)
		return false;
	char *mend;
	const unsigned long long mask = std::strtoull(caret + 1, &mend, 16);
	if (*mend || mask == 0)
		return false;
	changed.set = true;
	changed.elem = elem;
	changed.key.assign(static_cast<const char *>(end) + 1, caret);
	changed.mask = mask;
	return true;
}

} // namespace peer
