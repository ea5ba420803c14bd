// SPDX-License-Identifier: MIT
#include "base/ordered_work.h"

#include <algorithm>
#include <system_error>

cOrderedWork::cOrderedWork(std::size_t count, std::function<void(std::size_t)> newJob, unsigned threads)
    : job(std::move(newJob)), states(count, cState::waiting)
{
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    for (unsigned i = 0; i < threads; ++i) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

cOrderedWork::~cOrderedWork()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    for (std::thread& worker : workers) worker.join();
}

unsigned cOrderedWork::defaultThreads()
{
    // The caller works too: between its GL calls it takes the jobs the workers have not.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

void cOrderedWork::run(std::size_t index, std::unique_lock<std::mutex>& lock)
{
    states[index] = cState::running;
    while (next < states.size() && states[next] != cState::waiting) ++next;
    lock.unlock();
    job(index);
    lock.lock();
    states[index] = cState::done;
    finished.notify_all();
}

void cOrderedWork::work()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping && next < states.size()) run(next, lock);
}

void cOrderedWork::waitFor(std::size_t index)
{
    if (index >= states.size()) return;
    std::unique_lock<std::mutex> lock(mutex);
    if (states[index] == cState::waiting) run(index, lock);
    // While a worker finishes it, the caller takes on later jobs rather than sleep: on a busy
    // machine every wake-up costs a wait for the processor.
    while (states[index] != cState::done) {
        if (next < states.size()) {
            run(next, lock);
        } else {
            finished.wait(lock);
        }
    }
}
