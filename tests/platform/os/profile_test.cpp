#include "platform/os/profile.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/plain_ini_reader.h"
#include "support/scoped_env.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

class OpenedProfile {
public:
    explicit OpenedProfile(const std::string& path) : handle_(PrfOpenProfile(path)) {}
    ~OpenedProfile() { PrfCloseProfile(handle_); }
    OpenedProfile(const OpenedProfile&) = delete;
    OpenedProfile& operator=(const OpenedProfile&) = delete;
    operator HINI() const { return handle_; }

private:
    HINI handle_;
};

std::string QueryText(HINI profile, const char* application, const char* key)
{
    char buffer[1024];
    PrfQueryProfileString(profile, application, key, "<missing>", buffer, sizeof buffer);
    return buffer;
}

std::optional<std::string> QueryBytes(HINI profile, const char* application, const char* key)
{
    std::string buffer(4096, '\0');
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    if (!PrfQueryProfileData(profile, application, key, buffer.data(), &length))
        return std::nullopt;
    buffer.resize(length);
    return buffer;
}

bool HasZeroByte(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string KeyFor(std::size_t index) { return std::string("k").append(std::to_string(index)); }

struct AwkwardText {
    std::string bytes;
    bool plainAsValue;  // an ordinary INI reader sees the value exactly as it is
};

// Texts that a naive INI writer would lose or corrupt, and a few it must leave alone.
const std::vector<AwkwardText>& AwkwardTexts()
{
    static const std::vector<AwkwardText> texts = {
        {"plain text", true},
        {"\\PIPE\\TARVIK.CMD", true},
        {"Grüße aus Köln", true},
        {"%(interpolation)s", true},
        {"a=b:c", true},
        {"#not a comment", true},
        {";not a comment", true},
        {"[not a header]", true},
        {"DEFAULT", true},
        {"\\x41 is no escape", true},
        {"", true},
        {" leading", false},
        {"trailing ", false},
        {"\ttab", false},
        {"\"quoted\"", false},
        {"\"", false},
        {"hex:00ff", false},
        {"hex:", false},
        {"line\nbreak", false},
        {"cr\rlf\r\n", false},
        {"\x01\x7f", false},
        {"\xff\xfe\x80 not UTF-8", false},
        {"\x81 code page 850", false},
        {"\xc0\x80 overlong", false},
        {"\xed\xa0\x80 surrogate", false},
        {"next\xc2\x85line", false},
        {"line\xe2\x80\xa8separator", false},
        {"ideographic space\xe3\x80\x80", false},
        {"\xc2\xa0no-break space", false},
        {"back\\slash\\", true},
        {"\0"s, false},
        {std::string(120, '\0'), false},
        {"a\0b"s, false},
    };
    return texts;
}

// Writes every awkward text as a value, as data, as a key and as an application name; returns
// how many entries that made.
std::size_t WriteAwkwardProfile(const std::string& path)
{
    OpenedProfile profile(path);
    std::size_t entries = 0;
    const auto& texts = AwkwardTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i].bytes;
        const std::string key = KeyFor(i);
        EXPECT_TRUE(PrfWriteProfileData(profile, "Data", key.c_str(), text.data(),
                                        static_cast<std::uint32_t>(text.size())));
        ++entries;
        if (HasZeroByte(text))
            continue;
        EXPECT_TRUE(PrfWriteProfileString(profile, "Text", key.c_str(), text.c_str()));
        EXPECT_TRUE(PrfWriteProfileString(profile, "Keys", text.c_str(), key.c_str()));
        EXPECT_TRUE(PrfWriteProfileString(profile, text.c_str(), "k", key.c_str()));
        entries += 3;
    }
    return entries;
}

TEST(Profile, AnyByteStringSurvivesAsValueDataKeyAndApplication)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    WriteAwkwardProfile(path);

    OpenedProfile profile(path);
    const auto& texts = AwkwardTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i].bytes;
        const std::string key = KeyFor(i);
        SCOPED_TRACE(key);
        EXPECT_EQ(QueryBytes(profile, "Data", key.c_str()), text);
        if (HasZeroByte(text))
            continue;
        EXPECT_EQ(QueryText(profile, "Text", key.c_str()), text);
        EXPECT_EQ(QueryText(profile, "Keys", text.c_str()), key);
        EXPECT_EQ(QueryText(profile, text.c_str(), "k"), key);
    }
}

TEST(Profile, PlainIniReaderReadsEveryEntry)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    const std::size_t written = WriteAwkwardProfile(path);

    const auto reading = ReadWithPlainIniReader(path);
    if (!reading)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(reading->read) << reading->error;
    EXPECT_EQ(reading->entries.size(), written);
    const auto& texts = AwkwardTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].plainAsValue)
            continue;
        const PlainIniEntry expected{"Text", KeyFor(i), texts[i].bytes};
        EXPECT_NE(std::find(reading->entries.begin(), reading->entries.end(), expected),
                  reading->entries.end())
            << texts[i].bytes;
    }
}

TEST(Profile, QueryStringCutsToTheBufferAndCountsTheZero)
{
    struct Case {
        const char* name;
        const char* stored;  // nullptr: the key is missing
        const char* defaultText;
        std::uint32_t bufferLength;
        std::string expectedText;
        std::uint32_t expectedResult;
    };
    const Case cases[] = {
        {"stored, fits", "abcdef", "x", 7, "abcdef", 7},
        {"stored, cut", "abcdef", "x", 4, "abc", 4},
        {"stored, room for the zero only", "abcdef", "x", 1, "", 1},
        {"stored empty, no default", "", nullptr, 10, "", 1},
        {"missing, no default", nullptr, nullptr, 10, "", 0},
        {"missing, default", nullptr, "dflt", 10, "dflt", 5},
        {"missing, default cut", nullptr, "dflt", 3, "df", 3},
    };
    TempDir dir;
    OpenedProfile profile(dir.file("p.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", c.stored));
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(PrfQueryProfileString(profile, "A", "k", c.defaultText, buffer, c.bufferLength),
                  c.expectedResult);
        EXPECT_EQ(std::string(buffer), c.expectedText);
    }

    const char data[] = {'a', '\0', 'b'};
    ASSERT_TRUE(PrfWriteProfileData(profile, "A", "k", data, sizeof data));
    char buffer[16];
    EXPECT_EQ(PrfQueryProfileString(profile, "A", "k", nullptr, buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "a");
}

TEST(Profile, QueryIntReadsTheLeadingNumber)
{
    struct Case {
        const char* stored;  // nullptr: missing
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" \t7x", 7},
        {"-5", -5},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"- 4", 0},
        {"2147483647", 2147483647},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
        {nullptr, -42},
    };
    TempDir dir;
    OpenedProfile profile(dir.file("p.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "n", c.stored));
        EXPECT_EQ(PrfQueryProfileInt(profile, "A", "n", -42), c.expected);
    }
}

TEST(Profile, QueryDataFailsWhenMissingOrLongerThanTheBuffer)
{
    TempDir dir;
    OpenedProfile profile(dir.file("p.ini"));
    const std::string stored = "0123456789";
    ASSERT_TRUE(PrfWriteProfileData(profile, "A", "d", stored.data(), 10));

    char buffer[20] = {};
    std::uint32_t length = 20;
    EXPECT_TRUE(PrfQueryProfileData(profile, "A", "d", buffer, &length));
    EXPECT_EQ(std::string(buffer, length), stored);

    length = 4;
    EXPECT_FALSE(PrfQueryProfileData(profile, "A", "d", buffer, &length));
    EXPECT_EQ(length, 4u);

    length = 20;
    EXPECT_FALSE(PrfQueryProfileData(profile, "A", "missing", buffer, &length));
    EXPECT_EQ(length, 0u);
}

TEST(Profile, NullTextRemovesAKeyAndNullKeyTheWholeApplication)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    {
        OpenedProfile profile(path);
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "one", "1"));
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "two", "2"));
        ASSERT_TRUE(PrfWriteProfileData(profile, "B", "x", "\x01\x02", 2));
        ASSERT_TRUE(PrfWriteProfileString(profile, "B", "y", "z"));
        ASSERT_TRUE(PrfWriteProfileString(profile, "C", "Always on top", " spaced"));
        ASSERT_TRUE(PrfWriteProfileString(profile, "D", "only", "1"));

        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "one", nullptr));
        ASSERT_TRUE(PrfWriteProfileString(profile, "B", nullptr, nullptr));
        ASSERT_TRUE(PrfWriteProfileData(profile, "D", "only", nullptr, 0));
        EXPECT_EQ(QueryText(profile, "B", "y"), "<missing>");

        // What stood behind a removed key or application is still found and changed in place.
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "two", "22"));
        ASSERT_TRUE(PrfWriteProfileString(profile, "C", "Always on top", "x"));
        ASSERT_TRUE(PrfWriteProfileString(profile, "B", "y", "back"));
        EXPECT_EQ(QueryText(profile, "A", "two"), "22");
        EXPECT_EQ(QueryText(profile, "A", "one"), "<missing>");
    }
    EXPECT_EQ(ReadFileBytes(path), "[A]\ntwo=22\n\n[C]\nAlways on top=x\n\n[B]\ny=back\n");
}

TEST(Profile, OpenCreatesAMissingFileAndTakesBackslashesForSlashes)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::string path = dir.file("sub/new.ini");
    std::replace(path.begin(), path.end(), '/', '\\');

    OpenedProfile profile(path);
    ASSERT_NE(profile, 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("sub/new.ini")));
    ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "v"));
    EXPECT_EQ(ReadFileBytes(dir.file("sub/new.ini")), "[A]\nk=v\n");
}

TEST(Profile, AWriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    WriteFileBytes(dir.file("real/p.ini"), "[A]\nk=old\n");
    std::filesystem::create_symlink(dir.file("real/p.ini"), dir.file("link.ini"));

    OpenedProfile profile(dir.file("link.ini"));
    ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(ReadFileBytes(dir.file("real/p.ini")), "[A]\nk=new\n");
}

// In a directory that others can write, a link placed there by another user must not turn the
// save into a write over a file of ours. Links of our own or the superuser's are followed.
TEST(Profile, AWriteFollowsOnlyLinksOfTheUserOrTheSuperuser)
{
    TempDir dir;
    WhereAStrangerCanBePlayed([&] {
        WriteFileBytes(dir.file("victim"), "[A]\nk=precious\n");
        const std::string planted = StrangersLinkTo(dir.path(), dir.file("victim"));
        std::filesystem::create_symlink(planted, dir.file("own.ini"));  // ours, onto theirs

        for (const std::string& path : {planted, dir.file("own.ini")}) {
            SCOPED_TRACE(path);
            OpenedProfile profile(path);
            ASSERT_NE(profile, 0u);
            EXPECT_FALSE(PrfWriteProfileString(profile, "A", "k", "overwritten"));
            EXPECT_EQ(QueryText(profile, "A", "k"), "precious") << "the failed write is dropped";
        }
        EXPECT_EQ(ReadFileBytes(dir.file("victim")), "[A]\nk=precious\n");
        EXPECT_TRUE(std::filesystem::is_symlink(planted));

        if (StrangerPlayedBySuperuser()) {
            ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);
            OpenedProfile profile(dir.file("own.ini"));
            EXPECT_TRUE(PrfWriteProfileString(profile, "A", "k", "new"));
            EXPECT_EQ(ReadFileBytes(dir.file("victim")), "[A]\nk=new\n");
        }
    });
}

TEST(Profile, ARewriteKeepsTheFilesMode)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    for (const mode_t mode : {0640, 0604, 0600}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(path, "[A]\nk=old\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        OpenedProfile profile(path);
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "new"));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// A write killed part-way leaves its temporary file; the next write removes what nobody holds
// locked and leaves a file that a live writer holds, and anything not of the pattern: the user's
// own files beside the profile ("backup", "2024v1") are named like that too.
TEST(Profile, AWriteRemovesTemporaryFilesThatKilledWritesLeft)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    WriteFileBytes(path, "[A]\nk=old\n");
    const std::string abandoned[] = {".p.ini.tarvik-tmp-Ab3xYz", ".p.ini.tarvik-tmp-000000"};
    const std::string kept[] = {".p.ini.tarvik-tmp-Held00", ".p.ini.tarvik-tmp-toolong", ".q.ini.tarvik-tmp-Ab3xYz",
                                "p.ini.tarvik-tmp-Ab3xYz",  ".p.ini.tarvik-tmp-Ab-xYz", ".p.ini.backup",
                                ".p.ini.2024v1",            ".p.ini.Ab3xYz"};
    for (const auto& name : abandoned)
        WriteFileBytes(dir.file(name), "[A]\nk=half");
    for (const auto& name : kept)
        WriteFileBytes(dir.file(name), "not ours to remove");
    const int held = ::open(dir.file(".p.ini.tarvik-tmp-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    {
        OpenedProfile profile(path);
        ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "new"));
    }
    ::close(held);
    for (const auto& name : abandoned)
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_EQ(ReadFileBytes(path), "[A]\nk=new\n");
}

TEST(Profile, OpenFailsWhereNoFileCanBeReadOrCreated)
{
    TempDir dir;
    WriteFileBytes(dir.file("regular"), "");
    WriteFileBytes(dir.file("huge"), "");
    std::filesystem::resize_file(dir.file("huge"), std::uintmax_t{17} << 20);  // sparse
    const std::string paths[] = {"", dir.path(), dir.file("missing/p.ini"),
                                 dir.file("regular/p.ini"), dir.file("huge")};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PrfOpenProfile(path), 0u);
    }
}

TEST(Profile, AClosedHandleNoLongerReadsOrWrites)
{
    TempDir dir;
    const HINI profile = PrfOpenProfile(dir.file("p.ini"));
    ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "v"));
    EXPECT_TRUE(PrfCloseProfile(profile));
    EXPECT_FALSE(PrfCloseProfile(profile));
    EXPECT_FALSE(PrfWriteProfileString(profile, "A", "k", "w"));
    EXPECT_EQ(QueryText(profile, "A", "k"), "<missing>");
    EXPECT_EQ(ReadFileBytes(dir.file("p.ini")), "[A]\nk=v\n");
}

// Each fault stops a write for the superuser as well as for anyone else.
TEST(Profile, AFailedWriteLeavesFileAndContentsAsTheyWere)
{
    struct Fault {
        const char* name;
        std::function<std::function<void()>(const TempDir&, const std::string&)> apply;
    };
    const Fault faults[] = {
        {"read-only file",
         [](const TempDir&, const std::string& path) {
             ::chmod(path.c_str(), 0444);
             return [] {};
         }},
        {"read-only directory",
         [](const TempDir& dir, const std::string&) {
             ::chmod(dir.path().c_str(), 0555);
             return [&dir] { ::chmod(dir.path().c_str(), 0755); };
         }},
        {"file size limit reached part-way",
         [](const TempDir&, const std::string&) {
             auto limit = std::make_shared<FileSizeLimit>(64);
             return [limit]() mutable { limit.reset(); };
         }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const std::string path = dir.file("p.ini");
        {
            OpenedProfile profile(path);
            ASSERT_TRUE(PrfWriteProfileString(profile, "A", "k", "old"));
        }
        const std::string before = ReadFileBytes(path);
        const auto undo = fault.apply(dir, path);
        {
            OpenedProfile profile(path);
            ASSERT_NE(profile, 0u) << "a profile that cannot be written still opens";
            EXPECT_FALSE(PrfWriteProfileString(profile, "A", "k", std::string(200, 'n').c_str()));
            EXPECT_EQ(QueryText(profile, "A", "k"), "old");
        }
        undo();
        EXPECT_EQ(ReadFileBytes(path), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left behind";
    }
}

// Whatever a failed write was to change is taken back where it stood: the next write that
// succeeds gives the file as if the failed ones had never been tried.
TEST(Profile, EveryKindOfFailedWriteIsTakenBackInPlace)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    const std::string original = "[A]\none=1\ntwo=2\nthree=3\n\n[B]\nonly=x\n\n[C]\nk=v\n";
    WriteFileBytes(path, original);
    OpenedProfile profile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(PrfWriteProfileString(profile, "A", "four", "4"));
    EXPECT_FALSE(PrfWriteProfileString(profile, "D", "new", "n"));
    EXPECT_FALSE(PrfWriteProfileString(profile, "A", "two", "changed"));
    EXPECT_FALSE(PrfWriteProfileString(profile, "A", "two", nullptr));
    EXPECT_FALSE(PrfWriteProfileString(profile, "B", "only", nullptr));
    EXPECT_FALSE(PrfWriteProfileString(profile, "C", nullptr, nullptr));
    EXPECT_FALSE(PrfWriteProfileString(profile, "missing", nullptr, nullptr));
    EXPECT_EQ(QueryText(profile, "A", "two"), "2");
    EXPECT_EQ(QueryText(profile, "A", "four"), "<missing>");
    EXPECT_EQ(QueryText(profile, "B", "only"), "x");
    EXPECT_EQ(QueryText(profile, "C", "k"), "v");

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(PrfWriteProfileString(profile, "A", "one", "1"));
    EXPECT_EQ(ReadFileBytes(path), original);
}

TEST(Profile, AReadOnlyDirectoryTakesNoNewProfile)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_EQ(PrfOpenProfile(dir.file("p.ini")), 0u);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.ini")));
}

TEST(Profile, MangledFilesLoadWhatCanBeRead)
{
    struct Lookup {
        const char* application;
        const char* key;
        const char* expected;  // "<missing>" when it must not be found
    };
    struct Case {
        const char* name;
        std::string file;
        std::vector<Lookup> lookups;
    };
    const Case cases[] = {
        {"binary garbage before the first header",
         "\x00\xff\x13garbage=\x01\n\x89PNG\r\n\x1a\n[A]\nkey=value\n"s,
         {{"A", "key", "value"}, {"A", "garbage", "<missing>"}}},
        {"last line cut short", "[A]\nkey=val", {{"A", "key", "val"}}},
        {"last line cut before '='", "[A]\na=1\nkey", {{"A", "a", "1"}, {"A", "key", "<missing>"}}},
        {"header cut short", "[A]\na=1\n[Bro\nb=2\n[C]\nc=3\n",
         {{"A", "a", "1"}, {"A", "b", "<missing>"}, {"Bro", "b", "<missing>"}, {"C", "c", "3"}}},
        {"key given twice: the last counts", "[A]\nk=1\nk=2\n", {{"A", "k", "2"}}},
        {"application given twice", "[A]\na=1\n[B]\nb=2\n[A]\nc=3\n",
         {{"A", "a", "1"}, {"A", "c", "3"}, {"B", "b", "2"}}},
        {"CR LF and blanks around", "[A]\r\n  key = value  \r\n", {{"A", "key", "value"}}},
        {"broken quotes and hex read as text", "[A]\nq=\"open\nh=hex:abc\nz=hex:zz\ne=\"a\\q\"\n",
         {{"A", "q", "\"open"}, {"A", "h", "hex:abc"}, {"A", "z", "hex:zz"},
          {"A", "e", "\"a\\q\""}}},
        {"comments and lines without '='", "; c\n[A]\n# c\nnoequals\n=nokey\nk=v\n",
         {{"A", "k", "v"}, {"A", "noequals", "<missing>"}, {"A", "", "<missing>"}}},
        {"zero byte inside a value", "[A]\nk=ab\0cd\n"s, {{"A", "k", "ab"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("p.ini"), c.file);
        OpenedProfile profile(dir.file("p.ini"));
        ASSERT_NE(profile, 0u);
        for (const auto& lookup : c.lookups)
            EXPECT_EQ(QueryText(profile, lookup.application, lookup.key), lookup.expected)
                << lookup.application << "/" << lookup.key;
    }
}

TEST(Profile, RandomBytesNeverBreakLoadingAndARewriteCleansTheFile)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    std::mt19937 random(20261218);
    const std::string syntax = "[]=\n\r\"\\:;# hex:x";
    for (int round = 0; round < 300; ++round) {
        std::string garbage(random() % 600, '\0');
        for (char& c : garbage)
            c = random() % 2 ? syntax[random() % syntax.size()] : static_cast<char>(random());
        WriteFileBytes(path, garbage);
        OpenedProfile profile(path);
        ASSERT_NE(profile, 0u);
        char buffer[64];
        PrfQueryProfileString(profile, "A", "k", nullptr, buffer, sizeof buffer);
        const std::string text = std::to_string(round);
        ASSERT_TRUE(PrfWriteProfileString(profile, "Check", "round", text.c_str()));
    }
    {
        OpenedProfile profile(path);
        EXPECT_EQ(QueryText(profile, "Check", "round"), "299");
    }
    const auto reading = ReadWithPlainIniReader(path);
    if (!reading)
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_TRUE(reading->read) << reading->error << ReadFileBytes(path);
}

TEST(SharedProfile, LivesInTheUserConfigDirectoryAndDropsWholeApplications)
{
    TempDir dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
    const std::string path = dir.file("tarvikrm/user-profile.ini");
    EXPECT_EQ(SharedProfilePath(), path);

    char buffer[260];
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "TARVIKRM", "INIPath", nullptr, buffer, 260), 0u);
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "TARVIKRM", "INIPath", "D:\\CFG\\"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "TARVIKRM", "Other", "x"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "KEEP", "k", "v"));
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "TARVIKRM", "INIPath", nullptr, buffer, 260), 8u);
    EXPECT_STREQ(buffer, "D:\\CFG\\");

    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "TARVIKRM", nullptr, nullptr));
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "TARVIKRM", "INIPath", nullptr, buffer, 260), 0u);
    EXPECT_EQ(ReadFileBytes(path), "[KEEP]\nk=v\n");

    // The 0 of a failed open must not reach the shared profile.
    EXPECT_FALSE(PrfWriteProfileString(0, "KEEP", "k", "changed"));
    EXPECT_EQ(QueryText(HINI_PROFILE, "KEEP", "k"), "v");
}

TEST(SharedProfile, FallsBackToHomeWhenTheConfigVariableIsUnsetOrRelative)
{
    TempDir dir;
    const ScopedEnv home("HOME", dir.path().c_str());
    const char* configValues[] = {nullptr, "relative/config"};
    for (const char* configValue : configValues) {
        const ScopedEnv config("XDG_CONFIG_HOME", configValue);
        EXPECT_EQ(SharedProfilePath(), dir.file(".config/tarvikrm/user-profile.ini"));
    }
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "TARVIKRM", "INIPath", "x"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(".config/tarvikrm/user-profile.ini")));
    for (const char* made : {".config", ".config/tarvikrm"})
        EXPECT_EQ(std::filesystem::status(dir.file(made)).permissions(), std::filesystem::perms::owner_all) << made;
}

}  // namespace
