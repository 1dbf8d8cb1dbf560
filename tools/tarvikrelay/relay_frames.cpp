#include "relay_frames.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 4;

}  // namespace

std::string FrameMessage(std::string_view message)
{
    const auto size = static_cast<std::uint32_t>(message.size());
    std::string frame;
    frame.reserve(kHeaderSize + message.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((size >> shift) & 0xFF);
    frame += message;
    return frame;
}

void FrameReader::Append(std::string_view bytes)
{
    // What has been taken is dropped before the buffer grows, so it never holds more than the
    // frames that have not been taken yet.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_ += bytes;
}

FrameReader::Next FrameReader::Take(std::string& message)
{
    if (buffer_.size() - start_ < kHeaderSize)
        return Next::NeedMore;
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < kHeaderSize; ++i)
        size = size << 8 | static_cast<unsigned char>(buffer_[start_ + i]);
    if (size > kRelayLargestMessage)
        return Next::TooLong;
    if (buffer_.size() - start_ - kHeaderSize < size)
        return Next::NeedMore;
    message.assign(buffer_, start_ + kHeaderSize, size);
    start_ += kHeaderSize + size;
    return Next::Message;
}
