#pragma once
// Reading the server's replies: words split at spaces, the two number forms, and the records built
// from them. Kept apart from the pipe so that a reply can be read without a server.
#include "pipe/monitor_protocol.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Splits reply at the space character only (tabs and line ends belong to a word); runs of spaces
// count as one and leading spaces are skipped. Fills tokens in order and returns how many were
// stored, which is tokens.size() when the reply has that many or more.
std::size_t SplitReplyTokens(std::string_view reply, std::span<std::string_view> tokens);

// Leading white space, an optional sign and decimal digits up to the first other character; no
// digits gives 0. The value is taken modulo 2^32, so full unsigned counters arrive intact.
std::uint32_t ParseDecimalModulo(std::string_view token);

// Leading white space, an optional sign, an optional 0x/0X and hexadecimal digits in either case;
// no digits gives 0. Beyond the signed 32-bit range the value sticks at its largest (or, negated,
// smallest) value.
std::int32_t ParseHexSaturating(std::string_view token);

// Bytes per second between two samples of one channel: both directions together, wrapped when the
// counters drop, 0 above 16000 and 0 when both samples fall in the same second.
std::uint32_t TransferRate(const ChannelStatus& previous, const ChannelStatus& sample);

// Reads a CHANNELSTATUS reply into *sample, stamped with sampleTime, its rate taken against
// previous. 153 (and *sample untouched) when the reply has fewer than 12 words.
os2::Result ParseChannelStatusReply(std::string_view reply, std::int32_t sampleTime,
                                    const ChannelStatus& previous, ChannelStatus* sample);

// Reads a FIRSTUSER/NEXTUSER reply into *entry: words 1, 2 and 3; a reply of three words leaves
// the protocol empty. 153 (and *entry untouched) when the reply has fewer than 3 words.
os2::Result ParseUserReply(std::string_view reply, UserEntry* entry);

// Whether a command reply reports failure: its first 7 characters are TIMEOUT in any case.
bool IsTimeoutReply(std::string_view reply);
