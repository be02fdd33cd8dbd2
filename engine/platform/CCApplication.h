#pragma once

#include <string>

namespace cocos2d {

class ApplicationProtocol {
public:
    enum class Platform { OS_WINDOWS, OS_LINUX, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

    virtual ~ApplicationProtocol() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}
    virtual void setAnimationInterval(float interval) = 0;
};

// The process's application object (one at a time). run() launches it and
// drives the director at the animation interval until Director::end(), the
// view closes, or the headless frame limit is reached.
class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();

    int run();
    void setAnimationInterval(float interval) override;
    Platform getTargetPlatform() { return Platform::OS_LINUX; }
    std::string getVersion() { return ""; }
    bool openURL(const std::string& url);

    // A positive limit makes run() return after that many frames (headless
    // runs and smoke tests); 0 runs until the director ends.
    static void setHeadlessFrameLimit(unsigned int frames);
    static unsigned int getHeadlessFrameLimit();
    // With a frame limit, frames follow each other without waiting.
    static void setRunWithoutSleep(bool noSleep);
    // Any thread: run() draws a frame as soon as it can rather than at the
    // next tick (FrameWake::request). The ticks keep their schedule.
    static void requestFrame();

    // Forwarded by the window backend.
    void enterBackground();
    void enterForeground();

private:
    static Application* s_instance;
};

} // namespace cocos2d
