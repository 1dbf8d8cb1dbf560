// The running monitor as a screen reader meets it: on a private X display with a private session
// bus and its accessibility bus, read over that bus (read_accessible_monitor.py, with the
// system's pyatspi) while the monitor watches the simulated server. From what it reads alone one
// can tell which connection is up on which channel and whether the server answers.
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kAccessibilityBus = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kSystemPython = "/usr/bin/python3";  // the one with Debian's pyatspi

// One reading of the monitor over the accessibility bus.
struct Reading {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    int cells = -1;
    std::map<std::string, std::string> lamps;  // name: description

    const std::vector<std::string>* Row(const std::string& name) const
    {
        for (const auto& row : rows) {
            if (row.size() > 1 && row[1] == name)
                return &row;
        }
        return nullptr;
    }
    std::string Lamp(const std::string& name) const
    {
        const auto found = lamps.find(name);
        return found == lamps.end() ? std::string("<none>") : found->second;
    }
};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

class TarvikrmForAScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kBusDaemon) || !fs::exists(kAccessibilityBus))
            GTEST_SKIP() << "dbus-daemon or at-spi2-core is not installed (scripts/setup installs them)";
        if (RunProgram(kSystemPython, {"-c", "import pyatspi"}).exitCode != 0)
            GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it)";
        if (!x_.Ready())
            GTEST_SKIP() << x_.Why();
        fs::copy_file(TARVIKRM_PATH, program_);
        fs::copy_file(TARVIK_SOURCE_DIR "/data/TARVIKRM.ERR", dir_.file("TARVIKRM.ERR"));
        ASSERT_TRUE(bus_.Start(kBusDaemon, {"--session", "--nofork", "--nopidfile", "--address=" + address_}));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.file("bus")); }));
        ASSERT_TRUE(accessibilityBus_.Start(kAccessibilityBus, {"--launch-immediately"}));
    }

    Reading Read() const
    {
        Reading reading;
        const ProgramResult result =
            RunProgram(kSystemPython, {TARVIK_SOURCE_DIR "/tests/e2e/read_accessible_monitor.py", "tarvikrm"}, 5000);
        if (result.exitCode != 0)
            return reading;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields = Fields(line);
            const std::string kind = fields.front();
            fields.erase(fields.begin());
            if (kind == "TITLES")
                reading.titles = fields;
            else if (kind == "ROW")
                reading.rows.push_back(fields);
            else if (kind == "CELLS" && !fields.empty())
                reading.cells = std::stoi(fields[0]);
            else if (kind == "LAMP" && fields.size() == 2)
                reading.lamps[fields[0]] = fields[1];
        }
        return reading;
    }
    // Reads until the reading satisfies condition; the last reading.
    Reading ReadUntil(const std::function<bool(const Reading&)>& condition, int timeoutMs = 15000) const
    {
        Reading reading;
        WaitFor([&] { return condition(reading = Read()); }, timeoutMs);
        return reading;
    }

    TempPipeRoot pipeRoot_;
    XSession x_{false};
    TempDir dir_;
    std::string address_ = "unix:path=" + dir_.file("bus");
    ScopedEnv busEnv_{"DBUS_SESSION_BUS_ADDRESS", address_};
    ScopedEnv alwaysOn_{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"};
    ScopedEnv accessible_{"QT_ACCESSIBILITY", "1"};
    BackgroundProgram bus_;
    BackgroundProgram accessibilityBus_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmForAScreenReader, TellsWhichConnectionIsUpOnWhichChannelAndWhetherTheServerAnswers)
{
    std::optional<SimProcess> sim;
    sim.emplace(std::vector<std::string>{"--dial-time", "100"});
    ASSERT_TRUE(sim->Listening());
    ASSERT_EQ(RunProgram(TARVIKCTL_PATH, {"connect", "Zentrale"}).exitCode, 0);
    BackgroundProgram tarvikrm;
    ASSERT_TRUE(tarvikrm.Start(program_, {}));

    Reading reading = ReadUntil([](const Reading& r) {
        const auto* row = r.Row("Zentrale");
        return row && row->front() == "verbunden auf Kanal 1" && r.Lamp("Lampe Kanal 1") == "verbunden mit Zentrale";
    });
    const auto* connected = reading.Row("Zentrale");
    ASSERT_NE(connected, nullptr) << "the list as read: " << reading.rows.size() << " rows";
    const auto* idle = reading.Row("Büro-Köln");
    ASSERT_NE(idle, nullptr);

    // The columns on the screen, and none besides: the autodial column is never shown.
    const std::vector<std::string> titles{"Status", "Name", "Rufnummer", "Protokoll", "#", "RxKB", "TxKB",
                                          "RxP", "TxP", "Dauer", "B/s", "Kosten", "CAPI-Status"};
    EXPECT_EQ(reading.titles, titles);
    EXPECT_EQ(reading.cells, static_cast<int>(reading.rows.size() * titles.size()));
    ASSERT_EQ(connected->size(), titles.size());
    EXPECT_EQ(connected->front(), "verbunden auf Kanal 1");
    EXPECT_EQ(connected->at(4), "1");
    EXPECT_EQ(connected->back(), "0000: Kein Fehler") << "the code with its text, as the cell shows it";
    EXPECT_EQ(idle->front(), "nicht verbunden");
    for (const auto& row : reading.rows)
        EXPECT_TRUE(row.front() == "nicht verbunden" || row.front().starts_with("verbunden auf Kanal ") ||
                    row.front() == "wählt")
            << row[1] << ": " << row.front();

    EXPECT_EQ(reading.Lamp("Lampe Kanal 2"), "frei");
    EXPECT_EQ(reading.Lamp("Lampe Tarvik"), "Server erreichbar");

    sim->Stop(SIGTERM);
    sim.reset();
    reading = ReadUntil([](const Reading& r) { return r.Lamp("Lampe Tarvik").starts_with("Server nicht erreichbar"); });
    EXPECT_TRUE(reading.Lamp("Lampe Tarvik").starts_with("Server nicht erreichbar seit "))
        << reading.Lamp("Lampe Tarvik");
    EXPECT_EQ(tarvikrm.Stop(SIGTERM).exitCode, 0);
}

}  // namespace
