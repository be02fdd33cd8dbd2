// Links and the picture file dialog on the desktop. Outside input (addresses
// from web pages, file paths) only ever reaches programs as single entries of
// an argument vector: nothing here goes through a shell.
#include "core/UiThread.h"
#include "platform/System.h"

#include "core/WorkThread.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The service's shop on the outside shopping site; a deployment setting.
const char kShopPageUrl[] = "https://shop.zerva.example/";
// Longest path the dialog may hand back; the Windows dialog had 4096 UTF-16
// characters, this is as much in UTF-8.
const size_t kMaxPickedPath = 4096 * 3;

std::mutex& spawnerMutex() {
    static std::mutex mutex;
    return mutex;
}

System::Spawner& spawner() {
    static System::Spawner instance;
    return instance;
}

std::vector<char*> argvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        pointers.push_back(const_cast<char*>(arg.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Children the program started and does not wait for: reaped on the
// delayed-task worker so none stays a zombie and the UI thread never blocks.
std::mutex& childrenMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<pid_t>& children() {
    static std::vector<pid_t> list;
    return list;
}

void reapChildren();

// Reaped from now on by the worker.
void adoptChild(pid_t pid) {
    {
        std::lock_guard<std::mutex> lock(childrenMutex());
        children().push_back(pid);
    }
    WorkThread::getInstance()->postDelayed(reapChildren, 1000);
}

void reapChildren() {
    bool pending = false;
    {
        std::lock_guard<std::mutex> lock(childrenMutex());
        auto& list = children();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t done = ::waitpid(pid, &status, WNOHANG);
                                      return done == pid || done < 0;
                                  }),
                   list.end());
        pending = !list.empty();
    }
    if (pending) {
        WorkThread::getInstance()->postDelayed(reapChildren, 1000);
    }
}

// How long the desktop's opener may take to say whether it showed a folder.
// xdg-open hands a folder to the desktop's own opener, which returns at once;
// on a desktop without one it may run a file manager itself and wait for
// it. Past this the folder counts as not shown: the caller then says where
// the file is, which does no harm should the folder have come up after all.
constexpr auto kRevealPatience = std::chrono::seconds(5);
constexpr int kOpenerPollMs = 20;

// Starts the program: through the tests' replacement (pid stays 0) or for
// real, without a shell.
bool startProgram(const std::vector<std::string>& argv, pid_t& pid) {
    pid = 0;
    if (argv.empty() || argv[0].empty()) {
        return false;
    }
    System::Spawner custom;
    {
        std::lock_guard<std::mutex> lock(spawnerMutex());
        custom = spawner();
    }
    if (custom) {
        return custom(argv);
    }
    auto args = argvPointers(argv);
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
}

// Polled on the worker (never the UI thread) until the opener ends or the
// patience runs out; the verdict goes to the UI thread.
void watchOpener(pid_t pid, std::chrono::steady_clock::time_point giveUp, System::RevealOutcome shown) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0 && std::chrono::steady_clock::now() < giveUp) {
        WorkThread::getInstance()->postDelayed([pid, giveUp, shown] { watchOpener(pid, giveUp, shown); },
                                               kOpenerPollMs);
        return;
    }
    if (done == 0) {
        LOG(WARNING) << "the desktop's file opener did not end in time; the folder counts as not shown";
        adoptChild(pid);
    }
    const bool ended = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done == pid && !ended) {
        LOG(WARNING) << "the desktop's file opener could not show the folder (status " << status << ")";
    }
    ui_thread::post([shown, ended] { shown(ended); });
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) {
        return false;
    }
    const std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// Runs the dialog program and returns its first output line; empty when it
// was cancelled, failed or printed nothing usable. `started` tells whether
// the program ran at all.
std::string runDialog(const std::vector<std::string>& argv, bool& started) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = 0;
    auto args = argvPointers(argv);
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    if (rc == 0) {
        char buffer[1024];
        ssize_t n = 0;
        while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0 && output.size() <= kMaxPickedPath) {
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(pipeFds[0]);
    started = rc == 0;
    if (rc != 0) {
        return {};
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.size() > kMaxPickedPath) {
        return {};
    }
    const size_t newline = output.find('\n');
    if (newline != std::string::npos) {
        output.resize(newline);
    }
    return output;
}

} // namespace

bool System::isOpenableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool http = lower.compare(0, 7, "http://") == 0 && url.size() > 7;
    const bool https = lower.compare(0, 8, "https://") == 0 && url.size() > 8;
    if (!http && !https) {
        return false;
    }
    // Control characters and spaces have no place in an address; an opener
    // might read them as a second argument or a new line.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

void System::setSpawner(Spawner replacement) {
    std::lock_guard<std::mutex> lock(spawnerMutex());
    spawner() = std::move(replacement);
}

bool System::spawnDetached(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (!startProgram(argv, pid)) {
        return false;
    }
    if (pid > 0) {
        adoptChild(pid);
    }
    return true;
}

bool System::openUrl(const std::string& url) {
    // The scheme check also rules out an address that reads as an option.
    if (!isOpenableUrl(url)) {
        LOG(WARNING) << "refused to open an address that is not http or https";
        return false;
    }
    if (!spawnDetached({"xdg-open", url})) {
        LOG(WARNING) << "cannot start the desktop's browser opener";
        return false;
    }
    return true;
}

void System::openShopPage() { openUrl(kShopPageUrl); }

bool System::revealFile(const std::string& path, RevealOutcome shown) {
    struct stat info {};
    if (path.empty() || path[0] != '/' || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        LOG(WARNING) << "refused to show a file that is not there";
        return false;
    }
    // An absolute folder never reads as an option of the opener.
    const std::string folder = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
    pid_t pid = 0;
    if (!startProgram({"xdg-open", folder}, pid)) {
        LOG(WARNING) << "cannot start the desktop's file opener";
        return false;
    }
    if (!shown) {
        if (pid > 0) {
            adoptChild(pid);
        }
        return true;
    }
    if (pid == 0) {
        // A replacement's start stands for the whole run.
        ui_thread::post([shown] { shown(true); });
        return true;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kRevealPatience;
    WorkThread::getInstance()->post([pid, giveUp, shown] { watchOpener(pid, giveUp, shown); });
    return true;
}

namespace {

std::vector<std::string>& imageFileDialogOverride() {
    static std::vector<std::string> command;
    return command;
}

} // namespace

void System::setImageFileDialogCommand(std::vector<std::string> command) {
    imageFileDialogOverride() = std::move(command);
}

std::vector<std::string> System::imageFileDialogCommand() {
    if (!imageFileDialogOverride().empty()) return imageFileDialogOverride();
    if (programOnPath("zenity")) {
        return {"zenity", "--file-selection", "--file-filter=*.PNG | *.png", "--file-filter=*.JPG | *.jpg",
                "--file-filter=*.BMP | *.bmp"};
    }
    if (programOnPath("kdialog")) {
        return {"kdialog", "--getopenfilename", ".", "*.png|*.PNG\n*.jpg|*.JPG\n*.bmp|*.BMP"};
    }
    return {};
}

bool System::openImageFileDialog(const std::string& eventName) {
    const std::vector<std::string> command = imageFileDialogCommand();
    // Modal like the system dialog it stands for: the UI thread waits.
    bool started = false;
    std::string path = command.empty() ? std::string() : runDialog(command, started);
    if (!started) LOG(WARNING) << "no picture file chooser could be started (zenity or kdialog)";
    struct stat st {};
    if (!path.empty() && (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
        path.clear(); // the file must exist
    }
    ui_thread::post([eventName, path]() mutable {
        ui_thread::dispatch(eventName, &path);
    });
    return started;
}
