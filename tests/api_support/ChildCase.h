// A case of the running suite started again in a process of its own: the
// suite's program filtered to that one case, with what the parent adds to
// its environment. The child is a clean process whatever ran before it here
// (no thread of the cases before it), and the parent ends it when and how
// it chooses (SIGKILL as a crash does, SIGTERM as the system asks). The
// child says what it reached by lines on a pipe; the parent waits for them,
// never for a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "testing/Patience.h"

namespace webapi_test {

class ChildCase {
public:
    // `testName` is "Suite.Case" of this program.
    ChildCase(const std::string& testName, const std::map<std::string, std::string>& environment);
    // A child still running is killed and reaped.
    ~ChildCase();
    ChildCase(const ChildCase&) = delete;
    ChildCase& operator=(const ChildCase&) = delete;

    bool started() const { return pid_ > 0; }
    // The child's process id while it runs (its main thread's too).
    pid_t pid() const { return pid_; }
    // Reads the child's lines until one that begins with `prefix`: the rest
    // of it; none once the child's end closed the pipe or `guard` passed.
    std::optional<std::string> waitForLine(const std::string& prefix,
                                           std::chrono::milliseconds guard = cocos2d::testing::kPatience);
    void signal(int sig);
    // The child's wait status once it has ended (its pipe closed), or none
    // when it still runs after `guard`.
    std::optional<int> waitForEnd(std::chrono::milliseconds guard = cocos2d::testing::kPatience);

    // In the child: whether this process is a child case, and a line to its
    // parent (written whole, at once).
    static bool inChild();
    static void tellParent(const std::string& line);

private:
    // One more line, or none (the pipe closed, or past `end`).
    std::optional<std::string> nextLine(std::chrono::steady_clock::time_point end);

    pid_t pid_ = -1;
    int read_ = -1;
    std::string buffered_;
    bool closed_ = false;
};

}  // namespace webapi_test
