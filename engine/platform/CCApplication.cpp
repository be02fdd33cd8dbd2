#include "platform/CCApplication.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "platform/CCFrameWake.h"
#include "platform/CCHeapTrimmer.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIWebView.h"

#include <cstdio>

namespace cocos2d {

Application* Application::s_instance = nullptr;

namespace {
unsigned int s_frameLimit = 0;
bool s_noSleep = false;
} // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::setHeadlessFrameLimit(unsigned int frames) { s_frameLimit = frames; }
unsigned int Application::getHeadlessFrameLimit() { return s_frameLimit; }
void Application::setRunWithoutSleep(bool noSleep) { s_noSleep = noSleep; }
void Application::requestFrame() { FrameWake::request(); }

void Application::setAnimationInterval(float interval) { Director::getInstance()->setAnimationInterval(interval); }

bool Application::openURL(const std::string& url) {
    (void)url;
    return false;
}

void Application::enterBackground() { applicationDidEnterBackground(); }
void Application::enterForeground() { applicationWillEnterForeground(); }

int Application::run() {
    initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        // A window when one can be opened (see GLViewImpl::isWindowAvailable).
        director->setOpenGLView(GLViewImpl::createWithRect("ZervaClient", Rect(0, 0, 1280, 720), 1.0f));
    }
    if (!applicationDidFinishLaunching()) return 1;
    // A window shows its last frame until it is drawn again, so a frame that
    // would show the same is left undrawn; headless every frame is drawn, as
    // a run of --frames counts them.
    {
        auto* window = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
        if (window && window->getWindow()) Director::getInstance()->setDrawOnlyOnChange(true);
    }

    using clock = std::chrono::steady_clock;
    unsigned int frames = 0;
    auto nextTick = clock::now();
    // ZERVA_FRAME_REPORT=<file>: the loop's ticks and the frames it drew,
    // and the textures held (on the GPU, in the cache), rewritten once a
    // second, for the benchmarks that count them.
    const char* report = std::getenv("ZERVA_FRAME_REPORT");
    auto nextReport = clock::now();
    unsigned int reportedTicks = 0;
    // Only a window rests, so only a window's loop trims.
    std::unique_ptr<HeapTrimmer> trimmer;
    while (true) {
        director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        if (director->isEnded() || (view && (view->windowShouldClose() || view->isEnded()))) break;
        if (s_frameLimit > 0 && frames >= s_frameLimit) break;
        if (view) view->pollEvents();
        // What this tick runs is no work left for after it: the input its
        // own poll took in too, or the loop would not rest after the tick
        // but wait out the interval awake (two minutes of a long one).
        FrameWake::clearWork();
        director->mainLoop();
        ++frames;
        // Before a rest too: a resting loop writes nothing until it wakes.
        const double rest = view ? director->secondsUntilWork() : 0;
        if (report && *report && (clock::now() >= nextReport || (rest > 0 && frames != reportedTicks))) {
            nextReport = clock::now() + std::chrono::seconds(1);
            reportedTicks = frames;
            // Written beside and renamed over: a reader never meets half a report.
            const std::string written = std::string(report) + ".new";
            if (FILE* out = std::fopen(written.c_str(), "w")) {
                const GLRenderer* gl = GLRenderer::current();
                const TextureCache* cache = TextureCache::getInstance();
                std::fprintf(out,
                             "ticks %u\ndrawn %u\nrequests %llu\npictures %u\ngpu_textures %zu\ngpu_texture_kb %zu\n"
                             "cached_textures %zu\ncached_pixel_kb %zu\n",
                             frames, Director::getInstance()->getTotalFrames(),
                             static_cast<unsigned long long>(FrameWake::requestCount()),
                             gl ? gl->getPictureUploadCount() : 0u, gl ? gl->getUploadedTextureCount() : size_t{0},
                             gl ? gl->getUploadedTextureBytes() / 1024 : size_t{0}, cache->getTextureCount(),
                             cache->getHeldPixelBytes() / 1024);
                if (std::fclose(out) == 0) std::rename(written.c_str(), report);
            }
        }
        if (s_frameLimit > 0 && frames >= s_frameLimit) break;
        if (s_frameLimit > 0 && s_noSleep) continue;
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        const auto now = clock::now();
        // A frame woken before its tick stands for that tick (below): the
        // next comes an interval after it, so a stream draws once a picture
        // and the interface still never waits longer than an interval.
        if (now >= nextTick) {
            nextTick += interval;
            if (nextTick <= now) nextTick = now + interval; // behind: no burst to catch up
        }
        // A shorter interval takes effect at once.
        if (nextTick > now + interval) nextTick = now + interval;
        // Nothing to do and nothing changed: the loop rests until the next
        // input, task, picture or timer due instead of ticking on. Only a
        // window rests (headless runs keep their count of frames).
        if (rest > 0) {
            // At rest after drawing: the GPU copies of pictures no longer
            // drawn go first, so that the trim gives back their memory too
            // (the software GL keeps them in the process's).
            if (!trimmer) {
                trimmer = std::make_unique<HeapTrimmer>(&HeapTrimmer::trimMalloc, std::chrono::milliseconds(1000), [] {
                    if (GLRenderer* gl = GLRenderer::current()) gl->releaseTexturesNotDrawn();
                });
            }
            trimmer->atRest(director->getTotalFrames());
            auto until = now + std::chrono::hours(24);
            if (rest < 86400.0) {
                until = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(rest));
            }
            if (until < nextTick) until = nextTick;
            view->waitForRest(until);
            director->noteRested();
            const auto woke = clock::now();
            if (woke < nextTick) {
                // Woken within the tick's interval (a stream of mouse moves,
                // say): the rest of it is waited out as between ticks, so
                // input never ticks faster than the frame rate; a picture's
                // frame request (kept by the rest) ends the wait at once.
                if (view->waitForFrame(nextTick)) nextTick = clock::now() + interval;
            } else {
                nextTick = woke;
            }
        } else if (view) {
            if (view->waitForFrame(nextTick)) nextTick = clock::now() + interval;
        } else {
            FrameWake::waitUntil(nextTick);
        }
    }
    // ZERVA_SCREENSHOT=<file.png>: the last frame's picture, for the
    // screenshot script.
    const char* shot = std::getenv("ZERVA_SCREENSHOT");
    if (shot && *shot) {
        GLView* view = Director::getInstance()->getOpenGLView();
        Image* image = view ? view->captureFrame() : nullptr;
        if (!image || !image->saveToFile(shot, true)) {
            std::fprintf(stderr, "screenshot: nothing written to %s (no window?)\n", shot);
        }
        if (image) image->release();
    }
    // Leave the scene graph cleanly, so exit handlers run before teardown.
    if (!Director::getInstance()->isEnded()) {
        Director::getInstance()->end();
        Director::getInstance()->mainLoop(0);
    }
    // The web pages' processes end with the program.
    experimental::ui::WebView::endEngine();
    return 0;
}

} // namespace cocos2d
