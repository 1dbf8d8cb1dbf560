#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

struct StringEntry {
    ResourceId id;
    const char* text;
};

const StringEntry kStrings[] = {
    {string_id::kMonitorTitle, "Tarvik Remote Monitor"},
    {string_id::kProductInfoTitle, "Produktinformation"},
    {string_id::kConfigPathTitle, "Pfad für INI-Datei wählen"},
    {string_id::kPipeNameTitle, "Tarvik Pipename"},
    {string_id::kCallLogTitle, "Verbindungsprotokoll"},
    {string_id::kTrafficHistoryTitle, "Verlauf"},
    {string_id::kAutostartNotWritten, "Der Eintrag für den Start beim Anmelden lässt sich nicht schreiben:\n%s: %s"},
    {string_id::kAutostartNotRemoved, "Der Eintrag für den Start beim Anmelden lässt sich nicht entfernen:\n%s: %s"},
    // list column titles, in the order of the column table
    {string_id::kStatusTitle, "Status"},
    {string_id::kNameTitle, "Name"},
    {string_id::kNumberTitle, "Rufnummer"},
    {string_id::kProtocolTitle, "Protokoll"},
    {string_id::kChannelTitle, "#"},
    {string_id::kRxKBTitle, "RxKB"},
    {string_id::kTxKBTitle, "TxKB"},
    {string_id::kRxPacketsTitle, "RxP"},
    {string_id::kTxPacketsTitle, "TxP"},
    {string_id::kDurationTitle, "Dauer"},
    {string_id::kRateTitle, "B/s"},
    {string_id::kCostsTitle, "Kosten"},
    {string_id::kCapiStatusTitle, "CAPI-Status"},
    // the dial and hang-up menu items; %s is the selected connection's name
    {string_id::kExtraSettingsTitle, "Einstellungen"},
    {string_id::kDialItem, "<%s> an~wählen\tStrg+D"},
    {string_id::kHangUpItem, "<%s> auf~legen\tStrg+H"},
};

constexpr std::size_t kScratchSize = 4096;

// The length of text[0, length) without a UTF-8 sequence that the end cuts in two.
std::size_t WholeUtf8Length(const char* text, std::size_t length)
{
    std::size_t lead = length;
    while (lead > 0 && length - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return length;
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return (lead - 1) + needed > length ? lead - 1 : length;
}

}  // namespace

const char* FindString(ResourceId id)
{
    for (const StringEntry& s : kStrings) {
        if (s.id == id)
            return s.text;
    }
    return nullptr;
}

std::optional<std::string> LoadStringFormattedFrom(int id, ...)
{
    if (id < 0 || id > 0xFFFF)
        return std::nullopt;
    const char* format = FindString(static_cast<ResourceId>(id));
    if (!format)
        return std::nullopt;

    std::array<char, kScratchSize> scratch{};
    va_list args;
    va_start(args, id);
    const int written = std::vsnprintf(scratch.data(), scratch.size(), format, args);
    va_end(args);
    if (written < 0)
        return std::nullopt;

    // A text longer than the scratch area is cut at its end, as the area holds it.
    const auto length = static_cast<std::size_t>(written);
    if (length < scratch.size())
        return std::string(scratch.data(), length);
    return std::string(scratch.data(), WholeUtf8Length(scratch.data(), scratch.size() - 1));
}
