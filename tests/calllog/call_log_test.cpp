#include "calllog/call_log_csv.h"
#include "calllog/call_log_file.h"
#include "calllog/call_log_table.h"

#include "support/file_bytes.h"
#include "support/scoped_env.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

LoggedConnection Connection(std::string name)
{
    LoggedConnection c;
    c.start = 1766089800;  // 2025-12-18 20:30:00 UTC
    c.end = c.start + 75;
    c.name = std::move(name);
    c.number = "0301234";
    c.protocol = "X.75";
    c.bChannel = 2;
    c.seconds = 70;
    c.rxBytes = 10 * 1024 + 1023;
    c.txBytes = 2048;
    c.costs = 3;
    c.capiStatus = 0x3490;
    return c;
}

// The file as Python's csv module reads it, one record a line, fields joined by '|'.
std::string ReadWithPython(const std::string& path)
{
    const std::string command = "python3 -c \"import csv,sys\n"
                                "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                "    for row in csv.reader(f, strict=True): print('|'.join(row))\" " + path;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[512];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

TEST(CallLog, NamesWithCommasQuotesLineEndsAndUmlautsReadBackInASpreadsheetReader)
{
    TempDir dir;
    const std::string path = dir.file("calls.csv");
    CallLogFile log;
    std::optional<ScopedEnv> zone(std::in_place, "TZ", "UTC");
    ::tzset();
    // Code page 850: 0x81 is 'ü', 0x94 'ö'.
    ASSERT_TRUE(log.Append(path, CsvLine(CallLogFields(Connection("M\x81ller, \"B\x81ro\"\r\nNord"), "Normales Ende"))));
    LoggedConnection ended = Connection("Gr\x94\xe1" "e");
    ended.monitorEnded = true;
    ended.serverLost = true;
    ASSERT_TRUE(log.Append(path, CsvLine(CallLogFields(ended, ""))));
    zone.reset();
    ::tzset();

    EXPECT_EQ(ReadWithPython(path),
              "Beginn|Ende|Name|Nummer|Protokoll|B-Kanal|Dauer (s)|kB empfangen|kB gesendet|Kosten|CAPI-Status|"
              "CAPI-Text|Vermerk\n"
              "2025-12-18T20:30:00+00:00|2025-12-18T20:31:15+00:00|Müller, \"Büro\"Nord|0301234|X.75|2|70|10|2|3|"
              "3490|Normales Ende|\n"
              "2025-12-18T20:30:00+00:00|2025-12-18T20:31:15+00:00|Größe|0301234|X.75|2|70|10|2|3|3490||"
              "Server zeitweise nicht erreichbar; Monitor beendet\n");

    // The program's own reader takes the same fields back.
    std::vector<std::vector<std::string>> lines;
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(ReadCsvLines(bytes, lines), bytes.size());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1][2], "Müller, \"Büro\"Nord");
    EXPECT_EQ(lines[2][12], "Server zeitweise nicht erreichbar; Monitor beendet");
}

// Names, numbers, protocols and CAPI texts come from the server. A cell that a spreadsheet would
// take for a formula is kept with a leading quote, in the log and in an export; the log's own
// reader takes it off, so the window shows what the server sent.
TEST(CallLog, ServerTextsThatLookLikeFormulasAreKeptWithALeadingQuote)
{
    TempDir dir;
    const std::string path = dir.file("calls.csv");
    LoggedConnection call = Connection("=HYPERLINK(\"http://x\",\"y\")");
    call.number = "+cmd|' /C calc'!A0";
    call.protocol = "@SUM(1)";
    call.bChannel = -1;  // a number of the program's own stays a number
    CallLogFile log;
    ASSERT_TRUE(log.Append(path, CsvLine(CallLogFields(call, "-2+3"))));
    ASSERT_TRUE(log.Append(path, CsvLine(CallLogFields(Connection("\t'=x"), "'=quoted"))));

    std::vector<std::vector<std::string>> cells;
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(ReadCsvLines(bytes, cells), bytes.size());
    ASSERT_EQ(cells.size(), 3u);
    const auto field = [](CallLogField f) { return static_cast<std::size_t>(f); };
    EXPECT_EQ(cells[1][field(CallLogField::name)], "'=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(cells[1][field(CallLogField::number)], "'+cmd|' /C calc'!A0");
    EXPECT_EQ(cells[1][field(CallLogField::protocol)], "'@SUM(1)");
    EXPECT_EQ(cells[1][field(CallLogField::capiText)], "'-2+3");
    EXPECT_EQ(cells[1][field(CallLogField::bChannel)], "-1");
    EXPECT_EQ(cells[1][field(CallLogField::start)].front(), '2') << "times are no text";
    EXPECT_EQ(cells[2][field(CallLogField::name)], "'\t'=x");
    EXPECT_EQ(cells[2][field(CallLogField::capiText)], "''=quoted") << "a quote of the server's own stays";

    const std::vector<CallLogEntry> entries = CallLogReader().Read(path).added;
    ASSERT_EQ(entries.size(), 2u);
    const CallLogLine& first = entries[0].fields;
    EXPECT_EQ(first[field(CallLogField::name)], "=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(first[field(CallLogField::number)], "+cmd|' /C calc'!A0");
    EXPECT_EQ(first[field(CallLogField::protocol)], "@SUM(1)");
    EXPECT_EQ(first[field(CallLogField::capiText)], "-2+3");
    EXPECT_EQ(entries[0].bChannel, -1);
    EXPECT_EQ(entries[1].fields[field(CallLogField::name)], "\t'=x");
    EXPECT_EQ(entries[1].fields[field(CallLogField::capiText)], "'=quoted");
    EXPECT_EQ(ExportCsv({&entries[0], &entries[1]}), bytes) << "an export keeps them as the log does";
}

TEST(CallLog, AQuoteComesOffOnlyBeforeWhatWouldBeAFormula)
{
    const struct {
        const char* cell;
        const char* read;
    } cases[] = {
        {"'=1", "=1"},   {"'+1", "+1"}, {"'-1", "-1"}, {"'@x", "@x"},   {"'\tx", "\tx"}, {"'\rx", "\rx"},
        {"''=1", "'=1"}, {"'x", "'x"},  {"'", "'"},    {"''", "''"},    {"=1", "=1"},     {"x'=1", "x'=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(FieldFromFile(c.cell), c.read);
        EXPECT_EQ(FieldFromFile(FieldForFile(CallLogField::note, c.read)), c.read);
    }
    EXPECT_EQ(FieldForFile(CallLogField::costs, "-5"), "-5");
    EXPECT_EQ(FieldForFile(CallLogField::costs, "-5+1"), "'-5+1") << "only a number stays as it is";
    EXPECT_EQ(FieldForFile(CallLogField::note, "-5"), "'-5");
}

// With the log in a directory that others can write, another user's link in its place must not
// send the next record into a file of the user's; a new log is for its owner alone.
TEST(CallLog, TheAppendFollowsOnlyLinksOfTheUserOrRootAndANewLogIsTheOwnersAlone)
{
    TempDir dir;
    WhereAStrangerCanBePlayed([&] {
        WriteFileBytes(dir.file(".profile"), "PATH=/usr/bin\n");
        const std::string link = StrangersLinkTo(dir.path(), dir.file(".profile"));
        CallLogFile log;
        EXPECT_FALSE(log.Append(link, CsvLine(CallLogFields(Connection("x"), ""))));
        EXPECT_EQ(log.LostRecords(), 1u);
        EXPECT_EQ(ReadFileBytes(dir.file(".profile")), "PATH=/usr/bin\n");
    });

    const mode_t before = ::umask(022);
    CallLogFile log;
    const bool appended = log.Append(dir.file("TARVIKRM.LOG"), "one\r\n");
    ::umask(before);
    ASSERT_TRUE(appended);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("TARVIKRM.LOG").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "it holds phone numbers";
}

TEST(CallLog, TheReaderLeavesAnUnfinishedRecordForLater)
{
    const std::string line = CsvLine(CallLogFields(Connection("a \"b\""), "x"));
    for (const std::size_t cut : {line.size() - 1, line.find('"') + 1, line.find("\"\"") + 1}) {
        SCOPED_TRACE(cut);
        std::vector<std::vector<std::string>> lines;
        EXPECT_EQ(ReadCsvLines(line.substr(0, cut), lines), 0u);
        EXPECT_TRUE(lines.empty());
    }
    std::vector<std::vector<std::string>> lines;
    EXPECT_EQ(ReadCsvLines(line + line.substr(0, 20), lines), line.size());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][2], "a \"b\"");
}

TEST(CallLog, AppendsToWhatIsThereAndWritesTheHeaderOnlyIntoAnEmptyFile)
{
    TempDir dir;
    const std::string path = dir.file("calls.csv");
    WriteFileBytes(path, "kept\r\n");
    CallLogFile log;
    ASSERT_TRUE(log.Append(path, "one\r\n"));
    WriteFileBytes(dir.file("new.csv"), "");
    ASSERT_TRUE(log.Append(dir.file("new.csv"), "two\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "kept\r\none\r\n");
    EXPECT_EQ(ReadFileBytes(dir.file("new.csv")), CallLogHeader() + "two\r\n");
    EXPECT_EQ(log.LostRecords(), 0u);
}

TEST(CallLog, ARecordThatCannotBeWrittenIsCountedAndTheNextOneStillGoesIn)
{
    TempDir dir;
    CallLogFile log;
    EXPECT_FALSE(log.Append(dir.file("missing/calls.csv"), "one\r\n"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(log.Append(dir.file("fifo"), "two\r\n")) << "a pipe without a reader must not stop the caller";
    EXPECT_EQ(log.LostRecords(), 2u);
    EXPECT_TRUE(log.Append(dir.file("calls.csv"), "three\r\n"));
    EXPECT_EQ(log.LostRecords(), 2u);
}

TEST(CallLog, ARelativeLogFileLiesBesideTheConfiguration)
{
    EXPECT_EQ(CallLogPath("TARVIKRM.LOG", "/home/a/.config/tarvikrm/tarvikrm.INI"), "/home/a/.config/tarvikrm/TARVIKRM.LOG");
    EXPECT_EQ(CallLogPath("logs/calls.csv", "/cfg/x.INI"), "/cfg/logs/calls.csv");
    EXPECT_EQ(CallLogPath("/var/log/calls.csv", "/cfg/x.INI"), "/var/log/calls.csv");
    EXPECT_EQ(CallLogPath("TARVIKRM.LOG", ""), "TARVIKRM.LOG");
}

TEST(CallLog, CapiTextIsTheTextAfterTheCodeInUtf8)
{
    EXPECT_EQ(CapiTextForLog("3490: Normales Ende\r\n"), "Normales Ende");
    EXPECT_EQ(CapiTextForLog("3491: Gest\xC3\xB6rt"), "Gest\xC3\xB6rt");
    EXPECT_EQ(CapiTextForLog("3491: Gest\x94rt"), "Gest\xC3\xB6rt") << "not UTF-8: code page 850";
    EXPECT_EQ(CapiTextForLog("3492"), "");
}

}  // namespace
