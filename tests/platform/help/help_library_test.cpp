#include "platform/help/help_library.h"
#include "platform/help/help_lookup.h"
#include "platform/help/help_page.h"
#include "platform/os/ui_text.h"
#include "resources/resources.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

const std::string kShippedLibrary = std::string(TARVIK_SOURCE_DIR) + "/data/TARVIKRM.HLP";
const std::string kShippedEnglishLibrary = std::string(TARVIK_SOURCE_DIR) + "/data/TARVIKRM-en.HLP";

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Keywords(const HelpLibrary& library)
{
    std::vector<std::string> words;
    for (const HelpIndexEntry& e : library.index)
        words.push_back(e.keyword);
    return words;
}

// ---- the shipped library against the program's help table ----------------------------------

class ShippedHelpLibrary : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Languages, ShippedHelpLibrary, ::testing::Values(kShippedLibrary, kShippedEnglishLibrary),
                         [](const auto& library) { return library.param == kShippedLibrary ? "German" : "English"; });

TEST_P(ShippedHelpLibrary, HasEveryPanelTheHelpTableAndTheCommandsName)
{
    HelpLibrary library;
    ASSERT_EQ(LoadHelpLibrary(GetParam(), library), os2::NO_ERROR);
    EXPECT_TRUE(library.problems.empty()) << library.problems.front();

    std::set<HelpPanelId> named = {kUsingHelpPanel, 5, 1000};  // help on help, keys, list
    for (const HelpTableEntry& window : HelpTable()) {
        named.insert(window.extendedHelpPanel);
        for (const HelpSubtableEntry& item : window.subtable)
            named.insert(item.panel);
    }
    for (const HelpPanelId id : named) {
        const HelpPanel* panel = library.FindPanel(id);
        ASSERT_NE(panel, nullptr) << "panel " << id;
        EXPECT_FALSE(panel->body.empty()) << "panel " << id;
    }
}

TEST_P(ShippedHelpLibrary, EveryLinkLeadsToAPanel)
{
    HelpLibrary library;
    ASSERT_EQ(LoadHelpLibrary(GetParam(), library), os2::NO_ERROR);
    for (const HelpPanel& panel : library.panels) {
        for (const HelpPanelId target : HelpPanelLinks(panel))
            EXPECT_NE(library.FindPanel(target), nullptr) << "panel " << panel.id << " links to " << target;
    }
}

// The English library is the German one translated: every panel, each with a title of its own.
TEST(ShippedEnglishHelpLibrary, TranslatesEveryPanelOfTheGermanOne)
{
    HelpLibrary german;
    HelpLibrary english;
    ASSERT_EQ(LoadHelpLibrary(kShippedLibrary, german), os2::NO_ERROR);
    ASSERT_EQ(LoadHelpLibrary(kShippedEnglishLibrary, english), os2::NO_ERROR);
    EXPECT_EQ(english.panels.size(), german.panels.size());
    EXPECT_NE(english.title, german.title);
    for (const HelpPanel& panel : german.panels) {
        const HelpPanel* translated = english.FindPanel(panel.id);
        ASSERT_NE(translated, nullptr) << "panel " << panel.id;
        EXPECT_NE(translated->body, panel.body) << "panel " << panel.id;
    }
}

// ---- help table and lookups ------------------------------------------------------------------

TEST(HelpTable, NamesTheFiveWindowsInOrderWithTheirExtendedHelp)
{
    const std::vector<std::pair<ResourceId, HelpPanelId>> expected = {
        {276, 1700}, {256, 10}, {259, 2000}, {257, 3000}, {286, 1600}};
    ASSERT_EQ(HelpTable().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const HelpTableEntry& entry = HelpTable()[i];
        EXPECT_EQ(entry.windowId, expected[i].first);
        EXPECT_EQ(entry.subtableId, expected[i].first);
        EXPECT_EQ(ExtendedHelpPanel(HelpTable(), entry.windowId), expected[i].second);
        EXPECT_EQ(FindHelpTableEntry(entry.windowId), &entry);
    }
    EXPECT_EQ(FindHelpTableEntry(258), nullptr);
    EXPECT_EQ(ExtendedHelpPanel(HelpTable(), 258), std::nullopt);
}

TEST(HelpTable, MonitorSubtableCoversItsControlsAndEveryMenuBarItem)
{
    std::set<ResourceId> expected = {1000, 1005, 1007, 1008, 256, 257, 258, 260, 282, 261, 267, 269, 283, 268, 284, 285, 287, 259};
    for (ResourceId id = 270; id <= 281; ++id)
        expected.insert(id);
    for (ResourceId id = 262; id <= 266; ++id)
        expected.insert(id);

    const HelpTableEntry* monitor = FindHelpTableEntry(256);
    ASSERT_NE(monitor, nullptr);
    std::set<ResourceId> actual;
    for (const HelpSubtableEntry& e : monitor->subtable) {
        EXPECT_TRUE(actual.insert(e.itemId).second) << "twice: " << e.itemId;
        EXPECT_EQ(e.panel, e.itemId);
    }
    EXPECT_EQ(actual, expected);
}

TEST(HelpTable, ItemLookups)
{
    struct Case {
        ResourceId window;
        ResourceId item;
        std::optional<HelpPanelId> panel;
    };
    const Case cases[] = {
        {259, 1003, 2000}, {259, 1000, 98}, {259, 1001, 99}, {259, 1002, 2000},
        {276, 1502, 1700}, {276, 1503, 1700}, {276, 1504, 1700}, {276, 1505, 1700},
        {276, 1500, std::nullopt},  // the explaining text has no help of its own
        {257, 1000, 3000}, {257, 1005, std::nullopt},
        {256, 1000, 1000}, {256, 261, 261}, {256, 266, 266},
        {256, 1010, std::nullopt},  // load meter
        {256, 1003, std::nullopt},  // LED
        {256, 457, std::nullopt},   // pop-up menu item
        {258, 260, std::nullopt},   // no window 258
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemHelpPanel(HelpTable(), c.window, c.item), c.panel) << c.window << "/" << c.item;
}

// ---- reading a library -------------------------------------------------------------------------

TEST(HelpLibraryParse, ReadsPanelsIndexAndTitle)
{
    const HelpLibrary library = ParseHelpLibrary(
        "\xEF\xBB\xBF# comment\r\n"
        "@title Meine Hilfe\r\n"
        "@panel 7 Sieben\r\n"
        "@index Zahl\r\n"
        "\r\n"
        "Erste Zeile   \r\n"
        "\\@nicht eine Anweisung\r\n"
        "\\# kein Kommentar\r\n"
        "\r\n"
        "@panel 3 Übersicht\n"
        "Text\n");
    EXPECT_TRUE(library.problems.empty());
    EXPECT_EQ(library.title, "Meine Hilfe");
    ASSERT_EQ(library.panels.size(), 2u);
    EXPECT_EQ(library.panels[0].id, 7);
    EXPECT_EQ(library.panels[0].title, "Sieben");
    EXPECT_EQ(library.panels[0].body,
              (std::vector<std::string>{"Erste Zeile", "@nicht eine Anweisung", "# kein Kommentar"}));
    EXPECT_EQ(library.panels[1].title, "Übersicht");
    EXPECT_EQ(Keywords(library), (std::vector<std::string>{"Sieben", "Übersicht", "Zahl"}));
    EXPECT_EQ(library.index[2].panel, 7);
}

TEST(HelpLibraryParse, DamagedTextKeepsWhatCanBeRead)
{
    const HelpLibrary library = ParseHelpLibrary(
        "Text vor allem\n"                       // 1
        "@panel 12 Erstes\n"                     // 2
        "Gut\n"                                  // 3
        "@panel abc Kaputt\n"                    // 4
        "verloren\n"                             // 5
        "@index nie\n"                           // 6
        "@panel 12 Doppelt\n"                    // 7
        "auch verloren\n"                        // 8
        "@panel 13\n"                            // 9
        "@panel 70000 Zu groß\n"                 // 10
        "@panel 99999999999999999999 Riesig\n"   // 11
        "@bogus\n"                               // 12
        "@panel 14 Letztes\n"                    // 13
        "a\x01\x7F" "b\tc\n"                     // 14
        "halb \xC3");                            // 15: cut inside a character, no line end
    ASSERT_EQ(library.panels.size(), 3u);
    EXPECT_EQ(library.panels[0].body, (std::vector<std::string>{"Gut"}));
    EXPECT_EQ(library.panels[1].id, 13);
    EXPECT_EQ(library.panels[1].title, "Thema 13");
    EXPECT_EQ(library.panels[2].body, (std::vector<std::string>{"ab c", "halb \xC3"}));
    const std::vector<std::string> keywords = Keywords(library);
    EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "nie"), 0);

    std::vector<std::string> lines;
    for (const std::string& p : library.problems)
        lines.push_back(p.substr(0, p.find(':')));
    EXPECT_EQ(lines, (std::vector<std::string>{"Zeile 1", "Zeile 4", "Zeile 7", "Zeile 9", "Zeile 10",
                                               "Zeile 11", "Zeile 12"}));
}

TEST(HelpLibraryParse, ArbitraryBytesNeverBreakReadingOrRendering)
{
    std::string noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        const char pieces[] = {'@', 'p', '[', ']', '|', '\n', '#', '\\', '\0', '\xC3', '1', ' '};
        noise += (state >> 16) % 3 == 0 ? pieces[(state >> 8) % sizeof pieces] : static_cast<char>(state >> 24);
        if (i % 5000 == 0)
            noise += "\n@panel " + std::to_string(i % 70000) + " [[1|x]] <b>\n[[" + std::to_string(i) + "]]\n";
    }
    const HelpLibrary library = ParseHelpLibrary(noise);
    EXPECT_FALSE(library.panels.empty());
    for (const HelpPanel& panel : library.panels)
        EXPECT_FALSE(HelpPageHtml(library, HelpPage::Panel(panel.id)).empty());
    EXPECT_FALSE(HelpPageHtml(library, HelpPage::Index()).empty());
}

TEST(HelpLibraryLoad, FileErrors)
{
    TempDir dir;
    HelpLibrary library;
    library.title = "alt";

    EXPECT_EQ(LoadHelpLibrary(dir.file("fehlt.HLP"), library), os2::ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(library.title.empty());
    EXPECT_EQ(LoadHelpLibrary(dir.path(), library), os2::ERROR_ACCESS_DENIED);

    WriteFile(dir.file("leer.HLP"), "");
    EXPECT_EQ(LoadHelpLibrary(dir.file("leer.HLP"), library), os2::ERROR_INVALID_LIST_FORMAT);
    WriteFile(dir.file("binär.HLP"), std::string("\x7F" "ELF\x02\x01\x01\0\0\0@panel", 15));
    EXPECT_EQ(LoadHelpLibrary(dir.file("binär.HLP"), library), os2::ERROR_INVALID_LIST_FORMAT);

    WriteFile(dir.file("gut.HLP"), "@panel 1 Eins\nText\n");
    EXPECT_EQ(LoadHelpLibrary(dir.file("gut.HLP"), library), os2::NO_ERROR);
    EXPECT_NE(library.FindPanel(1), nullptr);
}

TEST(HelpLibraryLoad, ReadsNoFurtherThanTheLimit)
{
    TempDir dir;
    std::string text = "@panel 1 Eins\n";
    text += std::string(kHelpLibraryReadLimit, 'x');
    text += "\n@panel 2 Zwei\n";
    WriteFile(dir.file("gross.HLP"), text);
    HelpLibrary library;
    ASSERT_EQ(LoadHelpLibrary(dir.file("gross.HLP"), library), os2::NO_ERROR);
    EXPECT_NE(library.FindPanel(1), nullptr);
    EXPECT_EQ(library.FindPanel(2), nullptr);
}

TEST(HelpIndex, SortsUmlautsAmongTheirBaseLetters)
{
    std::vector<HelpIndexEntry> index = {
        {"Version", 1}, {"Übersicht", 2}, {"tasten", 3}, {"Anwählen", 4}, {"Änderung", 5}, {"Abbruch", 6}, {"Maß", 7},
        {"Masse", 8}};
    SortHelpIndex(index);
    std::vector<HelpPanelId> order;
    for (const HelpIndexEntry& e : index)
        order.push_back(e.panel);
    EXPECT_EQ(order, (std::vector<HelpPanelId>{6, 5, 4, 7, 8, 3, 2, 1}));
}

// ---- pages -------------------------------------------------------------------------------------

TEST(HelpPageHtml, EscapesTextAndLinksOnlyToExistingPanels)
{
    const HelpLibrary library = ParseHelpLibrary(
        "@panel 1 A <b>&amp;\n"
        "Siehe [[2]], [[2|das Ziel]] und [[3]]; [[kein Verweis]] <img src=x>.\n"
        "weiter im Absatz\n"
        "\n"
        "== Liste\n"
        "- eins\n"
        "  fortgesetzt\n"
        "- zwei\n"
        "@panel 2 Ziel\n"
        "x\n");
    const std::string html = HelpPageHtml(library, HelpPage::Panel(1));
    EXPECT_EQ(html,
              "<h2>A &lt;b&gt;&amp;amp;</h2>\n"
              "<p>Siehe <a href=\"panel:2\">Ziel</a>, <a href=\"panel:2\">das Ziel</a> und Thema 3; "
              "[[kein Verweis]] &lt;img src=x&gt;. weiter im Absatz</p>\n"
              "<h3>Liste</h3>\n"
              "<ul>\n<li>eins fortgesetzt</li>\n<li>zwei</li></ul>\n");
    EXPECT_EQ(HelpPanelLinks(*library.FindPanel(1)), (std::vector<HelpPanelId>{2, 2, 3}));

    const std::string missing = HelpPageHtml(library, HelpPage::Panel(9));
    EXPECT_NE(missing.find("Nummer 9"), std::string::npos);
    EXPECT_EQ(HelpPageTitle(library, HelpPage::Panel(9)), "Keine Hilfe");

    const std::string index = HelpPageHtml(library, HelpPage::Index());
    EXPECT_NE(index.find("<a href=\"panel:2\">Ziel</a>"), std::string::npos);
    EXPECT_NE(index.find("&lt;b&gt;"), std::string::npos);
}

TEST(HelpPageHtml, LinkTargets)
{
    EXPECT_EQ(ParseHelpPageHref(HelpPageHref(HelpPage::Panel(2000))), HelpPage::Panel(2000));
    EXPECT_EQ(ParseHelpPageHref(HelpPageHref(HelpPage::Index())), HelpPage::Index());
    for (const char* bad : {"panel:", "panel:70000", "panel:12x", "panel:-1", "http://example.org/", "file:///etc/passwd", ""})
        EXPECT_EQ(ParseHelpPageHref(bad), std::nullopt) << bad;
}

// ---- where the library is looked for -----------------------------------------------------------

TEST(HelpSearchPath, HelpVariableThenCurrentThenProgramThenDataDirectories)
{
    const std::vector<std::string> path = HelpSearchPath("/a:/b::/a/:", "/cwd", "/opt/t/bin");
    ASSERT_GE(path.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(path.begin(), path.begin() + 5),
              (std::vector<std::string>{"/a", "/b", "/cwd", "/opt/t/bin", "/opt/t/share/tarvikrm"}));
    EXPECT_EQ(path.back(), std::string(TARVIK_SOURCE_DIR) + "/data");

    const std::vector<std::string> noVariable = HelpSearchPath(nullptr, "/cwd", "/cwd");
    EXPECT_EQ(noVariable.front(), "/cwd");
    EXPECT_EQ(std::count(noVariable.begin(), noVariable.end(), "/cwd"), 1);
}

TEST(HelpSearchPath, FindsTheFirstDirectoryWithTheFile)
{
    TempDir dir;
    ::mkdir(dir.file("eins").c_str(), 0700);
    ::mkdir(dir.file("zwei").c_str(), 0700);
    ::mkdir(dir.file("drei").c_str(), 0700);
    ::mkdir(dir.file("eins/TARVIKRM.HLP").c_str(), 0700);  // a directory of that name is no library
    WriteFile(dir.file("zwei/TARVIKRM.HLP"), "@panel 1 x\n");
    WriteFile(dir.file("drei/TARVIKRM.HLP"), "@panel 1 x\n");
    const std::vector<std::string> path = {dir.file("fehlt"), dir.file("eins"), dir.file("zwei"), dir.file("drei")};
    EXPECT_EQ(FindHelpLibrary("TARVIKRM.HLP", path), dir.file("zwei/TARVIKRM.HLP"));
    EXPECT_EQ(FindHelpLibrary("tarvikrm.hlp", path), "");
    EXPECT_EQ(FindHelpLibrary("TARVIKRM.HLP", {}), "");
}

// In English each directory offers its English library first, else its German one: a directory
// on $HELP with a German library of its own wins over an English one further on.
TEST(HelpSearchPath, InEnglishEachDirectoryOffersItsEnglishLibraryFirst)
{
    TempDir dir;
    for (const char* sub : {"de", "both", "en"})
        ::mkdir(dir.file(sub).c_str(), 0700);
    for (const char* file : {"de/TARVIKRM.HLP", "both/TARVIKRM.HLP", "both/TARVIKRM-en.HLP", "en/TARVIKRM-en.HLP"})
        WriteFile(dir.file(file), "@panel 1 x\n");
    struct Case {
        UiLanguage language;
        std::vector<std::string> path;
        std::string found;
    };
    const Case cases[] = {
        {UiLanguage::english, {dir.file("both"), dir.file("de")}, dir.file("both/TARVIKRM-en.HLP")},
        {UiLanguage::english, {dir.file("de"), dir.file("both")}, dir.file("de/TARVIKRM.HLP")},
        {UiLanguage::english, {dir.file("en")}, dir.file("en/TARVIKRM-en.HLP")},
        {UiLanguage::german, {dir.file("en"), dir.file("both")}, dir.file("both/TARVIKRM.HLP")},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language, nullptr);
        EXPECT_EQ(FindHelpLibrary("TARVIKRM.HLP", c.path), c.found);
    }
    SetUiLanguage(UiLanguage::german, nullptr);
}

// The current directory is searched too, and may be anybody's: a named pipe there, or another
// user's library where others can write, is passed over and does not load.
TEST(HelpSearchPath, PassesOverWhatIsNoLibraryOfTheUsers)
{
    TempDir dir;
    WhereAStrangerCanBePlayed([&] {
        for (const char* sub : {"pipe", "open", "own"})
            ::mkdir(dir.file(sub).c_str(), 0700);
        ASSERT_EQ(::mkfifo(dir.file("pipe/TARVIKRM.HLP").c_str(), 0600), 0);
        WriteFile(dir.file("open/TARVIKRM.HLP"), "@panel 1 x\n");
        WriteFile(dir.file("own/TARVIKRM.HLP"), "@panel 1 x\n");
        ASSERT_EQ(::chmod(dir.file("open").c_str(), 0777), 0);
        const StrangersOwn theirs(dir.file("open/TARVIKRM.HLP"));
        const std::vector<std::string> path = {dir.file("pipe"), dir.file("open"), dir.file("own")};
        EXPECT_EQ(FindHelpLibrary("TARVIKRM.HLP", path), dir.file("own/TARVIKRM.HLP"));
        HelpLibrary library;
        EXPECT_EQ(LoadHelpLibrary(dir.file("pipe/TARVIKRM.HLP"), library), os2::ERROR_ACCESS_DENIED);
        EXPECT_EQ(LoadHelpLibrary(dir.file("open/TARVIKRM.HLP"), library), os2::ERROR_ACCESS_DENIED);
    });
}

}  // namespace
