#include "monitor/monitor_controller.h"

#include "fake_monitor_view.h"
#include "calllog/call_log_csv.h"
#include "scripted_server.h"
#include "config/program_state.h"
#include "support/file_bytes.h"
#include "support/monitor_state.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using monitor_test::ChannelLine;
using monitor_test::FakeMonitorView;
using monitor_test::ScriptedServer;

class MonitorControllerTest : public ::testing::Test {
protected:
    MonitorControllerTest()
    {
        state.settings.alwaysOnTop = 1;
        view.controller = &controller;
    }

    void StartServer(std::vector<std::string> users)
    {
        server.SetUsers(std::move(users));
        ASSERT_TRUE(server.Start());
    }
    void Tick()
    {
        ++now;
        controller.Poll();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ConnectionRecord& row : controller.Rows())
            names.push_back(row.name);
        return names;
    }
    static ChannelLine Connected(std::string user, std::uint32_t rxBytes = 0, std::int32_t seconds = 1)
    {
        ChannelLine line;
        line.user = std::move(user);
        line.state = 'G';
        line.rxBytes = rxBytes;
        line.seconds = seconds;
        return line;
    }

    TempPipeRoot pipeRoot;
    ScriptedServer server;
    std::int32_t now = 1000;
    ProgramState state = MonitorTestState([this] { return now; });
    FakeMonitorView view;
    MonitorController controller{state, view};
};

TEST_F(MonitorControllerTest, WithoutAServerEverythingStaysSteadyRedAndEmpty)
{
    controller.Initialise();
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(controller.Rows().empty());
    EXPECT_EQ(view.leds, (std::array<LedBitmap, 3>{kLedRed, kLedRed, kLedRed}));
    EXPECT_EQ(view.ledRepaints, (std::array<int, 3>{0, 0, 0}));
    for (const LedRow& led : controller.Leds()) {
        EXPECT_EQ(led.litBitmap, LedBitmap{});
        EXPECT_FALSE(led.blinking);
    }
    controller.BlinkTick();
    EXPECT_EQ(view.ledRepaints, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    EXPECT_EQ(view.check, kAutodialUndetermined);
    EXPECT_EQ(view.resets, 1);
}

TEST_F(MonitorControllerTest, AServerArrivingLaterFillsTheListInReverseOrderWithTheFirstRowSelected)
{
    controller.Initialise();
    Tick();
    StartServer({"A", "B", "C"});
    Tick();
    EXPECT_EQ(view.leds[kPipeLed], kLedGreen);
    EXPECT_FALSE(controller.Leds()[kPipeLed].blinking);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(view.selected, 0u);
    EXPECT_TRUE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    EXPECT_EQ(view.check, kAutodialUndetermined);
    const ConnectionRecord& row = controller.Rows()[0];
    EXPECT_EQ(row.stateIcon, kRowIconRed);
    EXPECT_EQ(row.channelText, "-");
    EXPECT_EQ(row.number, "03013");
    EXPECT_EQ(row.protocol, "X.75");
    EXPECT_EQ(row.capiText, "");
    Tick();
    EXPECT_EQ(view.resets, 2);
}

TEST_F(MonitorControllerTest, APipeOpenedByTheVeryFirstPollIsOnlyRecorded)
{
    controller.Initialise();
    StartServer({"A"});
    Tick();
    EXPECT_EQ(view.leds[kPipeLed], kLedGreen);
    Tick();
    Tick();
    EXPECT_TRUE(controller.Rows().empty());
    EXPECT_EQ(view.resets, 1);
}

TEST_F(MonitorControllerTest, AStoppedServerEmptiesTheListAndBlinksThePipeLedRed)
{
    StartServer({"A", "B"});
    server.SetChannel(0, Connected("B", 100));
    controller.Initialise();
    Tick();
    ASSERT_EQ(controller.Rows()[0].stateIcon, kRowIconGreen);
    server.Stop();
    Tick();
    EXPECT_TRUE(controller.Rows().empty());
    EXPECT_EQ(view.leds[kPipeLed], kLedRed);
    EXPECT_TRUE(controller.Leds()[kPipeLed].blinking);
    EXPECT_EQ(view.leds[1], kLedGreen);
    EXPECT_TRUE(controller.Leds()[1].blinking);
    EXPECT_FALSE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    EXPECT_EQ(view.check, kAutodialUndetermined);
    controller.BlinkTick();
    EXPECT_EQ(view.leds[kPipeLed], kLedDark);
    controller.BlinkTick();
    EXPECT_EQ(view.leds[kPipeLed], kLedRed);
}

TEST_F(MonitorControllerTest, AConnectedChannelBlinksGreenAndItsMeterFollowsTheRate)
{
    StartServer({"A"});
    controller.Initialise();
    server.SetChannel(0, Connected("A", 0, 1));
    Tick();
    EXPECT_EQ(view.leds[1], kLedGreen);
    EXPECT_TRUE(controller.Leds()[1].blinking);
    EXPECT_EQ(controller.Rows()[0].channelText, "1");

    struct Step {
        std::uint32_t rxBytes;
        int meter;
    };
    const Step steps[] = {{799, 0}, {799 + 800, 1}, {1599 + 7999, 9}, {9598 + 8000, 10}, {17598 + 16000, 10}};
    std::int32_t seconds = 1;
    for (const Step& step : steps) {
        server.SetChannel(0, Connected("A", step.rxBytes, ++seconds));
        Tick();
        EXPECT_EQ(view.meters[0], step.meter) << step.rxBytes;
    }

    controller.BlinkTick();
    EXPECT_EQ(view.leds[1], kLedDark);
    EXPECT_EQ(view.leds[2], kLedRed);
    controller.BlinkTick();
    EXPECT_EQ(view.leds[1], kLedGreen);
    EXPECT_EQ(view.ledRepaints[2], 0);

    ChannelLine ringing = Connected("A");
    ringing.state = 'Y';
    server.SetChannel(0, ringing);
    Tick();
    EXPECT_EQ(view.leds[1], kLedYellow);
    EXPECT_FALSE(controller.Leds()[1].blinking);
}

TEST_F(MonitorControllerTest, LedsArePaintedOnlyWhenTheirPictureChanges)
{
    StartServer({"A"});
    controller.Initialise();
    for (int i = 0; i < 4; ++i)
        Tick();
    // The pipe LED turned green once; channel 2 saw a new sample but stays red.
    EXPECT_EQ(view.ledRepaints, (std::array<int, 3>{1, 0, 0}));
}

TEST_F(MonitorControllerTest, TheLampsSayWhatTheyShowOnceForEachChangeAndNeverForABlink)
{
    std::optional<ScopedEnv> zone(std::in_place, "TZ", "UTC");
    ::tzset();
    StartServer({"Zentrale"});
    controller.Initialise();
    Tick();
    server.SetChannel(0, Connected("Zentrale", 100, 1));
    Tick();
    server.SetChannel(0, Connected("Zentrale", 900, 2));
    Tick();
    for (int i = 0; i < 3; ++i)
        controller.BlinkTick();
    ChannelLine ringing = Connected("Zentrale");
    ringing.state = 'Y';
    server.SetChannel(0, ringing);
    Tick();
    ChannelLine odd = ringing;
    odd.state = 'Q';
    server.SetChannel(0, odd);
    Tick();
    server.Stop();
    Tick();  // at 1006 (00:16:46), milliseconds after the last answer
    Tick();
    controller.BlinkTick();
    zone.reset();
    ::tzset();

    using Texts = std::vector<std::string>;
    EXPECT_EQ(view.ledTexts[kPipeLed],
              (Texts{"Server nicht erreichbar", "Server erreichbar", "Server nicht erreichbar seit 00:16:46"}));
    EXPECT_EQ(view.ledTexts[ChannelLed(0)], (Texts{"frei", "verbunden mit Zentrale", "wählt Zentrale"}));
    EXPECT_EQ(view.ledTexts[ChannelLed(1)], (Texts{"frei"}));
}

TEST_F(MonitorControllerTest, AnUnknownStateLetterKeepsTheLedAndTheRow)
{
    StartServer({"A"});
    controller.Initialise();
    server.SetChannel(0, Connected("A"));
    Tick();
    ChannelLine odd = Connected("A", 16000, 2);
    odd.state = 'Q';
    server.SetChannel(0, odd);
    const int repaints = view.ledRepaints[1];
    Tick();
    EXPECT_EQ(view.leds[1], kLedGreen);
    EXPECT_EQ(view.ledRepaints[1], repaints);
    EXPECT_EQ(controller.Rows()[0].stateIcon, kRowIconGreen);
    EXPECT_EQ(view.meters[0], 10);
}

TEST_F(MonitorControllerTest, OnlyTheFirstRowOfADuplicateNameIsUpdatedAndUnknownUsersChangeNothing)
{
    StartServer({"dup", "x", "dup"});
    controller.Initialise();
    Tick();
    server.SetChannel(1, Connected("ghost", 5000));
    Tick();
    EXPECT_TRUE(view.refreshes.empty());
    server.SetChannel(0, Connected("dup", 4096));
    Tick();
    ASSERT_EQ(view.refreshes.size(), 1u);
    EXPECT_EQ(view.refreshes[0], (std::pair<std::size_t, RowRefresh>{0, RowRefresh::textChanged}));
    EXPECT_EQ(controller.Rows()[0].rxKB, 4u);
    ConnectionRecord untouched;
    untouched.name = "dup";
    untouched.number = "03011";
    untouched.protocol = "X.75";
    EXPECT_EQ(controller.Rows()[2], untouched);
}

// A channel that serves another user between two polls: the row that showed it is no longer
// connected there, and keeps what its last sample said.
TEST_F(MonitorControllerTest, AChannelTakenByAnotherUserReleasesTheRowThatShowedIt)
{
    StartServer({"Zentrale", "Internet"});  // listed in reverse: Internet is row 0
    controller.Initialise();
    ChannelLine internet = Connected("Internet", 5 * 1024, 75);
    internet.costs = 12;
    internet.capi = 0x3301;
    server.SetChannel(1, internet);
    Tick();
    ASSERT_EQ(controller.Rows()[0].channelText, "2");
    const ConnectionRecord before = controller.Rows()[0];
    view.SelectRow(0);
    ASSERT_TRUE(view.hangUpEnabled);

    server.SetChannel(1, Connected("Zentrale", 0, 1));
    Tick();
    ConnectionRecord released = before;
    released.stateIcon = kRowIconRed;
    released.channelText = "-";
    EXPECT_EQ(controller.Rows()[0], released) << "counters, duration, costs and CAPI text stay";
    EXPECT_EQ(controller.Rows()[1].stateIcon, kRowIconGreen);
    EXPECT_EQ(controller.Rows()[1].channelText, "2");
    EXPECT_FALSE(view.hangUpEnabled) << "the selected row is no longer connected";
    EXPECT_TRUE(view.dialEnabled);
    EXPECT_EQ(view.leds[2], kLedGreen);

    // Two users changing channels: each row shows its new channel, neither is released.
    server.SetChannel(0, Connected("Internet", 0, 2));
    Tick();
    server.SetChannel(0, Connected("Zentrale", 0, 3));
    server.SetChannel(1, Connected("Internet", 0, 3));
    Tick();
    EXPECT_EQ(controller.Rows()[0].channelText, "2");
    EXPECT_EQ(controller.Rows()[1].channelText, "1");
    EXPECT_TRUE(IsConnected(controller.Rows()[0]));
    EXPECT_TRUE(IsConnected(controller.Rows()[1]));

    // An idle channel names nobody listed: its last row is released too.
    server.SetChannel(0, ChannelLine{});
    Tick();
    EXPECT_FALSE(IsConnected(controller.Rows()[1]));
    EXPECT_EQ(controller.Rows()[1].channelText, "-");
    EXPECT_TRUE(IsConnected(controller.Rows()[0]));
}

// A hang-up cause that arrives while the state stays 'R' is a change like any other.
TEST_F(MonitorControllerTest, ASampleThatChangesOnlyItsCapiStatusUpdatesTheRow)
{
    StartServer({"A"});
    controller.Initialise();
    ChannelLine idle;
    idle.user = "A";
    server.SetChannel(0, idle);
    Tick();
    ASSERT_EQ(controller.Rows()[0].capiText, "0000");
    view.refreshes.clear();

    idle.capi = 0x3490;
    server.SetChannel(0, idle);
    Tick();
    EXPECT_EQ(controller.Rows()[0].capiText.substr(0, 4), "3490");
    EXPECT_EQ(view.refreshes.size(), 1u);
}

TEST_F(MonitorControllerTest, ButtonsFollowTheSelectedRowAfterEveryUpdate)
{
    StartServer({"A", "B"});
    controller.Initialise();
    server.SetChannel(0, Connected("A"));
    Tick();  // B is selected, A turned green
    EXPECT_TRUE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    view.SelectRow(1);
    EXPECT_FALSE(view.dialEnabled);
    EXPECT_TRUE(view.hangUpEnabled);
    ChannelLine down = Connected("A");
    down.state = 'R';
    down.capi = 0x3490;
    server.SetChannel(0, down);
    Tick();
    EXPECT_TRUE(view.dialEnabled);
    EXPECT_FALSE(view.hangUpEnabled);
    EXPECT_EQ(controller.Rows()[1].capiText.substr(0, 4), "3490");
}

TEST_F(MonitorControllerTest, DialHangUpAndAutodialActOnTheSelectedRow)
{
    StartServer({"A", "B"});
    controller.Initialise();
    view.SelectRow(1);
    controller.List().Dial();
    controller.List().HangUp();
    controller.AutodialClicked();
    EXPECT_EQ(view.check, kAutodialOn);
    controller.AutodialClicked();
    controller.AutodialClicked();
    controller.AutodialClicked();
    EXPECT_EQ(view.check, kAutodialOff);
    server.SetCommandReply("timeout");
    controller.AutodialClicked();
    EXPECT_EQ(view.check, kAutodialUndetermined);
    EXPECT_EQ(controller.Rows()[1].autodial, kAutodialUndetermined);
    EXPECT_EQ(server.Commands(),
              (std::vector<std::string>{"FIRSTUSER", "NEXTUSER", "NEXTUSER", "CONNECT A", "DISCONNECT A",
                                        "CHANGEUSER A AUTODIAL ON", "CHANGEUSER A AUTODIAL OFF",
                                        "CHANGEUSER A AUTODIAL ON", "CHANGEUSER A AUTODIAL OFF",
                                        "CHANGEUSER A AUTODIAL ON"}));
}

TEST_F(MonitorControllerTest, WithoutARowCommandsSendNothing)
{
    StartServer({});
    controller.Initialise();
    server.ClearRequests();
    controller.List().Dial();
    controller.List().HangUp();
    view.check = kAutodialOn;
    controller.AutodialClicked();
    EXPECT_EQ(view.check, kAutodialUndetermined);
    EXPECT_TRUE(server.Requests().empty());
}

// One repaint for both channels: channel 0's row changes only once channel 1 has answered too.
TEST_F(MonitorControllerTest, APollShowsBothChannelsOnceTheSecondHasAnswered)
{
    StartServer({"A", "B"});
    controller.Initialise();
    Tick();
    std::vector<std::string> lastRequestAtRefresh;
    view.onRefresh = [&] { lastRequestAtRefresh.push_back(server.Requests().back()); };
    server.ClearRequests();
    server.SetChannel(0, Connected("A", 100));
    server.SetChannel(1, Connected("B", 200));
    Tick();
    ASSERT_EQ(lastRequestAtRefresh.size(), 2u);
    EXPECT_EQ(lastRequestAtRefresh[0], "CHANNELSTATUS 1") << "channel 0's row waits for channel 1's answer";
    EXPECT_EQ(view.leds[1], kLedGreen);
    EXPECT_EQ(view.leds[2], kLedGreen);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"CHANNELSTATUS 0", "CHANNELSTATUS 1"}));
}

// The view stops the blink timer while it has nothing to do; it must hear of every change.
TEST_F(MonitorControllerTest, TheBlinkTimerHasWorkWhileAnLedBlinksOrTheFrameIsKeptOnTop)
{
    state.settings.alwaysOnTop = 0;
    controller.Initialise();
    EXPECT_EQ(view.blinkWork, std::make_pair(true, false)) << "the pipe LED blinks red until the first answer";
    StartServer({"A"});
    Tick();
    EXPECT_EQ(view.blinkWork, std::make_pair(false, false)) << "nothing blinks while the channels are idle";
    server.SetChannel(0, Connected("A"));
    Tick();
    EXPECT_EQ(view.blinkWork, std::make_pair(true, false));
    server.SetChannel(0, ChannelLine{});
    Tick();
    EXPECT_EQ(view.blinkWork, std::make_pair(false, false));
    controller.Command(268);
    EXPECT_EQ(view.blinkWork, std::make_pair(false, true));
    server.Stop();
    Tick();
    EXPECT_EQ(view.blinkWork, std::make_pair(true, true));
}

TEST_F(MonitorControllerTest, AlwaysOnTopRaisesTheFrameOnEveryBlinkTick)
{
    controller.Initialise();
    controller.BlinkTick();
    controller.BlinkTick();
    EXPECT_EQ(view.raises, 2);
    state.settings.alwaysOnTop = 0;
    controller.BlinkTick();
    EXPECT_EQ(view.raises, 2);
    // The menu item switches the window system's own keeping on top as well.
    controller.Command(268);
    EXPECT_EQ(view.keptOnTop, true);
    controller.Command(268);
    EXPECT_EQ(view.keptOnTop, false);
}

TEST_F(MonitorControllerTest, ColumnMasksAndTitlesFlippedTwice)
{
    state.settings.columns = 0x80000003;
    controller.Initialise();
    EXPECT_TRUE(view.titlesShown);
    EXPECT_EQ(view.hidden, (std::array<bool, kColumnCount>{false, false, true, true, true, true, true, true, true,
                                                           true, true, true, true, true}));
    controller.Layout().ToggleColumnTitles();
    EXPECT_FALSE(view.titlesShown);
    EXPECT_EQ(state.settings.columns, 0x00000003u);
    controller.Layout().ToggleColumnTitles();
    EXPECT_EQ(state.settings.columns, 0x80000003u);
    controller.Layout().ToggleColumn(0x1000);
    EXPECT_FALSE(view.hidden[ColumnIndex(ColumnField::capiText)]);
    EXPECT_EQ(state.settings.columns, 0x80001003u);
}

TEST_F(MonitorControllerTest, TheLeftPaneIsFittedOnActivationUntilTheFirstDeactivation)
{
    controller.Initialise();
    view.dataWidths[0] = 16;
    view.dataWidths[1] = 80;
    view.averageCharWidth = 7;
    controller.Activated(true);
    EXPECT_EQ(view.splitPosition, 96 + 28 + 6);
    controller.Activated(false);
    view.splitPosition = 200;
    controller.Activated(true);
    EXPECT_EQ(view.splitPosition, 200);
}

TEST_F(MonitorControllerTest, EveryRebuildRefitsTheLeftPaneUntilTheUserMovedTheBar)
{
    controller.Initialise();  // no server yet: fitted to an empty list
    Tick();
    view.averageCharWidth = 7;
    view.dataWidths[0] = 16;
    view.dataWidths[1] = 80;  // the names of the server that comes later
    StartServer({"Filiale-Nord"});
    Tick();
    ASSERT_EQ(controller.Rows().size(), 1u);
    EXPECT_EQ(view.splitPosition, 96 + 28 + 6);

    view.splitMovedByUser = true;
    view.splitPosition = 200;
    server.Stop();
    Tick();
    EXPECT_EQ(view.splitPosition, 200) << "the user's place of the bar stays";
}

}  // namespace

namespace {

TEST_F(MonitorControllerTest, DialsHangUpsAndFailedDialsGoIntoTheCallLogWhileLoggingIsOn)
{
    TempDir config;
    state.configFilePath = config.file("tarvikrm.INI");
    std::snprintf(state.settings.logFile, sizeof state.settings.logFile, "%s", "calls.csv");
    state.settings.logEnabled = 1;
    StartServer({"A", "B"});
    controller.Initialise();
    Tick();
    server.ClearRequests();
    const auto set = [&](int channel, std::string user, char state_, std::int32_t seconds, std::uint32_t capi = 0) {
        ChannelLine line = Connected(std::move(user), 4096u * static_cast<std::uint32_t>(seconds), seconds);
        line.state = state_;
        line.capi = capi;
        server.SetChannel(channel, line);
        Tick();
    };
    set(0, "A", 'Y', 0);  // dial, connect, hang-up
    set(0, "A", 'G', 1);
    set(0, "A", 'R', 2, 0x3490);
    set(1, "B", 'Y', 0);  // a dial that fails
    set(1, "B", 'R', 0, 0x34A2);
    state.settings.logEnabled = 0;  // a call while logging is off leaves no trace
    set(0, "B", 'G', 1);
    set(0, "B", 'R', 1);
    state.settings.logEnabled = 1;
    set(1, "A", 'G', 3);  // still up when the monitor ends
    controller.EndMonitoring();
    controller.EndMonitoring();

    EXPECT_TRUE(server.Commands().empty()) << "the call log asks the server for nothing";
    std::vector<std::vector<std::string>> lines;
    ReadCsvLines(ReadFileBytes(config.file("calls.csv")), lines);
    ASSERT_EQ(lines.size(), 4u);
    const auto field = [&](std::size_t line, CallLogField f) { return lines[line][static_cast<std::size_t>(f)]; };
    const std::vector<std::vector<std::string>> expected = {
        // name, number, channel, seconds, kB received, CAPI status, note
        {"A", "03011", "1", "2", "8", "3490", ""},
        {"B", "03012", "2", "0", "0", "34A2", ""},
        {"A", "03011", "2", "3", "12", "0000", "Monitor beendet"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i + 1].size(), kCallLogFieldCount);
        EXPECT_EQ((std::vector<std::string>{field(i + 1, CallLogField::name), field(i + 1, CallLogField::number),
                                            field(i + 1, CallLogField::bChannel), field(i + 1, CallLogField::seconds),
                                            field(i + 1, CallLogField::rxKB), field(i + 1, CallLogField::capiStatus),
                                            field(i + 1, CallLogField::note)}),
                  expected[i]);
    }
    EXPECT_EQ(field(1, CallLogField::protocol), "X.75");
    EXPECT_EQ(controller.LostLogRecords(), 0u);
}

}  // namespace
TEST_F(MonitorControllerTest, SwitchingAutodialOffMarksTheUsersRowsOnlyWhenTheServerAgrees)
{
    StartServer({"A", "B"});
    controller.Initialise();
    int polls = 0;
    controller.SetPollObserver([&] { ++polls; });
    Tick();
    Tick();
    EXPECT_EQ(polls, 2);

    view.SelectRow(0);
    server.ClearRequests();
    controller.SwitchAutodialOff("B");
    EXPECT_EQ(controller.Rows()[0].autodial, kAutodialOff);
    EXPECT_EQ(view.check, kAutodialOff);
    server.SetCommandReply("timeout");
    controller.SwitchAutodialOff("A");
    EXPECT_EQ(controller.Rows()[1].autodial, kAutodialUndetermined);
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER B AUTODIAL OFF", "CHANGEUSER A AUTODIAL OFF"}));
}
