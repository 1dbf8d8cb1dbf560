#include "calllog/call_log_table.h"

#include "support/file_bytes.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>

namespace {

std::string Line(const std::string& start, const std::string& name, int seconds, int rxKB, int costs)
{
    CallLogLine fields{start, start, name, "0301", "X.75", "1", std::to_string(seconds), std::to_string(rxKB),
                       "1", std::to_string(costs), "3490", "Normales Ende", ""};
    return CsvLine(fields);
}

void Append(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::vector<std::string> Names(const std::vector<CallLogEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.Field(CallLogField::name));
    return names;
}

TEST(CallLogReader, FollowsTheFileAsItGrowsAndStartsOverWhenItIsReplaced)
{
    TempDir dir;
    const std::string path = dir.file("calls.csv");
    CallLogReader reader;
    EXPECT_TRUE(reader.Read(path).added.empty()) << "no file yet";

    const std::string b = Line("2026-12-18T10:00:00+01:00", "b, \"quoted\"", 5, 1, 1);
    Append(path, CallLogHeader() + Line("2026-12-18T09:00:00+01:00", "a", 60, 10, 2) + b.substr(0, 40));
    auto update = reader.Read(path);
    EXPECT_FALSE(update.restarted);
    EXPECT_EQ(Names(update.added), std::vector<std::string>{"a"}) << "the header is no record, half a record waits";

    Append(path, b.substr(40) + "a line,of another,shape\r\n");
    update = reader.Read(path);
    EXPECT_EQ(Names(update.added), std::vector<std::string>{"b, \"quoted\""});
    EXPECT_EQ(update.added[0].day, "2026-12-18");
    EXPECT_EQ(update.added[0].seconds, 5);
    EXPECT_TRUE(reader.Read(path).added.empty()) << "nothing new";

    // Replaced by a shorter file (a log moved away and begun again).
    std::remove(path.c_str());
    Append(path, CallLogHeader() + Line("2026-12-19T08:00:00+01:00", "c", 1, 1, 1));
    update = reader.Read(path);
    EXPECT_TRUE(update.restarted);
    EXPECT_EQ(Names(update.added), std::vector<std::string>{"c"});
}

// The window and the day's costs read the log, which anyone who can write its directory may
// replace: a named pipe, a file too large to hold, another user's log where others can write
// all read as no log, and nothing waits.
TEST(CallLogReader, WhatIsNoLogOfTheUsersReadsAsNoLog)
{
    TempDir dir;
    const std::string path = dir.file("calls.csv");
    WhereAStrangerCanBePlayed([&] {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        CallLogReader reader;
        EXPECT_TRUE(reader.Read(path).added.empty()) << "a named pipe";
        ASSERT_EQ(std::remove(path.c_str()), 0);
        const std::string log = CallLogHeader() + Line("2026-12-18T10:00:00+01:00", "anna", 60, 1, 2);
        Append(path, log);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kCallLogLimits.largest) + 1), 0);  // sparse
        EXPECT_TRUE(reader.Read(path).added.empty()) << "beyond 64 MiB";
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(log.size())), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        EXPECT_EQ(reader.Read(path).added.size(), 1u) << "the user's own, where others can write";
        const StrangersOwn theirs(path);
        const CallLogReader::Update update = reader.Read(path);
        EXPECT_TRUE(update.restarted);
        EXPECT_TRUE(update.added.empty()) << "another user's, where others can write";
    });
}

TEST(CallLogTable, TotalsOfNumbersEditedBeyondTheRangeStayAtItsEnds)
{
    std::vector<CallLogEntry> entries;
    for (const char* costs : {"9223372036854775807", "9223372036854775807", "5"}) {
        CallLogLine fields{"2026-12-18T12:00:00+01:00", "2026-12-18T12:00:00+01:00", "anna", "0301", "X.75", "1",
                           "-9223372036854775808", "1", "1", costs, "3490", "", ""};
        std::vector<std::vector<std::string>> lines;
        ReadCsvLines(CsvLine(fields), lines);
        entries.push_back(*EntryFromFields(lines[0]));
    }
    const auto totals = Totals(entries, {}, TotalsBy::user);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].costs, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(totals[0].seconds, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(totals[0].rxKB, 3);
}

TEST(CallLogTable, TotalsPerUserAndPerDayFollowTheFilter)
{
    std::vector<CallLogEntry> entries;
    for (const std::string& line : {Line("2026-12-17T23:59:00+01:00", "anna", 60, 100, 2),
                                    Line("2026-12-18T00:01:00+01:00", "anna", 30, 50, 1),
                                    Line("2026-12-18T12:00:00+01:00", "bert", 10, 5, 1),
                                    Line("2026-12-19T12:00:00+01:00", "bert", 20, 7, 3)}) {
        std::vector<std::vector<std::string>> lines;
        ReadCsvLines(line, lines);
        entries.push_back(*EntryFromFields(lines[0]));
    }
    struct Case {
        CallLogFilter filter;
        TotalsBy by;
        std::vector<std::string> expected;  // key:count/seconds/rxKB/costs
    };
    const Case cases[] = {
        {{}, TotalsBy::user, {"anna:2/90/150/3", "bert:2/30/12/4"}},
        {{}, TotalsBy::day, {"2026-12-17:1/60/100/2", "2026-12-18:2/40/55/2", "2026-12-19:1/20/7/3"}},
        {{"bert", "", ""}, TotalsBy::day, {"2026-12-18:1/10/5/1", "2026-12-19:1/20/7/3"}},
        {{"", "2026-12-18", "2026-12-18"}, TotalsBy::user, {"anna:1/30/50/1", "bert:1/10/5/1"}},
        {{"", "2026-12-20", ""}, TotalsBy::user, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CallLogTotal& t : Totals(entries, c.filter, c.by))
            got.push_back(t.key + ":" + std::to_string(t.count) + "/" + std::to_string(t.seconds) + "/" +
                          std::to_string(t.rxKB) + "/" + std::to_string(t.costs));
        EXPECT_EQ(got, c.expected) << c.filter.user << " " << c.filter.fromDay << " " << c.filter.toDay;
    }

    // An export reads back as the same records.
    std::vector<std::vector<std::string>> lines;
    const std::string exported = ExportCsv({&entries[3], &entries[0]});
    EXPECT_EQ(ReadCsvLines(exported, lines), exported.size());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(EntryFromFields(lines[1])->fields, entries[3].fields);
    EXPECT_EQ(EntryFromFields(lines[2])->fields, entries[0].fields);
}

}  // namespace
