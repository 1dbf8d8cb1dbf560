#pragma once
// Scrapes one at a time, since the server has one pipe, and scrapes closer together than the
// sharing time take the text of the one before: several Prometheus servers (or a dashboard and a
// Prometheus) cost the server no more than one.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

class ScrapeCache {
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    using Render = std::function<std::string()>;

    explicit ScrapeCache(Render render, std::chrono::milliseconds shareFor = std::chrono::seconds(1),
                         SteadyClock now = std::chrono::steady_clock::now);

    // A scrape that waited for another one takes its answer, which is fresh by then.
    std::string Text();

private:
    Render render_;
    std::chrono::milliseconds shareFor_;
    SteadyClock now_;
    std::mutex mutex_;
    std::string text_;
    std::chrono::steady_clock::time_point renderedAt_{};
    bool rendered_ = false;
};
