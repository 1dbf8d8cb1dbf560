#pragma once
// Appends the call log's records to its file through the careful writer (AppendToFile). Each
// record is one write() on a descriptor opened with O_APPEND, so a record is never torn apart by
// another writer and the file is never rewritten; a new or empty file gets the header line in
// the same write. Opening never waits (a named pipe in its place without a reader loses the
// record instead of stopping the window). A link in the log's place is followed only when it is
// the user's or root's, and a new log is made 0600: it holds phone numbers. A record that cannot
// be written is lost, and counted: nothing else is affected.
#include <cstdint>
#include <string>
#include <string_view>

// Where the log lies: logFile as it is when absolute, else in the directory of the
// configuration file (configFilePath; empty: logFile as it is).
std::string CallLogPath(std::string_view logFile, std::string_view configFilePath);

class CallLogFile {
public:
    // line: one CSV line (CsvLine). False when it was not written whole.
    bool Append(const std::string& path, std::string_view line);
    std::uint64_t LostRecords() const { return lost_; }

private:
    std::uint64_t lost_ = 0;
};
