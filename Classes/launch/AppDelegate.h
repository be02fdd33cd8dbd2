#pragma once

#include "platform/CCApplication.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpServerUtils;

// The application object: builds every process-wide service in a fixed order
// once the engine has launched, and releases them in a fixed order when the
// application loop has ended.
class AppDelegate : public cocos2d::Application {
public:
    // `extraSearchPaths` are appended after the standard resource folders
    // (the build tree's resources when started from there).
    explicit AppDelegate(std::vector<std::string> extraSearchPaths = {});
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Body of the local HTTP server's thread.
    void runHttpServer();

    // Why the launch stopped (a missing or malformed resource file); empty
    // when it completed.
    const std::string& startupError() const { return startupError_; }

    // Called with the name of every launch and shutdown step as it runs, so
    // the order can be followed (tests, diagnostics).
    // Counts this start in "UserPreFile_ClientStartCount": 1 on a new day
    // (stored in "UserPreFile_ClientStartTime"), one more on the same day.
    static void countTodaysStart(const std::string& today);

    using StepObserver = std::function<void(const char* step)>;
    static void setStepObserver(StepObserver observer);

    // Has every subsystem register its pages and the services that the
    // shared floor asks of it. Part of the launch; tests that open pages
    // through the floor without launching call it too.
    static void registerSubsystems();

private:
    bool fail(const std::string& reason);
    // The launch's stages, each naming its steps.
    void addSearchPaths();
    void startServices();
    void openWindow();

    std::vector<std::string> extraSearchPaths_;
    // The local HTTP server and its thread. The thread is joined, not left
    // detached, so the server object is never used after the application
    // object has gone.
    std::unique_ptr<std::thread> httpServerThread_;
    std::mutex httpServerMutex_;
    std::unique_ptr<HttpServerUtils> httpServer_;
    bool httpServerStopping_ = false;
    std::string startupError_;
    bool launched_ = false;
};
