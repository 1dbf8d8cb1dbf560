#pragma once
// How the relay carries command pipe messages over a byte stream, such as a socket that SSH
// forwards: each message as its length (four bytes, most significant first) and then its bytes.
// A stream keeps no message boundaries and cannot carry an empty message; a frame of length 0
// does, so an empty reply stays a reply and is not taken for the end of the connection.
#include <cstddef>
#include <string>
#include <string_view>

// The longest message carried; a real server's replies have at most 256 bytes, a request 63
// characters. A longer frame is taken for a stream that is not the relay's.
inline constexpr std::size_t kRelayLargestMessage = 65536;

std::string FrameMessage(std::string_view message);

// Takes the bytes of a stream as they come, in pieces of any size, and gives back whole messages.
class FrameReader {
public:
    enum class Next { Message, NeedMore, TooLong };

    void Append(std::string_view bytes);
    // The next whole message, if one has arrived. TooLong stays TooLong: the stream is unusable.
    Next Take(std::string& message);
    // Whether a frame has begun and not ended: a stream that ends now has lost a message.
    bool InFrame() const { return start_ < buffer_.size(); }

private:
    std::string buffer_;
    std::size_t start_ = 0;  // where the next frame begins in buffer_
};
