// The call log file, which the log window follows while the monitor appends to it and which a
// start reads for the day's costs. Records read in pieces, as the file grows, are the records read
// at once; a line written from any fields reads back as those fields; totals and the export come
// from whatever the records hold.
//
// Input: the file's bytes; the first byte also says where the file is cut for a first read
// before the rest is appended.
#include "fuzz_support.h"

#include "calllog/call_log_costs.h"
#include "calllog/call_log_csv.h"
#include "calllog/call_log_table.h"

#include <vector>

namespace {

using Lines = std::vector<std::vector<std::string>>;

void CheckReadInPieces(std::string_view bytes, std::size_t cut)
{
    Lines whole;
    const std::size_t taken = ReadCsvLines(bytes, whole);
    FUZZ_CHECK(taken <= bytes.size());

    Lines pieces;
    const std::size_t first = ReadCsvLines(bytes.substr(0, cut), pieces);
    const std::size_t rest = ReadCsvLines(bytes.substr(first), pieces);
    FUZZ_CHECK(pieces == whole && first + rest == taken);

    // Any fields at all, written as a line, read back as they were once the file's own cells
    // are taken back (the quote before what would be a formula).
    for (const auto& line : whole) {
        CallLogLine fields;
        for (std::size_t i = 0; i < fields.size() && i < line.size(); ++i)
            fields[i] = line[i];
        const std::string written = CsvLine(fields);
        Lines reread;
        FUZZ_CHECK(ReadCsvLines(written, reread) == written.size());
        FUZZ_CHECK(reread.size() == 1 && reread[0].size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            FUZZ_CHECK(FieldFromFile(reread[0][i]) == fields[i]);
    }
}

void CheckFollowingTheFile(std::string_view bytes, std::size_t cut)
{
    Lines lines;
    ReadCsvLines(bytes, lines);
    std::vector<CallLogEntry> expected;
    for (const auto& line : lines)
        if (auto entry = EntryFromFields(line))
            expected.push_back(std::move(*entry));

    WriteScratchFile(bytes.substr(0, cut));
    CallLogReader reader;
    std::vector<CallLogEntry> followed = reader.Read(ScratchFilePath()).added;
    AppendScratchFile(bytes.substr(cut));
    const CallLogReader::Update more = reader.Read(ScratchFilePath());
    FUZZ_CHECK(!more.restarted);
    followed.insert(followed.end(), more.added.begin(), more.added.end());
    FUZZ_CHECK(followed.size() == expected.size());
    for (std::size_t i = 0; i < followed.size(); ++i)
        FUZZ_CHECK(followed[i].fields == expected[i].fields);

    for (const TotalsBy by : {TotalsBy::user, TotalsBy::day}) {
        std::int64_t count = 0;
        for (const CallLogTotal& total : Totals(followed, CallLogFilter{}, by))
            count += total.count;
        FUZZ_CHECK(count == static_cast<std::int64_t>(followed.size()));
    }

    std::vector<const CallLogEntry*> chosen;
    for (const CallLogEntry& entry : followed)
        chosen.push_back(&entry);
    Lines exported;
    const std::string file = ExportCsv(chosen);
    FUZZ_CHECK(ReadCsvLines(file, exported) == file.size() && exported.size() == followed.size() + 1);
}

void CheckTimes(std::string_view bytes)
{
    Lines lines;
    ReadCsvLines(bytes, lines);
    for (const auto& line : lines) {
        for (const std::string& field : line) {
            std::int64_t seconds = 0;
            std::int64_t again = 0;
            if (ParseIsoTime(field, seconds) && ParseIsoTime(LocalIsoTime(seconds), again))
                FUZZ_CHECK(again == seconds);
            const std::string text = CapiTextForLog(field);
            FUZZ_CHECK(text.find_first_of("\r\n") == std::string::npos);
        }
    }
    std::vector<CallLogEntry> records;
    for (const auto& line : lines)
        if (auto entry = EntryFromFields(line))
            records.push_back(std::move(*entry));
    DayCostsFromCallLog(records, 20261218);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes = AsText(data, size);
    const std::size_t cut = static_cast<std::size_t>(data[0]) * size / 256;
    CheckReadInPieces(bytes, cut);
    CheckFollowingTheFile(bytes, cut);
    CheckTimes(bytes);
    return 0;
}
