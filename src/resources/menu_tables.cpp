#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>

namespace {

constexpr MenuItemTemplate kSeparator{};

// ---- menu 256: the monitor window's menu bar -----------------------------------------------
const MenuItemTemplate kFileItems[] = {
    {command_id::kQuit, "~Beenden\tStrg+X", {}},
};

const MenuItemTemplate kConnectionItems[] = {
    {command_id::kDial, "<> an~wählen\tStrg+D", {}},
    {command_id::kHangUp, "<> auf~legen\tStrg+H", {}},
    kSeparator,
    {command_id::kPipeName, "~TARVIK Pipe...", {}},
};

const MenuItemTemplate kDisplayItems[] = {
    {command_id::kColumnTitles, "~Titelzeile", {}},
    kSeparator,
    {command_id::kShowStatus, "~Status", {}},
    {command_id::kShowNumber, "Ruf~nummer", {}},
    {command_id::kShowProtocol, "Pr~otokoll", {}},
    {command_id::kShowChannel, "~Kanal", {}},
    {command_id::kShowRxKB, "~RxKB", {}},
    {command_id::kShowTxKB, "~TxKB", {}},
    {command_id::kShowRxPackets, "R~xP", {}},
    {command_id::kShowTxPackets, "Tx~P", {}},
    {command_id::kShowDuration, "~Dauer", {}},
    {command_id::kShowRate, "~B/s", {}},
    {command_id::kShowCosts, "~Kosten", {}},
    {command_id::kShowCapiStatus, "~CAPI-Status", {}},
};

const MenuItemTemplate kWindowItems[] = {
    {command_id::kColumnsMenu, "~Anzeige", kDisplayItems},
    {command_id::kAlwaysOnTop, "Immer im ~Vordergrund", {}},
    kSeparator,
    {command_id::kCallLog, "Verbindungs~protokoll", {}},
    {command_id::kTrafficHistory, "Ve~rlauf", {}},
    {command_id::kExtraSettings, "~Einstellungen...", {}},
};

const MenuItemTemplate kHelpItems[] = {
    {command_id::kHelpIndex, "Hilfe~index", {}},
    {command_id::kExtendedHelp, "~Erweiterte Hilfe", {}},
    {command_id::kHelpOnHelp, "Hilfe über ~Hilfefunktion", {}},
    {command_id::kKeysHelp, "Hilfe für ~Tasten", {}},
    kSeparator,
    {command_id::kProductInfo, "~Produktinformation", {}},
};

const MenuItemTemplate kMenuBarItems[] = {
    {command_id::kFileMenu, "~Datei", kFileItems},
    {command_id::kConnectionMenu, "~Verbindung", kConnectionItems},
    {command_id::kWindowMenu, "~Fenster", kWindowItems},
    {command_id::kHelpMenu, "~Hilfe", kHelpItems},
};

// ---- menu 258: the connection list's pop-up menu --------------------------------------------
const MenuItemTemplate kPopupDisplayItems[] = {
    {command_id::kPopupColumnTitles, "~Titelzeile", {}},
    kSeparator,
    {command_id::kPopupFirstColumn, "~Status", {}},
    {command_id::kPopupFirstColumn + 1, "Ruf~nummer", {}},
    {command_id::kPopupFirstColumn + 2, "Pr~otokoll", {}},
    {command_id::kPopupFirstColumn + 3, "~Kanal", {}},
    {command_id::kPopupFirstColumn + 4, "~RxKB", {}},
    {command_id::kPopupFirstColumn + 5, "~TxKB", {}},
    {command_id::kPopupFirstColumn + 6, "R~xP", {}},
    {command_id::kPopupFirstColumn + 7, "Tx~P", {}},
    {command_id::kPopupFirstColumn + 8, "~Dauer", {}},
    {command_id::kPopupFirstColumn + 9, "~B/s", {}},
    {command_id::kPopupFirstColumn + 10, "~Kosten", {}},
    {command_id::kPopupLastColumn, "~CAPI-Status", {}},
};

const MenuItemTemplate kPopupHelpItems[] = {
    {command_id::kPopupHelpIndex, "Hilfe~index", {}},
    {command_id::kPopupExtendedHelp, "~Erweiterte Hilfe", {}},
    {command_id::kPopupHelpOnHelp, "Hilfe über ~Hilfefunktion", {}},
    {command_id::kPopupKeysHelp, "Hilfe für ~Tasten", {}},
    kSeparator,
    {command_id::kPopupProductInfo, "~Produktinformation", {}},
};

const MenuItemTemplate kPopupItems[] = {
    {command_id::kPopupDial, "<> an~wählen\tStrg+D", {}},
    {command_id::kPopupHangUp, "<> auf~legen\tStrg+H", {}},
    kSeparator,
    {command_id::kPopupColumnsMenu, "~Anzeige", kPopupDisplayItems},
    {command_id::kPopupAlwaysOnTop, "Immer im ~Vordergrund", {}},
    {command_id::kPopupCallLog, "Verbindungs~protokoll", {}},
    {command_id::kPopupTrafficHistory, "Ve~rlauf", {}},
    kSeparator,
    {command_id::kPopupHelpMenu, "~Hilfe", kPopupHelpItems},
    kSeparator,
    {command_id::kPopupQuit, "~Beenden\tStrg+X", {}},
};

const std::array<MenuTemplate, 2> kMenus = {{
    {menu_id::kMenuBar, kMenuBarItems},
    {menu_id::kConnectionPopup, kPopupItems},
}};

}  // namespace

const MenuTemplate* FindMenuTemplate(ResourceId id)
{
    for (const MenuTemplate& m : kMenus) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}
