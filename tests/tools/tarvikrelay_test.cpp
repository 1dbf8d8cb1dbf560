// The relay's framing and command line, without a process.
#include "relay_frames.h"
#include "relay_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Messages()
{
    std::string binary(256, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i);
    return {"", "OK", std::string("a\0b", 3), binary, std::string(kRelayLargestMessage, 'X'), ""};
}

// However the stream cuts the bytes, the messages come out as they went in, empty ones included.
TEST(RelayFrames, MessagesComeOutWholeAndInOrderWhereverTheStreamIsCut)
{
    const std::vector<std::string> sent = Messages();
    std::string stream;
    for (const std::string& message : sent)
        stream += FrameMessage(message);

    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{3}, std::size_t{4099}}) {
        SCOPED_TRACE(piece);
        FrameReader reader;
        std::vector<std::string> received;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(std::string_view(stream).substr(at, piece));
            std::string message;
            FrameReader::Next next;
            while ((next = reader.Take(message)) == FrameReader::Next::Message)
                received.push_back(message);
            ASSERT_EQ(next, FrameReader::Next::NeedMore);
        }
        EXPECT_EQ(received, sent);
        EXPECT_FALSE(reader.InFrame());
    }
}

TEST(RelayFrames, AFrameCutOffOrTooLongIsNoMessage)
{
    FrameReader cut;
    cut.Append(FrameMessage("CHANNELSTATUS 0").substr(0, 7));
    std::string message = "before";
    EXPECT_EQ(cut.Take(message), FrameReader::Next::NeedMore);
    EXPECT_TRUE(cut.InFrame());
    EXPECT_EQ(message, "before");

    // A stream that is not the relay's: its first bytes read as a length far beyond any message.
    FrameReader foreign;
    foreign.Append("SSH-2.0-");
    EXPECT_EQ(foreign.Take(message), FrameReader::Next::TooLong);
    EXPECT_EQ(foreign.Take(message), FrameReader::Next::TooLong);

    FrameReader justOver;
    justOver.Append(std::string("\x00\x01\x00\x01", 4));
    EXPECT_EQ(justOver.Take(message), FrameReader::Next::TooLong);
}

TEST(RelayOptions, TakesAModeAndAnAbsoluteSocket)
{
    RelayOptions options;
    std::string error;
    ASSERT_TRUE(ParseRelayOptions({"remote", "/run/user/1000/tarvik/stream"}, options, error)) << error;
    EXPECT_EQ(options.mode, RelayOptions::Mode::Remote);
    EXPECT_EQ(options.streamSocket, "/run/user/1000/tarvik/stream");
    EXPECT_EQ(options.pipeName, "\\PIPE\\TARVIK.CMD");

    options = {};
    ASSERT_TRUE(ParseRelayOptions({"local", "/s", "--pipe=\\PIPE\\BERLIN"}, options, error)) << error;
    EXPECT_EQ(options.mode, RelayOptions::Mode::Local);
    EXPECT_EQ(options.pipeName, "\\PIPE\\BERLIN");

    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } wrong[] = {
        {{}, "usage"},
        {{"remote"}, "usage"},
        {{"forward", "/s"}, "usage"},
        {{"local", "/s", "/t"}, "usage"},
        {{"local", "relative/stream"}, "absolute path"},
        {{"local", "/" + std::string(120, 's')}, "longer than a socket address"},
        {{"local", "/s", "--pipe"}, "needs a value"},
        {{"local", "/s", "--verbose"}, "unknown option"},
    };
    for (const auto& [arguments, expected] : wrong) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        options = {};
        error.clear();
        EXPECT_FALSE(ParseRelayOptions(arguments, options, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
