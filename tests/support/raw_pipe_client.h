#pragma once
// A bare SEQPACKET client for talking to a server without the monitor's transport in between.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RawPipeClient {
public:
    RawPipeClient() = default;
    explicit RawPipeClient(const std::string& socketPath) { Connect(socketPath); }
    ~RawPipeClient();
    RawPipeClient(const RawPipeClient&) = delete;
    RawPipeClient& operator=(const RawPipeClient&) = delete;

    bool Connect(const std::string& socketPath);
    bool Connected() const { return fd_ >= 0; }
    void Close();

    // Sends request and waits up to timeoutMs for one reply (of up to 64 KiB). Nothing when the
    // send fails, no reply came in time, or the server hung up.
    std::optional<std::string> Transact(std::string_view request, int timeoutMs = 5000);

    bool Send(std::string_view request);
    std::optional<std::string> Receive(int timeoutMs = 5000);
    // Whether the server has closed this connection.
    bool HungUp();

private:
    int fd_ = -1;
    std::vector<char> buffer_ = std::vector<char>(65536);
};
