#include "pipe/capi_text_cache.h"
#include "pipe/capi_texts.h"
#include "monitor/row_update.h"

#include "support/file_bytes.h"
#include "support/scoped_working_directory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ChannelStatus Sample(char state, std::int32_t channel = 0)
{
    ChannelStatus sample;
    sample.state = state;
    sample.userName = "anna";
    sample.channel = channel;
    return sample;
}

TEST(RowUpdate, StateSetsIconAndChannelTextAndUnknownLettersKeepThem)
{
    ConnectionRecord row;
    ApplySampleToRow(row, Sample('G', 1), "0000");
    EXPECT_EQ(row.stateIcon, kRowIconGreen);
    EXPECT_EQ(row.channelText, "2");
    ApplySampleToRow(row, Sample('X', 0), "0000");
    EXPECT_EQ(row.stateIcon, kRowIconGreen);
    EXPECT_EQ(row.channelText, "2");
    ApplySampleToRow(row, Sample('Y'), "0000");
    EXPECT_EQ(row.stateIcon, kRowIconYellow);
    EXPECT_EQ(row.channelText, "-");
    ApplySampleToRow(row, Sample('G', 0), "0000");
    EXPECT_EQ(row.channelText, "1");
    ApplySampleToRow(row, Sample('R'), "0000");
    EXPECT_EQ(row.stateIcon, kRowIconRed);
    EXPECT_EQ(row.channelText, "-");
}

TEST(RowUpdate, AChannelNumberFarOutOfRangeGivesTheLowByteOfTheSum)
{
    ConnectionRecord row;
    ApplySampleToRow(row, Sample('G', std::numeric_limits<std::int32_t>::max()), "0000");
    EXPECT_EQ(row.channelText, "0");  // 0x7FFFFFFF + '1' ends in 0x30
    ApplySampleToRow(row, Sample('G', std::numeric_limits<std::int32_t>::min()), "0000");
    EXPECT_EQ(row.channelText, "1");
    ApplySampleToRow(row, Sample('G', -1), "0000");
    EXPECT_EQ(row.channelText, "0");
}

TEST(RowUpdate, CountersKilobytesAndDuration)
{
    ChannelStatus sample = Sample('G');
    sample.rxBytes = 1023;
    sample.txBytes = 1024;
    sample.rxPackets = 7;
    sample.txPackets = 9;
    sample.seconds = 3725;
    sample.bytesPerSecond = 1200;
    sample.costs = 48;
    ConnectionRecord row;
    ApplySampleToRow(row, sample, "3490");
    EXPECT_EQ(row.rxKB, 0u);
    EXPECT_EQ(row.txKB, 1u);
    EXPECT_EQ(row.rxPackets, 7u);
    EXPECT_EQ(row.txPackets, 9u);
    EXPECT_EQ(row.duration, (RowDuration{1, 2, 5}));
    EXPECT_EQ(row.bytesPerSecond, 1200u);
    EXPECT_EQ(row.costs, 48u);
    EXPECT_EQ(row.capiText, "3490");
    EXPECT_EQ(row.autodial, kAutodialUndetermined);

    EXPECT_EQ(DurationFromSeconds(921600), (RowDuration{0, 0, 0}));
    EXPECT_EQ(DurationFromSeconds(921600 + 3599), (RowDuration{0, 59, 59}));
    EXPECT_EQ(DurationFromSeconds(255 * 3600 + 61), (RowDuration{255, 1, 1}));
}

TEST(RowUpdate, WidthsAreRecomputedOnlyWhenATextGrowsOrTheIconChanges)
{
    struct Case {
        const char* what;
        void (*before)(ChannelStatus&);
        void (*after)(ChannelStatus&);
        const char* capiBefore;
        const char* capiAfter;
        RowRefresh expected;
    };
    const Case cases[] = {
        {"packets 99 to 100", [](ChannelStatus& s) { s.rxPackets = 99; }, [](ChannelStatus& s) { s.rxPackets = 100; },
         "0000", "0000", RowRefresh::textChanged},
        {"packets 100 to 101", [](ChannelStatus& s) { s.rxPackets = 100; },
         [](ChannelStatus& s) { s.rxPackets = 101; }, "0000", "0000", RowRefresh::reposition},
        {"shrinking counter", [](ChannelStatus& s) { s.costs = 1000; }, [](ChannelStatus& s) { s.costs = 5; }, "0000",
         "0000", RowRefresh::reposition},
        {"kilobytes 9 to 10", [](ChannelStatus& s) { s.txBytes = 9 * 1024; },
         [](ChannelStatus& s) { s.txBytes = 10 * 1024; }, "0000", "0000", RowRefresh::textChanged},
        {"rate past 2^31 reads as negative", [](ChannelStatus& s) { s.bytesPerSecond = 999999999; },
         [](ChannelStatus& s) { s.bytesPerSecond = 0x80000000u; }, "0000", "0000", RowRefresh::textChanged},
        {"icon changes", [](ChannelStatus&) {}, [](ChannelStatus& s) { s.state = 'Y'; }, "0000", "0000",
         RowRefresh::textChanged},
        {"capi text grows", [](ChannelStatus&) {}, [](ChannelStatus&) {}, "3490", "3490: Normal\n",
         RowRefresh::textChanged},
        {"capi text shrinks", [](ChannelStatus&) {}, [](ChannelStatus&) {}, "3490: Normal\n", "3491",
         RowRefresh::reposition},
        {"duration grows", [](ChannelStatus& s) { s.seconds = 9; }, [](ChannelStatus& s) { s.seconds = 36000; },
         "0000", "0000", RowRefresh::reposition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChannelStatus sample = Sample('R');
        c.before(sample);
        ConnectionRecord row;
        ApplySampleToRow(row, sample, c.capiBefore);
        c.after(sample);
        EXPECT_EQ(ApplySampleToRow(row, sample, c.capiAfter), c.expected);
    }
}

TEST(CapiTexts, CodesWithAndWithoutAMatchingLine)
{
    const std::string file = "3490 Normaler Verbindungsabbau\n"
                             "3301 Protokollfehler Schicht 1\n"
                             "3301 second line is never reached\n"
                             "0012\n";
    EXPECT_EQ(CapiTextFromBytes(0x3301, file), "3301: Protokollfehler Schicht 1\n");
    EXPECT_EQ(CapiTextFromBytes(0x3302, file), "3302");
    EXPECT_EQ(CapiTextFromBytes(0x12, file), "0012: ");
    EXPECT_EQ(CapiTextFromBytes(0x12, ""), "0012");
    EXPECT_EQ(WithoutLineEnds("3301: Schicht 1\r\n"), "3301: Schicht 1");
}

TEST(CapiTexts, LongLinesAreCutToTheRowBuffer)
{
    EXPECT_EQ(CapiTextFromBytes(0x3491, "3491 " + std::string(2000, 'x') + "\n"), "3491: " + std::string(255 - 6, 'x'));
}

// The file is looked for in the current directory first, then beside the program, then in the
// data directory installed with it.
class CapiTextLocation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(inWork_.Entered()); }

    TempDir work_;
    ScopedWorkingDirectory inWork_{work_.path()};
    TempDir program_;
};

TEST_F(CapiTextLocation, CurrentDirectoryFirstThenTheProgramsDirectoryThenTheInstalledData)
{
    ASSERT_EQ(mkdir(program_.file("bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(program_.file("share").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(program_.file("share/tarvikrm").c_str(), 0700), 0);
    const std::string programPath = program_.file("bin/tarvikrm");
    // A cache of its own for every look, so that each reads the files afresh.
    const auto lookUp = [&] { return CapiTextCache().LookUp(0x3490, programPath); };
    EXPECT_EQ(lookUp(), "3490");
    std::ofstream(program_.file("share/tarvikrm/TARVIKRM.ERR")) << "3490 installed\n";
    EXPECT_EQ(lookUp(), "3490: installed\n");
    std::ofstream(program_.file("bin/TARVIKRM.ERR")) << "3490 beside the program\n";
    EXPECT_EQ(lookUp(), "3490: beside the program\n");
    std::ofstream(work_.file("TARVIKRM.ERR")) << "3490 current directory\n";
    EXPECT_EQ(lookUp(), "3490: current directory\n");
    std::ofstream(work_.file("TARVIKRM.ERR")) << "3490 edited\n";
    EXPECT_EQ(lookUp(), "3490: edited\n");
}

TEST(CapiTexts, ShippedSampleKnowsTheCommonCodes)
{
    const std::string path = std::string(TARVIK_SOURCE_DIR) + "/data/TARVIKRM.ERR";
    for (std::int32_t code : {0x2001, 0x2007, 0x3001, 0x300F, 0x3301, 0x3304, 0x3490, 0x3491, 0x349F}) {
        SCOPED_TRACE(code);
        EXPECT_GT(CapiTextFromBytes(code, ReadFileBytes(path)).size(), 6u);
    }
}

}  // namespace
