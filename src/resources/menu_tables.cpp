#include "platform/os/ui_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>

namespace {

constexpr MenuItemTemplate kSeparator{};

// ---- menu 256: the monitor window's menu bar -----------------------------------------------
const MenuItemTemplate kFileItems[] = {
    {command_id::kQuit, UI_TEXT_NOOP("MenuTable", "~Beenden\tStrg+X"), {}},
};

const MenuItemTemplate kConnectionItems[] = {
    {command_id::kDial, UI_TEXT_NOOP("MenuTable", "<> an~wählen\tStrg+D"), {}},
    {command_id::kHangUp, UI_TEXT_NOOP("MenuTable", "<> auf~legen\tStrg+H"), {}},
    kSeparator,
    {command_id::kPipeName, UI_TEXT_NOOP("MenuTable", "~TARVIK Pipe..."), {}},
};

const MenuItemTemplate kDisplayItems[] = {
    {command_id::kColumnTitles, UI_TEXT_NOOP("MenuTable", "~Titelzeile"), {}},
    kSeparator,
    {command_id::kShowStatus, UI_TEXT_NOOP("MenuTable", "~Status"), {}},
    {command_id::kShowNumber, UI_TEXT_NOOP("MenuTable", "Ruf~nummer"), {}},
    {command_id::kShowProtocol, UI_TEXT_NOOP("MenuTable", "Pr~otokoll"), {}},
    {command_id::kShowChannel, UI_TEXT_NOOP("MenuTable", "~Kanal"), {}},
    {command_id::kShowRxKB, UI_TEXT_NOOP("MenuTable", "~RxKB"), {}},
    {command_id::kShowTxKB, UI_TEXT_NOOP("MenuTable", "~TxKB"), {}},
    {command_id::kShowRxPackets, UI_TEXT_NOOP("MenuTable", "R~xP"), {}},
    {command_id::kShowTxPackets, UI_TEXT_NOOP("MenuTable", "Tx~P"), {}},
    {command_id::kShowDuration, UI_TEXT_NOOP("MenuTable", "~Dauer"), {}},
    {command_id::kShowRate, UI_TEXT_NOOP("MenuTable", "~B/s"), {}},
    {command_id::kShowCosts, UI_TEXT_NOOP("MenuTable", "~Kosten"), {}},
    {command_id::kShowCapiStatus, UI_TEXT_NOOP("MenuTable", "~CAPI-Status"), {}},
};

const MenuItemTemplate kWindowItems[] = {
    {command_id::kColumnsMenu, UI_TEXT_NOOP("MenuTable", "~Anzeige"), kDisplayItems},
    {command_id::kAlwaysOnTop, UI_TEXT_NOOP("MenuTable", "Immer im ~Vordergrund"), {}},
    kSeparator,
    {command_id::kCallLog, UI_TEXT_NOOP("MenuTable", "Verbindungs~protokoll"), {}},
    {command_id::kTrafficHistory, UI_TEXT_NOOP("MenuTable", "Ve~rlauf"), {}},
    {command_id::kExtraSettings, UI_TEXT_NOOP("MenuTable", "~Einstellungen..."), {}},
};

const MenuItemTemplate kHelpItems[] = {
    {command_id::kHelpIndex, UI_TEXT_NOOP("MenuTable", "Hilfe~index"), {}},
    {command_id::kExtendedHelp, UI_TEXT_NOOP("MenuTable", "~Erweiterte Hilfe"), {}},
    {command_id::kHelpOnHelp, UI_TEXT_NOOP("MenuTable", "Hilfe über ~Hilfefunktion"), {}},
    {command_id::kKeysHelp, UI_TEXT_NOOP("MenuTable", "Hilfe für ~Tasten"), {}},
    kSeparator,
    {command_id::kProductInfo, UI_TEXT_NOOP("MenuTable", "~Produktinformation"), {}},
};

const MenuItemTemplate kMenuBarItems[] = {
    {command_id::kFileMenu, UI_TEXT_NOOP("MenuTable", "~Datei"), kFileItems},
    {command_id::kConnectionMenu, UI_TEXT_NOOP("MenuTable", "~Verbindung"), kConnectionItems},
    {command_id::kWindowMenu, UI_TEXT_NOOP("MenuTable", "~Fenster"), kWindowItems},
    {command_id::kHelpMenu, UI_TEXT_NOOP("MenuTable", "~Hilfe"), kHelpItems},
};

// ---- menu 258: the connection list's pop-up menu --------------------------------------------
const MenuItemTemplate kPopupDisplayItems[] = {
    {command_id::kPopupColumnTitles, UI_TEXT_NOOP("MenuTable", "~Titelzeile"), {}},
    kSeparator,
    {command_id::kPopupFirstColumn, UI_TEXT_NOOP("MenuTable", "~Status"), {}},
    {command_id::kPopupFirstColumn + 1, UI_TEXT_NOOP("MenuTable", "Ruf~nummer"), {}},
    {command_id::kPopupFirstColumn + 2, UI_TEXT_NOOP("MenuTable", "Pr~otokoll"), {}},
    {command_id::kPopupFirstColumn + 3, UI_TEXT_NOOP("MenuTable", "~Kanal"), {}},
    {command_id::kPopupFirstColumn + 4, UI_TEXT_NOOP("MenuTable", "~RxKB"), {}},
    {command_id::kPopupFirstColumn + 5, UI_TEXT_NOOP("MenuTable", "~TxKB"), {}},
    {command_id::kPopupFirstColumn + 6, UI_TEXT_NOOP("MenuTable", "R~xP"), {}},
    {command_id::kPopupFirstColumn + 7, UI_TEXT_NOOP("MenuTable", "Tx~P"), {}},
    {command_id::kPopupFirstColumn + 8, UI_TEXT_NOOP("MenuTable", "~Dauer"), {}},
    {command_id::kPopupFirstColumn + 9, UI_TEXT_NOOP("MenuTable", "~B/s"), {}},
    {command_id::kPopupFirstColumn + 10, UI_TEXT_NOOP("MenuTable", "~Kosten"), {}},
    {command_id::kPopupLastColumn, UI_TEXT_NOOP("MenuTable", "~CAPI-Status"), {}},
};

const MenuItemTemplate kPopupHelpItems[] = {
    {command_id::kPopupHelpIndex, UI_TEXT_NOOP("MenuTable", "Hilfe~index"), {}},
    {command_id::kPopupExtendedHelp, UI_TEXT_NOOP("MenuTable", "~Erweiterte Hilfe"), {}},
    {command_id::kPopupHelpOnHelp, UI_TEXT_NOOP("MenuTable", "Hilfe über ~Hilfefunktion"), {}},
    {command_id::kPopupKeysHelp, UI_TEXT_NOOP("MenuTable", "Hilfe für ~Tasten"), {}},
    kSeparator,
    {command_id::kPopupProductInfo, UI_TEXT_NOOP("MenuTable", "~Produktinformation"), {}},
};

const MenuItemTemplate kPopupItems[] = {
    {command_id::kPopupDial, UI_TEXT_NOOP("MenuTable", "<> an~wählen\tStrg+D"), {}},
    {command_id::kPopupHangUp, UI_TEXT_NOOP("MenuTable", "<> auf~legen\tStrg+H"), {}},
    kSeparator,
    {command_id::kPopupColumnsMenu, UI_TEXT_NOOP("MenuTable", "~Anzeige"), kPopupDisplayItems},
    {command_id::kPopupAlwaysOnTop, UI_TEXT_NOOP("MenuTable", "Immer im ~Vordergrund"), {}},
    {command_id::kPopupCallLog, UI_TEXT_NOOP("MenuTable", "Verbindungs~protokoll"), {}},
    {command_id::kPopupTrafficHistory, UI_TEXT_NOOP("MenuTable", "Ve~rlauf"), {}},
    kSeparator,
    {command_id::kPopupHelpMenu, UI_TEXT_NOOP("MenuTable", "~Hilfe"), kPopupHelpItems},
    kSeparator,
    {command_id::kPopupQuit, UI_TEXT_NOOP("MenuTable", "~Beenden\tStrg+X"), {}},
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
