// SPDX-License-Identifier: Apache-2.0
// Capture files through libpcap, which reads pcap and pcapng alike; the
// time stamps are asked for in nanoseconds, whatever the file holds.

#include "tools/capture/pcap_in.h"

#include <pcap/pcap.h>

namespace velk_capture {

// Opens a capture, refuses an unread link type before any frame is handed over, then feeds the
// frames to run in file order. Once reading has begun, run.finish() is called even after a read
// error; the two early failures return without it. err is written only on failure and must then
// not be null.
bool read_pcap(const std::string &path, capture_run &run, std::string *err)
{
	char errbuf[PCAP_ERRBUF_SIZE] = "";
	pcap_t *pc = pcap_open_offline_with_tstamp_precision(path.c_str(),
	                                                     PCAP_TSTAMP_PRECISION_NANO, errbuf);
	if (!pc) {
		*err = errbuf;
		return false;
	}
	const int dlt = pcap_datalink(pc);
	const uint32_t linktype = static_cast<uint32_t>(dlt);
	if (!link_type_name(linktype)) {
		const char *name = pcap_datalink_val_to_name(dlt);
		*err = "link type " + std::to_string(dlt) +
		       (name ? std::string(" (") + name + ")" : "") +
		       " is not read (Ethernet, Linux cooked, raw IP, MTP2, MTP3 and LAPD are)";
		pcap_close(pc);
		return false;
	}
	struct pcap_pkthdr *h;
	const u_char *data;
	uint64_t number = 0;
	int rc;
	while ((rc = pcap_next_ex(pc, &h, &data)) == 1) {
		number++;
		// tv_usec holds nanoseconds here because of the precision asked for at opening.
		run.frame(linktype, number, h->ts.tv_sec, static_cast<uint32_t>(h->ts.tv_usec),
		          data, h->caplen, h->len);
	}
	bool done = true;
	// The end of the file gives PCAP_ERROR_BREAK, which is no failure. The error text belongs to
	// pc, so it is copied before pcap_close.
	if (rc == PCAP_ERROR) {
		*err = std::string("read error after frame ") + std::to_string(number) + ": " +
		       pcap_geterr(pc);
		done = false;
	}
	pcap_close(pc);
	run.finish();
	return done;
}

} // namespace velk_capture
