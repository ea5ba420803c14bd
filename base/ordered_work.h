// SPDX-License-Identifier: MIT
#pragma once
// Runs a job per index on a few worker threads while the caller takes the results in index
// order: what must stay on one thread (GL calls, reports) happens in the caller, in the same
// order as if it had done every job itself.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class cOrderedWork {
public:
    // Workers take the jobs lowest index first. Fewer threads than asked for (none at all
    // when the system refuses them) only make the caller do more of the jobs in waitFor.
    cOrderedWork(std::size_t count, std::function<void(std::size_t)> job, unsigned threads);
    // Jobs not yet started are dropped; running ones are waited for.
    ~cOrderedWork();
    cOrderedWork(const cOrderedWork&) = delete;
    cOrderedWork& operator=(const cOrderedWork&) = delete;

    // Returns once job `index` has run: the caller runs it itself when no worker has taken it,
    // and runs later jobs while a worker finishes it, rather than wait idle.
    void waitFor(std::size_t index);

    // Worker threads worth starting for decoding beside the GL thread.
    static unsigned defaultThreads();

private:
    enum class cState : unsigned char { waiting, running, done };
    std::function<void(std::size_t)> job;
    std::vector<cState> states;
    std::size_t next = 0;  // no job below it is still waiting
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> workers;

    void work();
    void run(std::size_t index, std::unique_lock<std::mutex>& lock);
};
