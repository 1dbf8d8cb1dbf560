#pragma once
// Processor time and wake-ups of whole processes as the scheduler counts them for each thread
// (/proc/<pid>/task/<tid>/schedstat and stat), taken by a thread of the benchmark that looks at
// them every quarter second, so that a thread that ends before the span does still counts with
// what it had used by its last look.
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

struct ThreadCounts {
    std::uint64_t runNanoseconds = 0;  // on a processor (schedstat)
    std::uint64_t timeslices = 0;      // times put on a processor: every wake-up, and every preemption
    std::uint64_t ticks = 0;           // utime + stime of stat, in clock ticks
};

// What one process used over the span, every thread it had counted.
struct ProcessUse {
    double cpuPercent = 0;       // of one processor, from the scheduler's nanoseconds
    double tickCpuPercent = 0;   // the same from utime + stime (clock ticks: 10 ms steps)
    double wakeupsPerSecond = 0; // all threads
    int threadsSeen = 0;
    bool alive = true;           // the process was there to the end
};

// The counts of every thread of pid now; empty when the process is gone.
inline std::map<pid_t, ThreadCounts> ReadThreadCounts(pid_t pid)
{
    std::map<pid_t, ThreadCounts> threads;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
        const pid_t tid = static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
        ThreadCounts counts;
        std::ifstream schedstat(entry.path() / "schedstat");
        std::uint64_t waiting = 0;
        if (!(schedstat >> counts.runNanoseconds >> waiting >> counts.timeslices))
            continue;  // the thread ended meanwhile
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // The name in parentheses may hold blanks; utime and stime are fields 14 and 15.
        const auto close = stat.rfind(')');
        if (close != std::string::npos) {
            std::istringstream fields(stat.substr(close + 2));
            std::string field;
            std::uint64_t utime = 0, stime = 0;
            for (int i = 3; i <= 15 && fields >> field; ++i) {
                if (i == 14)
                    utime = std::stoull(field);
                if (i == 15)
                    stime = std::stoull(field);
            }
            counts.ticks = utime + stime;
        }
        threads[tid] = counts;
    }
    return threads;
}

class ThreadCpuSampler {
public:
    // Starts looking at the processes; ignored: threads of this process's own looking.
    explicit ThreadCpuSampler(std::vector<pid_t> pids) : pids_(std::move(pids))
    {
        for (const pid_t pid : pids_)
            first_[pid] = ReadThreadCounts(pid);
        last_ = first_;
        start_ = std::chrono::steady_clock::now();
        looker_ = std::thread([this] {
            lookerTid_ = static_cast<pid_t>(::gettid());
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                Look();
            }
        });
    }
    ~ThreadCpuSampler()
    {
        if (looker_.joinable()) {
            stop_ = true;
            looker_.join();
        }
    }
    ThreadCpuSampler(const ThreadCpuSampler&) = delete;
    ThreadCpuSampler& operator=(const ThreadCpuSampler&) = delete;

    // Ends the span and gives each process's use over it, in the order of the pids.
    std::vector<ProcessUse> Stop()
    {
        stop_ = true;
        looker_.join();
        Look();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double tickSeconds = 1.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
        std::vector<ProcessUse> uses;
        for (const pid_t pid : pids_) {
            ProcessUse use;
            std::uint64_t nanoseconds = 0, slices = 0, ticks = 0;
            for (const auto& [tid, counts] : last_[pid]) {
                if (tid == lookerTid_)
                    continue;
                const auto before = first_[pid].find(tid);
                const ThreadCounts start = before != first_[pid].end() ? before->second : ThreadCounts{};
                nanoseconds += counts.runNanoseconds - start.runNanoseconds;
                slices += counts.timeslices - start.timeslices;
                ticks += counts.ticks - start.ticks;
                ++use.threadsSeen;
            }
            use.cpuPercent = 100.0 * static_cast<double>(nanoseconds) / 1e9 / seconds;
            use.tickCpuPercent = 100.0 * static_cast<double>(ticks) * tickSeconds / seconds;
            use.wakeupsPerSecond = static_cast<double>(slices) / seconds;
            use.alive = alive_[pid];
            uses.push_back(use);
        }
        return uses;
    }

private:
    // Each thread keeps the last counts it was seen with, also once it has ended.
    void Look()
    {
        std::lock_guard lock(mutex_);
        for (const pid_t pid : pids_) {
            const std::map<pid_t, ThreadCounts> now = ReadThreadCounts(pid);
            alive_[pid] = !now.empty();
            for (const auto& [tid, counts] : now)
                last_[pid][tid] = counts;
        }
    }

    std::vector<pid_t> pids_;
    std::map<pid_t, std::map<pid_t, ThreadCounts>> first_, last_;
    std::map<pid_t, bool> alive_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::atomic<pid_t> lookerTid_{0};
    std::thread looker_;
};
