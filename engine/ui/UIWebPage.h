#pragma once

// One page in the web engine, as the web view sees it (engine-internal; the
// program uses ui/UIWebView.h). The page itself lives in the web module
// (UIWebModule.h), which alone talks to WebKit. Everything runs on the UI
// thread, inside the engine's pump; what the page has to say waits in its
// view's inbox for the view's next frame update.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace experimental {
namespace ui {

struct WebPageEvent {
    // LoadCommitted: the new page's content has begun to arrive (the view
    // shows frames from then on; it is not one of the view's callbacks).
    // ProcessEnded: the page's web process is gone (killed, crashed, over
    // its memory bound), whatever was loading; value says which.
    enum class Kind { LoadStarted, LoadCommitted, LoadFinished, LoadFailed, ProcessEnded, ScriptDone };
    Kind kind = Kind::LoadFinished;
    std::string url;
    // Scripts: whether it ran, and its value as text. Failed loads: why,
    // and whether the load only gave way to another one.
    bool ok = false;
    std::string value;
    bool cancelled = false;
    std::function<void(bool ok, const std::string& value)> done;
};

// Shared by a view and its page, so news from WebKit that arrives after
// the page closed still finds the view (or nobody, once it has gone).
struct WebPageInbox {
    std::vector<WebPageEvent> events;
};

class WebPage {
public:
    // Pages are at most this big on a side; a frame beyond it is dropped.
    static constexpr int kMaxSide = 8192;

    // One frame of the backend (BGRA or BGRX rows of `stride` bytes) as
    // RGBA rows without padding; opaque forces alpha to 255 (BGRX). Inline:
    // the module links nothing of the engine.
    static void convertFrame(const unsigned char* bgra, int stride, int width, int height, bool opaque,
                             unsigned char* rgba);

    virtual ~WebPage() = default;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Lets go of the WebKit view; later calls do nothing.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // http and https addresses only (the view checks before it calls).
    virtual void load(const std::string& url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual std::string currentUrl() const = 0;
    virtual bool loading() const = 0;

    virtual void resize(int width, int height) = 0;
    // Frame pixels per page pixel: the page lays out at its own size and
    // takes events in its own pixels, and its frames come that much smaller
    // (or larger).
    virtual void setPixelScale(float scale) { (void)scale; }
    virtual void setActivity(bool visible, bool focused) = 0;

    // Page coordinates: pixels from the top-left corner.
    virtual void pointerMotion(int x, int y, bool buttonDown) = 0;
    virtual void pointerButton(int x, int y, bool pressed) = 0;
    // dy in pixels, positive moves the page's content up (scrolls down).
    virtual void scroll(int x, int y, double dy) = 0;
    // A key of the engine (EventKeyboard::KeyCode); the page keeps which
    // modifiers are down, until releaseModifiers (the keys went elsewhere,
    // so their releases never come here).
    virtual void key(int engineKey, bool pressed) = 0;
    virtual void releaseModifiers() = 0;
    virtual void runScript(const std::string& script, std::function<void(bool, const std::string&)> done) = 0;

    // The newest frame since the last take: swapped into `pixels` (RGBA,
    // rows top first, no padding), whose old buffer is kept to fill next.
    virtual bool takeFrame(std::vector<unsigned char>& pixels, int* width, int* height) = 0;
    // Whether a frame waits for takeFrame.
    virtual bool hasFrame() const = 0;
    // The buffer kept to fill next goes (the page has been still a while;
    // the next frame makes one again), and the bytes it still holds for
    // frames: a frame that waits keeps its own.
    virtual void releaseSpare() {}
    virtual size_t spareBytes() const { return 0; }

protected:
    WebPage() = default;
};

inline void WebPage::convertFrame(const unsigned char* bgra, int stride, int width, int height, bool opaque,
                                  unsigned char* rgba) {
    const uint32_t forcedAlpha = opaque ? 0xFF000000u : 0u;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bgra + static_cast<size_t>(y) * static_cast<size_t>(stride);
        unsigned char* target = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            // Blue and red change places; the compiler makes this a few
            // vector instructions per row.
            uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16) | forcedAlpha;
            std::memcpy(target + x * 4, &pixel, 4);
        }
    }
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
