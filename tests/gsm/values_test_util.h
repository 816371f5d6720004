/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the element value tests of BSSMAP, RSL and BSSGP: a
// value decoded through its description and checked field by key, the
// soundness of a description, the round trip of a value at every cut, and
// the values and structs the coders must refuse.
#ifndef VELK_TESTS_GSM_VALUES_TEST_UTIL_H
#define VELK_TESTS_GSM_VALUES_TEST_UTIL_H

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/values.h"
#include "tests/codec/codec_test_util.h"

namespace values_test {

using codec_test::bytes;

// The bytes of hex digits S, spaces between them allowed ("0a 1b2c").
inline bytes hex(const char *s)
{
	bytes b;
	int hi = -1;
	for (; *s; s++) {
		if (*s == ' ')
			continue;
		const int d = std::isdigit(static_cast<unsigned char>(*s))
		                      ? *s - '0'
		                      : std::tolower(*s) - 'a' + 10;
		if (hi < 0) {
			hi = d;
		} else {
			b.push_back(static_cast<uint8_t>(hi << 4 | d));
			hi = -1;
		}
	}
	return b;
}

// One field a decoded value must have: KEY (a dotted path through nested
// structs, "rai.mcc", and list entries, "cells.0.ci"), its integer VALUE, and for a coded value its NAME;
// for a DIGITS field NAME is the digits; for a BYTES or LIST field VALUE is
// the count, and NAME (BYTES) the octets in hex.
struct want {
	const char *key;
	uint64_t value;
	const char *name = nullptr;
};

// A value of element IEI, and what its fields say.
struct row {
	const char *label;
	uint8_t iei;
	const char *hex;
	std::vector<want> fields;
};

// The values the tests of each protocol decode, one or more per covered
// element (tests/gsm/gsm0858_values_test.cpp, gsm0818_values_test.cpp); the
// walk over every description takes its samples from them.
const std::vector<row> &rsl_value_rows();
const std::vector<row> &bssgp_value_rows();

// A struct of any covered element, aligned for every member.
struct value_mem {
	alignas(8) unsigned char b[2048];
};

// The field of DESC at the dotted path KEY, and in *BASE the offset of the
// struct that holds it; null when there is none.
inline const velk_field *find_field(const velk_value_desc *desc, const std::string &key,
                                    size_t *base)
{
	const size_t dot = key.find('.');
	const std::string head = key.substr(0, dot);
	for (size_t i = 0; i < desc->field_count; i++) {
		const velk_field *f = &desc->fields[i];
		if (head != f->key)
			continue;
		if (dot == std::string::npos)
			return f;
		std::string rest = key.substr(dot + 1);
		if (f->kind == VELK_FIELD_LIST && f->sub) {
			// "list.N.key": entry N of the list
			const size_t dot2 = rest.find('.');
			const size_t n = std::stoul(rest.substr(0, dot2));
			if (dot2 == std::string::npos || n >= f->max)
				return nullptr;
			*base += f->offset + n * f->elem_size;
			return find_field(f->sub, rest.substr(dot2 + 1), base);
		}
		if (f->kind != VELK_FIELD_STRUCT || !f->sub)
			return nullptr;
		*base += f->offset;
		return find_field(f->sub, rest, base);
	}
	return nullptr;
}

// VAL decodes with DESC to a struct whose fields say WANTS.
inline ::testing::AssertionResult decodes_to(const velk_value_desc *desc, const bytes &val,
                                             const std::vector<want> &wants)
{
	value_mem s{};
	const codec_test::flush in(val);
	const int rc = desc->dec(s.b, in.data(), val.size());
	if (rc != 0)
		return ::testing::AssertionFailure() << desc->name << ": decode gives " << rc
		                                     << " (" << velk_value_strerror(rc) << ")";
	for (const want &w : wants) {
		size_t base = 0;
		const velk_field *f = find_field(desc, w.key, &base);
		if (!f)
			return ::testing::AssertionFailure()
			       << desc->name << ": no field " << w.key;
		uint64_t v;
		if (f->kind == VELK_FIELD_DIGITS) {
			const std::string digits(
				reinterpret_cast<const char *>(s.b + base + f->offset));
			if (digits != w.name)
				return ::testing::AssertionFailure()
				       << w.key << " is \"" << digits << "\", not \"" << w.name
				       << "\"";
			continue;
		}
		if (f->kind == VELK_FIELD_BYTES || f->kind == VELK_FIELD_LIST) {
			// VALUE is the count; NAME, for BYTES, the octets in hex
			v = velk_field_get(s.b + base, f, 1);
			if (v != w.value)
				return ::testing::AssertionFailure()
				       << w.key << " has " << v << " entries, not " << w.value;
			if (w.name && f->kind == VELK_FIELD_BYTES &&
			    bytes(s.b + base + f->offset, s.b + base + f->offset + v) !=
			            hex(w.name))
				return ::testing::AssertionFailure()
				       << w.key << " is not " << w.name;
			continue;
		}
		v = velk_field_get(s.b + base, f, 0);
		if (v != w.value)
			return ::testing::AssertionFailure()
			       << w.key << " is " << v << ", not " << w.value;
		if (w.name &&
		    (!f->name || std::string(f->name(static_cast<unsigned>(v))) != w.name))
			return ::testing::AssertionFailure()
			       << w.key << " is named \""
			       << (f->name ? f->name(unsigned(v)) : "(none)") << "\", not \""
			       << w.name << "\"";
	}
	return ::testing::AssertionSuccess();
}

// DESC is sound: at least one field; every key lower case and unique among
// its fields; a name function for ENUM fields only, and a name for every
// coded value; integers of 1, 2, 4 or 8 octets; every field, count and list
// inside the struct, every list entry the size of its description; nested
// descriptions too.
inline ::testing::AssertionResult desc_sound(const velk_value_desc *desc)
{
	if (desc->field_count == 0)
		return ::testing::AssertionFailure() << desc->name << ": no field";
	std::set<std::string> keys;
	for (size_t i = 0; i < desc->field_count; i++) {
		const velk_field &f = desc->fields[i];
		const std::string at = std::string(desc->name) + "." + (f.key ? f.key : "(null)");
		if (!f.key || !*f.key)
			return ::testing::AssertionFailure() << at << ": no key";
		for (const char *c = f.key; *c; c++)
			if (!(std::islower(static_cast<unsigned char>(*c)) ||
			      std::isdigit(static_cast<unsigned char>(*c)) || *c == '_'))
				return ::testing::AssertionFailure()
				       << at << ": key not lower_case";
		if (!keys.insert(f.key).second)
			return ::testing::AssertionFailure() << at << ": key twice";
		if ((f.kind == VELK_FIELD_ENUM) != (f.name != nullptr))
			return ::testing::AssertionFailure()
			       << at << ": a name function for ENUM only";
		if (f.kind == VELK_FIELD_ENUM) {
			if (!f.name(0xffff))
				return ::testing::AssertionFailure() << at << ": a null name";
			for (unsigned v = 0; v < 256; v++)
				if (!f.name(v))
					return ::testing::AssertionFailure()
					       << at << ": a null name for " << v;
		}
		switch (f.kind) {
		case VELK_FIELD_UINT:
		case VELK_FIELD_HEX:
		case VELK_FIELD_ENUM:
		case VELK_FIELD_BOOL:
			if (f.size != 1 && f.size != 2 && f.size != 4 && f.size != 8)
				return ::testing::AssertionFailure()
				       << at << ": an integer of " << unsigned{f.size} << " octets";
			break;
		case VELK_FIELD_DIGITS:
		case VELK_FIELD_BYTES:
		case VELK_FIELD_IPADDR:
		case VELK_FIELD_STRUCT:
			break;
		case VELK_FIELD_LIST:
			if (!f.sub || f.elem_size != f.sub->size)
				return ::testing::AssertionFailure()
				       << at << ": an entry not the size of its description";
			break;
		default:
			return ::testing::AssertionFailure() << at << ": kind " << unsigned{f.kind};
		}
		const size_t size = f.kind == VELK_FIELD_STRUCT && f.sub ? f.sub->size
		                    : f.kind == VELK_FIELD_LIST ? size_t{f.elem_size} * f.max
		                                                : f.size;
		if (f.offset + size > desc->size)
			return ::testing::AssertionFailure() << at << ": outside the struct";
		if ((f.kind == VELK_FIELD_BYTES || f.kind == VELK_FIELD_LIST ||
		     f.kind == VELK_FIELD_IPADDR) &&
		    (f.count_size == 0 || f.count_offset + f.count_size > desc->size))
			return ::testing::AssertionFailure() << at << ": count outside the struct";
		if (f.kind == VELK_FIELD_STRUCT || f.kind == VELK_FIELD_LIST) {
			if (!f.sub)
				return ::testing::AssertionFailure() << at << ": no description";
			if (auto r = desc_sound(f.sub); !r)
				return r;
		}
	}
	return ::testing::AssertionSuccess();
}

// VAL, accepted by DESC's decoder, encodes back to itself: measured, into
// exactly its room, and not into one octet less (which leaves the buffer as
// it was). Every shorter cut of VAL, flush against the end of its block, is
// refused with the output untouched, or accepted and encoded back to itself.
inline ::testing::AssertionResult round_trips(const velk_value_desc *desc, const bytes &val)
{
	for (size_t k = val.size() + 1; k-- > 0;) {
		const codec_test::flush in(val.data(), k);
		value_mem s;
		std::memset(s.b, 0x5a, sizeof s.b);
		const std::string at =
			std::string(desc->name) + " cut to " + std::to_string(k) + ": ";
		const int rc = desc->dec(s.b, in.data(), k);
		if (rc < 0) {
			if (k == val.size())
				return ::testing::AssertionFailure() << at << "decode gives " << rc;
			for (size_t i = 0; i < desc->size; i++)
				if (s.b[i] != 0x5a)
					return ::testing::AssertionFailure()
					       << at << "output written";
			continue;
		}
		if (rc != 0)
			return ::testing::AssertionFailure() << at << "decode gives " << rc;
		const int n = desc->enc(nullptr, 0, s.b);
		if (n != static_cast<int>(k))
			return ::testing::AssertionFailure() << at << "measured " << n;
		bytes out(k + 1, 0xa5);
		if (k) {
			if (desc->enc(out.data(), k - 1, s.b) != VELK_VALUE_ERR_NO_ROOM ||
			    out != bytes(k + 1, 0xa5))
				return ::testing::AssertionFailure()
				       << at << "short room not refused";
		}
		if (desc->enc(out.data(), k, s.b) != n ||
		    !std::equal(in.data(), in.data() + k, out.begin()) || out[k] != 0xa5)
			return ::testing::AssertionFailure() << at << "encodes to other bytes";
	}
	return ::testing::AssertionSuccess();
}

// Every one-bit change of VAL that DESC's decoder accepts encodes back to
// itself: a decoder that takes a bit its struct does not keep (a reserved
// bit let through, a field cut short) fails here.
inline ::testing::AssertionResult flips_round_trip(const velk_value_desc *desc, const bytes &val)
{
	for (size_t i = 0; i < val.size() * 8; i++) {
		bytes v = val;
		v[i / 8] ^= static_cast<uint8_t>(1u << (i % 8));
		const codec_test::flush in(v);
		value_mem s{};
		if (desc->dec(s.b, in.data(), v.size()) < 0)
			continue;
		bytes out(v.size() + 1, 0xa5);
		if (desc->enc(out.data(), out.size(), s.b) != static_cast<int>(v.size()) ||
		    !std::equal(v.begin(), v.end(), out.begin()))
			return ::testing::AssertionFailure()
			       << desc->name << ": bit " << i
			       << " flipped decodes but encodes otherwise";
	}
	return ::testing::AssertionSuccess();
}

// Every row of ROWS: LOOKUP has a description for its element, through
// which the value decodes to the row's fields and round-trips.
template <typename L> void decode_rows(L lookup, const std::vector<row> &rows)
{
	for (const row &r : rows) {
		SCOPED_TRACE(r.label);
		const velk_value_desc *d = lookup(r.iei);
		ASSERT_NE(d, nullptr);
		EXPECT_TRUE(decodes_to(d, hex(r.hex), r.fields));
		EXPECT_TRUE(round_trips(d, hex(r.hex)));
	}
}

// A value of element IEI that its decoder refuses with ERR.
struct refusal {
	const char *label;
	uint8_t iei;
	const char *hex;
	int err;
};

// VAL, flush against the end of its block, is refused by DESC's decoder
// with ERR, and the struct is left as it was.
inline ::testing::AssertionResult refused(const velk_value_desc *desc, const bytes &val, int err)
{
	if (!desc)
		return ::testing::AssertionFailure() << "no description";
	const codec_test::flush in(val);
	value_mem s;
	std::memset(s.b, 0x5a, sizeof s.b);
	const int rc = desc->dec(s.b, in.data(), val.size());
	if (rc != err)
		return ::testing::AssertionFailure()
		       << desc->name << ": decode gives " << rc << ", not " << err;
	for (size_t i = 0; i < desc->size; i++)
		if (s.b[i] != 0x5a)
			return ::testing::AssertionFailure()
			       << desc->name << ": output written at " << i;
	return ::testing::AssertionSuccess();
}

// Every value of ROWS is refused by the decoder of LOOKUP's description
// with the row's error, the struct left as it was.
template <typename L, size_t N> void refuses(L lookup, const refusal (&rows)[N])
{
	for (const refusal &r : rows) {
		SCOPED_TRACE(r.label);
		EXPECT_TRUE(refused(lookup(r.iei), hex(r.hex), r.err));
	}
}

// Runs ENC on IN into a dirtied buffer: the result, which must leave the
// buffer as it was when negative.
template <typename S> int encode_refused(int (*enc)(uint8_t *, size_t, const S *), const S &in)
{
	bytes buf(300, 0xa5);
	const int rc = enc(buf.data(), buf.size(), &in);
	if (rc < 0 && buf != bytes(300, 0xa5))
		ADD_FAILURE() << "a refused encode wrote to the buffer";
	return rc;
}

// Every value description LOOKUP gives is sound, refuses null arguments as
// gsm/values.h says, and has a row in ROWS whose value round-trips (at
// every cut, and with any one bit changed);
// every row's element has a description. Adds the number of descriptions
// to *COUNT.
template <typename L>
::testing::AssertionResult walk(L lookup, const std::vector<row> &rows, size_t *count)
{
	for (unsigned iei = 0; iei < 256; iei++) {
		const velk_value_desc *d = lookup(static_cast<uint8_t>(iei));
		if (!d)
			continue;
		++*count;
		if (d != lookup(static_cast<uint8_t>(iei)))
			return ::testing::AssertionFailure() << iei << ": not the same description";
		if (!d->dec || !d->enc || !d->name || !d->fields)
			return ::testing::AssertionFailure()
			       << iei << ": an incomplete description";
		if (auto r = desc_sound(d); !r)
			return r;
		const uint8_t octet = 0;
		value_mem s{};
		uint8_t buf[8];
		if (d->dec(nullptr, &octet, 1) != VELK_VALUE_ERR_INVALID ||
		    d->dec(s.b, nullptr, 1) != VELK_VALUE_ERR_INVALID ||
		    d->enc(nullptr, 0, nullptr) != VELK_VALUE_ERR_INVALID ||
		    d->enc(buf, sizeof buf, nullptr) != VELK_VALUE_ERR_INVALID)
			return ::testing::AssertionFailure()
			       << d->name << ": a null argument not refused with INVALID";
		bool sampled = false;
		for (const row &r : rows) {
			if (r.iei != iei)
				continue;
			sampled = true;
			const bytes v = hex(r.hex);
			if (auto ok = round_trips(d, v); !ok)
				return ok << " (" << r.label << ")";
			if (auto ok = flips_round_trip(d, v); !ok)
				return ok << " (" << r.label << ")";
		}
		if (!sampled)
			return ::testing::AssertionFailure()
			       << "element " << iei << " has no sample";
	}
	for (const row &r : rows)
		if (!lookup(r.iei))
			return ::testing::AssertionFailure() << r.label << ": no description";
	return ::testing::AssertionSuccess();
}

} // namespace values_test

#endif /* VELK_TESTS_GSM_VALUES_TEST_UTIL_H */
