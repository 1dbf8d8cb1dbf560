#include "calllog/call_log_csv.h"

#include "pipe/capi_texts.h"
#include "platform/os/code_page.h"
#include "platform/os/ui_text.h"

#include <cstdio>
#include <ctime>

namespace {

// The file's titles are German in any language, so that a log reads the same for everyone; the
// call log window shows them translated (kCallLogTitleContext).
const char* const kHeader[kCallLogFieldCount] = {
    UI_TEXT_NOOP("CallLogFile", "Beginn"),       UI_TEXT_NOOP("CallLogFile", "Ende"),
    UI_TEXT_NOOP("CallLogFile", "Name"),         UI_TEXT_NOOP("CallLogFile", "Nummer"),
    UI_TEXT_NOOP("CallLogFile", "Protokoll"),    UI_TEXT_NOOP("CallLogFile", "B-Kanal"),
    UI_TEXT_NOOP("CallLogFile", "Dauer (s)"),    UI_TEXT_NOOP("CallLogFile", "kB empfangen"),
    UI_TEXT_NOOP("CallLogFile", "kB gesendet"),  UI_TEXT_NOOP("CallLogFile", "Kosten"),
    UI_TEXT_NOOP("CallLogFile", "CAPI-Status"),  UI_TEXT_NOOP("CallLogFile", "CAPI-Text"),
    UI_TEXT_NOOP("CallLogFile", "Vermerk"),
};

// The first characters that make a spreadsheet read a cell as a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

bool IsNumberColumn(CallLogField field)
{
    switch (field) {
    case CallLogField::bChannel:
    case CallLogField::seconds:
    case CallLogField::rxKB:
    case CallLogField::txKB:
    case CallLogField::costs:
        return true;
    default:
        return false;
    }
}

// "-12": a number as the program writes it, which a spreadsheet reads as that number.
bool IsWholeNumber(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether cell, after any quotes of ours, begins like a formula: "'=1" is a cell that was
// written as "=1"; "''=1" one that held "'=1" itself.
bool StartsLikeFormula(std::string_view cell)
{
    const std::size_t first = cell.find_first_not_of('\'');
    return first != std::string_view::npos && kFormulaStarts.find(cell[first]) != std::string_view::npos;
}

bool NeedsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendField(std::string& line, std::string_view field)
{
    if (!NeedsQuotes(field)) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

}  // namespace

const CallLogLine& CallLogTitles()
{
    static const CallLogLine titles = [] {
        CallLogLine fields;
        for (std::size_t i = 0; i < kCallLogFieldCount; ++i)
            fields[i] = kHeader[i];
        return fields;
    }();
    return titles;
}

const std::string& CallLogHeader()
{
    static const std::string header = CsvLine(CallLogTitles());
    return header;
}

std::string LogText(std::string_view cp850) { return Cp850ToUtf8ForDisplay(WithoutLineEnds(cp850)); }

std::string LocalIsoTime(std::int64_t t)
{
    const auto seconds = static_cast<std::time_t>(t);
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        return {};
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(text) + zone;
}

CallLogLine CallLogFields(const LoggedConnection& record, std::string_view capiText)
{
    std::string note;
    if (record.serverLost)
        note = "Server zeitweise nicht erreichbar";
    if (record.monitorEnded)
        note += std::string(note.empty() ? "" : "; ") + kMonitorEndedNote;
    return CallLogLine{
        LocalIsoTime(record.start),
        LocalIsoTime(record.end),
        LogText(record.name),
        LogText(record.number),
        LogText(record.protocol),
        std::to_string(record.bChannel),
        std::to_string(static_cast<std::uint32_t>(record.seconds)),
        std::to_string(record.rxBytes / 1024),
        std::to_string(record.txBytes / 1024),
        std::to_string(record.costs),
        CapiCodeText(record.capiStatus),
        std::string(capiText),
        std::move(note),
    };
}

std::string FieldForFile(CallLogField field, std::string_view text)
{
    if (!StartsLikeFormula(text) || (IsNumberColumn(field) && IsWholeNumber(text)))
        return std::string(text);
    // Built piece by piece: GCC 12 at -O3 takes "'" + a string for an overlapping copy.
    std::string kept(1, '\'');
    kept += text;
    return kept;
}

std::string FieldFromFile(std::string_view cell)
{
    if (cell.starts_with('\'') && StartsLikeFormula(cell))
        cell.remove_prefix(1);
    return std::string(cell);
}

std::string CsvLine(const CallLogLine& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        AppendField(line, FieldForFile(static_cast<CallLogField>(i), fields[i]));
    }
    line += "\r\n";
    return line;
}

std::size_t ReadCsvLines(std::string_view bytes, std::vector<std::vector<std::string>>& lines)
{
    std::size_t consumed = 0;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"') {
                field += c;
                ++i;
            } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                i += 2;
            } else if (i + 1 == bytes.size()) {
                break;  // the quote may be the first of a pair still to come
            } else {
                quoted = false;
                ++i;
            }
            continue;
        }
        if (c == '"' && field.empty()) {
            quoted = true;
            ++i;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r') {
                if (i + 1 == bytes.size())
                    break;  // its line feed is still to come
                if (bytes[i + 1] == '\n')
                    ++i;
            }
            ++i;
            fields.push_back(std::move(field));
            field.clear();
            lines.push_back(std::move(fields));
            fields.clear();
            consumed = i;
        } else {
            field += c;
            ++i;
        }
    }
    return consumed;
}

std::string CapiTextForLog(std::string_view lookedUp)
{
    std::string_view text = lookedUp;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        text.remove_prefix(colon + 1);
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    } else {
        text = {};
    }
    const std::string bare = WithoutLineEnds(text);
    return IsUtf8(bare) ? bare : Cp850ToUtf8ForDisplay(bare);
}
