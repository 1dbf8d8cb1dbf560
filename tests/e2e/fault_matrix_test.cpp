// The monitor program against a server and a configuration file that go wrong in every way we
// know of. Each case runs the built tarvikrm and records three things: it survived (ended with 0
// on SIGTERM, no sanitizer report), it was responsive (polled again within 2 s after the fault
// ended), and what it lost (settings the configuration file held before, missing after). The
// rows it prints are the table of docs/fault-matrix.md, which a last test holds to them.
#include "support/file_bytes.h"
#include "support/plain_ini_reader.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <linux/fs.h>
#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kResumeLimit = 2000ms;
constexpr const char* kSeedSettings = "[Version]\nMajor=1\nMinor=0\n[Settings]\nPipe=\\PIPE\\TARVIK.CMD\n"
                                      "Columns=2147483651\nAlways on top=FALSE\n";
const std::vector<std::pair<std::string, std::string>> kSeedValues = {
    {"Columns", "2147483651"}, {"Always on top", "FALSE"}};

struct Row {
    std::string fault;
    std::string survived;
    std::string responsive;
    std::string lost;
    bool operator==(const Row&) const = default;
};

std::string TableLine(const Row& row)
{
    return "| " + row.fault + " | " + row.survived + " | " + row.responsive + " | " + row.lost + " |";
}

// The server's request log as it grows: each line with the time it was first seen here, which
// is within a sampling step of when the server heard it.
class RequestLog {
public:
    struct Line {
        std::string text;
        Clock::time_point seen;
    };
    explicit RequestLog(std::string path) : path_(std::move(path)) {}

    const std::vector<Line>& Lines()
    {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto now = Clock::now();
        std::size_t start = 0;
        for (std::size_t end; (end = chunk.find('\n', start)) != std::string::npos; start = end + 1)
            lines_.push_back({chunk.substr(start, end - start), now});
        offset_ += start;  // a line still being written is read whole next time
        return lines_;
    }

private:
    std::string path_;
    std::size_t offset_ = 0;
    std::vector<Line> lines_;
};

bool IsPoll(const std::string& line) { return line.rfind("CHANNELSTATUS", 0) == 0; }

bool SanitizerReported(const std::string& err)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "UndefinedBehaviorSanitizer"})
        if (err.find(mark) != std::string::npos)
            return true;
    return false;
}

// A file or directory that even the superuser cannot write: the immutable attribute where the
// file system has it, otherwise the mode (which is enough for everybody else).
class WriteProtection {
public:
    explicit WriteProtection(std::string path) : path_(std::move(path))
    {
        const bool directory = fs::is_directory(path_);
        fs::permissions(path_, directory ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
        immutable_ = SetImmutable(true);
    }
    ~WriteProtection()
    {
        if (immutable_)
            SetImmutable(false);
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    // Whether writing is refused to this process now.
    bool Holds() const { return ::access(path_.c_str(), W_OK) != 0; }

private:
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    bool immutable_ = false;
};

// One run of the monitor program beside a server, in directories of its own.
class MatrixRun {
public:
    MatrixRun()
    {
        // A link, not a copy, where it can be: the program keeps its profile beside the path it
        // was started by.
        std::error_code linkFailed;
        fs::create_hard_link(TARVIKRM_PATH, program_, linkFailed);
        if (linkFailed)
            fs::copy_file(TARVIKRM_PATH, program_);
        WriteFileBytes(Ini(), kSeedSettings);
    }

    std::string Ini() const { return dir_.file("tarvikrm.INI"); }
    std::string DirPath() const { return dir_.path(); }
    std::string LogPath() const { return dir_.file("requests.log"); }
    std::string File(const std::string& name) const { return dir_.file(name); }

    bool StartServer(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.end(), {"--log", LogPath(), "--dial-time", "0"});
        server_ = std::make_unique<SimProcess>(arguments);
        return server_->Listening();
    }
    SimProcess& Server() { return *server_; }
    void KillServer(int signal)
    {
        if (server_)
            server_->Stop(signal);
        server_.reset();
    }
    void SignalServer(int signal) { ::kill(server_->Program().Pid(), signal); }

    bool StartMonitor() { return monitor_.Start(program_, {}); }
    BackgroundProgram& Monitor() { return monitor_; }

    std::size_t LoggedLines() { return log_.Lines().size(); }
    const std::vector<RequestLog::Line>& Logged() { return log_.Lines(); }

    // Waits for a request line after the first `after` lines that matches; its index.
    std::optional<std::size_t> FindRequest(std::size_t after, const std::function<bool(const std::string&)>& match,
                                           std::chrono::milliseconds limit)
    {
        const auto until = Clock::now() + limit;
        for (;;) {
            const auto& lines = log_.Lines();
            for (std::size_t i = after; i < lines.size(); ++i)
                if (match(lines[i].text))
                    return i;
            after = std::max(after, lines.size());
            if (Clock::now() >= until || !monitor_.Running())
                return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }
    // The same, with the time the line was seen.
    std::optional<Clock::time_point> WaitForRequest(std::size_t after, const std::function<bool(const std::string&)>& match,
                                                    std::chrono::milliseconds limit)
    {
        const auto found = FindRequest(after, match, limit);
        return found ? std::optional(log_.Lines()[*found].seen) : std::nullopt;
    }

    // Polled again within the limit after the fault ended at `ended` with `after` lines logged.
    bool ResumedPolling(std::size_t after, Clock::time_point ended)
    {
        const auto polled = WaitForRequest(after, IsPoll, 4 * kResumeLimit);
        if (polled)
            std::printf("polling resumed %lld ms after the fault ended\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(*polled - ended).count()));
        return polled && *polled - ended <= kResumeLimit;
    }

    // Until the monitor has set itself up and polls: the server has heard both.
    bool WaitUntilPolling() { return WaitForRequest(0, IsPoll, 15s).has_value(); }

    // SIGTERM; whether it ended the ordinary way, without a sanitizer's report.
    bool EndsCleanly()
    {
        result_ = monitor_.Stop(SIGTERM, 15000);
        if (SanitizerReported(result_.err) || result_.exitCode != 0)
            std::printf("monitor ended with %d (signal %d%s):\n%s\n", result_.exitCode, result_.termSignal,
                        result_.timedOut ? ", killed after waiting" : "", result_.err.c_str());
        return !result_.timedOut && result_.exitCode == 0 && !SanitizerReported(result_.err);
    }
    const ProgramResult& Result() const { return result_; }

    // What of the seeded settings the profile no longer holds; "no" when it holds all, and the
    // file reads as plain INI with no temporary file of a save left beside it.
    std::string Lost(const std::vector<std::pair<std::string, std::string>>& expected = kSeedValues) const
    {
        const auto reading = ReadWithPlainIniReader(Ini());
        if (!reading)
            return "unchecked";
        if (!reading->read)
            return "unreadable file";
        std::string lost;
        for (const auto& [key, value] : expected) {
            bool found = false;
            for (const PlainIniEntry& entry : reading->entries)
                found = found || (entry.key == key && entry.value == value);
            if (!found)
                lost += (lost.empty() ? "" : ", ") + key;
        }
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path().filename().string().rfind(".tarvikrm.INI.", 0) == 0)
                lost += (lost.empty() ? "" : ", ") + std::string("temporary file left");
        return lost.empty() ? "no" : lost;
    }

private:
    TempPipeRoot pipeRoot_;
    TempDir dir_;
    std::string program_ = dir_.file("tarvikrm");
    std::unique_ptr<SimProcess> server_;
    BackgroundProgram monitor_;
    ProgramResult result_;
    RequestLog log_{dir_.file("requests.log")};
};

// The seeded profile has no placement: one in the file shows that the shutdown saved.
bool SavedAPlacement(const std::string& ini)
{
    const std::string profile = ReadFileBytes(ini);
    const auto main = profile.find("Main=hex:");
    return main != std::string::npos && profile.substr(main + 9, 240) != std::string(240, '0');
}

const char* YesNo(bool yes) { return yes ? "yes" : "no"; }

// A server fault between two healthy stretches: `begin` makes it, `end` ends it `hold` later.
Row ServerFault(const std::string& name, std::vector<std::string> serverArguments,
                const std::function<void(MatrixRun&)>& begin, const std::function<void(MatrixRun&)>& end,
                std::chrono::milliseconds hold = 1500ms)
{
    MatrixRun run;
    EXPECT_TRUE(run.StartServer(serverArguments));
    EXPECT_TRUE(run.StartMonitor());
    EXPECT_TRUE(run.WaitUntilPolling());
    begin(run);
    // By default long enough for the monitor to meet the fault on several polls and a rebuild.
    std::this_thread::sleep_for(hold);
    const std::size_t before = run.LoggedLines();
    const auto ended = Clock::now();
    end(run);
    const bool responsive = run.ResumedPolling(before, ended);
    const bool survived = run.EndsCleanly();
    return {name, YesNo(survived), YesNo(responsive), run.Lost()};
}

Row SwitchedFault(const std::string& name, const std::string& fault)
{
    return ServerFault(name, {"--faults-off", "--fault", fault}, [](MatrixRun& run) { run.SignalServer(SIGUSR1); },
                       [](MatrixRun& run) { run.SignalServer(SIGUSR2); });
}

bool IsListRequest(const std::string& line) { return line == "FIRSTUSER" || line == "NEXTUSER"; }

// The server misbehaves from the start in a way that has no end; responsive: it polls within
// the limit once it has read the user list (a read no other request interrupts), while a user
// is dialled.
Row ConstantServerFault(const std::string& name,
                        const std::function<std::vector<std::string>(const MatrixRun&)>& serverArguments)
{
    MatrixRun run;
    EXPECT_TRUE(run.StartServer(serverArguments(run)));
    EXPECT_TRUE(run.StartMonitor());
    const auto polled = run.FindRequest(0, IsPoll, 30s);
    EXPECT_TRUE(polled);
    bool responsive = false;
    if (polled && *polled > 0 && IsListRequest(run.Logged()[*polled - 1].text)) {
        const auto listEnd = run.Logged()[*polled - 1].seen;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(run.Logged()[*polled].seen - listEnd);
        std::printf("%zu list requests, the first poll %lld ms after the last\n", *polled,
                    static_cast<long long>(waited.count()));
        responsive = waited <= kResumeLimit;
    }
    // A channel naming the user as the spoilt list does: the row it updates has that name.
    RunProgram(TARVIKCTL_PATH, {"connect", "Zentrale"});
    std::this_thread::sleep_for(1500ms);
    const bool survived = run.EndsCleanly();
    return {name, YesNo(survived), YesNo(responsive), run.Lost()};
}

// The configuration file is spoilt before the start; the server is fine.
Row ConfigFault(const std::string& name, const std::string& contents,
                const std::vector<std::pair<std::string, std::string>>& kept)
{
    MatrixRun run;
    WriteFileBytes(run.Ini(), contents);
    EXPECT_TRUE(run.StartServer());
    EXPECT_TRUE(run.StartMonitor());
    const auto listed = run.WaitForRequest(0, [](const std::string& line) { return line == "FIRSTUSER"; }, 30s);
    EXPECT_TRUE(listed);
    const bool responsive = listed && run.ResumedPolling(0, *listed);
    const bool survived = run.EndsCleanly();
    return {name, YesNo(survived), YesNo(responsive), run.Lost(kept)};
}

// The configuration cannot be written: start-up asks for another place with its path dialog
// and waits; SIGTERM closes the dialog, which ends the program with 0. The file is untouched.
Row UnwritableConfig(const std::string& name, bool wholeDirectory)
{
    MatrixRun run;
    EXPECT_TRUE(run.StartServer());
    const std::string before = ReadFileBytes(run.Ini());
    WriteProtection protection(wholeDirectory ? run.DirPath() : run.Ini());
    if (!protection.Holds())
        return {name, "skipped", "skipped", "skipped"};
    EXPECT_TRUE(run.StartMonitor());
    std::this_thread::sleep_for(2000ms);
    // The monitor window never came: nothing asked the server.
    const bool waitsForTheUser = run.Monitor().Running() && run.LoggedLines() == 0;
    const bool survived = run.EndsCleanly();
    const bool untouched = ReadFileBytes(run.Ini()) == before;
    return {name, YesNo(survived), waitsForTheUser ? "path dialog" : "no", untouched ? "no" : "file changed"};
}

std::string UsersFile(const MatrixRun& run, int count)
{
    std::ostringstream users;
    for (int i = 0; i < count; ++i)
        users << "user" << i << " 0" << 301000 + i << " X.75\n";
    users << "Zentrale 0301234567 X.75\n";
    WriteFileBytes(run.File("users"), users.str());
    return run.File("users");
}

std::string LargeProfile()
{
    std::string text = kSeedSettings;
    text += "[Elsewhere]\n";
    const std::string value(100, 'v');
    for (int i = 0; text.size() < 10 * 1024 * 1024; ++i)
        text += "key" + std::to_string(i) + "=" + value + "\n";
    return text;
}

// SIGTERM at moments drawn from seed, from the start to well after the first poll: whatever it
// meets, the profile is one whole file.
Row SigtermAtRandomMoments(const std::string& name, unsigned seed, int runs)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 2500);
    bool survived = true;
    std::string lost = "no";
    for (int i = 0; i < runs; ++i) {
        MatrixRun run;
        EXPECT_TRUE(run.StartServer());
        EXPECT_TRUE(run.StartMonitor());
        const int delay = delayMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // A signal before the program's own first line ends it as it ends any program; from
        // there on it is taken and the program ends the ordinary way.
        const bool clean = run.EndsCleanly() || (run.Result().termSignal == SIGTERM && !SanitizerReported(run.Result().err));
        survived = survived && clean;
        if (const std::string runLost = run.Lost(); runLost != "no")
            lost = runLost + " (SIGTERM after " + std::to_string(delay) + " ms)";
    }
    return {name, YesNo(survived), "-", lost};
}

Row KilledThenStartedAgain(const std::string& name)
{
    MatrixRun run;
    EXPECT_TRUE(run.StartServer());
    EXPECT_TRUE(run.StartMonitor());
    EXPECT_TRUE(run.WaitUntilPolling());
    run.Monitor().Stop(SIGKILL);
    const std::size_t before = run.LoggedLines();
    const auto started = Clock::now();
    EXPECT_TRUE(run.StartMonitor());
    const bool responsive = run.ResumedPolling(before, started);
    const bool survived = run.EndsCleanly();
    return {name, YesNo(survived), YesNo(responsive), run.Lost()};
}

Row FileSizeLimitDuringTheSave(const std::string& name)
{
    MatrixRun run;
    EXPECT_TRUE(run.StartServer());
    EXPECT_TRUE(run.StartMonitor());
    EXPECT_TRUE(run.WaitUntilPolling());
    const std::string before = ReadFileBytes(run.Ini());
    // Once start-up's own test save is behind it: only the save at the end meets the limit.
    const rlimit limit{64, 64};
    EXPECT_EQ(::prlimit(run.Monitor().Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    const bool survived = run.EndsCleanly();
    const bool untouched = ReadFileBytes(run.Ini()) == before;
    return {name, YesNo(survived), "-", untouched ? run.Lost() : "file changed"};
}

std::function<std::vector<std::string>(const MatrixRun&)> Faulty(const char* fault)
{
    return [fault](const MatrixRun&) { return std::vector<std::string>{"--fault", fault}; };
}

struct MatrixCase {
    const char* id;
    Row expected;
    std::function<Row(const std::string& name)> run;
};

const std::vector<MatrixCase>& Cases()
{
    static const std::vector<MatrixCase> cases = {
        {"ServerAbsentAtStart", {"server absent at start", "yes", "yes", "no"},
         [](const std::string& name) {
             MatrixRun run;
             EXPECT_TRUE(run.StartMonitor());
             std::this_thread::sleep_for(2000ms);
             const auto started = Clock::now();
             EXPECT_TRUE(run.StartServer());
             const bool responsive = run.ResumedPolling(0, started);
             const bool survived = run.EndsCleanly();
             return Row{name, YesNo(survived), YesNo(responsive), run.Lost()};
         }},
        {"ServerKilledMidSession", {"server killed (SIGKILL) mid-session", "yes", "yes", "no"},
         [](const std::string& name) {
             return ServerFault(name, {}, [](MatrixRun& run) { run.KillServer(SIGKILL); },
                                [](MatrixRun& run) { EXPECT_TRUE(run.StartServer()); });
         }},
        {"ServerNeverAnswers", {"server never answers", "yes", "yes", "no"},
         [](const std::string& name) { return SwitchedFault(name, "delay:3600000"); }},
        {"ServerRestarted", {"server restarted", "yes", "yes", "no"},
         [](const std::string& name) {
              return ServerFault(name, {}, [](MatrixRun& run) { run.KillServer(SIGTERM); },
                                [](MatrixRun& run) { EXPECT_TRUE(run.StartServer()); }, 0ms);
         }},
        {"TimeoutReplies", {"\"TIMEOUT\" replies", "yes", "yes", "no"},
         [](const std::string& name) { return SwitchedFault(name, "timeout"); }},
        {"ShortReplies", {"short replies", "yes", "yes", "no"},
         [](const std::string& name) { return SwitchedFault(name, "short"); }},
        {"OversizeReplies", {"oversize replies", "yes", "yes", "no"},
         [](const std::string& name) { return SwitchedFault(name, "oversize:4000"); }},
        {"GarbageReplies", {"garbage replies", "yes", "yes", "no"},
         [](const std::string& name) { return SwitchedFault(name, "garbage:256"); }},
        {"FiveThousandUsers", {"5,000 users", "yes", "yes", "no"},
         [](const std::string& name) {
             return ConstantServerFault(name, [](const MatrixRun& run) {
                 return std::vector<std::string>{"--users", UsersFile(run, 5000)};
             });
         }},
        {"EndlessUserList", {"user list that never ends", "yes", "yes", "no"},
         [](const std::string& name) { return ConstantServerFault(name, Faulty("endless")); }},
        {"Cp850Names", {"names with code page 850 bytes", "yes", "yes", "no"},
         [](const std::string& name) { return ConstantServerFault(name, Faulty("cp850")); }},
        {"LongTokens", {"names as 255-byte tokens", "yes", "yes", "no"},
         [](const std::string& name) { return ConstantServerFault(name, Faulty("longname")); }},
        {"CrLfInNames", {"names with CR/LF", "yes", "yes", "no"},
         [](const std::string& name) { return ConstantServerFault(name, Faulty("crlf")); }},
        {"ConfigFileReadOnly", {"configuration file read-only", "yes", "path dialog", "no"},
         [](const std::string& name) { return UnwritableConfig(name, false); }},
        {"ConfigDirectoryReadOnly", {"configuration directory read-only", "yes", "path dialog", "no"},
         [](const std::string& name) { return UnwritableConfig(name, true); }},
        {"ConfigFileCorrupt", {"configuration file corrupt", "yes", "yes", "no"},
         [](const std::string& name) {
             return ConfigFault(name,
                                "[Settings\nColumns=2147483651\n=\n[]\nPipe\n\x01\x02=\x03\n[Settings]\n"
                                "Always on top=FALSE\nColumns=2147483651\n[Window]\nMain=hex:zz\n",
                                kSeedValues);
         }},
        {"ConfigFileTruncated", {"configuration file truncated", "yes", "yes", "no"},
         [](const std::string& name) {
             return ConfigFault(name, std::string(kSeedSettings) + "[Window]\nMain=hex:0000000001000000ff", kSeedValues);
         }},
        {"ConfigFileBinary", {"configuration file binary", "yes", "yes", "no"},
         [](const std::string& name) {
             std::string bytes(4096, '\0');
             std::mt19937 random(850);
             for (char& c : bytes)
                 c = static_cast<char>(random());
             return ConfigFault(name, bytes, {});
         }},
        {"ConfigFileTenMegabytes", {"configuration file of 10 MB", "yes", "yes", "no"},
         [](const std::string& name) {
             auto kept = kSeedValues;
             kept.emplace_back("key1000", std::string(100, 'v'));
             return ConfigFault(name, LargeProfile(), kept);
         }},
        {"FileSizeLimitDuringSave", {"disk full during the save (file-size limit)", "yes", "-", "no"},
         FileSizeLimitDuringTheSave},
        {"SigtermAtRandomMoments1", {"SIGTERM at random moments (runs 1-5)", "yes", "-", "no"},
         [](const std::string& name) { return SigtermAtRandomMoments(name, 1, 5); }},
        {"SigtermAtRandomMoments2", {"SIGTERM at random moments (runs 6-10)", "yes", "-", "no"},
         [](const std::string& name) { return SigtermAtRandomMoments(name, 2, 5); }},
        {"SigtermAtRandomMoments3", {"SIGTERM at random moments (runs 11-15)", "yes", "-", "no"},
         [](const std::string& name) { return SigtermAtRandomMoments(name, 3, 5); }},
        {"SigtermAtRandomMoments4", {"SIGTERM at random moments (runs 16-20)", "yes", "-", "no"},
         [](const std::string& name) { return SigtermAtRandomMoments(name, 4, 5); }},
        {"SigkillThenNewStart", {"SIGKILL, then a new start", "yes", "yes", "no"}, KilledThenStartedAgain},
    };
    return cases;
}

void PrintTo(const MatrixCase& c, std::ostream* out) { *out << c.id; }

class FaultMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(FaultMatrix, SurvivesRecoversAndLosesNothing)
{
    const MatrixCase& c = GetParam();
    const Row row = c.run(c.expected.fault);
    std::printf("%s\n", TableLine(row).c_str());
    if (row.survived == "skipped")
        GTEST_SKIP() << "this user can write whatever the file's mode says, and the file system has no immutable files";
    EXPECT_EQ(TableLine(row), TableLine(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultMatrix, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& param) { return std::string(param.param.id); });

TEST(FaultMatrixTable, TheDocumentedTableIsTheOneTheSuiteChecks)
{
    std::ifstream doc(std::string(TARVIK_SOURCE_DIR) + "/docs/fault-matrix.md");
    ASSERT_TRUE(doc) << "docs/fault-matrix.md";
    std::vector<std::string> documented;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| fault |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (inTable && line.rfind("|---", 0) == 0)
            continue;
        if (inTable && line.rfind("| ", 0) != 0)
            break;
        if (inTable)
            documented.push_back(line);
    }
    std::vector<std::string> checked;
    for (const MatrixCase& c : Cases())
        checked.push_back(TableLine(c.expected));
    EXPECT_EQ(documented, checked);
}

// Against the server that stops answering, SIGTERM ends the program at once: the request that
// waits for the server is dropped, not waited for, and the settings are saved.
TEST(NeverAnsweringServer, SigtermEndsTheProgramWithoutWaitingForTheReply)
{
    MatrixRun run;
    ASSERT_TRUE(run.StartServer({"--faults-off", "--fault", "delay:3600000"}));
    ASSERT_TRUE(run.StartMonitor());
    ASSERT_TRUE(run.WaitUntilPolling());
    run.SignalServer(SIGUSR1);
    // Once the server has switched, the next request it hears is one it will never answer.
    std::this_thread::sleep_for(100ms);
    const std::size_t before = run.LoggedLines();
    ASSERT_TRUE(run.WaitForRequest(before, [](const std::string&) { return true; }, 5s));
    const auto asked = Clock::now();
    const bool survived = run.EndsCleanly();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    std::printf("SIGTERM to the end of the program: %lld ms\n", static_cast<long long>(took.count()));
    EXPECT_TRUE(survived) << run.Result().err;
    // Waiting for the reply would have taken the whole reply time-out.
    EXPECT_LT(took, 2000ms);
    EXPECT_EQ(run.Lost(), "no");
    EXPECT_TRUE(SavedAPlacement(run.Ini())) << ReadFileBytes(run.Ini());
}

}  // namespace

namespace {

// A list that never ends is read in the event loop: SIGTERM in the middle of it ends the program
// the ordinary way.
TEST(EndlessUserList, SigtermWhileTheListIsReadEndsTheProgramAndSavesTheSettings)
{
    MatrixRun run;
    ASSERT_TRUE(run.StartServer({"--fault", "endless"}));
    ASSERT_TRUE(run.StartMonitor());
    ASSERT_TRUE(run.FindRequest(2000, IsListRequest, 15s));
    const bool survived = run.EndsCleanly();
    EXPECT_TRUE(survived) << run.Result().err;
    EXPECT_EQ(run.Lost(), "no");
    EXPECT_TRUE(SavedAPlacement(run.Ini())) << ReadFileBytes(run.Ini());
    std::printf("%zu list requests when SIGTERM came\n", run.LoggedLines());
}

}  // namespace
