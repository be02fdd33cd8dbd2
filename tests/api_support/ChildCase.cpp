/*
 * Runs one case of this suite in a second process and follows it through a pipe. The constructor
 * spawns the child and keeps its pid and the pipe's read end; waitForLine and waitForEnd both read
 * through nextLine, so a line taken by one is gone for the other. In the child, inChild recognises
 * the process by an environment variable and tellParent writes to the fixed descriptor. Since
 * waitForEnd drops the lines still unread, wait for the wanted lines before it.
 */
#include "api_support/ChildCase.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace webapi_test {

namespace {

// The child's end of the pipe, its first descriptor after the standard
// three, and where the child finds it.
constexpr int kChildLineFd = 3;
const char* const kLineVariable = "ZERVA_CHILD_CASE_FD";

}  // namespace

ChildCase::ChildCase(const std::string& testName, const std::map<std::string, std::string>& environment) {
    int lines[2] = {-1, -1};
    // On failure pid_ and read_ keep their -1: started() is false and every wait returns none at
    // once.
    if (::pipe2(lines, O_CLOEXEC) != 0) return;
    if (lines[1] == kChildLineFd) {
        // A dup2 onto itself would leave it closing at the exec.
        const int moved = ::fcntl(lines[1], F_DUPFD_CLOEXEC, kChildLineFd + 1);
        ::close(lines[1]);
        lines[1] = moved;
    }
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        // Names set again below are left out here, so that none stands twice in the child's
        // environment.
        if (name == kLineVariable || environment.count(name)) continue;
        variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    variables.push_back(std::string(kLineVariable) + "=" + std::to_string(kChildLineFd));
    std::vector<char*> envp;
    // These pointers lead into the strings of `variables`, which must not grow or change from here
    // until the spawn.
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    std::string quiet = "--gtest_brief=1";
    char* argv[] = {program.data(), filter.data(), quiet.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the copy open across the exec. Nothing else of this
    // process goes along: a connection of its servers stays theirs alone,
    // and closes when they close it.
    posix_spawn_file_actions_adddup2(&actions, lines[1], kChildLineFd);
    // The actions run in the order they were added: closing from 4 up before the dup2 would close
    // a write end of 4 or above before it was copied.
    posix_spawn_file_actions_addclosefrom_np(&actions, kChildLineFd + 1);
    // posix_spawn returns its error instead of setting errno, and pid_ is not specified after a
    // failure, hence the reset.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(lines[1]);
    // This process has just closed its own write end; left open, it would keep the pipe from ever
    // reporting the child's end.
    read_ = lines[0];
}

ChildCase::~ChildCase() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (read_ >= 0) ::close(read_);
}

// Whole lines already buffered come out first, even past `end` or after the pipe closed. From
// "ready\nsta" it returns "ready" and keeps "sta" until its newline arrives; a last piece without
// one is never returned.
std::optional<std::string> ChildCase::nextLine(std::chrono::steady_clock::time_point end) {
    for (;;) {
        const size_t newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        if (closed_ || read_ < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd watched{read_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        // A signal cut the wait short: the next round works out the time left anew, so
        // interruptions don't stretch the deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t got = ::read(read_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file and a read error both count as closed. The buffer holds no whole line
            // here, so the next round returns none.
            closed_ = true;
            continue;
        }
        buffered_.append(chunk, static_cast<size_t>(got));
    }
}

std::optional<std::string> ChildCase::waitForLine(const std::string& prefix, std::chrono::milliseconds guard) {
    // One deadline covers all the lines read: those that don't match are dropped and don't renew
    // the guard. With the prefix "port ", the line "port 8080" gives "8080".
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::optional<std::string> line = nextLine(end)) {
        if (line->compare(0, prefix.size(), prefix) == 0) return line->substr(prefix.size());
    }
    return std::nullopt;
}

void ChildCase::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

std::optional<int> ChildCase::waitForEnd(std::chrono::milliseconds guard) {
    if (pid_ <= 0) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + guard;
    // The pipe closes with the child's last descriptor: its end.
    while (nextLine(end)) {
    }
    // nextLine also returns none at the deadline; only closed_ tells that the pipe has ended, and
    // without it the blocking waitpid below could hang.
    if (!closed_) return std::nullopt;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    // The reaped id may be given to another process, so neither signal() nor the destructor may
    // use it again.
    pid_ = -1;
    return status;
}

bool ChildCase::inChild() {
    // Worked out once per process. Call it in the child before that starts any program, as the
    // first call is what sets close-on-exec.
    static const bool child = [] {
        const char* fd = std::getenv(kLineVariable);
        if (!fd || std::atoi(fd) != kChildLineFd) return false;
        // Not handed on to the programs the child starts: the pipe closes
        // with the child alone.
        ::fcntl(kChildLineFd, F_SETFD, FD_CLOEXEC);
        return true;
    }();
    return child;
}

void ChildCase::tellParent(const std::string& line) {
    if (!inChild()) return;
    const std::string whole = line + "\n";
    size_t sent = 0;
    // A write may take only part of the line, so the rest is sent from where it stopped.
    while (sent < whole.size()) {
        const ssize_t wrote = ::write(kChildLineFd, whole.data() + sent, whole.size() - sent);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        sent += static_cast<size_t>(wrote);
    }
}

}  // namespace webapi_test
