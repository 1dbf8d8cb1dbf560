#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

struct StringEntry {
    ResourceId id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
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
    // the call log window; "~" marks a mnemonic, as in the menus
    {string_id::kCallLogAllUsers, "Alle Benutzer"},
    {string_id::kCallLogUserLabel, "~Benutzer:"},
    {string_id::kCallLogFromDay, "~ab"},
    {string_id::kCallLogToDay, "b~is"},
    {string_id::kCallLogTableName, "Verbindungen"},
    {string_id::kCallLogUserTotalsTab, "Summen je Ben~utzer"},
    {string_id::kCallLogDayTotalsTab, "Summen je ~Tag"},
    {string_id::kTotalsUserTitle, "Benutzer"},
    {string_id::kTotalsDayTitle, "Tag"},
    {string_id::kTotalsCountTitle, "Anzahl"},
    {string_id::kTotalsDurationTitle, "Dauer"},
    {string_id::kTotalsRxKBTitle, "kB empfangen"},
    {string_id::kTotalsTxKBTitle, "kB gesendet"},
    {string_id::kTotalsCostsTitle, "Kosten"},
    {string_id::kCallLogExportButton, "Auswahl ~exportieren..."},
    {string_id::kCallLogHelpButton, "Hilfe"},
    {string_id::kCallLogLostRecords, "Nicht geschriebene Einträge: %llu"},
    {string_id::kCallLogExportTitle, "Auswahl exportieren"},
    {string_id::kCallLogExportFilter, "CSV-Dateien (*.csv)"},
    {string_id::kCallLogExportFailed, "Export nach %s gescheitert"},
    // the traffic history
    {string_id::kChannelName, "B-Kanal %d"},
    {string_id::kChannelChartName, "Verlauf B-Kanal %d"},
    {string_id::kLegendReceived, "empfangen"},
    {string_id::kLegendSent, "gesendet"},
    {string_id::kLegendUnit, "Bytes je Sekunde"},
    {string_id::kChartCapacity, "%u B/s"},
    {string_id::kChartNow, "jetzt"},
    {string_id::kChartMinutesAgo, "-%d min"},
    // the monitor window's controls without a text of their own
    {string_id::kListName, "Verbindungsliste"},
    {string_id::kDialButtonName, "Anwählen"},
    {string_id::kHangUpButtonName, "Auflegen"},
    {string_id::kLampName, "Lampe %s"},
    {string_id::kMeterName, "Last %s"},
    // the tray's menu and the settings dialog
    {string_id::kTrayShowWindow, "Fenster anzeigen"},
    {string_id::kTrayQuit, "Beenden"},
    {string_id::kCostLimitName, "Kostengrenze je Tag"},
    // the product information
    {string_id::kPictureName, "Programmsymbol"},
    {string_id::kVersionLine, "Version %s"},
    {string_id::kUnknownVersion, "Version ?"},
    {string_id::kFallbackDescription, "Tarvik Remote Monitor"},
    // the desktop's notices and the tray's tool tip
    {string_id::kNoticeConnectionUp, "Verbindung steht"},
    {string_id::kNoticeConnectionEnded, "Verbindung beendet"},
    {string_id::kNoticeConnectionBroken, "Verbindung abgebrochen"},
    {string_id::kNoticeDialFailed, "Anwahl ohne Verbindung"},
    {string_id::kNoticeConnectionUpBody, "%s auf Kanal %d"},
    {string_id::kNoticeCallBody, "%s: Dauer %s, Kosten %u"},
    {string_id::kNoticeCapiCode, "CAPI %04X"},
    {string_id::kServerLost, "Server nicht erreichbar"},
    {string_id::kServerLostBody, "Der Einwahlserver antwortet nicht mehr."},
    {string_id::kServerBack, "Server wieder erreichbar"},
    {string_id::kServerBackBody, "Der Einwahlserver antwortet wieder."},
    {string_id::kCostWarning, "Kostengrenze bald erreicht"},
    {string_id::kCostLimitReached, "Kostengrenze erreicht"},
    {string_id::kAutodialSwitchedOffFor, "Automatische Anwahl ausgeschaltet für:"},
    {string_id::kConnectionsStay, "Bestehende Verbindungen bleiben bestehen."},
    {string_id::kNoConnection, "Keine Verbindung"},
    {string_id::kTrayConnection, "%s: Kanal %d, %s, %u B/s, %s"},
    {string_id::kCostUnit, "%u Einheit"},
    {string_id::kCostUnits, "%u Einheiten"},
    {string_id::kCostsToday, "%s heute, Vorhersage %u"},
    {string_id::kCostsOfLimit, " von %u"},
    // what the lamps and the rows' state icons show, in words
    {string_id::kRowIdle, "nicht verbunden"},
    {string_id::kRowDialling, "wählt"},
    {string_id::kRowConnected, "verbunden"},
    {string_id::kRowConnectedOnChannel, "verbunden auf Kanal %s"},
    {string_id::kChannelIdle, "frei"},
    {string_id::kChannelDialling, "wählt %s"},
    {string_id::kChannelConnected, "verbunden mit %s"},
    {string_id::kServerAnswers, "Server erreichbar"},
    {string_id::kServerSilentSince, "Server nicht erreichbar seit %s"},
    // the call log table's pop-up menu
    {string_id::kSortAscending, "~Aufsteigend nach „%s“ sortieren"},
    {string_id::kSortDescending, "Ab~steigend nach „%s“ sortieren"},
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
