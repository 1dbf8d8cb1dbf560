// The monitor's commands against the simulated server: what each command id sends on the wire
// or changes, the pipe name change, and what the menus show for the selected row.
#include "monitor/monitor_commands.h"
#include "monitor/monitor_controller.h"

#include "monitor/fake_monitor_view.h"
#include "config/program_state.h"
#include "support/file_bytes.h"
#include "support/monitor_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

namespace {

using monitor_test::FakeMonitorView;

// The requests of a tarviksim log that a command sends (the poll's and the list's left out).
std::vector<std::string> CommandRequests(const std::string& log)
{
    std::vector<std::string> requests;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CHANNELSTATUS", 0) != 0 && line.rfind("FIRSTUSER", 0) != 0 && line.rfind("NEXTUSER", 0) != 0)
            requests.push_back(line);
    }
    return requests;
}

class MonitorCommandsTest : public ::testing::Test {
protected:
    MonitorCommandsTest()
    {
        view.controller = &controller;
    }

    void SetPipeName(const char* name) { ::SetPipeName(state.settings, name); }
    const CommandPipe& Pipe() const { return controller.Requests().Pipe(); }
    // The requests that reached the server since the last call.
    std::vector<std::string> NewRequests()
    {
        const std::string log = ReadFileBytes(dir.file("log"));
        std::string fresh = log.substr(std::min(logSeen, log.size()));
        logSeen = log.size();
        return CommandRequests(fresh);
    }
    std::string SelectedName() const { return controller.Rows().at(*view.selected).name; }

    static std::string WriteUsers(const TempDir& in, const char* name, const char* users)
    {
        WriteFileBytes(in.file(name), users);
        return in.file(name);
    }

    TempDir dir;
    std::string usersFile = WriteUsers(dir, "users", "anna 0301 X.75\nbert 0302 HDLC\n");
    std::string otherUsersFile = WriteUsers(dir, "other-users", "carl 0303 X.75\n");
    TempPipeRoot pipeRoot;
    SimProcess sim{{"--users", usersFile, "--log", dir.file("log"), "--dial-time", "0"}};
    std::size_t logSeen = 0;
    ProgramState state = MonitorTestState();
    FakeMonitorView view;
    MonitorController controller{state, view};
};

TEST_F(MonitorCommandsTest, EveryCommandIdDoesWhatItsMenuItemSays)
{
    ASSERT_TRUE(sim.Listening());
    controller.Initialise();
    ASSERT_EQ(controller.Rows().size(), 2u);
    const std::string name = SelectedName();

    struct Observed {
        std::vector<std::string> requests;
        int closes = 0;
        std::vector<std::string> help;
        int pipeDialogs = 0;
        int productDialogs = 0;
        int callLogs = 0;
        int trafficHistories = 0;
        std::uint32_t alwaysOnTop = 0;
        ColumnMask columns = 0;
        bool titlesShown = false;
        bool operator==(const Observed&) const = default;
    };
    auto observe = [&] {
        return Observed{NewRequests(),     view.closes,     view.helpShown,
                        view.pipeDialogRuns, view.productDialogRuns, view.callLogShown, view.trafficHistoryShown, state.settings.alwaysOnTop,
                        state.settings.columns, view.titlesShown};
    };
    auto columnFlipped = [](ColumnMask bit) { return [bit](Observed& o) { o.columns ^= bit; }; };
    const std::function<void(Observed&)> nothing = [](Observed&) {};
    const std::function<void(Observed&)> dial = [&](Observed& o) { o.requests = {"CONNECT " + name}; };
    const std::function<void(Observed&)> hangUp = [&](Observed& o) { o.requests = {"DISCONNECT " + name}; };
    const std::function<void(Observed&)> quit = [](Observed& o) { ++o.closes; };
    const std::function<void(Observed&)> onTop = [](Observed& o) { o.alwaysOnTop = o.alwaysOnTop ? 0 : 1; };
    const std::function<void(Observed&)> titles = [](Observed& o) {
        o.titlesShown = !o.titlesShown;
        o.columns ^= kColumnTitlesBit;
    };
    auto help = [](std::string what) { return [what](Observed& o) { o.help.push_back(what); }; };
    const std::function<void(Observed&)> product = [](Observed& o) { ++o.productDialogs; };

    struct Case {
        std::vector<ResourceId> ids;  // menu bar, pop-up, button: one command
        std::function<void(Observed&)> change;
    };
    std::vector<Case> cases = {
        {{257, 480}, quit},
        {{260, 457, 1005}, dial},
        {{282, 458, 1007}, hangUp},
        {{261}, [](Observed& o) { ++o.pipeDialogs; }},
        {{262, 475}, help("index")},
        {{263, 476}, help("extended")},
        {{264, 477}, help("0")},
        {{265, 478}, help("5")},
        {{266, 479}, product},
        {{284, 481}, [](Observed& o) { ++o.callLogs; }},
        {{287, 482}, [](Observed& o) { ++o.trafficHistories; }},
        {{268, 473}, onTop},
        {{283, 460}, titles},
        {{256, 258, 259, 267, 269, 459, 474, 1000, 1008, 4711}, nothing},
    };
    for (std::size_t i = 0; i < kColumnItemBits.size(); ++i)
        cases.push_back({{static_cast<ResourceId>(270 + i), static_cast<ResourceId>(461 + i)},
                         columnFlipped(kColumnItemBits[i])});

    NewRequests();
    for (const Case& c : cases) {
        for (const ResourceId id : c.ids) {
            SCOPED_TRACE("command " + std::to_string(id));
            Observed expected = observe();
            expected.requests.clear();
            c.change(expected);
            controller.Command(id);
            EXPECT_EQ(observe(), expected);
        }
    }
}

TEST_F(MonitorCommandsTest, WithoutASelectedRowDialAndHangUpSendNothing)
{
    ASSERT_TRUE(sim.Listening());
    controller.Initialise();
    view.selected.reset();
    controller.SelectionChanged(std::nullopt);
    NewRequests();
    for (const ResourceId id : {260, 282, 457, 458, 1005, 1007})
        controller.Command(id);
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_FALSE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    EXPECT_EQ(view.check, kAutodialUndetermined);
}

TEST_F(MonitorCommandsTest, ANewPipeNameGivesUpThePipeOnlyWhenItDiffersOtherThanInCase)
{
    ASSERT_TRUE(sim.Listening());
    SimProcess other({"--users", otherUsersFile}, "\\PIPE\\OTHER");
    ASSERT_TRUE(other.Listening());
    controller.Initialise();
    controller.Poll();
    ASSERT_TRUE(Pipe().IsOpen());
    const std::uint64_t opening = Pipe().Opening();

    struct Case {
        const char* what;
        const char* typed;
        DialogResult result;
        bool pipeKept;
    };
    const Case cases[] = {
        {"OK unchanged", kTestPipeName, DialogResult::ok, true},
        {"OK changed in letter case only", "\\pipe\\tarvik.cmd", DialogResult::ok, true},
        {"Abbruch after typing another name", "\\PIPE\\OTHER", DialogResult::cancelled, true},
        {"closed after typing another name", "\\PIPE\\OTHER", DialogResult::cancelled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.pipeDialogResult = c.result;
        // The dialog itself stores the typed text on OK only.
        view.duringPipeDialog = [&] {
            if (c.result == DialogResult::ok)
                SetPipeName(c.typed);
        };
        controller.Command(261);
        EXPECT_EQ(Pipe().Opening(), opening);
    }
    EXPECT_STREQ(state.settings.pipeName, "\\pipe\\tarvik.cmd") << "the new letter case is kept for the next time";

    view.pipeDialogResult = DialogResult::ok;
    view.duringPipeDialog = [&] { SetPipeName("\\PIPE\\OTHER"); };
    controller.Command(261);
    EXPECT_FALSE(Pipe().IsOpen()) << "a new name closes the pipe";
    controller.Poll();
    EXPECT_TRUE(Pipe().IsOpen());
    ASSERT_EQ(controller.Rows().size(), 1u) << "the poll reconnects by the new name and rebuilds the list";
    EXPECT_EQ(controller.Rows()[0].name, "carl");
}

TEST_F(MonitorCommandsTest, AutodialFailureLeavesRowAndCheckBoxUndetermined)
{
    ASSERT_TRUE(sim.Listening());
    controller.Initialise();
    const std::size_t row = *view.selected;
    controller.AutodialClicked();
    EXPECT_EQ(controller.Rows()[row].autodial, kAutodialOn);
    sim.Stop(SIGTERM);
    controller.AutodialClicked();
    EXPECT_EQ(controller.Rows()[row].autodial, kAutodialUndetermined);
    EXPECT_EQ(view.check, kAutodialUndetermined);
}

// Menu preparation as the menus open, for no row, a row that is not connected and one that is.
TEST(MenuPreparation, ConnectionItemsFollowTheSelectedRow)
{
    ConnectionRecord idle;
    idle.name = "anna";
    idle.stateIcon = kRowIconRed;
    ConnectionRecord dialling = idle;
    dialling.stateIcon = kRowIconYellow;
    ConnectionRecord connected = idle;
    connected.stateIcon = kRowIconGreen;
    struct Case {
        const char* what;
        const ConnectionRecord* row;
        std::string dialText, hangUpText;
        bool dialEnabled, hangUpEnabled;
    };
    const Case cases[] = {
        {"no row", nullptr, "<> an~wählen\tStrg+D", "<> auf~legen\tStrg+H", false, false},
        {"idle row", &idle, "<anna> an~wählen\tStrg+D", "<anna> auf~legen\tStrg+H", true, false},
        {"dialling row", &dialling, "<anna> an~wählen\tStrg+D", "<anna> auf~legen\tStrg+H", true, false},
        {"connected row", &connected, "<anna> an~wählen\tStrg+D", "<anna> auf~legen\tStrg+H", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuContext context;
        context.selected = c.row;
        const std::vector<MenuItemState> expected{{260, c.dialText, c.dialEnabled, std::nullopt},
                                                  {282, c.hangUpText, c.hangUpEnabled, std::nullopt}};
        EXPECT_EQ(PrepareMenuBarMenu(258, context), expected);
        const std::vector<MenuItemState> popup = PreparePopupMenu(context);
        ASSERT_GE(popup.size(), 2u);
        EXPECT_EQ((std::vector<MenuItemState>{popup.end() - 2, popup.end()}),
                  (std::vector<MenuItemState>{{457, c.dialText, c.dialEnabled, std::nullopt},
                                              {458, c.hangUpText, c.hangUpEnabled, std::nullopt}}));
    }
}

TEST(MenuPreparation, CheckMarksFromTitlesColumnsAndAlwaysOnTop)
{
    MenuContext context;
    context.titlesShown = true;
    context.columns = 0x1 | 0x2 | 0x1000;  // status, name (no item) and CAPI status
    context.alwaysOnTop = true;
    auto checkedIds = [](const std::vector<MenuItemState>& items) {
        std::vector<ResourceId> ids;
        for (const MenuItemState& item : items) {
            if (item.checked.value_or(false))
                ids.push_back(item.id);
        }
        return ids;
    };
    EXPECT_EQ(checkedIds(PrepareMenuBarMenu(269, context)), (std::vector<ResourceId>{283, 270, 281}));
    EXPECT_EQ(checkedIds(PrepareMenuBarMenu(267, context)), (std::vector<ResourceId>{268}));
    EXPECT_EQ(checkedIds(PreparePopupMenu(context)), (std::vector<ResourceId>{460, 461, 472, 473}));
    EXPECT_EQ(PrepareMenuBarMenu(269, context).size(), 13u) << "every item's mark is set or cleared";

    context = MenuContext{};
    EXPECT_TRUE(checkedIds(PreparePopupMenu(context)).empty());
    EXPECT_TRUE(PrepareMenuBarMenu(256, context).empty());
    EXPECT_TRUE(PrepareMenuBarMenu(259, context).empty());
}

}  // namespace
