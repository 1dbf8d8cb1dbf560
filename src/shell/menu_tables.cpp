#include "shell/resources.h"

#include <array>

namespace {

constexpr MenuItemTemplate kSeparator{};

// ---- menu 256: the monitor window's menu bar -----------------------------------------------
const MenuItemTemplate kFileItems[] = {
    {257, "~Beenden\tStrg+X", {}},
};

const MenuItemTemplate kConnectionItems[] = {
    {260, "<> an~wählen\tStrg+D", {}},
    {282, "<> auf~legen\tStrg+H", {}},
    kSeparator,
    {261, "~TARVIK Pipe...", {}},
};

const MenuItemTemplate kDisplayItems[] = {
    {283, "~Titelzeile", {}},
    kSeparator,
    {270, "~Status", {}},
    {271, "Ruf~nummer", {}},
    {272, "Pr~otokoll", {}},
    {273, "~Kanal", {}},
    {274, "~RxKB", {}},
    {275, "~TxKB", {}},
    {276, "R~xP", {}},
    {277, "Tx~P", {}},
    {278, "~Dauer", {}},
    {279, "~B/s", {}},
    {280, "~Kosten", {}},
    {281, "~CAPI-Status", {}},
};

const MenuItemTemplate kWindowItems[] = {
    {269, "~Anzeige", kDisplayItems},
    {268, "Immer im ~Vordergrund", {}},
};

const MenuItemTemplate kHelpItems[] = {
    {262, "Hilfe~index", {}},
    {263, "~Erweiterte Hilfe", {}},
    {264, "Hilfe über ~Hilfefunktion", {}},
    {265, "Hilfe für ~Tasten", {}},
    kSeparator,
    {266, "~Produktinformation", {}},
};

const MenuItemTemplate kMenuBarItems[] = {
    {256, "~Datei", kFileItems},
    {258, "~Verbindung", kConnectionItems},
    {267, "~Fenster", kWindowItems},
    {259, "~Hilfe", kHelpItems},
};

// ---- menu 258: the connection list's pop-up menu --------------------------------------------
const MenuItemTemplate kPopupDisplayItems[] = {
    {460, "~Titelzeile", {}},
    kSeparator,
    {461, "~Status", {}},
    {462, "Ruf~nummer", {}},
    {463, "Pr~otokoll", {}},
    {464, "~Kanal", {}},
    {465, "~RxKB", {}},
    {466, "~TxKB", {}},
    {467, "R~xP", {}},
    {468, "Tx~P", {}},
    {469, "~Dauer", {}},
    {470, "~B/s", {}},
    {471, "~Kosten", {}},
    {472, "~CAPI-Status", {}},
};

const MenuItemTemplate kPopupHelpItems[] = {
    {475, "Hilfe~index", {}},
    {476, "~Erweiterte Hilfe", {}},
    {477, "Hilfe über ~Hilfefunktion", {}},
    {478, "Hilfe für ~Tasten", {}},
    kSeparator,
    {479, "~Produktinformation", {}},
};

const MenuItemTemplate kPopupItems[] = {
    {457, "<> an~wählen\tStrg+D", {}},
    {458, "<> auf~legen\tStrg+H", {}},
    kSeparator,
    {459, "~Anzeige", kPopupDisplayItems},
    {473, "Immer im ~Vordergrund", {}},
    kSeparator,
    {474, "~Hilfe", kPopupHelpItems},
    kSeparator,
    {480, "~Beenden\tStrg+X", {}},
};

const std::array<MenuTemplate, 2> kMenus = {{
    {256, kMenuBarItems},
    {258, kPopupItems},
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
