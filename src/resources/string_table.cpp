#include "platform/os/ui_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

struct StringEntry {
    ResourceId id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {string_id::kMonitorTitle, UI_TEXT_NOOP("StringTable", "Tarvik Remote Monitor")},
    {string_id::kProductInfoTitle, UI_TEXT_NOOP("StringTable", "Produktinformation")},
    {string_id::kConfigPathTitle, UI_TEXT_NOOP("StringTable", "Pfad für INI-Datei wählen")},
    {string_id::kPipeNameTitle, UI_TEXT_NOOP("StringTable", "Tarvik Pipename")},
    {string_id::kCallLogTitle, UI_TEXT_NOOP("StringTable", "Verbindungsprotokoll")},
    {string_id::kTrafficHistoryTitle, UI_TEXT_NOOP("StringTable", "Verlauf")},
    {string_id::kAutostartNotWritten, UI_TEXT_NOOP("StringTable", "Der Eintrag für den Start beim Anmelden lässt sich nicht schreiben:\n%s: %s")},
    {string_id::kAutostartNotRemoved, UI_TEXT_NOOP("StringTable", "Der Eintrag für den Start beim Anmelden lässt sich nicht entfernen:\n%s: %s")},
    // list column titles, in the order of the column table
    {string_id::kStatusTitle, UI_TEXT_NOOP("StringTable", "Status")},
    {string_id::kNameTitle, UI_TEXT_NOOP("StringTable", "Name")},
    {string_id::kNumberTitle, UI_TEXT_NOOP("StringTable", "Rufnummer")},
    {string_id::kProtocolTitle, UI_TEXT_NOOP("StringTable", "Protokoll")},
    {string_id::kChannelTitle, UI_TEXT_NOOP("StringTable", "#")},
    {string_id::kRxKBTitle, UI_TEXT_NOOP("StringTable", "RxKB")},
    {string_id::kTxKBTitle, UI_TEXT_NOOP("StringTable", "TxKB")},
    {string_id::kRxPacketsTitle, UI_TEXT_NOOP("StringTable", "RxP")},
    {string_id::kTxPacketsTitle, UI_TEXT_NOOP("StringTable", "TxP")},
    {string_id::kDurationTitle, UI_TEXT_NOOP("StringTable", "Dauer")},
    {string_id::kRateTitle, UI_TEXT_NOOP("StringTable", "B/s")},
    {string_id::kCostsTitle, UI_TEXT_NOOP("StringTable", "Kosten")},
    {string_id::kCapiStatusTitle, UI_TEXT_NOOP("StringTable", "CAPI-Status")},
    // the dial and hang-up menu items; %s is the selected connection's name
    {string_id::kExtraSettingsTitle, UI_TEXT_NOOP("StringTable", "Einstellungen")},
    {string_id::kDialItem, UI_TEXT_NOOP("StringTable", "<%s> an~wählen\tStrg+D")},
    {string_id::kHangUpItem, UI_TEXT_NOOP("StringTable", "<%s> auf~legen\tStrg+H")},
    // the call log window; "~" marks a mnemonic, as in the menus
    {string_id::kCallLogAllUsers, UI_TEXT_NOOP("StringTable", "Alle Benutzer")},
    {string_id::kCallLogUserLabel, UI_TEXT_NOOP("StringTable", "~Benutzer:")},
    {string_id::kCallLogFromDay, UI_TEXT_NOOP("StringTable", "~ab")},
    {string_id::kCallLogToDay, UI_TEXT_NOOP("StringTable", "b~is")},
    {string_id::kCallLogTableName, UI_TEXT_NOOP("StringTable", "Verbindungen")},
    {string_id::kCallLogUserTotalsTab, UI_TEXT_NOOP("StringTable", "Summen je Ben~utzer")},
    {string_id::kCallLogDayTotalsTab, UI_TEXT_NOOP("StringTable", "Summen je ~Tag")},
    {string_id::kTotalsUserTitle, UI_TEXT_NOOP("StringTable", "Benutzer")},
    {string_id::kTotalsDayTitle, UI_TEXT_NOOP("StringTable", "Tag")},
    {string_id::kTotalsCountTitle, UI_TEXT_NOOP("StringTable", "Anzahl")},
    {string_id::kTotalsDurationTitle, UI_TEXT_NOOP("StringTable", "Dauer")},
    {string_id::kTotalsRxKBTitle, UI_TEXT_NOOP("StringTable", "kB empfangen")},
    {string_id::kTotalsTxKBTitle, UI_TEXT_NOOP("StringTable", "kB gesendet")},
    {string_id::kTotalsCostsTitle, UI_TEXT_NOOP("StringTable", "Kosten")},
    {string_id::kCallLogExportButton, UI_TEXT_NOOP("StringTable", "Auswahl ~exportieren...")},
    {string_id::kCallLogHelpButton, UI_TEXT_NOOP("StringTable", "Hilfe")},
    {string_id::kCallLogLostRecords, UI_TEXT_NOOP("StringTable", "Nicht geschriebene Einträge: %llu")},
    {string_id::kCallLogExportTitle, UI_TEXT_NOOP("StringTable", "Auswahl exportieren")},
    {string_id::kCallLogExportFilter, UI_TEXT_NOOP("StringTable", "CSV-Dateien (*.csv)")},
    {string_id::kCallLogExportFailed, UI_TEXT_NOOP("StringTable", "Export nach %s gescheitert")},
    // the traffic history
    {string_id::kChannelName, UI_TEXT_NOOP("StringTable", "B-Kanal %d")},
    {string_id::kChannelChartName, UI_TEXT_NOOP("StringTable", "Verlauf B-Kanal %d")},
    {string_id::kLegendReceived, UI_TEXT_NOOP("StringTable", "empfangen")},
    {string_id::kLegendSent, UI_TEXT_NOOP("StringTable", "gesendet")},
    {string_id::kLegendUnit, UI_TEXT_NOOP("StringTable", "Bytes je Sekunde")},
    {string_id::kChartCapacity, UI_TEXT_NOOP("StringTable", "%u B/s")},
    {string_id::kChartNow, UI_TEXT_NOOP("StringTable", "jetzt")},
    {string_id::kChartMinutesAgo, UI_TEXT_NOOP("StringTable", "-%d min")},
    // the monitor window's controls without a text of their own
    {string_id::kListName, UI_TEXT_NOOP("StringTable", "Verbindungsliste")},
    {string_id::kDialButtonName, UI_TEXT_NOOP("StringTable", "Anwählen")},
    {string_id::kHangUpButtonName, UI_TEXT_NOOP("StringTable", "Auflegen")},
    {string_id::kLampName, UI_TEXT_NOOP("StringTable", "Lampe %s")},
    {string_id::kMeterName, UI_TEXT_NOOP("StringTable", "Last %s")},
    // the tray's menu and the settings dialog
    {string_id::kTrayShowWindow, UI_TEXT_NOOP("StringTable", "Fenster anzeigen")},
    {string_id::kTrayQuit, UI_TEXT_NOOP("StringTable", "Beenden")},
    {string_id::kCostLimitName, UI_TEXT_NOOP("StringTable", "Kostengrenze je Tag")},
    // the product information
    {string_id::kPictureName, UI_TEXT_NOOP("StringTable", "Programmsymbol")},
    {string_id::kVersionLine, UI_TEXT_NOOP("StringTable", "Version %s")},
    {string_id::kUnknownVersion, UI_TEXT_NOOP("StringTable", "Version ?")},
    {string_id::kFallbackDescription, UI_TEXT_NOOP("StringTable", "Tarvik Remote Monitor")},
    // the desktop's notices and the tray's tool tip
    {string_id::kNoticeConnectionUp, UI_TEXT_NOOP("StringTable", "Verbindung steht")},
    {string_id::kNoticeConnectionEnded, UI_TEXT_NOOP("StringTable", "Verbindung beendet")},
    {string_id::kNoticeConnectionBroken, UI_TEXT_NOOP("StringTable", "Verbindung abgebrochen")},
    {string_id::kNoticeDialFailed, UI_TEXT_NOOP("StringTable", "Anwahl ohne Verbindung")},
    {string_id::kNoticeConnectionUpBody, UI_TEXT_NOOP("StringTable", "%s auf Kanal %d")},
    {string_id::kNoticeCallBody, UI_TEXT_NOOP("StringTable", "%s: Dauer %s, Kosten %u")},
    {string_id::kNoticeCapiCode, UI_TEXT_NOOP("StringTable", "CAPI %04X")},
    {string_id::kServerLost, UI_TEXT_NOOP("StringTable", "Server nicht erreichbar")},
    {string_id::kServerLostBody, UI_TEXT_NOOP("StringTable", "Der Einwahlserver antwortet nicht mehr.")},
    {string_id::kServerBack, UI_TEXT_NOOP("StringTable", "Server wieder erreichbar")},
    {string_id::kServerBackBody, UI_TEXT_NOOP("StringTable", "Der Einwahlserver antwortet wieder.")},
    {string_id::kCostWarning, UI_TEXT_NOOP("StringTable", "Kostengrenze bald erreicht")},
    {string_id::kCostLimitReached, UI_TEXT_NOOP("StringTable", "Kostengrenze erreicht")},
    {string_id::kAutodialSwitchedOffFor, UI_TEXT_NOOP("StringTable", "Automatische Anwahl ausgeschaltet für:")},
    {string_id::kConnectionsStay, UI_TEXT_NOOP("StringTable", "Bestehende Verbindungen bleiben bestehen.")},
    {string_id::kNoConnection, UI_TEXT_NOOP("StringTable", "Keine Verbindung")},
    {string_id::kTrayConnection, UI_TEXT_NOOP("StringTable", "%s: Kanal %d, %s, %u B/s, %s")},
    {string_id::kCostUnit, UI_TEXT_NOOP("StringTable", "%u Einheit")},
    {string_id::kCostUnits, UI_TEXT_NOOP("StringTable", "%u Einheiten")},
    {string_id::kCostsToday, UI_TEXT_NOOP("StringTable", "%s heute, Vorhersage %u")},
    {string_id::kCostsOfLimit, UI_TEXT_NOOP("StringTable", " von %u")},
    // what the lamps and the rows' state icons show, in words
    {string_id::kRowIdle, UI_TEXT_NOOP("StringTable", "nicht verbunden")},
    {string_id::kRowDialling, UI_TEXT_NOOP("StringTable", "wählt")},
    {string_id::kRowConnected, UI_TEXT_NOOP("StringTable", "verbunden")},
    {string_id::kRowConnectedOnChannel, UI_TEXT_NOOP("StringTable", "verbunden auf Kanal %s")},
    {string_id::kChannelIdle, UI_TEXT_NOOP("StringTable", "frei")},
    {string_id::kChannelDialling, UI_TEXT_NOOP("StringTable", "wählt %s")},
    {string_id::kChannelConnected, UI_TEXT_NOOP("StringTable", "verbunden mit %s")},
    {string_id::kServerAnswers, UI_TEXT_NOOP("StringTable", "Server erreichbar")},
    {string_id::kServerSilentSince, UI_TEXT_NOOP("StringTable", "Server nicht erreichbar seit %s")},
    // the call log table's pop-up menu
    {string_id::kSortAscending, UI_TEXT_NOOP("StringTable", "~Aufsteigend nach „%s“ sortieren")},
    {string_id::kSortDescending, UI_TEXT_NOOP("StringTable", "Ab~steigend nach „%s“ sortieren")},
};

// One text an id: FindString gives the first, so a second would never be seen.
constexpr bool IdsAreUnique()
{
    for (std::size_t i = 0; i < std::size(kStrings); ++i) {
        for (std::size_t k = i + 1; k < std::size(kStrings); ++k) {
            if (kStrings[i].id == kStrings[k].id)
                return false;
        }
    }
    return true;
}
static_assert(IdsAreUnique(), "every string id appears once in the table");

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

// The printf conversions of format in their order ("%s", "%llu", ...), without "%%".
std::string ConversionsOf(std::string_view format)
{
    std::string conversions;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        const std::size_t end = format.find_first_of("diouxXeEfFgGaAcspn%", i + 1);
        if (end == std::string_view::npos)
            break;
        if (format[end] != '%')
            conversions.append(format.substr(i, end + 1 - i)).push_back(' ');
        i = end;
    }
    return conversions;
}

}  // namespace

std::string StringFormatFor(const char* german)
{
    std::string format = TranslatedUiText(kStringTableContext, german);
    // The arguments are the German text's: a translation that asks for others is not used.
    if (ConversionsOf(format) != ConversionsOf(german))
        return german;
    return format;
}

std::string StringText(ResourceId id)
{
    const char* text = FindString(id);
    return text ? TranslatedUiText(kStringTableContext, text) : std::string();
}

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
    const char* german = FindString(static_cast<ResourceId>(id));
    if (!german)
        return std::nullopt;
    const std::string format = StringFormatFor(german);

    std::array<char, kScratchSize> scratch{};
    va_list args;
    va_start(args, id);
    const int written = std::vsnprintf(scratch.data(), scratch.size(), format.c_str(), args);
    va_end(args);
    if (written < 0)
        return std::nullopt;

    // A text longer than the scratch area is cut at its end, as the area holds it.
    const auto length = static_cast<std::size_t>(written);
    if (length < scratch.size())
        return std::string(scratch.data(), length);
    return std::string(scratch.data(), WholeUtf8Length(scratch.data(), scratch.size() - 1));
}
