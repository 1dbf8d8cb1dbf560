#include "calllog/call_log_table.h"

#include "platform/os/careful_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

namespace {

std::int64_t Number(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The numbers come from a file that anyone may edit: a sum beyond the range stays at its end
// instead of overflowing.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// The header's first field, which no record's start time can be.
bool IsHeader(const std::vector<std::string>& fields) { return !fields.empty() && fields[0] == CallLogTitles()[0]; }

}  // namespace

std::optional<CallLogEntry> EntryFromFields(const std::vector<std::string>& fields)
{
    if (fields.size() != kCallLogFieldCount || IsHeader(fields))
        return std::nullopt;
    CallLogEntry entry;
    std::transform(fields.begin(), fields.end(), entry.fields.begin(), FieldFromFile);
    entry.day = entry.Field(CallLogField::start).substr(0, 10);
    entry.bChannel = Number(entry.Field(CallLogField::bChannel));
    entry.seconds = Number(entry.Field(CallLogField::seconds));
    entry.rxKB = Number(entry.Field(CallLogField::rxKB));
    entry.txKB = Number(entry.Field(CallLogField::txKB));
    entry.costs = Number(entry.Field(CallLogField::costs));
    return entry;
}

CallLogReader::Update CallLogReader::Read(const std::string& path)
{
    Update update;
    OutsideFile file;
    if (!OpenOutsideFile(path, kCallLogLimits, file)) {
        // No file (yet, or any more), or none to take: nothing to show.
        if (known_ && offset_ > 0)
            update.restarted = true;
        known_ = false;
        offset_ = 0;
        pending_.clear();
        return update;
    }
    const struct stat& status = file.Status();
    if (known_ && (status.st_dev != device_ || status.st_ino != inode_ || status.st_size < offset_)) {
        update.restarted = true;
        offset_ = 0;
        pending_.clear();
    }
    known_ = true;
    device_ = status.st_dev;
    inode_ = status.st_ino;

    std::string bytes = std::move(pending_);
    std::string added;
    if (status.st_size > offset_ && file.Read(added, offset_)) {
        offset_ += static_cast<off_t>(added.size());
        bytes += added;
    }

    std::vector<std::vector<std::string>> lines;
    const std::size_t used = ReadCsvLines(bytes, lines);
    pending_ = bytes.substr(used);
    update.added.reserve(lines.size());
    for (const auto& line : lines) {
        if (auto entry = EntryFromFields(line))
            update.added.push_back(std::move(*entry));
    }
    return update;
}

bool Matches(const CallLogEntry& entry, const CallLogFilter& filter)
{
    if (!filter.user.empty() && entry.Field(CallLogField::name) != filter.user)
        return false;
    if (!filter.fromDay.empty() && entry.day < filter.fromDay)
        return false;
    return filter.toDay.empty() || entry.day <= filter.toDay;
}

std::vector<CallLogTotal> Totals(const std::vector<CallLogEntry>& entries, const CallLogFilter& filter, TotalsBy by)
{
    std::map<std::string, CallLogTotal> totals;
    for (const CallLogEntry& entry : entries) {
        if (!Matches(entry, filter))
            continue;
        const std::string& key = by == TotalsBy::user ? entry.Field(CallLogField::name) : entry.day;
        CallLogTotal& total = totals[key];
        ++total.count;
        total.seconds = SaturatingSum(total.seconds, entry.seconds);
        total.rxKB = SaturatingSum(total.rxKB, entry.rxKB);
        total.txKB = SaturatingSum(total.txKB, entry.txKB);
        total.costs = SaturatingSum(total.costs, entry.costs);
    }
    std::vector<CallLogTotal> sorted;
    sorted.reserve(totals.size());
    for (auto& [key, total] : totals) {
        total.key = key;
        sorted.push_back(std::move(total));
    }
    return sorted;
}

std::string ExportCsv(const std::vector<const CallLogEntry*>& entries)
{
    std::string bytes = CallLogHeader();
    for (const CallLogEntry* entry : entries)
        bytes += CsvLine(entry->fields);
    return bytes;
}
