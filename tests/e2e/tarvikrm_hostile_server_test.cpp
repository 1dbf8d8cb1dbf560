// The monitor against a server whose users' names try to break it (tarviksim --fault hostile):
// markup, the starts of spreadsheet formulas, menu marks, the longest names of code page 850
// letters. Each place that shows a name shows it as it is: the list, the tray's tool tip and menu
// (on a status notifier host on a private session bus, and on an X tray), the "Verbindung" and
// pop-up menus, the desktop notices, the call log and its window, and the export. The monitor
// stays small and keeps answering all the while.
#include "support/file_bytes.h"
#include "support/picture_texts.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMonitorTitle = "^Tarvik Remote Monitor$";
constexpr const char* kTray = "/usr/bin/trayer";
constexpr const char* kPython = "/usr/bin/python3";
// The ceiling of the monitor's memory (its peak resident size); a tool tip that read /dev/zero
// as a picture went past a gigabyte in two seconds.
constexpr long kMostKilobytes = 100 * 1024;

// The hostile users' names in UTF-8, in the server's order (the list shows them the other way).
const std::string kHeading = "<h1>GROSS</h1>";
const std::string kComment = "<b>Zentrale<!--";
const std::string kPicture = "<img\xC2\xA0src=/dev/zero>";
const std::string kHyperlink = "=HYPERLINK(\"http://x\",\"y\")";
const std::string kCommand = "+cmd|'\xC2\xA0/C\xC2\xA0" "calc'!A0";
const std::string kMinus = "-2+3";
const std::string kSum = "@SUM(1)";
const std::string kAmpersand = "Müller&Söhne";
const std::string kLetters = "ÄÖÜäöüßÉéèêëàáâåæÆçÇñÑøØíìîïóòôõúùûÿÅıƒ";
const std::string kLettersBack = "ƒıÅÿûùúõôòóïîìíØøÑñÇçÆæåâáàëêèéÉßüöäÜÖÄ";
const std::string kTilde = "Zen~trale";
const std::vector<std::string> kNames = {kHeading, kComment, kPicture, kHyperlink, kCommand, kMinus,
                                         kSum,     kAmpersand, kLetters, kLettersBack, kTilde};

// The peak resident size of a process, in kilobytes (0 once it is gone).
long PeakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Watches a process's memory and ends it before it takes the machine: a fault that lets it grow
// grows it by a gigabyte a second.
class MemoryGuard {
public:
    explicit MemoryGuard(pid_t pid)
        : watcher_([this, pid] {
              while (!stop_) {
                  const long peak = PeakKilobytes(pid);
                  peak_ = std::max(peak_.load(), peak);
                  if (peak > 4 * kMostKilobytes)
                      ::kill(pid, SIGKILL);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~MemoryGuard()
    {
        stop_ = true;
        watcher_.join();
    }
    long Peak() const { return peak_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::thread watcher_;
};

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class TarvikrmAgainstAHostileServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {kTray, kPython}) {
            if (!fs::exists(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        if (!x_.Ready())
            GTEST_SKIP() << x_.Why();
        if (!bus_.Ready())
            GTEST_SKIP() << bus_.Why();
        fs::copy_file(TARVIKRM_PATH, program_);
        // Notices of every call, so that the names go to the notification service.
        WriteFileBytes(dir_.file("tarvikrm.INI"), "[Extras]\nNotifyConnectionUp=TRUE\nNotifyConnectionEnded=TRUE\n");
        ASSERT_TRUE(bus_.Record("org.freedesktop.Notifications", dir_.file("notices")));
        sim_.emplace(std::vector<std::string>{"--fault", "hostile", "--dial-time", "100", "--log", dir_.file("requests")});
        ASSERT_TRUE(sim_->Listening());
    }

    std::string Requests() const { return ReadFileBytes(dir_.file("requests")); }
    // The window answers: its poll goes on.
    bool Answering() const
    {
        const std::size_t polls = Count(Requests(), "CHANNELSTATUS");
        return WaitFor([&] { return Count(Requests(), "CHANNELSTATUS") >= polls + 2; }, 4000);
    }
    static void Ctl(const std::string& command, const std::string& name)
    {
        const ProgramResult result = RunProgram(TARVIKCTL_PATH, {command, name}, 5000);
        EXPECT_EQ(result.exitCode, 0) << command << " " << name << ": " << result.err;
    }
    std::string Host(const std::vector<std::string>& arguments) const
    {
        return RunProgram(STATUS_NOTIFIER_HOST_PATH, arguments, 10000).out;
    }
    // The tray's tool tip on the bus, as a host that reads markup in it shows it, without its
    // last line end.
    std::string TrayTip(const std::string& item) const
    {
        std::string tip = Host({"tooltip", item});
        if (!tip.empty())
            tip.pop_back();
        return tip;
    }
    // Until the tool tip names these users on channel 1 and 2, in this order.
    bool TipNames(const std::string& item, const std::vector<std::string>& names, std::string& tip) const
    {
        return WaitFor([&] {
            tip = TrayTip(item);
            std::istringstream lines(tip);
            std::size_t count = 0;
            for (std::string line; std::getline(lines, line); ++count) {
                if (count >= names.size() ||
                    line.rfind(names[count] + ": Kanal " + std::to_string(count + 1) + ", ", 0) != 0)
                    return false;
            }
            return count == names.size();
        });
    }
    // The names of the "Name" column of a CSV file, as a spreadsheet's reader sees them.
    static std::vector<std::string> CsvNames(const std::string& path)
    {
        const ProgramResult read = RunProgram(kPython, {"-c", "import csv, sys\n"
                                                              "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                              "    for row in csv.DictReader(f):\n"
                                                              "        print(row['Name'])\n",
                                                        path});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::vector<std::string> names;
        std::istringstream lines(read.out);
        for (std::string line; std::getline(lines, line);)
            names.push_back(line);
        return names;
    }
    // A tool tip of the program is a window of its own on the screen, wider than the tray's icon.
    bool ToolTipShown() const
    {
        std::istringstream windows(x_.Tool("xwininfo", {"-root", "-children"}));
        for (std::string line; std::getline(windows, line);) {
            const std::size_t named = line.find(" \"tarvikrm\": (\"tarvikrm\" \"tarvikrm\")  ");
            if (named != std::string::npos && std::stoi(line.substr(line.find(")  ", named) + 3)) > 64)
                return true;
        }
        return false;
    }
    // The texts of a picture the program takes of what a command opens (none: its window).
    std::string Screenshot(const std::string& file, std::optional<int> command = std::nullopt)
    {
        std::vector<std::string> arguments{"--screenshot", dir_.file(file), "--screenshot-after", "1"};
        if (command) {
            arguments.push_back("--screenshot-command");
            arguments.push_back(std::to_string(*command));
        }
        const ProgramResult result = RunProgram(program_, arguments, 20000);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return PictureTexts(dir_.file(file));
    }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    XSession x_{true};
    // A sanitized build holds freed memory back to catch its later use; that memory is the
    // sanitizer's, not the program's.
    ScopedEnv sanitizer_{"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                             ":quarantine_size_mb=0"};
    PrivateSessionBus bus_;
    std::optional<SimProcess> sim_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmAgainstAHostileServer, EveryNameShowsAsItIsWhileTheMonitorStaysSmallAndAnswers)
{
    // A tray on the session bus: the tool tip and the menu are read as its host gets them.
    BackgroundProgram host;
    ASSERT_TRUE(host.Start(STATUS_NOTIFIER_HOST_PATH, {"watch", dir_.file("items")}));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.file("items")); }));
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    std::optional<MemoryGuard> memory;
    memory.emplace(monitor.Pid());
    std::string item;
    ASSERT_TRUE(WaitFor([&] { return !(item = ReadFileBytes(dir_.file("items"))).empty(); }, 20000));
    item.pop_back();
    ASSERT_TRUE(WaitFor([&] { return Count(Requests(), "NEXTUSER") >= kNames.size(); }));

    // The menu: every name as it is, the items' mnemonics their own. Qt's menu on the bus turns
    // the first "&" of a text into the bus's mark, whoever wrote it (docs/tray.md), so the name
    // with one is looked at in the window's menus and the tray's own below.
    const std::string menu = "\n" + Host({"menu", item});
    for (const std::string& name : kNames) {
        if (name == kAmpersand)
            continue;
        SCOPED_TRACE(name);
        EXPECT_NE(menu.find("\n" + name + "\n  <" + name + "> an_wählen\n  <" + name + "> auf_legen (disabled)\n"),
                  std::string::npos)
            << menu;
    }

    // Once the tool tip tells of the line, the monitor has seen it as it found it: what comes up
    // from now on is new.
    std::string tip;
    ASSERT_TRUE(WaitFor([&] { return (tip = TrayTip(item)) == "Keine Verbindung"; })) << tip;

    // Two calls at a time, each pair hung up as the next comes: the tool tip names them as they are.
    const std::vector<std::vector<std::string>> pairs = {{kHeading, kComment}, {kPicture, kHyperlink},
                                                         {kCommand, kMinus},   {kSum, kLetters},
                                                         {kLettersBack}};
    for (const std::vector<std::string>& pair : pairs) {
        SCOPED_TRACE(pair.front());
        for (const std::string& name : pair)
            Ctl("connect", name);
        EXPECT_TRUE(TipNames(item, pair, tip)) << tip;
        for (const std::string& name : pair)
            Ctl("disconnect", name);
    }
    EXPECT_TRUE(WaitFor([&] { return (tip = TrayTip(item)) == "Keine Verbindung"; })) << tip;
    EXPECT_TRUE(Answering());

    // The "Verbindung" menu by the keyboard: its dial item's mnemonic is "w" for the first row,
    // "Zen~trale", and for "Müller&Söhne", three rows further down.
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window);
    for (const auto& [name, logged, down] : {std::tuple{kTilde, std::string("Zen~trale"), 0},
                                             std::tuple{kAmpersand, std::string("M\\x81ller&S\\x94hne"), 3}}) {
        SCOPED_TRACE(name);
        x_.Tool("xdotool", {"windowactivate", "--sync", *window});
        for (int i = 0; i < down; ++i)
            x_.Tool("xdotool", {"key", "--window", *window, "Down"});
        x_.Tool("xdotool", {"key", "--delay", "150", "alt+v", "w"});
        EXPECT_TRUE(WaitFor([&] { return Requests().find("CONNECT " + logged + "\n") != std::string::npos; }))
            << Requests().substr(Requests().size() > 600 ? Requests().size() - 600 : 0);
        EXPECT_TRUE(TipNames(item, {name}, tip)) << tip;
        Ctl("disconnect", name);
    }
    EXPECT_TRUE(WaitFor([&] { return TrayTip(item) == "Keine Verbindung"; }));

    // The notices: the first of each kind a minute, the first pair's.
    const std::string notices = ReadFileBytes(dir_.file("notices"));
    EXPECT_NE(notices.find("string \"&lt;h1&gt;GROSS&lt;/h1&gt; auf Kanal 1\""), std::string::npos) << notices;
    EXPECT_NE(notices.find("string \"&lt;h1&gt;GROSS&lt;/h1&gt;: Dauer "), std::string::npos) << notices;
    EXPECT_EQ(notices.find("<h1>"), std::string::npos) << notices;

    // The call log has every call once it ended; its window shows them and exports a selection.
    const std::string log = dir_.file("TARVIKRM.LOG");
    ASSERT_TRUE(WaitFor([&] { return Count(ReadFileBytes(log), "\r\n") >= kNames.size() + 1; })) << ReadFileBytes(log);
    x_.Tool("xdotool", {"windowactivate", "--sync", *window});
    x_.Tool("xdotool", {"key", "--delay", "150", "alt+f", "p"});
    const auto logWindow = x_.WaitForWindow("^Verbindungsprotokoll$");
    ASSERT_TRUE(logWindow);
    x_.Tool("xdotool", {"windowactivate", "--sync", *logWindow});
    // The first record, under the filter row, then every record, then "Auswahl exportieren...".
    x_.Tool("xdotool", {"mousemove", "--window", *logWindow, "60", "62", "click", "1"});
    x_.Tool("xdotool", {"key", "--delay", "150", "ctrl+a", "alt+e"});
    const auto exportDialog = x_.WaitForWindow("^Auswahl exportieren$");
    ASSERT_TRUE(exportDialog);
    // Its file name field has the keyboard once the dialog is the active window.
    ASSERT_TRUE(WaitFor([&] { return x_.ActiveWindow() == *exportDialog; })) << x_.ActiveWindow();
    const std::string exported = dir_.file("export.csv");
    x_.Tool("xdotool", {"type", "--delay", "5", exported});
    x_.Tool("xdotool", {"key", "--delay", "200", "Return"});
    EXPECT_TRUE(WaitFor([&] { return fs::exists(exported); }));
    EXPECT_TRUE(Answering());

    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_LT(memory->Peak(), kMostKilobytes);
    RecordProperty("peak_kilobytes_on_the_bus_tray", std::to_string(memory->Peak()));
    memory.reset();
    host.Stop(SIGTERM);

    // A spreadsheet's reader finds each name in its cell; one that it would take for a formula
    // has the quote before it that makes it text (docs/call-log.md).
    std::set<std::string> cells;
    for (const std::string& name : kNames)
        cells.insert(std::string("=+-@").find(name.front()) != std::string::npos ? "'" + name : name);
    for (const std::string& file : {log, exported}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> read = CsvNames(file);
        EXPECT_EQ(std::set<std::string>(read.begin(), read.end()), cells);
    }

    // An X tray: Qt shows the tool tip itself, which takes what looks like markup for markup.
    {
        BackgroundProgram tray;
        ASSERT_TRUE(tray.Start(kTray, {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32"}));
        ASSERT_TRUE(x_.WaitForWindow("^panel$"));
        BackgroundProgram onX;
        ASSERT_TRUE(onX.Start(program_, {}));
        MemoryGuard onXMemory(onX.Pid());
        // The icon's window, the one named after the program, once it sits in the tray.
        std::vector<std::string> windows;
        ASSERT_TRUE(WaitFor([&] {
            windows = x_.ProgramWindows("tarvikrm");
            return !windows.empty() && x_.Tool("xwininfo", {"-id", windows.front()}).find("IsViewable") != std::string::npos;
        }, 20000));
        Ctl("connect", kPicture);
        Ctl("connect", kComment);
        // Two polls: the monitor has seen both calls up.
        const std::size_t polls = Count(Requests(), "CHANNELSTATUS");
        ASSERT_TRUE(WaitFor([&] { return Count(Requests(), "CHANNELSTATUS") >= polls + 4; }));
        // As a user's pointer comes to rest on the icon; on a busy machine once more.
        bool tipShown = false;
        for (int attempt = 0; attempt < 3 && !tipShown; ++attempt) {
            x_.Tool("xdotool", {"mousemove", "--window", windows.front(), "4", "4"});
            x_.Tool("xdotool", {"mousemove", "--window", windows.front(), "8", "8"});
            tipShown = WaitFor([&] { return ToolTipShown(); }, 3000);
        }
        EXPECT_TRUE(tipShown) << "the tool tip comes up";
        EXPECT_TRUE(Answering());
        EXPECT_LT(onXMemory.Peak(), kMostKilobytes);
        RecordProperty("peak_kilobytes_on_the_x_tray", std::to_string(onXMemory.Peak()));
        x_.Tool("xdotool", {"mousemove", "10", "500"});
        EXPECT_EQ(onX.Stop(SIGTERM).exitCode, 0);
    }

    // The window's own pictures: the list, the pop-up menu of the selected first row, and the
    // call log's window, each with the texts it shows.
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    const std::string list = Screenshot("list.png");
    for (const std::string& name : kNames)
        EXPECT_NE(list.find("\t" + name + "\n"), std::string::npos) << name << " is not a row of\n" << list;
    const std::string popup = "\n" + Screenshot("popup.png", 258);
    EXPECT_NE(popup.find("\n<Zen~trale> an&wählen\tStrg+D\n<Zen~trale> auf&legen\tStrg+H"), std::string::npos) << popup;
    const std::string logTexts = Screenshot("log.png", 284);
    for (const std::string& name : kNames)
        EXPECT_NE(logTexts.find("\t" + name + "\t"), std::string::npos) << name << " is not in\n" << logTexts;
}

}  // namespace
