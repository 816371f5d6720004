// SPDX-License-Identifier: Apache-2.0
// Abis RSL element values: the names of the coded values and, per element,
// the decoder and the encoder of its value octets.

#include "gsm/gsm0858_values.h"

#include <cstring>

#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using namespace velk::values;
using namespace velk::vf;

namespace {

// Converts Abis RSL element values between their octets and C structs, and gives text for the
// coded values. Each decoder written out here checks the arguments and length first, then the
// spare bits and codes, and writes *out only after its checks pass, so its own rejections leave
// the caller's struct alone. Each encoder checks the fields first, builds the octets in a local
// and hands them to emit together with the caller's buffer and room. Several name tables also
// serve as the list of accepted codes, so adding a row there changes what is decoded and encoded
// as well as what is printed. The Channel Number helpers are shared by three elements and the
// frame number helpers by two.
constexpr int reserved = VELK_VALUE_ERR_RESERVED;
// Returned by the encoders for a null input or a field that can't be coded; the decoders answer
// with reserved or a length error instead.
constexpr int invalid = VELK_VALUE_ERR_INVALID;

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

constexpr name_row chan_types[] = {
	{GSM0858_CHAN_BM_ACCH, "Bm + ACCH"},
	{GSM0858_CHAN_LM_ACCH, "Lm + ACCH"},
	{GSM0858_CHAN_SDCCH4_ACCH, "SDCCH/4 + ACCH"},
	{GSM0858_CHAN_SDCCH8_ACCH, "SDCCH/8 + ACCH"},
	{GSM0858_CHAN_BCCH, "BCCH"},
	{GSM0858_CHAN_RACH, "uplink CCCH (RACH)"},
	{GSM0858_CHAN_PCH_AGCH, "downlink CCCH (paging and access grant)"},
};

// The Link Identifier decoder and encoder both look codes up here. The field is two bits wide, so
// codes 2 and 3 are refused for want of a row.
constexpr name_row link_channels[] = {
	{0, "main signalling channel (FACCH or SDCCH)"},
	{1, "SACCH"},
};

// Also the list of accepted priorities: the two-bit field could hold 3, which has no row and is
// refused in both directions.
constexpr name_row link_priorities[] = {
	{0, "normal priority"},
	{1, "high priority"},
	{2, "low priority"},
};

// The encoder's range check for the activation is a lookup here, so a row above 7 would let a
// value spill out of its three bits.
constexpr name_row activations[] = {
	{0, "intra-cell channel change, immediate assignment procedure"},
	{1, "intra-cell channel change, normal assignment procedure"},
	{2, "inter-cell channel change, asynchronous handover procedure"},
	{3, "inter-cell channel change, synchronous handover procedure"},
	{4, "secondary channel, additional assignment procedure"},
	{5, "secondary channel, multislot configuration"},
};

// A new indicator needs more than a row: the Channel Mode decoder treats a code other than speech
// or data as signalling and then demands a zero last octet.
constexpr name_row cmod_indicators[] = {
	{GSM0858_CMOD_SPEECH, "speech"},
	{GSM0858_CMOD_DATA, "data"},
	{GSM0858_CMOD_SIGNALLING, "signalling"},
};

// Matched against the whole third octet of Channel Mode, so a rate type without a row makes the
// complete value reserved.
constexpr name_row cmod_rate_types[] = {
	{0x01, "SDCCH"},
	{0x08, "full rate TCH channel Bm"},
	{0x09, "half rate TCH channel Lm"},
	{0x0a, "full rate TCH channel bi-directional Bm, multislot configuration"},
	{0x1a, "full rate TCH channel uni-directional downlink Bm, multislot configuration"},
	{0x18, "full rate TCH channel Bm, group call channel"},
	{0x19, "half rate TCH channel Lm, group call channel"},
	{0x28, "full rate TCH channel Bm, broadcast call channel"},
	{0x29, "half rate TCH channel Lm, broadcast call channel"},
};

// Used for printing only. Channel Mode carries a speech coding without a row here unchanged.
constexpr name_row speech_codings[] = {
	{0x01, "GSM speech coding algorithm version 1"},
	{0x11, "GSM speech coding algorithm version 2"},
	{0x21, "GSM speech coding algorithm version 3"},
};

// Also the filter for Encryption Information. The codes start at 1, so a zeroed struct is refused
// by the encoder.
constexpr name_row encryption_algorithms[] = {
	{1, "no encryption"}, {2, "GSM A5/1"}, {3, "GSM A5/2"}, {4, "GSM A5/3"},
	{5, "GSM A5/4"},      {6, "GSM A5/5"}, {7, "GSM A5/6"}, {8, "GSM A5/7"},
};

// Used for printing only; the RLM Cause decoder passes on codes that have no row.
constexpr name_row rlm_causes[] = {
	{0x01, "timer T200 expired (N200+1) times"},
	{0x02, "re-establishment request"},
	{0x03, "unsolicited UA response"},
	{0x04, "unsolicited DM response"},
	{0x05, "unsolicited DM response, multiple frame established state"},
	{0x06, "unsolicited supervisory response"},
	{0x07, "sequence error"},
	{0x08, "U-frame with incorrect parameters"},
	{0x09, "S-frame with incorrect parameters"},
	{0x0a, "I-frame with incorrect use of M bit"},
	{0x0b, "I-frame with incorrect length"},
	{0x0c, "frame not implemented"},
	{0x0d, "SABM command, multiple frame established state"},
	{0x0e, "SABM frame with information not allowed in this state"},
};

// Used for printing only. Codes without a row still decode, and gsm0858_cause_name falls back to
// the text of their class.
constexpr name_row causes[] = {
	// normal event
	{0x00, "radio interface failure"},
	{0x01, "radio link failure"},
	{0x02, "handover access failure"},
	{0x03, "talker access failure"},
	{0x07, "O&M intervention"},
	{0x0f, "normal event, unspecified"},
	// resource unavailable
	{0x20, "equipment failure"},
	{0x21, "radio resource not available"},
	{0x22, "terrestrial channel failure"},
	{0x23, "CCCH overload"},
	{0x24, "ACCH overload"},
	{0x25, "processor overload"},
	{0x27, "BTS not equipped"},
	{0x28, "remote transcoder failure"},
	{0x29, "notification overflow"},
	{0x2f, "resource unavailable, unspecified"},
	// service or option not available
	{0x30, "requested transcoding/rate adaption not available"},
	{0x3f, "service or option not available, unspecified"},
	// service or option not implemented
	{0x40, "encryption algorithm not implemented"},
	{0x4f, "service or option not implemented, unspecified"},
	// invalid message
	{0x50, "radio channel already activated/allocated"},
	{0x5f, "invalid message, unspecified"},
	// protocol error
	{0x60, "message discriminator error"},
	{0x61, "message type error"},
	{0x62, "message sequence error"},
	{0x63, "general information element error"},
	{0x64, "mandatory information element error"},
	{0x65, "optional information element error"},
	{0x66, "information element non-existent"},
	{0x67, "information element length error"},
	{0x68, "invalid information element contents"},
	{0x6f, "protocol error, unspecified"},
	// interworking
	{0x7f, "interworking, unspecified"},
};

// A cause value without a name, by its class (bits 7-5).
constexpr const char *cause_classes[8] = {
	"reserved (normal event)",
	"reserved (normal event)",
	"reserved (resource unavailable)",
	"reserved (service or option not available)",
	"reserved (service or option not implemented)",
	"reserved (invalid message)",
	"reserved (protocol error)",
	"reserved (interworking)",
};

constexpr name_row system_info_types[] = {
	{0x00, "SYSTEM INFORMATION 8"},       {0x01, "SYSTEM INFORMATION 1"},
	{0x02, "SYSTEM INFORMATION 2"},       {0x03, "SYSTEM INFORMATION 3"},
	{0x04, "SYSTEM INFORMATION 4"},       {0x05, "SYSTEM INFORMATION 5"},
	{0x06, "SYSTEM INFORMATION 6"},       {0x07, "SYSTEM INFORMATION 7"},
	{0x08, "SYSTEM INFORMATION 16"},      {0x09, "SYSTEM INFORMATION 17"},
	{0x0a, "SYSTEM INFORMATION 2bis"},    {0x0b, "SYSTEM INFORMATION 2ter"},
	{0x0d, "SYSTEM INFORMATION 5bis"},    {0x0e, "SYSTEM INFORMATION 5ter"},
	{0x0f, "SYSTEM INFORMATION 10"},      {0x28, "SYSTEM INFORMATION 13"},
	{0x29, "SYSTEM INFORMATION 2quater"}, {0x2a, "SYSTEM INFORMATION 9"},
	{0x2b, "SYSTEM INFORMATION 18"},      {0x2c, "SYSTEM INFORMATION 19"},
	{0x2d, "SYSTEM INFORMATION 20"},      {0x47, "EXTENDED MEASUREMENT ORDER"},
	{0x48, "MEASUREMENT INFORMATION"},
};

// The gaps matter: sequences 4 to 7 and 9 to 14 have no row, and SMSCB Information refuses them in
// both directions.
constexpr name_row smscb_sequences[] = {
	{0x0, "first block"},  {0x1, "second block"},         {0x2, "third block"},
	{0x3, "fourth block"}, {0x8, "first schedule block"}, {0xf, "null message"},
};

constexpr name_row channels_needed[] = {
	{0, "any channel"},
	{1, "SDCCH"},
	{2, "TCH/F (full rate)"},
	{3, "TCH/F or TCH/H (dual rate)"},
};

constexpr name_row release_modes[] = {
	{0, "normal release"},
	{1, "local end release"},
};

constexpr name_row smscb_channels[] = {
	{0, "basic CBCH"},
	{1, "extended CBCH"},
};

// Looked up with a whole four-bit field, so command codes 4 to 15 are refused.
constexpr name_row cb_commands[] = {
	{0, "normal message broadcast"},
	{1, "schedule message broadcast"},
	{2, "default broadcast"},
	{3, "null message"},
};

// The numbering wraps: 0 stands for the fourth block, not for none. All four values of the two-bit
// field are in use, so the decoder needs no lookup.
constexpr name_row cb_last_blocks[] = {
	{0, "block 4/4"},
	{1, "block 1/4"},
	{2, "block 2/4"},
	{3, "block 3/4"},
};

// The subchannels of each channel type: the C-bits below the type's.
constexpr unsigned subchannels(unsigned channel_type)
{
	// The result is an exclusive upper bound for the subchannel.
	switch (channel_type) {
	case GSM0858_CHAN_LM_ACCH:
		return 2;
	case GSM0858_CHAN_SDCCH4_ACCH:
		return 4;
	case GSM0858_CHAN_SDCCH8_ACCH:
		return 8;
	default:
		// A known type without subchannels gets 1, so only subchannel 0 fits. An unknown type gets
		// 0, so no subchannel fits, and put_chan_nr refuses the type without a check of its own.
		return named(chan_types, channel_type) ? 1 : 0;
	}
}

// The channel type of the C-bits CBITS, or 0 for reserved C-bits.
constexpr unsigned chan_type_of(unsigned cbits)
{
	// These codes have no subchannel bits and must match a row exactly. For example 0x12 is the
	// downlink CCCH, while 0x13 has no row and gives 0.
	if (cbits == 0x01 || cbits >= 0x10)
		return named(chan_types, cbits) ? cbits : 0;
	// The tests run from the highest range down, each relying on the one before it for its upper
	// limit. Here 0x08 to 0x0f remain, eight codes for eight subchannels. Reordering the tests
	// would give SDCCH/8 codes to a smaller type.
	if (cbits >= 0x08)
		return GSM0858_CHAN_SDCCH8_ACCH;
	if (cbits >= 0x04)
		return GSM0858_CHAN_SDCCH4_ACCH;
	if (cbits >= 0x02)
		return GSM0858_CHAN_LM_ACCH;
	// Only 0x00 gets here. Zero can double as the failure result because no accepted type is coded
	// as 0.
	return 0;
}

// Checks at build time that subchannel bits are dropped (0x03 and 0x0f) and that codes just
// outside the valid ones give 0 (0x00 and 0x13).
static_assert(chan_type_of(0x03) == GSM0858_CHAN_LM_ACCH && chan_type_of(0x0f) == 0x08 &&
                      chan_type_of(0x00) == 0 && chan_type_of(0x13) == 0 &&
                      chan_type_of(0x12) == GSM0858_CHAN_PCH_AGCH,
              "C-bits to channel types");

// The one octet of a TV element: 0, or too short or too long.
int one_octet(const void *out, const uint8_t *val, size_t len)
{
	// The output pointer is passed along only to be checked with the other arguments; its type is
	// const, and the callers fill the struct themselves.
	return dec_fixed(out, val, len, 1);
}

// The T1', T3, T2 octets of a frame number at P.
void get_fn(const uint8_t *p, uint8_t *t1p, uint8_t *t3, uint8_t *t2)
{
	*t1p = static_cast<uint8_t>(p[0] >> 3);
	*t3 = static_cast<uint8_t>((p[0] & 0x07) << 3 | p[1] >> 5);
	*t2 = static_cast<uint8_t>(p[1] & 0x1f);
}

// Write T1', T3, T2 at P; false when a field is wider than its bits.
bool put_fn(uint8_t *p, unsigned t1p, unsigned t3, unsigned t2)
{
	// Only the bit widths are checked, not the smaller ranges that T3 and T2 have in a real frame
	// number. Without this check a large field would run into its neighbour's bits.
	if (t1p > 31 || t3 > 63 || t2 > 31)
		return false;
	// T3 is split across the octets, its upper three bits here and its lower three in the next.
	// With T1' 5, T3 27 and T2 9 the octets are 0x2b and 0x69, and get_fn joins 3 and 3 back into
	// 27.
	p[0] = static_cast<uint8_t>(t1p << 3 | t3 >> 3);
	p[1] = static_cast<uint8_t>((t3 & 0x07) << 5 | t2);
	return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Name functions
// ---------------------------------------------------------------------------

const char *gsm0858_chan_type_name(unsigned channel_type)
{
	// Expects the base type, not raw C-bits: 0x09, the second SDCCH/8 subchannel, prints as
	// reserved, while 0x08 has a name.
	return name_of(chan_types, channel_type, "reserved");
}

const char *gsm0858_link_channel_name(unsigned channel)
{
	return name_of(link_channels, channel, "reserved");
}

const char *gsm0858_link_priority_name(unsigned priority)
{
	return name_of(link_priorities, priority, "reserved");
}

const char *gsm0858_activation_name(unsigned activation)
{
	return name_of(activations, activation, "reserved");
}

const char *gsm0858_cmod_indicator_name(unsigned indicator)
{
	return name_of(cmod_indicators, indicator, "reserved");
}

const char *gsm0858_cmod_rate_type_name(unsigned rate_type)
{
	return name_of(cmod_rate_types, rate_type, "reserved");
}

const char *gsm0858_speech_coding_name(unsigned speech_coding)
{
	return name_of(speech_codings, speech_coding, "reserved");
}

const char *gsm0858_encryption_algorithm_name(unsigned algorithm)
{
	return name_of(encryption_algorithms, algorithm, "reserved");
}

const char *gsm0858_rlm_cause_name(unsigned cause)
{
	return name_of(rlm_causes, cause, "reserved");
}

const char *gsm0858_cause_name(unsigned cause)
{
	// The fallback is picked by the upper bits of the code: 0x2a has no row, its class is 2, and
	// the text is "reserved (resource unavailable)". The mask keeps the index within the eight
	// entries even for an argument above 0x7f.
	return name_of(causes, cause, cause_classes[(cause >> 4) & 0x07]);
}

const char *gsm0858_system_info_type_name(unsigned type)
{
	return name_of(system_info_types, type, "reserved");
}

const char *gsm0858_smscb_sequence_name(unsigned sequence)
{
	return name_of(smscb_sequences, sequence, "reserved");
}

const char *gsm0858_release_mode_name(unsigned mode)
{
	return name_of(release_modes, mode, "reserved");
}

const char *gsm0858_smscb_channel_name(unsigned channel)
{
	return name_of(smscb_channels, channel, "reserved");
}

const char *gsm0858_cb_command_name(unsigned command)
{
	return name_of(cb_commands, command, "reserved");
}

const char *gsm0858_cb_last_block_name(unsigned last_block)
{
	return name_of(cb_last_blocks, last_block, "reserved");
}

const char *gsm0858_channel_needed_name(unsigned channel)
{
	return name_of(channels_needed, channel, "reserved");
}

// ---------------------------------------------------------------------------
// Channel Number, Link Identifier, Activation Type
// ---------------------------------------------------------------------------

namespace {

// The channel of the Channel Number octet V; false for reserved C-bits.
bool get_chan_nr(uint8_t v, gsm0858_channel_number *c)
{
	// The upper five bits hold type and subchannel together, the lower three the timeslot. For
	// 0x4b the C-bits are 0x09, so the type is 0x08 (SDCCH/8), the subchannel 1 and the timeslot
	// 3.
	const unsigned cbits = v >> 3;
	const unsigned type = chan_type_of(cbits);
	if (!type)
		return false;
	c->channel_type = static_cast<uint8_t>(type);
	// The type is the lowest C-bits code of its range, so the difference is the subchannel, and it
	// is 0 for types that have just one code.
	c->subchannel = static_cast<uint8_t>(cbits - type);
	c->timeslot = v & 0x07;
	return true;
}

// The Channel Number octet of C at *V; false for a channel not coded.
bool put_chan_nr(uint8_t *v, const gsm0858_channel_number *c)
{
	// Adding the subchannel to the type is only sound below this bound: subchannel 2 on an Lm
	// channel would otherwise come out as the code of an SDCCH/4 channel.
	if (c->subchannel >= subchannels(c->channel_type) || c->timeslot > 7)
		return false;
	*v = static_cast<uint8_t>((c->channel_type + c->subchannel) << 3 | c->timeslot);
	return true;
}

} // namespace

// Decodes into a local through get_chan_nr and copies it out only on success.
int gsm0858_channel_number_dec(struct gsm0858_channel_number *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	gsm0858_channel_number c;
	if (!get_chan_nr(val[0], &c))
		return reserved;
	*out = c;
	return 0;
}

// The octet stays unset when put_chan_nr fails, so emit must only be reached after it has returned
// true.
int gsm0858_channel_number_enc(uint8_t *buf, size_t room, const struct gsm0858_channel_number *in)
{
	uint8_t v;
	if (!in || !put_chan_nr(&v, in))
		return invalid;
	return emit(buf, room, &v, 1);
}

// Reads a list of two-octet entries, a Channel Number followed by an interference band. The entry
// count isn't sent; it comes from the length.
int gsm0858_resource_information_dec(struct gsm0858_resource_information *out, const uint8_t *val,
                                     size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// Half an entry left at the end is reported as too long, ahead of the test for too many
	// entries.
	if (len % 2)
		return VELK_VALUE_ERR_TOO_LONG;
	// Must come before the loop, which writes into an array of this many entries.
	if (len / 2 > GSM0858_RESOURCE_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	// Collecting in a local keeps a reserved entry in the middle of the list from leaving *out
	// half filled. The braces zero the entries past the count.
	gsm0858_resource_information r{};
	for (size_t i = 0; i < len / 2; i++) {
		gsm0858_resource *e = &r.channels[i];
		// The band sits in the upper three bits and the lower five must be clear: 0x60 is band 3,
		// 0x61 is reserved.
		if (!get_chan_nr(val[2 * i], &e->channel) || (val[2 * i + 1] & 0x1f))
			return reserved;
		e->interf_band = val[2 * i + 1] >> 5;
	}
	r.count = static_cast<uint8_t>(len / 2);
	*out = r;
	return 0;
}

int gsm0858_resource_information_enc(uint8_t *buf, size_t room,
                                     const struct gsm0858_resource_information *in)
{
	// The count is checked before the loop because it bounds both the reads from channels and the
	// writes to the local buffer.
	if (!in || in->count > GSM0858_RESOURCE_MAX)
		return invalid;
	uint8_t v[2 * GSM0858_RESOURCE_MAX];
	for (size_t i = 0; i < in->count; i++) {
		const gsm0858_resource *e = &in->channels[i];
		if (!put_chan_nr(&v[2 * i], &e->channel) || e->interf_band > 7)
			return invalid;
		v[2 * i + 1] = static_cast<uint8_t>(e->interf_band << 5);
	}
	// Only the filled part is sent, two octets per entry; a count of 0 gives an empty value.
	return emit(buf, room, v, 2u * in->count);
}

// The octet holds, from the top, two bits of channel, one of na, two of priority and three of
// sapi. 0x53 gives channel 1, na 0, priority 2 and sapi 3.
int gsm0858_link_identifier_dec(struct gsm0858_link_identifier *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	const unsigned channel = val[0] >> 6, priority = (val[0] >> 3) & 0x03;
	if (!named(link_channels, channel) || !named(link_priorities, priority))
		return reserved;
	out->channel = static_cast<uint8_t>(channel);
	out->na = (val[0] >> 5) & 0x01;
	out->priority = static_cast<uint8_t>(priority);
	out->sapi = val[0] & 0x07;
	return 0;
}

int gsm0858_link_identifier_enc(uint8_t *buf, size_t room, const struct gsm0858_link_identifier *in)
{
	// The fields are joined below without masks, so each must be known to fit its bits; for
	// channel and priority the table lookup takes care of that.
	if (!in || !named(link_channels, in->channel) || !bit(in->na) ||
	    !named(link_priorities, in->priority) || in->sapi > 7)
		return invalid;
	const uint8_t v =
		static_cast<uint8_t>(in->channel << 6 | in->na << 5 | in->priority << 3 | in->sapi);
	return emit(buf, room, &v, 1);
}

int gsm0858_activation_type_dec(struct gsm0858_activation_type *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	const unsigned activation = val[0] & 0x07;
	// Bits 7-4 between the flag and the activation must be clear. 0x83 is a reactivation with
	// activation 3; 0x86 is reserved because activation 6 has no row.
	if ((val[0] & 0x78) || !named(activations, activation))
		return reserved;
	out->reactivation = val[0] >> 7;
	out->activation = static_cast<uint8_t>(activation);
	return 0;
}

int gsm0858_activation_type_enc(uint8_t *buf, size_t room, const struct gsm0858_activation_type *in)
{
	// The lookup also limits the activation to 0 to 5, so it can't reach the spare bits when
	// joined with the flag.
	if (!in || !bit(in->reactivation) || !named(activations, in->activation))
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->reactivation << 7 | in->activation);
	return emit(buf, room, &v, 1);
}

// ---------------------------------------------------------------------------
// BS Power, MS Power, L1 Information
// ---------------------------------------------------------------------------

int gsm0858_bs_power_dec(struct gsm0858_bs_power *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// The top two bits are spare. In 0x35 the rest reads as power level 5 with fpc_epc and
	// epc_mode both set.
	if (val[0] & 0xc0)
		return reserved;
	out->power_level = val[0] & 0x0f;
	out->fpc_epc = (val[0] >> 4) & 0x01;
	out->epc_mode = (val[0] >> 5) & 0x01;
	return 0;
}

int gsm0858_bs_power_enc(uint8_t *buf, size_t room, const struct gsm0858_bs_power *in)
{
	if (!in || in->power_level > 15 || !bit(in->fpc_epc) || !bit(in->epc_mode))
		return invalid;
	const uint8_t v =
		static_cast<uint8_t>(in->epc_mode << 5 | in->fpc_epc << 4 | in->power_level);
	return emit(buf, room, &v, 1);
}

// Laid out differently from BS Power: the level has five bits here, so the flag is one bit higher,
// and 0x10 belongs to the level.
int gsm0858_ms_power_dec(struct gsm0858_ms_power *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	if (val[0] & 0xc0)
		return reserved;
	out->power_level = val[0] & 0x1f;
	out->fpc_epc = (val[0] >> 5) & 0x01;
	return 0;
}

int gsm0858_ms_power_enc(uint8_t *buf, size_t room, const struct gsm0858_ms_power *in)
{
	// The level may go up to 31 here, against 15 in BS Power, because of the wider field.
	if (!in || in->power_level > 31 || !bit(in->fpc_epc))
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->fpc_epc << 5 | in->power_level);
	return emit(buf, room, &v, 1);
}

int gsm0858_l1_information_dec(struct gsm0858_l1_information *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 2))
		return rc;
	// Bit 1 of the first octet is spare. Above it are srr, fpc and five bits of power level: 0x2c
	// is level 5 with fpc set and srr clear.
	if (val[0] & 0x01)
		return reserved;
	out->ms_power_level = val[0] >> 3;
	out->fpc = (val[0] >> 2) & 0x01;
	out->srr = (val[0] >> 1) & 0x01;
	out->timing_advance = val[1];
	return 0;
}

int gsm0858_l1_information_enc(uint8_t *buf, size_t room, const struct gsm0858_l1_information *in)
{
	// The timing advance needs no check, as it fills an octet of its own and is passed through in
	// both directions.
	if (!in || in->ms_power_level > 31 || !bit(in->fpc) || !bit(in->srr))
		return invalid;
	const uint8_t v[2] = {
		static_cast<uint8_t>(in->ms_power_level << 3 | in->fpc << 2 | in->srr << 1),
		in->timing_advance};
	return emit(buf, room, v, 2);
}

// ---------------------------------------------------------------------------
// Channel Mode, Encryption Information
// ---------------------------------------------------------------------------

int gsm0858_channel_mode_dec(struct gsm0858_channel_mode *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 4))
		return rc;
	gsm0858_channel_mode m{};
	// The indicator has to be known before the switch, since it decides how the last octet is read
	// and the default case stands for signalling.
	if ((val[0] & 0xfc) || !named(cmod_indicators, val[1]) || !named(cmod_rate_types, val[2]))
		return reserved;
	m.dtx_dl = (val[0] >> 1) & 0x01;
	m.dtx_ul = val[0] & 0x01;
	m.indicator = val[1];
	m.rate_type = val[2];
	switch (m.indicator) {
	case GSM0858_CMOD_SPEECH:
		// Kept as it is, without a lookup in speech_codings, so an unnamed coding survives
		// decoding and encoding.
		m.speech_coding = val[3];
		break;
	case GSM0858_CMOD_DATA:
		// For data the top bit is spare, the next is the non-transparent flag and six bits are the
		// rate: 0x51 is non-transparent with rate 0x11.
		if (val[3] & 0x80)
			return reserved;
		m.non_transparent = (val[3] >> 6) & 0x01;
		m.data_rate = val[3] & 0x3f;
		break;
	default: // signalling: no resources required
		if (val[3])
			return reserved;
		break;
	}
	*out = m;
	return 0;
}

int gsm0858_channel_mode_enc(uint8_t *buf, size_t room, const struct gsm0858_channel_mode *in)
{
	if (!in || !bit(in->dtx_dl) || !bit(in->dtx_ul) || !named(cmod_indicators, in->indicator) ||
	    !named(cmod_rate_types, in->rate_type))
		return invalid;
	uint8_t v[4] = {static_cast<uint8_t>(in->dtx_dl << 1 | in->dtx_ul), in->indicator,
	                in->rate_type, 0};
	const bool speech = in->indicator == GSM0858_CMOD_SPEECH;
	const bool data = in->indicator == GSM0858_CMOD_DATA;
	// Fields that don't belong to the indicator must be 0. They have no place in the octets, so
	// accepting them would silently drop what the caller had set.
	if ((!speech && in->speech_coding) || (!data && (in->non_transparent || in->data_rate)))
		return invalid;
	if (speech)
		v[3] = in->speech_coding;
	if (data) {
		// Checked only for data; for the other indicators the test above has already required both
		// fields to be 0.
		if (!bit(in->non_transparent) || in->data_rate > 0x3f)
			return invalid;
		v[3] = static_cast<uint8_t>(in->non_transparent << 6 | in->data_rate);
	}
	return emit(buf, room, v, 4);
}

// One octet of algorithm followed by the key. The key length isn't sent but is what remains of the
// value, so a lone algorithm octet decodes with a key length of 0.
int gsm0858_encryption_information_dec(struct gsm0858_encryption_information *out,
                                       const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// Guards the subtractions below: with a length of 0 the unsigned len - 1 would wrap to a huge
	// number.
	if (len < 1)
		return VELK_VALUE_ERR_TOO_SHORT;
	// Bounds the copy into the fixed key array, and is tested before the algorithm, so an overlong
	// value reports the list bound even if its algorithm is reserved.
	if (len - 1 > GSM0858_KEY_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	if (!named(encryption_algorithms, val[0]))
		return reserved;
	gsm0858_encryption_information e{};
	e.algorithm = val[0];
	e.key_len = static_cast<uint8_t>(len - 1);
	std::memcpy(e.key, val + 1, len - 1);
	*out = e;
	return 0;
}

int gsm0858_encryption_information_enc(uint8_t *buf, size_t room,
                                       const struct gsm0858_encryption_information *in)
{
	// The key length is checked here because it sets how much is copied into the local buffer and
	// how much is sent.
	if (!in || !named(encryption_algorithms, in->algorithm) || in->key_len > GSM0858_KEY_MAX)
		return invalid;
	uint8_t v[1 + GSM0858_KEY_MAX];
	v[0] = in->algorithm;
	std::memcpy(v + 1, in->key, in->key_len);
	return emit(buf, room, v, 1u + in->key_len);
}

// ---------------------------------------------------------------------------
// Frame Number (and Starting Time), Request Reference
// ---------------------------------------------------------------------------

int gsm0858_frame_number_dec(struct gsm0858_frame_number *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 2))
		return rc;
	// The three fields use all 16 bits (5, 6 and 5), so there are no spare bits to check and every
	// pair of octets is accepted.
	get_fn(val, &out->t1p, &out->t3, &out->t2);
	return 0;
}

int gsm0858_frame_number_enc(uint8_t *buf, size_t room, const struct gsm0858_frame_number *in)
{
	uint8_t v[2];
	if (!in || !put_fn(v, in->t1p, in->t3, in->t2))
		return invalid;
	return emit(buf, room, v, 2);
}

int gsm0858_request_reference_dec(struct gsm0858_request_reference *out, const uint8_t *val,
                                  size_t len)
{
	if (int rc = dec_fixed(out, val, len, 3))
		return rc;
	out->ra = val[0];
	// The frame number fields start at the second octet, laid out exactly as in the Frame Number
	// element.
	get_fn(val + 1, &out->t1p, &out->t3, &out->t2);
	return 0;
}

int gsm0858_request_reference_enc(uint8_t *buf, size_t room,
                                  const struct gsm0858_request_reference *in)
{
	uint8_t v[3];
	// The null test has to stay first in the condition, since put_fn is given fields read through
	// the pointer.
	if (!in || !put_fn(v + 1, in->t1p, in->t3, in->t2))
		return invalid;
	v[0] = in->ra;
	return emit(buf, room, v, 3);
}

// ---------------------------------------------------------------------------
// The values that are one number: Handover Reference, Paging Group, Access
// Delay, Measurement Result Number, System Info Type, Message Identifier, MS
// Timing Offset, Timing Advance (one octet) and Paging Load (two)
// ---------------------------------------------------------------------------

VELK_NUMBER_VALUE(gsm0858_handover_reference, reference, 1)
VELK_NUMBER_VALUE(gsm0858_paging_group, paging_group, 1)
VELK_NUMBER_VALUE(gsm0858_access_delay, access_delay, 1)
VELK_NUMBER_VALUE(gsm0858_measurement_result_number, number, 1)
VELK_NUMBER_VALUE(gsm0858_system_info_type, type, 1)
VELK_NUMBER_VALUE(gsm0858_message_identifier, message_type, 1)
VELK_NUMBER_VALUE(gsm0858_ms_timing_offset, offset, 1)
VELK_NUMBER_VALUE(gsm0858_timing_advance, timing_advance, 1)
VELK_NUMBER_VALUE(gsm0858_paging_load, paging_buffer_space, 2)

// ---------------------------------------------------------------------------
// RACH Load, Uplink Measurements
// ---------------------------------------------------------------------------

int gsm0858_rach_load_dec(struct gsm0858_rach_load *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// Three 16-bit counts are mandatory. The test also keeps len - 6 from wrapping in the lines
	// that follow.
	if (len < 6)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len - 6 > GSM0858_RACH_SUPP_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	gsm0858_rach_load r{};
	// The counts are taken over as sent; they aren't compared with each other, for example busy
	// against total slots.
	r.slot_count = get16(val);
	r.busy_count = get16(val + 2);
	r.access_count = get16(val + 4);
	// Whatever follows the six fixed octets is supplementary data, kept uninterpreted: a value of
	// 8 octets gives a length of 2.
	r.supplementary_len = static_cast<uint8_t>(len - 6);
	std::memcpy(r.supplementary, val + 6, len - 6);
	*out = r;
	return 0;
}

int gsm0858_rach_load_enc(uint8_t *buf, size_t room, const struct gsm0858_rach_load *in)
{
	// The only field that needs a check: the counts are copied as they are, while this length
	// controls the copy and the size sent.
	if (!in || in->supplementary_len > GSM0858_RACH_SUPP_MAX)
		return invalid;
	uint8_t v[6 + GSM0858_RACH_SUPP_MAX];
	put16(v, in->slot_count);
	put16(v + 2, in->busy_count);
	put16(v + 4, in->access_count);
	std::memcpy(v + 6, in->supplementary, in->supplementary_len);
	return emit(buf, room, v, 6u + in->supplementary_len);
}

// Three fixed octets of measurements, then optional supplementary octets whose number follows from
// the length of the value.
int gsm0858_uplink_measurements_dec(struct gsm0858_uplink_measurements *out, const uint8_t *val,
                                    size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	if (len < 3)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len - 3 > GSM0858_UL_MEAS_SUPP_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	// One spare bit in the first octet and two in each of the others must be clear.
	if ((val[0] & 0x80) || (val[1] & 0xc0) || (val[2] & 0xc0))
		return reserved;
	gsm0858_uplink_measurements u{};
	// The flag shares its octet with the level: 0x6d is dtx_dl 1 and rxlev_full 45. In the third
	// octet the two qualities have three bits each, so 0x1a is full 3 and sub 2.
	u.dtx_dl = (val[0] >> 6) & 0x01;
	u.rxlev_full = val[0] & 0x3f;
	u.rxlev_sub = val[1] & 0x3f;
	u.rxqual_full = (val[2] >> 3) & 0x07;
	u.rxqual_sub = val[2] & 0x07;
	u.supplementary_len = static_cast<uint8_t>(len - 3);
	std::memcpy(u.supplementary, val + 3, len - 3);
	*out = u;
	return 0;
}

int gsm0858_uplink_measurements_enc(uint8_t *buf, size_t room,
                                    const struct gsm0858_uplink_measurements *in)
{
	if (!in || !bit(in->dtx_dl) || in->rxlev_full > 63 || in->rxlev_sub > 63 ||
	    in->rxqual_full > 7 || in->rxqual_sub > 7 ||
	    in->supplementary_len > GSM0858_UL_MEAS_SUPP_MAX)
		return invalid;
	uint8_t v[3 + GSM0858_UL_MEAS_SUPP_MAX];
	v[0] = static_cast<uint8_t>(in->dtx_dl << 6 | in->rxlev_full);
	// Needs no mask, because the limit of 63 checked above leaves the two spare bits clear.
	v[1] = in->rxlev_sub;
	v[2] = static_cast<uint8_t>(in->rxqual_full << 3 | in->rxqual_sub);
	std::memcpy(v + 3, in->supplementary, in->supplementary_len);
	return emit(buf, room, v, 3u + in->supplementary_len);
}

// ---------------------------------------------------------------------------
// Cause, RLM Cause
// ---------------------------------------------------------------------------

int gsm0858_cause_dec(struct gsm0858_cause *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	if (len < 1)
		return VELK_VALUE_ERR_TOO_SHORT;
	// The top bit of the first octet says whether a second cause octet follows. 0x81 0x05 0xaa
	// gives cause 1, cause_ext 5 and one octet of diagnostics.
	gsm0858_cause c{};
	c.cause = val[0] & 0x7f;
	c.extended = val[0] >> 7;
	const size_t head = c.extended ? 2 : 1;
	// A second length test, needed now that the head is known: a single octet with the top bit set
	// promises a second one that isn't there. It also protects the read of val[1] and the
	// subtraction below.
	if (len < head)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len - head > GSM0858_CAUSE_DIAG_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	if (c.extended)
		c.cause_ext = val[1];
	c.diagnostics_len = static_cast<uint8_t>(len - head);
	std::memcpy(c.diagnostics, val + head, len - head);
	*out = c;
	return 0;
}

int gsm0858_cause_enc(uint8_t *buf, size_t room, const struct gsm0858_cause *in)
{
	// A cause_ext without the extended flag is refused, since its octet wouldn't be sent and the
	// value would be lost.
	if (!in || in->cause > 0x7f || !bit(in->extended) || (!in->extended && in->cause_ext) ||
	    in->diagnostics_len > GSM0858_CAUSE_DIAG_MAX)
		return invalid;
	uint8_t v[2 + GSM0858_CAUSE_DIAG_MAX];
	// Counts the head octets, 1 or 2, so that the diagnostics follow directly on whichever was
	// written last.
	size_t n = 0;
	v[n++] = static_cast<uint8_t>(in->extended << 7 | in->cause);
	if (in->extended)
		v[n++] = in->cause_ext;
	std::memcpy(v + n, in->diagnostics, in->diagnostics_len);
	return emit(buf, room, v, n + in->diagnostics_len);
}

int gsm0858_rlm_cause_dec(struct gsm0858_rlm_cause *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// Only the top bit is checked. Cause codes without a name are passed on, so that the caller
	// can still log or handle them.
	if (val[0] & 0x80)
		return reserved;
	out->cause = val[0];
	return 0;
}

int gsm0858_rlm_cause_enc(uint8_t *buf, size_t room, const struct gsm0858_rlm_cause *in)
{
	if (!in || in->cause > 0x7f)
		return invalid;
	// The field is itself the finished octet, so it is sent straight from the struct with no local
	// copy.
	return emit(buf, room, &in->cause, 1);
}

// ---------------------------------------------------------------------------
// SMSCB Information, Channel Needed
// ---------------------------------------------------------------------------

int gsm0858_smscb_information_dec(struct gsm0858_smscb_information *out, const uint8_t *val,
                                  size_t len)
{
	// The block has a fixed size: the value is one header octet and a full block, and a shorter
	// message isn't accepted.
	if (int rc = dec_fixed(out, val, len, 1 + GSM0858_SMSCB_BLOCK_LEN))
		return rc;
	const unsigned sequence = val[0] & 0x0f;
	// spare bit 8 clear, link protocol discriminator 01
	if ((val[0] & 0xe0) != 0x20 || !named(smscb_sequences, sequence))
		return reserved;
	gsm0858_smscb_information s{};
	// The flag sits just above the sequence: 0x32 passes the test above and gives last_block 1 and
	// sequence 2, the third block.
	s.last_block = (val[0] >> 4) & 0x01;
	s.sequence = static_cast<uint8_t>(sequence);
	s.data_len = GSM0858_SMSCB_BLOCK_LEN;
	std::memcpy(s.data, val + 1, GSM0858_SMSCB_BLOCK_LEN);
	*out = s;
	return 0;
}

int gsm0858_smscb_information_enc(uint8_t *buf, size_t room,
                                  const struct gsm0858_smscb_information *in)
{
	// The data length isn't sent, so a value other than the full block size is refused rather than
	// padded or cut.
	if (!in || !bit(in->last_block) || !named(smscb_sequences, in->sequence) ||
	    in->data_len != GSM0858_SMSCB_BLOCK_LEN)
		return invalid;
	uint8_t v[1 + GSM0858_SMSCB_BLOCK_LEN];
	// 0x20 sets the same discriminator bits that the decoder insists on.
	v[0] = static_cast<uint8_t>(0x20 | in->last_block << 4 | in->sequence);
	std::memcpy(v + 1, in->data, GSM0858_SMSCB_BLOCK_LEN);
	return emit(buf, room, v, sizeof v);
}

int gsm0858_channel_needed_dec(struct gsm0858_channel_needed *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// The two bits left over have a name for each of their four values, so no lookup is needed.
	if (val[0] & 0xfc)
		return reserved;
	out->channel = val[0];
	return 0;
}

int gsm0858_channel_needed_enc(uint8_t *buf, size_t room, const struct gsm0858_channel_needed *in)
{
	if (!in || in->channel > 3)
		return invalid;
	return emit(buf, room, &in->channel, 1);
}

// ---------------------------------------------------------------------------
// Release Mode, SMSCB Channel Indicator, Main Channel Reference
// ---------------------------------------------------------------------------

int gsm0858_release_mode_dec(struct gsm0858_release_mode *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// With the upper seven bits clear only 0 and 1 remain, the two named modes.
	if (val[0] & 0xfe)
		return reserved;
	out->mode = val[0];
	return 0;
}

int gsm0858_release_mode_enc(uint8_t *buf, size_t room, const struct gsm0858_release_mode *in)
{
	if (!in || !bit(in->mode))
		return invalid;
	return emit(buf, room, &in->mode, 1);
}

int gsm0858_smscb_channel_indicator_dec(struct gsm0858_smscb_channel_indicator *out,
                                        const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// The whole octet is looked up, so this one test refuses both unknown codes and set spare
	// bits.
	if (!named(smscb_channels, val[0]))
		return reserved;
	out->channel = val[0];
	return 0;
}

int gsm0858_smscb_channel_indicator_enc(uint8_t *buf, size_t room,
                                        const struct gsm0858_smscb_channel_indicator *in)
{
	if (!in || !named(smscb_channels, in->channel))
		return invalid;
	return emit(buf, room, &in->channel, 1);
}

int gsm0858_main_channel_reference_dec(struct gsm0858_main_channel_reference *out,
                                       const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// Only a bare timeslot of 0 to 7 is valid; the upper five bits must be clear.
	if (val[0] & 0xf8)
		return reserved;
	out->timeslot = val[0];
	return 0;
}

int gsm0858_main_channel_reference_enc(uint8_t *buf, size_t room,
                                       const struct gsm0858_main_channel_reference *in)
{
	if (!in || in->timeslot > 7)
		return invalid;
	return emit(buf, room, &in->timeslot, 1);
}

// ---------------------------------------------------------------------------
// Channel Identification, CB Command type, CBCH Load Information
// ---------------------------------------------------------------------------

namespace {

// The identifiers of the radio interface elements Channel Identification
// carries.
constexpr uint8_t chan_desc_iei = 0x64;
// In the value this identifier is followed by a length octet, which both directions hold at 0, so
// no allocation list is ever carried.
constexpr uint8_t mobile_alloc_iei = 0x72;

// Whether a Channel Description carries channel type T (a dedicated one).
bool chan_desc_type(unsigned t)
{
	// Leaves out BCCH, RACH and paging/access grant, which get_chan_nr would accept.
	return t == GSM0858_CHAN_BM_ACCH || t == GSM0858_CHAN_LM_ACCH ||
	       t == GSM0858_CHAN_SDCCH4_ACCH || t == GSM0858_CHAN_SDCCH8_ACCH;
}

} // namespace

// The six octets are the 0x64 identifier, three octets of channel description, the 0x72 identifier
// and a zero length. The description holds either hopping parameters or a carrier number, never
// both.
int gsm0858_channel_identification_dec(struct gsm0858_channel_identification *out,
                                       const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 6))
		return rc;
	gsm0858_channel_identification c{};
	// The order matters: get_chan_nr fills c.channel, and the type test after it reads what was
	// filled in.
	if (val[0] != chan_desc_iei || val[4] != mobile_alloc_iei || val[5] != 0 ||
	    !get_chan_nr(val[1], &c.channel) || !chan_desc_type(c.channel.channel_type))
		return reserved;
	c.tsc = val[2] >> 5;
	c.hopping = (val[2] >> 4) & 0x01;
	if (c.hopping) {
		// The six bits of maio span two octets, four here and two in the next. 0x96 0x85 gives tsc
		// 4, hopping 1, maio 26 (6 * 4 + 2) and hsn 5.
		c.maio = static_cast<uint8_t>((val[2] & 0x0f) << 2 | val[3] >> 6);
		c.hsn = val[3] & 0x3f;
	} else {
		// Without hopping the carrier number takes ten bits, which leaves two spare bits that must
		// be clear. 0x42 0x10 gives tsc 2 and arfcn 0x210, or 528.
		if (val[2] & 0x0c)
			return reserved;
		c.arfcn = static_cast<uint16_t>((val[2] & 0x03) << 8 | val[3]);
	}
	*out = c;
	return 0;
}

int gsm0858_channel_identification_enc(uint8_t *buf, size_t room,
                                       const struct gsm0858_channel_identification *in)
{
	uint8_t v[6] = {chan_desc_iei, 0, 0, 0, mobile_alloc_iei, 0};
	// put_chan_nr writes its octet into the buffer as part of the test. The null test comes first
	// because the rest of the condition reads through the pointer.
	if (!in || !chan_desc_type(in->channel.channel_type) || !put_chan_nr(&v[1], &in->channel) ||
	    in->tsc > 7 || !bit(in->hopping))
		return invalid;
	if (in->hopping) {
		// The unused form's fields must be 0, here arfcn and in the other branch maio and hsn,
		// since the octets have no room for them.
		if (in->arfcn || in->maio > 63 || in->hsn > 63)
			return invalid;
		v[2] = static_cast<uint8_t>(in->tsc << 5 | 0x10 | in->maio >> 2);
		v[3] = static_cast<uint8_t>((in->maio & 0x03) << 6 | in->hsn);
	} else {
		if (in->arfcn > 1023 || in->maio || in->hsn)
			return invalid;
		v[2] = static_cast<uint8_t>(in->tsc << 5 | in->arfcn >> 8);
		// The cast keeps the low eight bits; the upper two went into the octet before.
		v[3] = static_cast<uint8_t>(in->arfcn);
	}
	return emit(buf, room, v, 6);
}

int gsm0858_cb_command_type_dec(struct gsm0858_cb_command_type *out, const uint8_t *val, size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	const unsigned command = val[0] >> 4;
	// Bit 3 is spare. 0x1a reads as command 1, default_broadcast 1 and last_block 2.
	if ((val[0] & 0x04) || !named(cb_commands, command))
		return reserved;
	out->command = static_cast<uint8_t>(command);
	out->default_broadcast = (val[0] >> 3) & 0x01;
	out->last_block = val[0] & 0x03;
	return 0;
}

int gsm0858_cb_command_type_enc(uint8_t *buf, size_t room, const struct gsm0858_cb_command_type *in)
{
	// The lookup keeps the command at 3 or below, so it fits the upper four bits when shifted.
	if (!in || !named(cb_commands, in->command) || !bit(in->default_broadcast) ||
	    in->last_block > 3)
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->command << 4 | in->default_broadcast << 3 |
	                                       in->last_block);
	return emit(buf, room, &v, 1);
}

int gsm0858_cbch_load_information_dec(struct gsm0858_cbch_load_information *out, const uint8_t *val,
                                      size_t len)
{
	if (int rc = one_octet(out, val, len))
		return rc;
	// Three spare bits separate the overflow flag from the four-bit count: 0x85 is overflow 1 with
	// 5 slots.
	if (val[0] & 0x70)
		return reserved;
	out->overflow = val[0] >> 7;
	out->slot_count = val[0] & 0x0f;
	return 0;
}

int gsm0858_cbch_load_information_enc(uint8_t *buf, size_t room,
                                      const struct gsm0858_cbch_load_information *in)
{
	// A count above 15 would run into the spare bits, which the decoder refuses.
	if (!in || !bit(in->overflow) || in->slot_count > 15)
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->overflow << 7 | in->slot_count);
	return emit(buf, room, &v, 1);
}
