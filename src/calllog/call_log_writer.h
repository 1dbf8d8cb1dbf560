#pragma once
// The call log as the poll feeds it: every sample the poll takes follows the channel's connection,
// and each connection that ended goes into the log file while the log is switched on. It asks the
// server for nothing.
#include "calllog/call_log_file.h"
#include "calllog/connection_life.h"
#include "config/program_state.h"
#include "pipe/capi_text_cache.h"

#include <cstdint>
#include <string>

class CallLogWriter {
public:
    // state: the log settings, the configuration path the log file is found by, the clock and the
    // program path the CAPI texts are found by.
    CallLogWriter(const ProgramState& state, CapiTextCache& capiTexts) : state_(state), capiTexts_(capiTexts) {}

    void Sampled(int channel, const ChannelStatus& sample);
    void QueryFailed(int channel) { connections_.QueryFailed(channel); }
    // The connection running on the channel, to complete from the user list; none while idle.
    LoggedConnection* Running(int channel) { return connections_.Running(channel); }
    // The monitor ends: connections still running go into the log, marked as such.
    void MonitorEnds();

    // Records that could not be written since the start.
    std::uint64_t LostRecords() const { return file_.LostRecords(); }
    // Where the log lies (logFile in the configuration directory unless absolute).
    std::string FilePath() const;

private:
    void Log(const LoggedConnection& connection);

    const ProgramState& state_;
    CapiTextCache& capiTexts_;
    ConnectionLife connections_;
    CallLogFile file_;
};
