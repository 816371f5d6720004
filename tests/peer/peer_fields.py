# SPDX-License-Identifier: Apache-2.0
"""The element values of the peer comparison: the fields the library's value
layer decodes (the fv/fn/fe records of peer_gen) against the fields tshark
shows inside the same element's bounds in its PDML.

Each covered element has its rules: a field of the library (its key; [*] for
every entry of a list, in order) against a tshark field, compared as
  num     numbers equal (tshark's "show", decimal or 0x hex, True/False)
  name    the coded value's name equal to the name tshark gives it (the text
          of its "showname" behind the label, without the value in
          parentheses), compared by letters and digits, case aside
  digits  digit strings equal, leading zeros and digit count included (for
          a tshark field shown as a number, the count comes from its
          showname: "Vodafone (02)")
  text    the library's text equal to tshark's show (an IP address)
  octets  the library's octets in hex equal to tshark's (its show without
          colons)
  plus:KEY  numbers equal, the library's with the value of its field KEY
          added (tshark shows the two as one number)
  shift:N, mask:M  numbers equal, the library's shifted right by N bits or
          masked with M (tshark shows one field as two)
A tshark field may be given as alternatives (a|b), the first shown counts;
NAME#N is the Nth occurrence of NAME alone.
A rule's field of the library and of tshark must occur the same number of
times in the element. An element tshark shows no field of at all (one it
steps over where it does not expect it) is counted as not shown; every
covered element must be compared somewhere. A field of the library without a
rule is either listed in NOT_SHOWN (tshark does not show it), with the
reason, or reported as not compared. Where tshark names a coded value
otherwise, the difference is listed in NAME_DIFFERENCES with its reason, and
only the number is compared.
"""
import re
from collections import defaultdict

# (element, library key, tshark field, comparisons)
# The TMGI form of a Mobile Identity, as every protocol's that carries one.
TMGI = [("has_plmn", "gsm_a.tmgi_mcc_mnc_ind", "num"),
        ("has_session_id", "gsm_a.mbs_session_id_ind", "num"),
        ("mbms_service_id", "gsm_a.mbs_service_id", "num")]

RULES = {
    "bssmap": [
        (0x04, "extended", "gsm_a.bssmap.causeType.extension", "num"),
        (0x04, "cause", "gsm_a.bssmap.cause", "num name"),
        (0x04, "cause_class", "gsm_a_bssmap.cause_class", "num name"),
        (0x04, "national", "gsm_a_bssmap.cause_value", "num"),
        (0x05, "discriminator", "gsm_a.bssmap.be.cell_id_disc", "num"),
        (0x05, "mcc", "e212.mcc", "num"),
        (0x05, "mnc", "e212.mnc", "digits"),
        (0x05, "lac", "gsm_a.bssmap.cell_lac", "num"),
        (0x05, "ci", "gsm_a.bssmap.cell_ci", "num"),
        (0x05, "rnc_id", "gsm_a.bssmap.be.rnc_id", "num"),
        (0x15, "rr_cause", "gsm_a.rr.RRcause", "num name"),
        (0x0e, "number_of_ms", "gsm_a.bssmap.num_ms", "num"),
        (0x18, "control_channel", "gsm_a.bssmap.dlci.cc", "num name"),
        (0x18, "sapi", "gsm_a.bssmap.dlci.sapi", "num"),
        (0x2d, "circuit_pool", "gsm_a_bssmap.circuit_pool_number", "num"),
        (0x32, "queuing_allowed", "gsm_a_bssmap.qri", "num"),
        (0x3b, "lsa_id", "gsm_a.bssmap.lsa_id", "num"),
        (0x3c, "ep", "gsm_a.bssmap.ep", "num"),
        (0x3c, "lsa_ids[*].lsa_id", "gsm_a.bssmap.lsa_id", "num"),
        (0x80, "call_ids[*].call_id", "gsm_a.bssmap.callid", "num"),
        (0x81, "rip", "gsm_a.bssmap.rip", "num"),
        (0x81, "rtd", "gsm_a.bssmap.rtd", "num"),
        (0x1d, "revision_level", "gsm_a.MSC_rev", "num name"),
        (0x1d, "es_ind", "gsm_a.ES_IND", "num"),
        (0x1d, "a5_1_unavailable", "gsm_a.A5_1_algorithm_sup", "num"),
        (0x1d, "rf_power_capability", "gsm_a.RF_power_capability", "num"),
        (0x23, "imeisv_required", "gsm_a_bssmap.imeisv_included", "num"),
        (0x24, "channel_needed", "gsm_a.rr.chnl_needed_ch1", "num name"),
        (0x29, "type", "gsm_a.ie.mobileid.type", "num"),
        (0x29, "odd", "gsm_a.oddevenind", "num"),
        (0x29, "digits", "e212.imsi|gsm_a.imei|gsm_a.imeisv", "digits"),
        (0x29, "tmsi", "3gpp.tmsi|gsm_a.tmsi", "num"),
        (0x38, "call_priority", "gsm_a.bssmap.emlpp_priority", "num name"),
        (0x68, "imei", "gsm_a.imei|e212.imsi", "digits"),
        (0x94, "mcc", "e212.mcc", "num"),
        (0x94, "mnc", "e212.mnc", "digits"),
        (0x95, "mcc", "e212.mcc", "num"),
        (0x95, "mnc", "e212.mnc", "digits"),
        (0x1a, "cells_rnc[*].rnc_id", "gsm_a.bssmap.be.rnc_id", "num"),
        (0x1a, "cells_lac_rnc[*].lac", "gsm_a.bssmap.cell_lac", "num"),
        (0x1a, "cells_lac_rnc[*].rnc_id", "gsm_a.bssmap.be.rnc_id", "num"),
        (0x0a, "key", "gsm_a_bssmap.enc_info_key", "octets"),
        (0x0b, "data_rate", "gsm_a_bssmap.rate", "num"),
        (0x0b, "non_transparent", "gsm_a_bssmap.transparent_service", "num"),
        (0x7d, "codecs[*].s0_s7", "gsm_a_bssmap.s0_s7", "num"),
        (0x7e, "s0_s7", "gsm_a_bssmap.s0_s7", "num"),
        (0x1a, "discriminator", "gsm_a.bssmap.be.cell_id_disc", "num"),
        (0x01, "pcm_multiplexer", "gsm_a_bssmap.pcm_multiplexer", "num"),
        (0x01, "timeslot", "gsm_a_bssmap.timeslot", "num"),
        (0x06, "preemption_capability", "gsm_a.bssmap.pci", "num"),
        (0x06, "priority_level", "gsm_a_bssmap.priority_level", "num"),
        (0x06, "queuing_allowed", "gsm_a.bssmap.qa", "num"),
        (0x06, "preemption_vulnerability", "gsm_a.bssmap.pvi", "num"),
        (0x07, "protocol_discriminator", "gsm_a.L3_protocol_discriminator", "num name"),
        (0x07, "ti_flag", "gsm_a_bssmap.ti_flag", "num"),
        (0x07, "ti_value", "gsm_a_bssmap.tio", "num"),
        (0x08, "imsi", "e212.imsi", "digits"),
        (0x09, "tmsi", "gsm_a.tmsi", "num"),
        (0x0a, "no_encryption", "gsm_a_bssmap.no_encryption", "num"),
    ] + [(0x29, k, f, h) for k, f, h in TMGI] + [(0x0a, "a5_%d" % n, "gsm_a_bssmap.gsm_a5_%d" % n, "num") for n in range(1, 8)] + [
        (0x0b, "speech_data_indicator", "gsm_a.bssmap.speech_data_ind", "num name"),
        (0x0b, "channel_rate_type",
         "gsm_a.bssmap.rate_and_type|gsm_a_bssmap.channel_rate_and_type", "num"),
        (0x0b, "permitted_speech[*].speech_version", "gsm_a.bssmap.perm_speech_v_ind",
         "num name"),
        (0x12, "revision_level", "gsm_a.MSC_rev", "num name"),
    ] + [(0x12, k, "gsm_a." + f, "num") for k, f in (
        ("es_ind", "ES_IND"), ("a5_1_unavailable", "A5_1_algorithm_sup"),
        ("rf_power_capability", "RF_power_capability"), ("ps_capability", "ps_sup_cap"),
        ("ss_screen_indicator", "SS_screening_indicator"), ("sm_capability", "SM_cap"),
        ("vbs", "VBS_notification_rec"), ("vgcs", "VGCS_notification_rec"),
        ("fc", "FC_frequency_cap"), ("cm3", "CM3"), ("lcsva_cap", "LCS_VA_cap"),
        ("ucs2", "UCS2_treatment"), ("solsa", "SoLSA"), ("cmsp", "CMSP"),
        ("a5_3", "A5_3_algorithm_sup"), ("a5_2", "A5_2_algorithm_sup"))] + [
        (0x14, "bands", "gsm_a.bssmap.interference_bands", "num"),
        (0x19, "dtx_forbidden", "gsm_a_bssmap.bss_activate_downlink", "num"),
        (0x21, "channel_mode", "gsm_a.bssmap.cch_mode", "num name"),
        (0x21, "channel", "gsm_a.bssmap.channel", "num"),
        (0x2c, "algorithm", "gsm_a_bssmap.algorithm_identifier", "num"),
        (0x31, "channel_mode", "gsm_a.bssmap.fe_cur_chan_type2.chan_mode", "num name"),
        (0x31, "channel", "gsm_a.bssmap.channel", "num name"),
        (0x40, "speech_version", "gsm_a_bssmap.speech_version_id", "num name"),
        (0x67, "paging_cause", "gsm_a.bssmap.paging_cause", "num name"),
        (0x67, "vgcs_vbs", "gsm_a.bssmap.paging_inf_flg", "num"),
        (0x7c, "ip", "gsm_a.bssmap.aoip_trans_ipv4|gsm_a.bssmap.aoip_trans_ipv6", "text"),
        (0x7c, "port", "gsm_a.bssmap.aoip_trans_port", "num"),
    ] + [(tag, prefix + k, f, h) for tag, prefix in ((0x7d, "codecs[*]."), (0x7e, ""))
         for k, f, h in (
             # the bits are named otherwise in a codec with configuration
             ("fi", "gsm_a.bssmap.fi|gsm_a.bssmap.fi2", "num"),
             ("pi", "gsm_a.bssmap.pi|gsm_a.bssmap.pi2", "num"),
             ("pt", "gsm_a.bssmap.pt|gsm_a.bssmap.pt2", "num"),
             ("tf", "gsm_a.bssmap.tf|gsm_a.bssmap.tf2", "num"),
             ("codec_type", "gsm_a.bssmap.speech_codec", "num name"),
             ("s0_s15", "gsm_a_bssmap.s0_s15", "num"))] + [
        (0x7f, "call_id", "gsm_a.bssmap.callid", "num"),
        (0x83, "kc128", "gsm_a.bssmap.kc128", "octets"),
        # tshark shows the Node ID under the Network ID's field name
        (0x89, "network_id", "bicc_mst.lcls_gcr.network_id#1", "octets"),
        (0x89, "node_id", "bicc_mst.lcls_gcr.network_id#2", "octets"),
        (0x89, "call_ref_id", "bicc_mst.lcls_gcr.call_ref_id", "octets"),
        (0x8a, "lcls_config", "gsm_a.bssmap.lcls_conf", "num name"),
        (0x8b, "lcls_csc", "gsm_a.bssmap.lcls_con_status_control", "num name"),
        (0x8d, "lcls_bss_status", "gsm_a.bssmap.lcls_bss_status", "num name"),
    ] + [(0x1a, "cells_%s[*].%s" % (form, key), field, how)
         for form in ("cgi", "lac_ci", "ci", "lai", "lac")
         for key, field, how in (("mcc", "e212.mcc", "num"), ("mnc", "e212.mnc", "digits"),
                                 ("lac", "gsm_a.bssmap.cell_lac", "num"),
                                 ("ci", "gsm_a.bssmap.cell_ci", "num"))],
    "rsl": [
        (0x01, "channel_type", "gsm_abis_rsl.ch_no_Cbits", "plus:subchannel name"),
        (0x0a, "srr", "gsm_abis_rsl.srr", "num"),
        (0x05, "timeslot", "gsm_a.rr.timeslot", "num"),
        (0x05, "tsc", "gsm_a.rr.training_sequence", "num"),
        (0x05, "hopping", "gsm_a.rr.hopping_channel", "num"),
        (0x05, "arfcn", "gsm_a.rr.single_channel_arfcn", "num"),
        (0x05, "maio", "gsm_a.rr.maio", "num"),
        (0x05, "hsn", "gsm_a.rr.hsn", "num"),
        (0x14, "mode", "gsm_abis_rsl.rel_mode", "num name"),
        (0x15, "channels[*].channel_type", "gsm_abis_rsl.ch_no_Cbits", "num"),
        (0x15, "channels[*].timeslot", "gsm_abis_rsl.ch_no_TN", "num"),
        (0x15, "channels[*].interf_band", "gsm_abis_rsl.interf_band", "num"),
        # tshark shows the type's low 7 bits (as in the message header)
        (0x1c, "message_type", "gsm_abis_rsl.msg_type", "mask:127"),
        (0x25, "offset", "gsm_abis_rsl.timing_offset", "num"),
        (0x29, "command", "gsm_abis_rsl.cb_cmd_type.command", "num name"),
        (0x29, "default_broadcast", "gsm_abis_rsl.cb_cmd_type.def_bcast", "num"),
        (0x29, "last_block", "gsm_abis_rsl.cb_cmd_type.last_block", "num name"),
        (0x2d, "overflow", "gsm_abis_rsl.cbch_load_type", "num"),
        (0x2d, "slot_count", "gsm_abis_rsl.sg_slt_cnt", "num"),
        (0x2e, "channel", "gsm_abis_rsl.ch_ind", "num name"),
        (0x33, "call_priority", "gsm_abis_rsl.emlpp_prio", "num name"),
        (0x35, "timeslot", "gsm_abis_rsl.ch_no_TN", "num"),
        (0x01, "timeslot", "gsm_abis_rsl.ch_no_TN", "num"),
        (0x02, "channel", "gsm_abis_rsl.ch_type", "num name"),
        (0x02, "na", "gsm_abis_rsl.na", "num"),
        (0x02, "priority", "gsm_abis_rsl.prio", "num name"),
        (0x02, "sapi", "gsm_abis_rsl.sapi", "num"),
        (0x03, "reactivation", "gsm_abis_rsl.rbit", "num"),
        (0x03, "activation", "gsm_abis_rsl.a3a2", "shift:1"),
        (0x03, "activation", "|".join("gsm_abis_rsl.a%s" % a for a in ("1_0", "1_1", "1_2", "2_0",
                                                                       "2_1")), "mask:1"),
        (0x04, "power_level", "gsm_abis_rsl.bs_power", "num"),
        (0x04, "fpc_epc", "gsm_abis_rsl.fpc_epc_mode", "num"),
        (0x04, "epc_mode", "gsm_abis_rsl.epc_mode", "num"),
        (0x06, "dtx_dl", "gsm_abis_rsl.cm_dtxd", "num"),
        (0x06, "dtx_ul", "gsm_abis_rsl.cm_dtxu", "num"),
        (0x06, "indicator", "gsm_abis_rsl.speech_or_data", "num name"),
        (0x06, "rate_type", "gsm_abis_rsl.ch_rate_and_type", "num name"),
        (0x06, "speech_coding", "gsm_abis_rsl.speech_coding_alg", "num"),
        (0x07, "algorithm", "gsm_abis_rsl.alg_id", "num"),
        (0x08, "t1p", "gsm_abis_rsl.req_ref_T1prim", "num"),
        (0x08, "t3", "gsm_abis_rsl.req_ref_T3", "num"),
        (0x08, "t2", "gsm_abis_rsl.req_ref_T2", "num"),
        (0x09, "reference", "gsm_abis_rsl.ho_ref", "num"),
        (0x0a, "ms_power_level", "gsm_abis_rsl.ms_power_lev", "num"),
        (0x0a, "fpc", "gsm_abis_rsl.ms_fpc", "num"),
        (0x0a, "timing_advance", "gsm_abis_rsl.act_timing_adv", "num"),
        (0x0c, "type", "gsm_a.ie.mobileid.type", "num"),
        (0x0c, "odd", "gsm_a.oddevenind", "num"),
        (0x0c, "tmsi", "3gpp.tmsi", "num"),
        (0x0c, "digits", "e212.imsi|gsm_a.imei|gsm_a.imeisv", "digits"),
    ] + [(0x0c, k, f, h) for k, f, h in TMGI] + [
        (0x0d, "power_level", "gsm_abis_rsl.ms_power_lev", "num"),
        (0x0d, "fpc_epc", "gsm_abis_rsl.ms_fpc", "num"),
        (0x0e, "paging_group", "gsm_abis_rsl.paging_grp", "num"),
        (0x0f, "paging_buffer_space", "gsm_abis_rsl.paging_load", "num"),
        (0x11, "access_delay", "gsm_abis_rsl.acc_del", "num"),
        (0x12, "slot_count", "gsm_abis_rsl.rach_slot_cnt", "num"),
        (0x12, "busy_count", "gsm_abis_rsl.rach_busy_cnt", "num"),
        (0x12, "access_count", "gsm_abis_rsl.rach_acc_cnt", "num"),
        (0x13, "ra", "gsm_abis_rsl.req_ref_ra", "num"),
        (0x13, "t1p", "gsm_abis_rsl.req_ref_T1prim", "num"),
        (0x13, "t3", "gsm_abis_rsl.req_ref_T3", "num"),
        (0x13, "t2", "gsm_abis_rsl.req_ref_T2", "num"),
        (0x16, "cause", "gsm_abis_rsl.cause", "num name"),
        (0x17, "t1p", "gsm_abis_rsl.req_ref_T1prim", "num"),
        (0x17, "t3", "gsm_abis_rsl.req_ref_T3", "num"),
        (0x17, "t2", "gsm_abis_rsl.req_ref_T2", "num"),
        (0x18, "timing_advance", "gsm_abis_rsl.timing_adv", "num"),
        (0x19, "dtx_dl", "gsm_abis_rsl.dtxd", "num"),
        (0x19, "rxlev_full", "gsm_abis_rsl.rxlev_full_up", "num"),
        (0x19, "rxlev_sub", "gsm_abis_rsl.rxlev_sub_up", "num"),
        (0x19, "rxqual_full", "gsm_abis_rsl.rxqual_full_up", "num"),
        (0x19, "rxqual_sub", "gsm_abis_rsl.rxqual_sub_up", "num"),
        (0x1a, "cause", "gsm_abis_rsl.cause_value", "num name"),
        (0x1a, "extended", "gsm_abis_rsl.extension_bit", "num"),
        (0x1b, "number", "gsm_abis_rsl.meas_res_no", "num"),
        (0x1e, "type", "gsm_abis_rsl.sys_info_type", "num name"),
        (0x28, "channel", "gsm_abis_rsl.ch_needed", "num name"),
    ],
    "bssgp": [
        (0x01, "bmax", "bssgp.bmax", "num"),
        (0x09, "channel_needed", "gsm_a.rr.chnl_needed_ch1", "num name"),
        (0x0b, "call_priority", "gsm_a.bssmap.emlpp_priority", "num name"),
        (0x1a, "cause", "bssgp.ra_cap_upd_cause", "num name"),
        (0x3c, "ratio", "bssgp.bucket_full_ratio", "num"),
        (0x7e, "granularity", "bssgp.flow_control_gran", "num"),
        (0x8e, "mcc", "e212.mcc", "num"),
        (0x8e, "mnc", "e212.mnc", "digits"),
        (0x03, "r", "bssgp.r", "num"),
        (0x04, "bvci", "bssgp.bvci", "num"),
        (0x05, "bmax", "bssgp.bucket_size", "num"),
        (0x06, "delay", "bssgp.delay_val", "num"),
        (0x07, "cause", "bssgp.cause", "num name"),
        (0x0a, "split_pg_cycle_code", "gsm_a.gm.gmm.split_pg_cycle_code", "num"),
        (0x0a, "cn_drx_cycle_coefficient", "gsm_a.gm.gmm.cn_spec_drx_cycle_len_coef", "num"),
        (0x0a, "split_on_ccch", "gsm_a.gm.gmm.split_on_ccch", "num"),
        (0x0a, "non_drx_timer", "gsm_a.gm.gmm.non_drx_timer", "num name"),
        (0x0c, "action", "bssgp.flush_action", "num name"),
        (0x0d, "digits", "e212.imsi", "digits"),
        (0x0f, "frames", "bssgp.llc_frames_disc", "num"),
        (0x11, "type", "gsm_a.ie.mobileid.type", "num"),
        (0x11, "odd", "gsm_a.oddevenind", "num"),
        (0x11, "digits", "e212.imsi|gsm_a.imei|gsm_a.imeisv", "digits"),
        (0x11, "tmsi", "3gpp.tmsi|gsm_a.tmsi", "num"),
    ] + [(0x11, k, f, h) for k, f, h in TMGI] + [
        (0x12, "bmax", "bssgp.bucket_size", "num"),
        (0x16, "delay", "bssgp.delay_val", "num"),
        (0x17, "pci", "gsm_a.bssmap.pci", "num"),
        (0x17, "priority_level", "gsm_a_bssmap.priority_level", "num"),
        (0x17, "qa", "gsm_a.bssmap.qa", "num"),
        (0x17, "pvi", "gsm_a.bssmap.pvi", "num"),
        (0x18, "peak_bit_rate", "bssgp.peak_bit_rate", "num"),
        (0x18, "peak_bit_rate_granularity", "bssgp.peak_rate_gran", "num"),
        (0x18, "cr", "bssgp.cr_bit", "num"),
        (0x18, "t", "bssgp.t_bit", "num"),
        (0x18, "a", "bssgp.a_bit", "num"),
        (0x18, "precedence", "bssgp.precedence", "num"),
        (0x19, "cause", "bssgp.ra_cause", "num name"),
        (0x1c, "r", "bssgp.r_default_ms", "num"),
        (0x1d, "number", "bssgp.suspend_ref_no", "num"),
        (0x1e, "tag", "bssgp.tag", "num"),
        (0x1f, "tlli", "gsm_a.rr.tlli", "num"),
        (0x20, "tmsi", "gsm_a.tmsi", "num"),
        (0x25, "octets", "bssgp.no_of_oct", "num"),
        (0x28, "pfi", "gsm_a.gm.sm.packet_flow_id", "num name"),
        (0x29, "unit", "bssgp.unit_val", "num"),
        (0x29, "value", "bssgp.gprs_timer", "num"),
    ] + [(0x08, k, f, h) for k, f, h in (
        ("mcc", "e212.rai.mcc", "num"), ("mnc", "e212.rai.mnc", "digits"),
        ("lac", "gsm_a.lac", "num"), ("rac", "gsm_a.gm.gmm.rac", "num"),
        ("ci", "bssgp.ci", "num"))]
      + [(0x10, k, f, h) for k, f, h in (
        ("mcc", "e212.lai.mcc", "num"), ("mnc", "e212.lai.mnc", "digits"),
        ("lac", "gsm_a.lac", "num"))]
      + [(0x1b, k, f, h) for k, f, h in (
        ("mcc", "e212.rai.mcc", "num"), ("mnc", "e212.rai.mnc", "digits"),
        ("lac", "gsm_a.lac", "num"), ("rac", "gsm_a.gm.gmm.rac", "num"))]
      + [(0x3b, k, "bssgp." + f, "num") for k, f in (
        ("pfc", "pfc"), ("cbl", "cbl"), ("inr", "inr"), ("lcs", "lcs"), ("rim", "rim"),
        ("pfc_fc", "pfcfc"), ("enhanced_radio_status", "enhancedradiostatus"),
        ("mbms", "mbms"))]
      + [(0x69, k, "bssgp." + f, "num") for k, f in (
        ("ps_handover", "ps_ho"), ("gigabit_interface", "gb_if"), ("mocn", "mocn"),
        ("cs_ps_coordination", "csps_coord"), ("ec_gsm_iot", "ec_gsm_iot"), ("dcn", "dcn"),
        ("edrx", "edrx"))],
}

# DTAP rules are keyed by element identity (its GSM0408_EI_ name without the
# prefix): an IEI names different elements in different messages, and a
# positional element has none. Mobile Station Classmark 1 and 2 are coded as
# in BSSMAP, and compared as there.
BCD_NUMBER = [("type_of_number", "gsm_a.dtap.type_of_number", "num name"),
              ("numbering_plan", "gsm_a.dtap.numbering_plan_id", "num name"),
              ("presentation", "gsm_a.dtap.present_ind", "num"),
              ("screening", "gsm_a.dtap.screening_ind", "num")]
CHANNEL_DESCRIPTION = [("timeslot", "gsm_a.rr.timeslot", "num"),
                       ("tsc", "gsm_a.rr.training_sequence", "num"),
                       ("hopping", "gsm_a.rr.hopping_channel", "num"),
                       ("arfcn", "gsm_a.rr.single_channel_arfcn", "num"),
                       ("maio", "gsm_a.rr.hopping_channel_maio", "num"),
                       ("hsn", "gsm_a.rr.hsn", "num")]
RULES["dtap"] = [
    ("MOBILE_IDENTITY", "type", "gsm_a.ie.mobileid.type", "num"),
    ("MOBILE_IDENTITY", "odd", "gsm_a.oddevenind", "num"),
    ("MOBILE_IDENTITY", "digits", "e212.imsi|gsm_a.imei|gsm_a.imeisv", "digits"),
    ("MOBILE_IDENTITY", "tmsi", "3gpp.tmsi", "num"),
    ("MOBILE_IDENTITY", "mcc", "e212.mcc", "num"),
    ("MOBILE_IDENTITY", "mnc", "e212.mnc", "digits"),
    ("MOBILE_IDENTITY", "session_id", "gsm_a.mbs_session_id", "num"),
] + [("MOBILE_IDENTITY", k, f, h) for k, f, h in TMGI] + [
    ("LOCATION_AREA_IDENTIFICATION", "mcc", "e212.lai.mcc", "num"),
    ("LOCATION_AREA_IDENTIFICATION", "mnc", "e212.lai.mnc", "digits"),
    ("LOCATION_AREA_IDENTIFICATION", "lac", "gsm_a.lac", "num"),
    ("ROUTING_AREA_IDENTIFICATION", "mcc", "e212.rai.mcc", "num"),
    ("ROUTING_AREA_IDENTIFICATION", "mnc", "e212.rai.mnc", "digits"),
    ("ROUTING_AREA_IDENTIFICATION", "lac", "gsm_a.lac", "num"),
    ("ROUTING_AREA_IDENTIFICATION", "rac", "gsm_a.gm.gmm.rac", "num"),
    # the RR dissector (PAGING RESPONSE) shows it under a name of its own
    ("CIPHERING_KEY_SEQUENCE_NUMBER", "cksn",
     "gsm_a.dtap.ciphering_key_sequence_number|gsm_a.rr.ciphering_key_seq_num", "num"),
    ("LOCATION_UPDATING_TYPE", "follow_on_request", "gsm_a.dtap.follow_on_request", "num"),
    ("LOCATION_UPDATING_TYPE", "type", "gsm_a.dtap.updating_type", "num name"),
    ("CM_SERVICE_TYPE", "type", "gsm_a.dtap.service_type", "num name"),
    ("REJECT_CAUSE", "cause", "gsm_a.dtap.rej_cause", "num name"),
    ("RR_CAUSE", "rr_cause", "gsm_a.rr.RRcause", "num name"),
    ("CIPHER_MODE_SETTING", "start_ciphering", "gsm_a.rr.SC", "num"),
    ("CIPHER_MODE_SETTING", "algorithm", "gsm_a.rr.algorithm_identifier", "num"),
    ("CAUSE", "coding_standard", "gsm_a.dtap.coding_standard", "num name"),
    ("CAUSE", "location", "gsm_a.dtap.location", "num name"),
    ("CAUSE", "recommendation", "gsm_a.dtap.recommendation", "num"),
    ("CAUSE", "cause", "gsm_a.dtap.cause", "num name"),
    ("CAUSE", "diagnostic", "gsm_a.dtap.data", "octets"),
    ("CALLED_PARTY_BCD_NUMBER", "digits", "gsm_a.dtap.cld_party_bcd_num", "digits"),
    ("CALLING_PARTY_BCD_NUMBER", "digits", "gsm_a.dtap.clg_party_bcd_num", "digits"),
    ("CONNECTED_NUMBER", "digits", "gsm_a.dtap.conn_num", "digits"),
    ("REDIRECTING_PARTY_BCD_NUMBER", "digits", "gsm_a.dtap.red_party_bcd_num", "digits"),
] + [(e, k, f, h) for e in ("CALLED_PARTY_BCD_NUMBER", "CALLING_PARTY_BCD_NUMBER",
                            "CONNECTED_NUMBER", "REDIRECTING_PARTY_BCD_NUMBER")
     for k, f, h in BCD_NUMBER] + [
    ("PROGRESS_INDICATOR", "coding_standard", "gsm_a.dtap.coding_standard", "num name"),
    ("PROGRESS_INDICATOR", "location", "gsm_a.dtap.location", "num name"),
    ("PROGRESS_INDICATOR", "description", "gsm_a.dtap.progress_description", "num name"),
    ("BEARER_CAPABILITY", "radio_channel_requirement", "gsm_a.dtap.radio_channel_requirement",
     "num"),
    ("BEARER_CAPABILITY", "coding_standard", "gsm_a.dtap.cap_coding_standard", "num"),
    ("BEARER_CAPABILITY", "transfer_mode", "gsm_a.dtap.transfer_mode", "num"),
    ("BEARER_CAPABILITY", "transfer_capability", "gsm_a.dtap.itc", "num name"),
] + [(e, k, f, h) for e in ("CHANNEL_DESCRIPTION", "CHANNEL_DESCRIPTION_2")
     for k, f, h in CHANNEL_DESCRIPTION] + [
    ("MOBILE_STATION_CLASSMARK_%d" % n, k, f, h) for n, tag in ((1, 0x1d), (2, 0x12))
    for t, k, f, h in RULES["bssmap"] if t == tag]

# Library fields tshark does not show, and why: (element, key pattern, why),
# or only where another field has a value: (element, key pattern, why, key,
# value).
NOT_SHOWN = {
    "bssmap": [
        (0x0b, "data_ext", "Channel Type, data: tshark shows the extension octets' bits as no "
         "fields of their own"),
        (0x0b, "spare_octet", "Channel Type, signalling: tshark shows no field of the octet"),
        (0x2e, "circuit_pools[*].circuit_pool", "Circuit Pool List: tshark shows the octets as "
         "an element value only"),
    ],
    "dtap": [
        ("CHANNEL_DESCRIPTION", "channel_type", "Channel Description: tshark shows the channel "
         "type under a field of each type's own (TCH/F + ACCHs, ...)"),
        ("CHANNEL_DESCRIPTION_2", "channel_type", "Channel Description 2: tshark shows the "
         "channel type under a field of each type's own"),
        ("BEARER_CAPABILITY", "rest", "Bearer Capability: the octets behind octet 3 are kept as "
         "octets by the library, tshark decodes them field by field"),
        ("CAUSE", "has_recommendation", "Cause: whether octet 3a is there, which tshark shows "
         "as octet 3's extension bit only"),
    ] + [(e, "has_presentation", "BCD number: whether octet 3a is there, which tshark shows "
          "as octet 3's extension bit only (compared through the fields of octet 3a)")
         for e in ("CALLED_PARTY_BCD_NUMBER", "CALLING_PARTY_BCD_NUMBER", "CONNECTED_NUMBER",
                   "REDIRECTING_PARTY_BCD_NUMBER")] + [(e, k, "Cause with octet 3a: tshark does not read the recommendation octet and takes "
          "it for the cause value", "has_recommendation", "1")
         for e in ("CAUSE",) for k in ("recommendation", "cause", "diagnostic")] + [
        (e, "digits", "a number without digits: tshark shows no digits field", "digits", "")
        for e in ("CALLED_PARTY_BCD_NUMBER", "CALLING_PARTY_BCD_NUMBER", "CONNECTED_NUMBER",
                  "REDIRECTING_PARTY_BCD_NUMBER")] + [
        ("MOBILE_IDENTITY", "digits", "Mobile Identity of no identity: tshark shows no digits",
         "type", "0"),
    ],
    "bssgp": [
        (0x00, "octets", "Alignment Octets: tshark shows no field of them"),
        (0x3e, "nsei", "NSEI: tshark does not decode it (\"Not dissected yet\")"),
    ],
    "rsl": [
        (0x01, "subchannel", "Channel Number: tshark shows the sub-channel as part of the C-bits "
         "(compared with the channel type)"),
    ] + [(0x02, k, "Link Identifier with NA set: tshark shows nothing but NA", "na", "1")
         for k in ("channel", "priority", "sapi")] + [
        (0x07, "key", "Encryption Information: tshark shows the key as octets of no field of "
         "its own"),
        (0x12, "supplementary", "RACH Load: the supplementary information is shown as no field"),
        (0x19, "supplementary", "Uplink Measurements: the supplementary part is shown as no "
         "field"),
        (0x1a, "diagnostics", "Cause: the diagnostics are shown as no field"),
        (0x1a, "cause", "Cause in its two-octet form: tshark shows its class only", "extended",
         "1"),
        (0x1a, "cause_ext", "Cause in its two-octet form: tshark shows its class only"),
        (0x05, "channel_type", "Channel Identification: tshark shows the channel type under a "
         "field of each type's own (TCH/F + ACCHs, ...)"),
        (0x05, "subchannel", "Channel Identification: tshark shows the sub-channel under a "
         "field of each type's own"),
        (0x0c, "digits", "Mobile Identity of no identity: tshark shows no digits", "type", "0"),
    ],
}

class Values(frozenset):
    """A set of coded values with one name difference, shown by WHAT."""
    def __new__(cls, what, values):
        self = super().__new__(cls, values)
        self.what = what
        return self

    def __str__(self):
        return self.what


# The reject causes the library names (0x30 to 0x3f: retry upon entry into
# a new cell), tshark's among them.
REJECT_CAUSES_DEFINED = {0x02, 0x03, 0x04, 0x05, 0x06, 0x0b, 0x0c, 0x0d, 0x0f, 0x11, 0x14, 0x15,
                         0x16, 0x17, 0x19, 0x20, 0x21, 0x22, 0x26, 0x5f, 0x60, 0x61, 0x62, 0x63,
                         0x64, 0x65, 0x6f} | set(range(0x30, 0x40))
# The call control causes the library names.
CC_CAUSES_DEFINED = {1, 3, 6, 8, 16, 17, 18, 19, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 34, 38,
                     41, 42, 43, 44, 47, 49, 50, 55, 57, 58, 63, 65, 68, 69, 70, 79, 81, 87, 88,
                     91, 95, 96, 97, 98, 99, 100, 101, 102, 111, 127}

# Coded values tshark names otherwise: (element, key, value, tshark's name,
# why); their numbers are compared.
NAME_DIFFERENCES = {
    "bssmap": [
        (0x07, "protocol_discriminator", 12, "Location services specified in 3GPP TS 44.071",
         "tshark's wording"),
        (0x07, "protocol_discriminator", 15,
         "Tests procedures described in 3GPP TS 44.014, 3GPP TS 34.109 and 3GPP TS 36.509",
         "tshark's wording"),
        (0x67, "paging_cause", 0, "Paging is for mobile terminating call", "tshark's wording"),
        (0x18, "control_channel", 2, "Unknown", "tshark does not know FACCH or SDCCH"),
        (0x18, "control_channel", 3, "Unknown", "tshark does not know SACCH"),
    ] + [(tag, key_, v, name, "tshark has half rate versions 4 and 6 at 0x46 and 0x45, the "
          "library at 0x45 and 0x65: to be settled against the standard's table")
         for tag, key_ in ((0x40, "speech_version"), (0x0b, "permitted_speech[*].speech_version"))
         for v, name in ((0x45, "GSM speech half rate version 6 (AMR)"),
                         (0x46, "GSM speech half rate version 4 (AMR-WB)"),
                         (0x65, "Reserved"))],
    "dtap": [
        ("REJECT_CAUSE", "cause",
         Values("every value the library names \"protocol error, unspecified\" but 0x6f",
                [v for v in range(256) if v not in REJECT_CAUSES_DEFINED]),
         "Service option temporarily out of order",
         "tshark's name for any value it does not know; the library names them as the "
         "standard says a receiver takes them"),
    ] + [("LOCATION_UPDATING_TYPE", "type", v, name, "tshark's wording")
         for v, name in ((0, "Normal"), (1, "Periodic"), (2, "IMSI attach"))] + [
        (e, "coding_standard", v, name, "tshark's wording")
        for e, names in (("CAUSE", ("Coding as specified in ITU-T Rec. Q.931",
                                    "Reserved for other international standards",
                                    "National standard", "Standard defined for the GSM PLMNS")),
                         ("PROGRESS_INDICATOR",
                          ("standardized coding as described in ITU-T Rec. Q.931",
                           "reserved for other international standards", "national standard",
                           "standard defined for the GSM PLMNS as described below")))
        for v, name in enumerate(names)] + [
        (e, "numbering_plan", v, name, "tshark's wording")
        for e in ("CALLED_PARTY_BCD_NUMBER", "CALLING_PARTY_BCD_NUMBER", "CONNECTED_NUMBER",
                  "REDIRECTING_PARTY_BCD_NUMBER")
        for v, name in ((1, "ISDN/Telephony Numbering (ITU-T Rec. E.164 / ITU-T Rec. E.163)"),
                        (3, "Data Numbering (ITU-T Rec. X.121)"),
                        (4, "Telex Numbering (ITU-T Rec. F.69)"), (8, "National Numbering"),
                        (9, "Private Numbering"))] + [
        ("CAUSE", "cause", Values("the causes %d to %d the library does not name" % (lo, hi),
                                  [v for v in range(lo, hi + 1) if v not in CC_CAUSES_DEFINED]),
         "Treat as " + name, "tshark names a cause it does not know by the cause of its class "
         "that a receiver takes it for; the library names it unknown")
        for lo, hi, name in ((0, 31, "Normal, unspecified"),
                             (32, 47, "Resources unavailable, unspecified"),
                             (48, 63, "Service or option not available, unspecified"),
                             (64, 79, "Service or option not implemented, unspecified"),
                             (80, 95, "Semantically incorrect message"),
                             (96, 111, "Protocol error, unspecified"),
                             (112, 127, "Interworking, unspecified"))] + [
        ("CAUSE", "cause", 22, "Call rejected due to feature at the destination",
         "tshark has the names of 22 and 24 the other way round"),
        ("CAUSE", "cause", 24, "Number changed",
         "tshark has the names of 22 and 24 the other way round"),
        ("CAUSE", "cause", 13, "Call completed elsewhere",
         "a cause tshark knows and the library's table does not: to be settled against the "
         "standard's table"),
        ("CM_SERVICE_TYPE", "type", 1,
         "Mobile originating call establishment or packet mode connection establishment",
         "the library's shorter wording"),
        ("CM_SERVICE_TYPE", "type", 2, "Emergency call establishment",
         "the library's shorter wording"),
        ("CM_SERVICE_TYPE", "type", 9, "Voice group call establishment",
         "the library's shorter wording"),
        ("CM_SERVICE_TYPE", "type", 10, "Voice broadcast call establishment",
         "the library's shorter wording"),
        ("PROGRESS_INDICATOR", "description", 8, "8",
         "tshark names the description under the GSM and the Q.931 coding standards only"),
        ("PROGRESS_INDICATOR", "description", 8,
         "In-band information or an appropriate pattern is now available",
         "tshark's wording under the Q.931 coding standard"),
    ],
    "bssgp": [],
    "rsl": [
        (0x01, "channel_type", 18, "Downlink CCCH (PCH + AGCH)", "tshark's wording"),
        (0x06, "rate_type", 41, "PHalf rate TCH channel Lm Broadcast call channel",
         "tshark's wording (and a stray P)"),
        (0x1a, "cause", 3, "Unknown", "tshark does not know talker access failure"),
        (0x29, "command", 1, "Unknown", "tshark does not know schedule message broadcast"),
        (0x29, "command", 2, "Unknown", "tshark does not know default broadcast"),
        (0x29, "command", 3, "Unknown", "tshark does not know null message"),
        (0x1a, "cause", 40, "remote transcoder issue", "tshark's wording"),
        (0x1a, "cause", 41, "Unknown", "tshark does not know notification overflow"),
        (0x1a, "cause", 47, "resource not available, unspecified", "tshark's wording"),
        (0x1a, "cause", 63, "service or option not implemented, unspecified",
         "tshark names 0x3f as the unspecified cause of the next class (0x4f)"),
    ],
}


def name_difference(proto, tag, lk, value, theirs):
    """Whether the name tshark gives VALUE of field LK is a documented
    difference."""
    for t, k, v, name, _ in NAME_DIFFERENCES.get(proto, []):
        if t == tag and k == lk and int(value) in (v if isinstance(v, Values) else (v,)) \
                and key(name) == key(theirs):
            return True
    return False


def element_key(text):
    """An element's key as peer_gen writes it: a tag ("0x04") as its
    number, a DTAP element identity ("MOBILE_IDENTITY") as its name."""
    return int(text, 16) if text.startswith("0x") else text


def label(k):
    return "0x%02x" % k if isinstance(k, int) else k


def record(msg, word, rest, names):
    """Files a fv/fn/fe/fd/fi record of peer_gen into MSG (fd into NAMES)."""
    ofs, _, rest = rest.partition(" ")
    if word == "fd":
        names[element_key(ofs)] = rest
        return
    fields = msg.setdefault("fields", {})
    key = int(ofs)
    if word == "fi":
        # the two halves of an octet start at the same offset: the second
        # element there is filed as (offset, 1)
        n = 0
        while key in fields:
            n += 1
            key = (int(ofs), n)
        msg["field_key"] = key
    elif isinstance(msg.get("field_key"), tuple) and msg["field_key"][0] == key:
        key = msg["field_key"]
    f = fields.setdefault(key, {"fv": [], "fn": [], "fe": None})
    if word == "fe":
        f["fe"] = rest
    elif word == "fi":
        ident, at, n = rest.split()
        f["ident"] = ident
        f["window"] = (int(at), int(at) + int(n))
    else:
        path, _, value = rest.partition(" ")
        f[word].append((path, value))


def pattern(path):
    """The rule key of a library field path: list indexes as [*]."""
    return re.sub(r"\[\d+\]", "[*]", path)


def key(s):
    return re.sub(r"[^a-z0-9]", "", s.lower())


def undefined(name):
    """Whether NAME says the value is one the standard leaves undefined
    (the library's "reserved ...", tshark's "Unknown")."""
    k = key(name)
    return k.startswith("reserved") or k.startswith("unknown") or k.startswith("undefined") \
        or k == "spare"


# Where tshark adds a note in parentheses behind the name ("GSM speech full
# rate version 2 (EFR)", "SDCCH/8 + ACCH (sub-chan 0)"), the name before it
# is compared; each such name is listed in the output.
NOTED = set()


def same_value_name(ours, theirs):
    """Names equal by letters and digits, case aside; any two names of an
    undefined value are the same."""
    if undefined(ours) and undefined(theirs):
        return True
    if key(ours) == key(theirs):
        return True
    m = re.match(r"^(.*?)\s*\([^()]*\)$", theirs)
    if m and key(m.group(1)) == key(ours):
        NOTED.add(theirs)
        return True
    return False


def ts_number(f):
    s = f.get("show", "")
    if s in ("True", "False"):
        return int(s == "True")
    try:
        return int(s, 16) if s.lower().startswith("0x") else int(s, 10)
    except ValueError:
        return None


def ts_name(f):
    """The name tshark gives the value of field F: the showname behind its
    bit pattern and label, without the value in parentheses."""
    s = f.get("showname", "")
    if " = " in s:
        s = s.split(" = ", 1)[1]
    if ": " in s:
        s = s.split(": ", 1)[1]
    # the DTAP cause: "Cause: (16) Normal call clearing"
    s = re.sub(r"^Cause: \(\d+\) ", "", s)
    return re.sub(r"\s*\((0x)?[0-9a-fA-F]+\)$", "", s).strip()


def ts_digits(f):
    """The digits of field F: its show when that is a string of digits with
    its leading zeros, else the number padded to the count in parentheses
    at the end of its showname."""
    s = f.get("show", "")
    m = re.search(r"\((\d+)\)$", f.get("showname", ""))
    if m and s.isdigit() and int(s) == int(m.group(1)):
        return m.group(1)
    return s


def element_fields(pkt, cfg, vofs, end):
    """tshark's fields inside [VOFS, END) of the protocol's node, in order,
    by name."""
    out = defaultdict(list)
    for proto in pkt.findall("proto"):
        if proto.get("name") != cfg["proto"]:
            continue
        for f in proto.iter("field"):
            name = f.get("name", "")
            pos = int(f.get("pos", -1))
            if name and vofs <= pos < max(end, vofs + 1):
                # a field shown twice over the same bits counts once
                prev = out[name][-1] if out[name] else None
                if prev is not None and prev.get("pos") == f.get("pos") and \
                        prev.get("show") == f.get("show"):
                    continue
                out[name].append(f)
    return out


class Stats:
    def __init__(self):
        self.fields = defaultdict(int)     # element: fields compared
        self.elements = defaultdict(int)   # element: elements compared
        self.not_shown = defaultdict(int)  # element: elements tshark shows nothing of
        self.mismatches = defaultdict(int)
        self.uncompared = defaultdict(set)  # element: library keys without a rule
        self.errors = defaultdict(int)     # element: values the library did not decode


def compare_message(proto, cfg, msg, pkt, stats, moved=0):
    """The field mismatches of MSG against tshark's packet PKT (the message
    MOVED bytes into it), as texts. A DTAP element is known by its
    identity, and its fields are looked for in the octets the generator
    names (a half octet's one octet)."""
    rules = defaultdict(list)
    for tag, lib, ts, how in RULES.get(proto, []):
        rules[tag].append((lib, ts, how))
    hidden = defaultdict(list)  # (tag, key): conditions, [] for always
    for n in NOT_SHOWN.get(proto, []):
        hidden[(n[0], n[1])].append(n[3:] if len(n) > 3 else None)
    why = []
    for tag, ofs, vofs, vlen, lib in element_values(msg):
        tag = lib.get("ident", tag)
        if lib["fe"]:
            stats.errors[tag] += 1
            continue
        start, end = lib.get("window", (vofs, vofs + vlen))
        ts = element_fields(pkt, cfg, start + moved, end + moved)
        if not any(f in ts for _, fs, _ in rules[tag] for f in fs.split("#")[0].split("|")):
            stats.not_shown[tag] += 1
            continue
        stats.elements[tag] += 1
        values = defaultdict(list)
        for path, v in lib["fv"]:
            values[pattern(path)].append(v)
        names = defaultdict(list)
        for path, v in lib["fn"]:
            names[pattern(path)].append(v)
        def is_hidden(k):
            for cond in hidden.get((tag, k), []):
                if cond is None or cond[1] in values.get(cond[0], []):
                    return True
            return False

        ruled = {r[0] for r in rules[tag]}
        for k in values:
            if k not in ruled and not is_hidden(k):
                stats.uncompared[tag].add(k)
        for lk, tf, how in rules[tag]:
            ours = values.get(lk, [])
            if not ours or is_hidden(lk):
                continue
            nth = None
            if "#" in tf:
                tf, nth = tf.split("#")
            shown = [f for f in tf.split("|") if f in ts]
            tf = shown[0] if shown else tf
            theirs = ts.get(tf, [])
            if nth:
                theirs = theirs[int(nth) - 1:int(nth)]
            if "octets" in how and not theirs:
                # no octets: tshark shows no field
                ours = [a for a in ours if a]
                if not ours:
                    continue
            plus = re.search(r"plus:(\S+)", how)
            if plus:
                extra = values.get(plus.group(1), [])
                ours = [str(int(a) + (int(extra[i]) if i < len(extra) else 0))
                        for i, a in enumerate(ours)]
                how += " num"
            shift = re.search(r"shift:(\d+)", how)
            mask = re.search(r"mask:(\d+)", how)
            if shift or mask:
                ours = [str(int(a) >> int(shift.group(1)) if shift else int(a) & int(mask.group(1)))
                        for a in ours]
                how += " num"
            where = "element %s at %d, %s" % (label(tag), ofs, lk)
            if len(theirs) != len(ours):
                why.append("%s: %d values, tshark shows %s %d times" % (where, len(ours), tf,
                                                                       len(theirs)))
                stats.mismatches[tag] += 1
                continue
            for i, (a, f) in enumerate(zip(ours, theirs)):
                stats.fields[tag] += 1
                if "num" in how and int(a) != ts_number(f):
                    why.append("%s: %s, tshark %s shows %s" % (where, a, tf, f.get("show")))
                    stats.mismatches[tag] += 1
                if "text" in how and a != f.get("show"):
                    why.append("%s: %s, tshark %s shows %s" % (where, a, tf, f.get("show")))
                    stats.mismatches[tag] += 1
                if "octets" in how and a != f.get("show", "").replace(":", "").lower():
                    why.append("%s: %s, tshark %s shows %s" % (where, a, tf, f.get("show")))
                    stats.mismatches[tag] += 1
                if "digits" in how and a != ts_digits(f):
                    why.append("%s: %s, tshark %s shows %s (%s)" % (where, a, tf, f.get("show"),
                                                                    f.get("showname")))
                    stats.mismatches[tag] += 1
                if "name" in how:
                    n = names.get(lk, [])
                    if i < len(n) and not same_value_name(n[i], ts_name(f)) and \
                            not name_difference(proto, tag, lk, a, ts_name(f)):
                        why.append("%s: %r, tshark names %s %r" % (where, n[i], a, ts_name(f)))
                        stats.mismatches[tag] += 1
    return why


def element_values(msg):
    """The elements of MSG whose fields the library decoded, as (tag,
    offset, value offset, value length, fields)."""
    seen = defaultdict(int)
    for tag, ofs, vofs, vlen in msg["els"]:
        n = seen[ofs]
        seen[ofs] += 1
        lib = msg.get("fields", {}).get((ofs, n) if n else ofs)
        if lib is not None:
            yield tag, ofs, vofs, vlen, lib


def covered(msgs):
    """The elements whose fields the library decoded in some message (by
    tag, or by identity in DTAP)."""
    return {lib.get("ident", tag) for m in msgs for tag, _, _, _, lib in element_values(m)}


def report(proto, msgs, stats, names, where=""):
    """Prints the per-element table (of the messages WHERE says, when
    framed) and the documented differences; returns the texts of faults
    that are not per message (an element never compared)."""
    faults = []
    tags = sorted(covered(msgs), key=lambda k: (isinstance(k, str), k))
    print("%s%s: fields of %d covered elements compared with tshark: %d fields in %d elements, "
          "%d mismatches" % (proto, where, len(tags), sum(stats.fields.values()),
                             sum(stats.elements.values()), sum(stats.mismatches.values())))
    width = max([6] + [len(label(t)) for t in tags])
    print("  %-*s %-36s %9s %7s %9s %10s %8s" % (width, "iei", "element", "elements", "fields",
                                                 "mismatch", "not shown", "no value"))
    ruled = {r[0] for r in RULES.get(proto, [])}
    for t in tags:
        print("  %-*s %-36s %9d %7d %9d %10d %8d" % (
            width, label(t), names.get(t, "?")[:36], stats.elements[t], stats.fields[t],
            stats.mismatches[t], stats.not_shown[t], stats.errors[t]))
        if stats.uncompared[t]:
            print("         not compared: %s" % ", ".join(sorted(stats.uncompared[t])))
        if not stats.elements[t] and t in ruled:
            faults.append("element %s%s: tshark never shows its fields" % (label(t), where))
        elif t not in ruled:
            print("         no rule: its fields are not compared")
    if where:
        return faults
    for n in NOT_SHOWN.get(proto, []):
        print("  documented: %s %s: %s" % (label(n[0]), n[1], n[2]))
    for t, k, v, name, why in NAME_DIFFERENCES.get(proto, []):
        print("  documented: %s %s %s, named %r by tshark: %s" % (label(t), k, v, name, why))
    if NOTED:
        print("  documented: tshark adds a note in parentheses to these names: %s"
              % "; ".join(sorted(NOTED)))
    return faults
