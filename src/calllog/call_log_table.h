#pragma once
// The call log as the log window reads it: the records of the file, read as the file grows, a
// filter by user and days, totals per user and per day, and the export of chosen records.
#include "calllog/call_log_csv.h"
#include "platform/os/careful_file.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CallLogEntry {
    CallLogLine fields;  // as the file has them
    std::string day;     // "YYYY-MM-DD" of the start
    std::int64_t bChannel = 0;
    std::int64_t seconds = 0;
    std::int64_t rxKB = 0;
    std::int64_t txKB = 0;
    std::int64_t costs = 0;

    const std::string& Field(CallLogField f) const { return fields[static_cast<std::size_t>(f)]; }
};

// A record from the fields of one line; nothing for the header and for a line of another shape.
// A number that does not read counts 0.
std::optional<CallLogEntry> EntryFromFields(const std::vector<std::string>& fields);

// The log as its readers take it: a regular file of at most 64 MiB (some 600,000 calls), the
// user's or root's where others can write the directory. A larger file would fill the memory
// with its table before it showed.
inline constexpr OutsideFileLimits kCallLogLimits{64u * 1024u * 1024u};

// Follows the log file: each Read takes what was appended since the one before. A file that
// was replaced or got shorter is read again from its start; a record still being written is
// left for the next Read. A file the careful reader does not take (kCallLogLimits) reads as no
// file. Cells are read back as they were before the file kept them (FieldFromFile).
class CallLogReader {
public:
    struct Update {
        bool restarted = false;  // the entries read so far are gone: start over with added
        std::vector<CallLogEntry> added;
    };
    Update Read(const std::string& path);

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t offset_ = 0;  // bytes taken, pending_ included
    std::string pending_;
    bool known_ = false;
};

struct CallLogFilter {
    std::string user;  // UTF-8 as the file has it; empty: every user
    std::string fromDay, toDay;  // "YYYY-MM-DD", both included; empty: no bound
};
bool Matches(const CallLogEntry& entry, const CallLogFilter& filter);

struct CallLogTotal {
    std::string key;  // the user or the day
    std::int64_t count = 0;
    std::int64_t seconds = 0;
    std::int64_t rxKB = 0;
    std::int64_t txKB = 0;
    std::int64_t costs = 0;
};
enum class TotalsBy { user, day };
// Sorted by key.
std::vector<CallLogTotal> Totals(const std::vector<CallLogEntry>& entries, const CallLogFilter& filter, TotalsBy by);

// A file of the chosen records in the log's own format, header first.
std::string ExportCsv(const std::vector<const CallLogEntry*>& entries);
