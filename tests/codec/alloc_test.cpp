// SPDX-License-Identifier: Apache-2.0
// Parse, shift and encode allocate nothing: every allocation the process
// makes is counted while they run.
//
// Without AddressSanitizer the program itself defines malloc, calloc and
// realloc (forwarding to the C library's own), which takes precedence over
// the C library for every shared object, libvelkgsm included; operator new
// allocates through malloc. With AddressSanitizer, which owns malloc, the
// sanitizer's allocation hook counts instead. (The definitions are exported
// by hand: the build hides symbols by default, executables included.)

#include <atomic>
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

namespace {
std::atomic<long> allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
#define VELK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELK_TEST_ASAN 1
#endif
#endif

#ifdef VELK_TEST_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));
namespace {
void on_malloc(const volatile void *, size_t)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
}
void on_free(const volatile void *)
{
}
const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
} // namespace
#else
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);

__attribute__((visibility("default"))) void *malloc(size_t n)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_malloc(n);
}
__attribute__((visibility("default"))) void *calloc(size_t n, size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_calloc(n, size);
}
__attribute__((visibility("default"))) void *realloc(void *p, size_t n)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_realloc(p, n);
}
}
#endif

namespace {

// The counter sees allocations made inside a shared library and by new.
TEST(Alloc, CounterSeesLibrariesAndNew)
{
	long before = allocations.load();
	struct msgb *m = msgb_alloc(16, "count");
	EXPECT_GT(allocations.load(), before);
	msgb_free(m);

	before = allocations.load();
	int *volatile p = new int[4];
	EXPECT_GT(allocations.load(), before);
	delete[] p;
}

TEST(Alloc, ParseShiftEncodeAllocateNothing)
{
	// Everything the calls need is set up before counting starts.
	const uint8_t msg_bytes[] = {0x17, 0x03, 0x01, 0x02, 0x03, 0x2c, 0x04, 0x40, 0x42,
	                             0x49, 0x00, 0x02, 0xaa, 0xbb, 0x1b, 0x01, 0x00, 0x01};
	tlv_def def{};
	def.entry[0x10].type = TLV_TYPE_TLV;
	def.entry[0x1a].type = TLV_TYPE_TLV;
	def.entry[0x21].type = TLV_TYPE_TvLV;
	def.entry[0x22].type = TLV_TYPE_vTvLV_GAN;
	def.entry[0x08].type = TLV_TYPE_SINGLE_TV;
	const uint8_t run[] = {0x02, 0xaa, 0xbb, 0x1a, 0x01, 0xcc, 0x21, 0x81,
	                       0xdd, 0x22, 0x80, 0x01, 0xee, 0x83, 0x1a, 0x00};
	const uint8_t order[] = {0x40, 0x2c, 0x17};
	static tlv_decoded dec, dec3[3];
	struct msgb *m = msgb_alloc(4096, "count");
	ASSERT_NE(m, nullptr);
	const tlv_def *gsm = gsm0808_att_tlvdef();
	int rc[32];
	int i = 0;

	const long before = allocations.load();
	rc[i++] = tlv_parse(&dec, gsm, msg_bytes, sizeof(msg_bytes), 0, 0);
	rc[i++] = tlv_parse(&dec, gsm, msg_bytes, 4, 0, 0);
	rc[i++] = tlv_parse(&dec, gsm, msg_bytes, 11, 0, 0);
	rc[i++] = tlv_parse2(dec3, 3, &def, run, sizeof(run), 0x10, 0);
	rc[i++] = tlv_parse2(dec3, 3, &def, run, sizeof(run) - 1, 0x10, 0);
	rc[i++] = tlv_parse(&dec, &def, msg_bytes, sizeof(msg_bytes), 0, 0); // unknown tag
	rc[i++] = tlv_parse(&dec, gsm, msg_bytes, sizeof(msg_bytes), 0, 0);
	rc[i++] = tlv_encode(m, gsm, &dec);
	rc[i++] = tlv_encode_ordered(m, gsm, &dec, order, 3);
	rc[i++] = tlv_encode_one(m, gsm, 0x17, 3, msg_bytes);
	rc[i++] = tlv_encode_one(m, gsm, 0x17, 300, msg_bytes); // unencodable
	rc[i++] = tlv_encoded_len(gsm, 0x49, 2);
	msgb_reset(m);
	rc[i++] = tlv_encode(m, &def, &dec3[0]);

	const uint8_t *data = run;
	size_t data_len = sizeof(run);
	const uint8_t *value;
	size_t value_len;
	uint8_t tag;
	rc[i++] = velk_shift_lv(&data, &data_len, &value, &value_len);
	rc[i++] = velk_match_shift_tlv(&data, &data_len, 0x1b, &value, &value_len);
	rc[i++] = velk_match_shift_tlv(&data, &data_len, 0x1a, &value, &value_len);
	rc[i++] = velk_match_shift_tv_fixed(&data, &data_len, 0x21, 2, &value);
	rc[i++] = velk_shift_v_fixed(&data, &data_len, 4, &value);
	rc[i++] = velk_shift_v_fixed(&data, &data_len, 1, &value);
	rc[i++] = velk_shift_tlv(&data, &data_len, &tag, &value, &value_len);
	rc[i++] = velk_shift_lv(&data, &data_len, &value, &value_len); // cut
	rc[i++] = velk_shift_v_fixed(&data, &data_len, 0, &value);
	const char *text = velk_tlvp_strerror(VELK_TLVP_ERR_NO_ROOM);
	const long after = allocations.load();

	EXPECT_EQ(after - before, 0) << "allocations during parse, shift or encode";
	const int want[] = {6,
	                    VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	                    VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	                    6,
	                    VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	                    VELK_TLVP_ERR_UNKNOWN_TAG,
	                    6,
	                    18,
	                    9,
	                    5,
	                    VELK_TLVP_ERR_UNENCODABLE,
	                    5,
	                    14,
	                    3,
	                    0,
	                    3,
	                    3,
	                    4,
	                    1,
	                    2,
	                    VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	                    0};
	ASSERT_EQ(static_cast<size_t>(i), sizeof(want) / sizeof(want[0]));
	for (int k = 0; k < i; k++)
		EXPECT_EQ(rc[k], want[k]) << "call " << k;
	EXPECT_STREQ(text, "message buffer lacks room");
	msgb_free(m);
}

} // namespace
