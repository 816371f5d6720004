// SPDX-License-Identifier: Apache-2.0
// SCTP reassembly: one buffer per message in reassembly, handed over whole
// when its last fragment arrives.

#include "tools/capture/sctp_reasm.h"

namespace velk_capture {

// Leaves space for the one entry add inserts next, so open_ never exceeds max_open. The scan
// visits every entry, but only when the table is full.
void sctp_reassembly::make_room()
{
	if (open_.size() < max_open)
		return;
	auto oldest = open_.begin();
	for (auto it = open_.begin(); it != open_.end(); ++it)
		if (it->second.used < oldest->second.used)
			oldest = it;
	open_.erase(oldest);
	dropped_++;
}

sctp_reassembly::result sctp_reassembly::add(const flow_key &k, const sctp_data &d, uint64_t frame,
                                             const uint8_t **data, size_t *len)
{
	const bool begin = d.flags & sctp_flag_begin;
	const bool end = d.flags & sctp_flag_end;
	auto it = open_.find(k);
	if (begin && it != open_.end()) {
		// The message before was left unfinished.
		open_.erase(it);
		it = open_.end();
		dropped_++;
	}
	if (begin && end) {
		*data = d.p;
		*len = d.n;
		return result::complete;
	}
	if (begin) {
		if (d.n > max_bytes)
			return result::lost;
		// This must come before open_[k], or the new entry would count towards the limit and could
		// itself be evicted.
		make_room();
		entry &e = open_[k];
		e.next_tsn = d.tsn + 1;
		e.used = frame;
		e.bytes.assign(d.p, d.p + d.n);
		return result::pending;
	}
	// After a loss, the rest of that message ends here until a new B fragment.
	if (it == open_.end())
		return result::lost;
	entry &e = it->second;
	// The subtraction can't wrap, since stored bytes never exceed max_bytes.
	if (d.tsn != e.next_tsn || d.n > max_bytes - e.bytes.size()) {
		open_.erase(it);
		dropped_++;
		return result::lost;
	}
	e.bytes.insert(e.bytes.end(), d.p, d.p + d.n);
	e.next_tsn++;
	e.used = frame;
	if (!end)
		return result::pending;
	// The swap moves the bytes out before erase destroys e, so the returned pointer stays valid.
	done_.swap(e.bytes);
	open_.erase(it);
	*data = done_.data();
	*len = done_.size();
	return result::complete;
}

} // namespace velk_capture
