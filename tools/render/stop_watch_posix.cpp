// SPDX-License-Identifier: MIT
#include "tools/render/stop_watch.h"

#include <csignal>
#include <pthread.h>
#include <thread>

// The signals are blocked in every thread (the window library's and the GL driver's inherit the
// mask) and taken by one thread instead. SIGINT is taken even when a script's background job
// starts with it ignored, as asked for.
void watchForStop(void (*end)(int signal))
{
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    struct sigaction hangup {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) sigaddset(&endings, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);
    std::thread([endings, end] {
        int signal = 0;
        while (sigwait(&endings, &signal) != 0) {
        }
        end(signal);
    }).detach();
}
