// Requests that any client may send to the simulated server. Whatever they are, every answer fits
// the monitor's reply buffer whole and reads as what was asked for.
//
// Input: one request a line; the simulation's clock moves on 700 ms before each, so that dials
// complete, lines drop and autodial users are dialled again as requests come in.
#include "fuzz_support.h"

#include "pipe/reply_parsing.h"
#include "sim_protocol.h"

namespace {

void CheckReply(std::string_view request, const std::string& reply, const Simulation& simulation)
{
    FUZZ_CHECK(!reply.empty() && reply.size() <= kMaxReplySize);
    FUZZ_CHECK(reply.find('\0') == std::string::npos);
    if (IsTimeoutReply(reply))
        return;
    if (request == "CHANNELSTATUS 0" || request == "CHANNELSTATUS 1") {
        const SimChannel& channel = simulation.Channel(request.back() - '0');
        ChannelStatus sample;
        FUZZ_CHECK(ParseChannelStatusReply(reply, 0, ChannelStatus{}, &sample) == os2::NO_ERROR);
        FUZZ_CHECK(sample.state == channel.state && sample.userName == channel.userName);
        FUZZ_CHECK(sample.rxBytes == channel.rxBytes && sample.txBytes == channel.txBytes);
        FUZZ_CHECK(sample.capiStatus == channel.capiStatus && sample.costs == channel.costs);
    } else if (request == "FIRSTUSER" || request == "NEXTUSER") {
        UserEntry entry;
        FUZZ_CHECK(reply == "END" || ParseUserReply(reply, &entry) == os2::NO_ERROR);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LifeSettings life;
    life.lineHangupSeconds = 5;
    life.busyPercent = 30;
    Simulation simulation(DemoUsers(), life, 1);
    UserCursor cursor;
    SimMillis now = 0;

    std::string_view input = AsText(data, size);
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view request = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);

        now += 700;
        simulation.AdvanceTo(now);
        CheckReply(request, HandleRequest(simulation, request, cursor), simulation);
    }
    return 0;
}
