#include "calllog/call_log_writer.h"

#include "calllog/call_log_csv.h"

#include <cstring>
#include <string_view>

void CallLogWriter::Sampled(int channel, const ChannelStatus& sample)
{
    if (const auto ended = connections_.Sampled(channel, sample))
        Log(*ended);
}

void CallLogWriter::MonitorEnds()
{
    for (const LoggedConnection& connection : connections_.MonitorEnds(state_.clock()))
        Log(connection);
}

std::string CallLogWriter::FilePath() const
{
    const auto& logFile = state_.settings.logFile;
    return CallLogPath(std::string_view(logFile, ::strnlen(logFile, sizeof logFile)), state_.configFilePath);
}

void CallLogWriter::Log(const LoggedConnection& connection)
{
    if (state_.settings.logEnabled == 0)
        return;
    const std::string capiText = CapiTextForLog(capiTexts_.LookUp(connection.capiStatus, state_.programPath));
    // A record that cannot be written is counted as lost; the log window tells the user.
    (void)file_.Append(FilePath(), CsvLine(CallLogFields(connection, capiText)));
}
