// Entry point of the desktop client.
#include "launch/AppDelegate.h"
#include "platform/SingleInstance.h"
#include "platform/System.h"

#include "base/CCUserDefault.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCHeapTrimmer.h"
#include "platform/CCMessageBox.h"
#include "platform/CCStopSignals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char kProgramName[] = "ZervaClient";
const char kAlreadyRunning[] = "已有一个Zerva正在运行中";
const char kAlreadyRunningCaption[] = "退出";
constexpr int kStartupFailed = 2;
constexpr int kUsageError = 64;

struct Options {
    unsigned int frames = 0;
    bool headless = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long frames = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || frames == 0 || frames > 100000000UL) {
                return false;
            }
            options.frames = static_cast<unsigned int>(frames);
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            options.headless = true;
        } else {
            return false;
        }
    }
    return true;
}

// The program's own folder: relative resource folders are found from there,
// whatever the working folder is.
std::string programFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return {};
    }
    std::string path(buffer.data(), static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}

// Resources of the build tree, after the standard folders beside the program.
std::vector<std::string> buildTreeResources() {
    std::vector<std::string> paths;
#ifdef ZERVA_RESOURCE_DIR
    paths.emplace_back(ZERVA_RESOURCE_DIR);
#endif
#ifdef ZERVA_VERSION_RESOURCE_DIR
    paths.emplace_back(ZERVA_VERSION_RESOURCE_DIR);
#endif
#ifdef ZERVA_GENERATED_RESOURCE_DIR
    if (paths.empty() || paths.back() != ZERVA_GENERATED_RESOURCE_DIR) {
        paths.emplace_back(ZERVA_GENERATED_RESOURCE_DIR);
    }
#endif
    return paths;
}

// The preferences, the log and the database hold the user's sign-in: they
// live in folders of the user's own, or the client does not start. Empty
// when they do; else what is wrong.
std::string privateFolderProblem() {
    const std::string config = cocos2d::UserDefault::getConfigFolder();
    const std::string data = cocos2d::FileUtils::getInstance()->getWritablePath();
    if (config.empty() || data.empty()) {
        return "no private home folder (HOME is unset and the account has none)";
    }
    std::string reason;
    for (const std::string& folder : {config, data}) {
        if (!cocos2d::FileUtils::checkPrivateFolder(folder, &reason)) {
            return "the folder " + reason;
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts: a peer that resets a connection must cost
    // that connection, not the process (writes to it fail with EPIPE).
    std::signal(SIGPIPE, SIG_IGN);
    // The UI thread and one arena for the rest: the workers, the decoders
    // and the GL's threads allocate little once running, and every arena
    // more is memory held at rest. Blocks of a megabyte or more (a
    // picture's pixels) go back to the system as soon as they are freed.
    cocos2d::HeapTrimmer::limitMallocArenas(2);
    cocos2d::HeapTrimmer::mapLargeBlocks(1 << 20);
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N]\n", kProgramName);
        return kUsageError;
    }
    // Set before anything reads it: the view's creation and the message box
    // both keep off the display when it is set.
    if (options.headless) {
        ::setenv("ZERVA_HEADLESS", "1", 1);
    }

    const std::string folderProblem = privateFolderProblem();
    if (!folderProblem.empty()) {
        std::fprintf(stderr, "%s: start-up failed: %s\n", kProgramName, folderProblem.c_str());
        return kStartupFailed;
    }

    SingleInstance instance(kProgramName);
    if (!instance.acquire()) {
        // A box of its own, as no window exists yet; headless or without a
        // display it reads "title: message" on standard error.
        cocos2d::MessageBox(kAlreadyRunning, kAlreadyRunningCaption);
        return 0;
    }

    // An end the system asks for is as orderly as a closed window.
    cocos2d::StopSignals::install();

    cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(programFolder());
    if (options.frames > 0) {
        cocos2d::Application::setHeadlessFrameLimit(options.frames);
        cocos2d::Application::setRunWithoutSleep(true);
    }

    auto app = std::make_unique<AppDelegate>(buildTreeResources());
    int exitCode = app->run();
    const std::string startupError = app->startupError();

    app.reset();
    if (!startupError.empty()) {
        std::fprintf(stderr, "%s: start-up failed: %s\n", kProgramName, startupError.c_str());
        return kStartupFailed;
    }
    return exitCode;
}
