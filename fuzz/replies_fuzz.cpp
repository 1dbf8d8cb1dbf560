// The server's replies as the monitor reads them: channel samples, user entries and command
// answers, and the list row each sample updates.
//
// Input: replies separated by zero bytes (the pipe cuts every reply at its first one), each at
// most 256 bytes as the reply buffer holds them; the first byte of each is the signed number of
// seconds since the previous sample, so that rates see time stand still and run back.
#include "fuzz_support.h"

#include "monitor/row_update.h"
#include "pipe/capi_texts.h"
#include "pipe/pipe_transport.h"
#include "pipe/reply_parsing.h"

#include <algorithm>

namespace {

bool IsOneToken(std::string_view word)
{
    return !word.empty() && word.find(' ') == std::string_view::npos;
}

void CheckChannelSample(std::string_view reply, std::int32_t time, ChannelStatus& previous, ConnectionRecord& row)
{
    ChannelStatus sample = previous;
    const os2::Result result = ParseChannelStatusReply(reply, time, previous, &sample);
    if (result != os2::NO_ERROR) {
        FUZZ_CHECK(result == os2::ERROR_INVALID_LIST_FORMAT);
        FUZZ_CHECK(sample == previous);
        return;
    }
    FUZZ_CHECK(IsOneToken(sample.userName));
    FUZZ_CHECK(sample.state != ' ' && sample.state != '\0');
    FUZZ_CHECK(sample.sampleTime == time);
    FUZZ_CHECK(sample.bytesPerSecond <= 16000);
    if (time == previous.sampleTime)
        FUZZ_CHECK(sample.bytesPerSecond == 0);

    const std::string capiText(reply.substr(0, std::min<std::size_t>(reply.size(), kCapiTextLimit)));
    ApplySampleToRow(row, sample, capiText);
    FUZZ_CHECK(row.channelText.size() == 1);
    FUZZ_CHECK(row.duration.minutes < 60 && row.duration.seconds < 60);
    FUZZ_CHECK(row.rxKB == sample.rxBytes / 1024 && row.txKB == sample.txBytes / 1024);
    FUZZ_CHECK(row.capiText == capiText);
    previous = sample;
}

void CheckUserEntry(std::string_view reply)
{
    UserEntry entry{"unchanged", "-", "-"};
    const os2::Result result = ParseUserReply(reply, &entry);
    if (result != os2::NO_ERROR) {
        FUZZ_CHECK(result == os2::ERROR_INVALID_LIST_FORMAT);
        FUZZ_CHECK(entry.name == "unchanged" && entry.number == "-" && entry.protocol == "-");
        return;
    }
    FUZZ_CHECK(IsOneToken(entry.name) && IsOneToken(entry.number));
    FUZZ_CHECK(entry.protocol.empty() || IsOneToken(entry.protocol));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = AsText(data, size);
    ChannelStatus previous;
    ConnectionRecord row;
    std::int32_t time = 0;
    while (!input.empty()) {
        const auto step = static_cast<signed char>(input.front());
        input.remove_prefix(1);
        const std::size_t end = std::min(input.find('\0'), input.size());
        const std::string_view reply = input.substr(0, std::min(end, kPipeReplySize));
        input.remove_prefix(std::min(end + 1, input.size()));

        time += step;
        CheckChannelSample(reply, time, previous, row);
        CheckUserEntry(reply);
        IsTimeoutReply(reply);
    }
    return 0;
}
