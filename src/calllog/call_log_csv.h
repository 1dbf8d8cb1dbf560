#pragma once
// The call log's file format: CSV after RFC 4180 (UTF-8, a header line, CR LF after every
// record, fields with a comma, a quote or a line end in quotes, quotes doubled), so that a
// spreadsheet opens it as it is. Times are local ISO 8601 with their offset from UTC.
#include "calllog/connection_life.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kCallLogFieldCount = 13;

// The note of a connection that was still up when the monitor ended.
inline constexpr const char* kMonitorEndedNote = "Monitor beendet";

// The fields of one line, in file order.
enum class CallLogField : std::size_t {
    start,
    end,
    name,
    number,
    protocol,
    bChannel,
    seconds,
    rxKB,
    txKB,
    costs,
    capiStatus,
    capiText,
    note,
};

using CallLogLine = std::array<std::string, kCallLogFieldCount>;

// The header's fields (the columns' titles) and the header line, CR LF included.
const CallLogLine& CallLogTitles();
// The context the titles are translated under where a window shows them (platform/os/ui_text.h).
inline constexpr const char* kCallLogTitleContext = "CallLogFile";
const std::string& CallLogHeader();

// A text from the server (code page 850) as the log writes it: UTF-8 without line ends. Whoever
// looks for a logged name again must convert it the same way.
std::string LogText(std::string_view cp850);

// "2026-12-18T20:31:05+01:00" for calendar second t in the local time zone.
std::string LocalIsoTime(std::int64_t t);

// The record as the file's fields (texts UTF-8): name, number and protocol from code page 850,
// capiText the CAPI text already looked up for the record's status (UTF-8 or code page 850).
CallLogLine CallLogFields(const LoggedConnection& record, std::string_view capiText);

// One line of the file, CR LF included. A spreadsheet would take a cell that begins with '=',
// '+', '-', '@', a tab or a carriage return for a formula, and the names, numbers and texts come
// from the server: such a cell gets a leading "'" (FieldForFile). Numbers in the number columns
// stay as they are.
std::string CsvLine(const CallLogLine& fields);

// A field as the file keeps it, and back: FieldFromFile(FieldForFile(f, text)) is text.
std::string FieldForFile(CallLogField field, std::string_view text);
std::string FieldFromFile(std::string_view cell);

// Reads whole records from bytes: appends each line to lines and returns how many bytes they
// took; an unfinished last record (no line end yet, or an open quote) is left for the next read.
// Lines with another number of fields are read as they are: the reader decides.
std::size_t ReadCsvLines(std::string_view bytes, std::vector<std::vector<std::string>>& lines);

// The CAPI text of a looked-up "%04X: text" as the log keeps it: the text only, without line
// ends, as UTF-8 (a text that is not valid UTF-8 is read as code page 850).
std::string CapiTextForLog(std::string_view lookedUp);
