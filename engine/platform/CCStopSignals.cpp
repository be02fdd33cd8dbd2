#include "platform/CCStopSignals.h"

#include "base/CCDirector.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace cocos2d {

namespace {

// Written by the handler (a write is all a handler may do), read by the
// thread that hands the stop to the UI thread.
int stopPipe[2] = {-1, -1};

void requestStop(int) {
    const int saved = errno;
    const char byte = 1;
    if (stopPipe[1] >= 0) (void)!::write(stopPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void StopSignals::install() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    // Not handed to programs this one starts.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return;
    // Lives as long as the process: a stop may come at any moment of it,
    // the shutdown's included, where a second one changes nothing.
    std::thread([read = stopPipe[0]] {
        char byte = 0;
        for (;;) {
            const ssize_t got = ::read(read, &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
            if (got == 1) Director::runOnCocosThread([] { Director::getInstance()->end(); });
        }
    }).detach();
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // A closed terminal: the same end. One started to outlive its terminal
    // (nohup) came with the hang-up ignored, and keeps it so.
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) std::signal(SIGHUP, requestStop);
}

} // namespace cocos2d
