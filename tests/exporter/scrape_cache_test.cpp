#include "scrape_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ScrapeCache, ScrapesWithinASecondShareOneAnswer)
{
    Clock::time_point now = Clock::now();
    int renders = 0;
    ScrapeCache cache([&] { return "answer " + std::to_string(++renders); }, 1000ms, [&] { return now; });
    EXPECT_EQ(cache.Text(), "answer 1");
    now += 999ms;
    EXPECT_EQ(cache.Text(), "answer 1");
    now += 1ms;
    EXPECT_EQ(cache.Text(), "answer 2");
    EXPECT_EQ(renders, 2);
}

TEST(ScrapeCache, ScrapesThatArriveTogetherAreServedOneAtATimeAndTakeTheFirstOnesAnswer)
{
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    std::atomic<int> renders{0};
    ScrapeCache cache([&] {
        const int now = ++inside;
        mostInside = std::max(mostInside.load(), now);
        std::this_thread::sleep_for(50ms);  // a slow server
        --inside;
        return "answer " + std::to_string(++renders);
    });
    std::vector<std::thread> scrapers;
    std::vector<std::string> answers(4);
    for (std::size_t i = 0; i < answers.size(); ++i)
        scrapers.emplace_back([&, i] { answers[i] = cache.Text(); });
    for (auto& scraper : scrapers)
        scraper.join();
    EXPECT_EQ(mostInside, 1);
    EXPECT_EQ(renders, 1);
    for (const auto& answer : answers)
        EXPECT_EQ(answer, "answer 1");
}

}  // namespace
