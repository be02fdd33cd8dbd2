// The engine's web view on a pumped director without any display: pages
// from the HTTP test server become frames of pixels where the node stands,
// touches, the wheel and keys reach the page, the view refuses what is not
// the web, a hidden or disabled view stops, requests to this machine name
// their page and only trusted pages make their way to a guarded address,
// and a page whose process ended says so and reloads. One engine context
// serves the whole suite, as it serves the whole program.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "2d/CCSprite.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "http/HttpTestServer.h"
#include "platform/CCGLView.h"
#include "renderer/CCTexture2D.h"
#include "testing/FramePump.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"
#include "WebViewTestSupport.h"

namespace {

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::WebView;
using namespace webviewtest;
using Key = cocos2d::EventKeyboard::KeyCode;

// Before anything starts the engine: no display at all (the frames come
// as shared memory), and the data folder made open to all beforehand, so
// the engine has to make it private.
const std::string& dataFolder() {
    static const std::string folder = [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        char pattern[] = "/tmp/zerva-webview-XXXXXX";
        const std::string root = ::mkdtemp(pattern) ? pattern : "/tmp";
        const std::string path = root + "/webview/";
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0755);
        WebView::setDataFolder(path);
        return path;
    }();
    return folder;
}
const std::string& kDataFolder = dataFolder();

testserver::HttpTestReply html(const std::string& body) {
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, body);
    reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return reply;
}

// A headless view whose frame stands for a window's pixels, as a window's do.
class WindowOfPixels : public cocos2d::GLViewHeadless {
public:
    static WindowOfPixels* create() {
        auto* view = new WindowOfPixels();
        view->setViewName("pixels");
        view->autorelease();
        return view;
    }
    float getDesignPixelScale() const override { return getScaleX(); }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.setReply("/bands", html(bandsPage("#10233B", "#5B2A86", "#1E5F4A", "#E8B23A")));
        scene = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(scene);
        pump.frames(1);
    }
    void TearDown() override {
        WebView::setPageGuard({});
        server.stop();
    }

    // An 800 x 600 view with its bottom-left corner at (100, 100), every
    // event it reports written down.
    WebView* place(const Size& size = Size(800, 600)) {
        WebView* view = WebView::create();
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(size);
        view->setAnchorPoint(Vec2::ZERO);
        view->setPosition(Vec2(100, 100));
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            events.push_back("start " + url);
            return allowStart;
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { events.push_back("finish " + url); });
        view->setOnDidFailLoading([this](WebView*, const std::string& url) { events.push_back("fail " + url); });
        scene->addChild(view);
        return view;
    }
    bool loaded(WebView* view, const std::string& url) {
        events.clear();
        view->loadURL(url);
        return pump.runUntil([&] { return !events.empty() && events.back() != "start " + url; }) &&
               events.back() == "finish " + url;
    }
    // The design point of a page point of a view placed by place().
    static Vec2 at(const WebView* view, int x, int y) {
        return Vec2(100 + static_cast<float>(x), 100 + view->getContentSize().height - static_cast<float>(y));
    }

    cocos2d::testing::FramePump pump;
    testserver::HttpTestServer server;
    cocos2d::ZervaVirtualScene* scene = nullptr;
    std::vector<std::string> events;
    bool allowStart = true;
};

TEST_F(WebViewTest, APageBecomesPixelsWhereTheViewStandsWithoutADisplay) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_TRUE(WebView::isEngineAvailable()) << WebView::getEngineFailure();
    WebView* view = place();
    const std::string url = server.url("/bands");
    ASSERT_TRUE(loaded(view, url));
    EXPECT_EQ(events, (std::vector<std::string>{"start " + url, "finish " + url}));
    // The bar, the first band and the button, at the page's own size.
    ASSERT_TRUE(waitForPixel(pump, view, 400, 60, colour("#E8B23A")));
    EXPECT_TRUE(near(pagePixel(view, 20, 400), colour("#10233B"))) << show(pagePixel(view, 20, 400));
    EXPECT_TRUE(near(pagePixel(view, 400, 360), colour("#1E8E3E"))) << show(pagePixel(view, 400, 360));
    EXPECT_EQ(view->getPageTexture()->getPixelsWide(), 800);
    EXPECT_EQ(view->getPageTexture()->getPixelsHigh(), 600);
    cocos2d::Sprite* picture = view->getPageSprite();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_EQ(picture->getPosition(), Vec2(400, 300));
    EXPECT_EQ(view->getCurrentURL(), url);
    EXPECT_EQ(evaluate(pump, view, "innerWidth + 'x' + innerHeight"), "800x600");

    // A still page stops sending: once its painting is done, the texture
    // the renderer uploads keeps its generation for a whole second. (A page
    // that kept sending would never give one; a late picture of the
    // painting itself, on a slow machine, only starts the second again.)
    EXPECT_TRUE(waitForStillPage(pump, view, std::chrono::milliseconds(1000)));

    // A smaller node lays the page out anew at its size.
    view->setContentSize(Size(640, 360));
    EXPECT_TRUE(pump.runUntil([&] { return view->getPageTexture()->getPixelsWide() == 640; }));
    EXPECT_EQ(view->getPageTexture()->getPixelsHigh(), 360);
    EXPECT_EQ(evaluate(pump, view, "innerWidth + 'x' + innerHeight"), "640x360");
}

TEST_F(WebViewTest, WhatIsNotTheWebLoadsNothing) {
    testserver::HttpTestServer tls(testserver::HttpTestServer::Transport::Tls);
    ASSERT_TRUE(tls.start());
    tls.setReply("/bands", html(bandsPage("#FF0000", "#FF0000", "#FF0000", "#FF0000")));
    testserver::HttpTestServer closed;
    ASSERT_TRUE(closed.start());
    const std::string refused = closed.url("/gone");
    closed.stop();
    struct Case {
        std::string url;
        bool asked;  // should-start comes: WebKit tried
    };
    const Case cases[] = {
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"zerva://open?action_page=8", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"ftp://127.0.0.1/x", false},
        // The test authority is nobody's: the certificate does not check out.
        {tls.url("/bands"), true},
        {refused, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.url);
        events.clear();
        WebView* view = place();
        view->loadURL(one.url);
        ASSERT_TRUE(pump.runUntil([&] { return !events.empty() && events.back().rfind("fail ", 0) == 0; }));
        EXPECT_EQ(events.front().rfind("start ", 0) == 0, one.asked);
        EXPECT_EQ(events.size(), one.asked ? 2u : 1u);
        pump.runUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_FALSE(view->getPageSprite()->isVisible()) << "nothing is drawn";
        view->removeFromParent();
    }
    EXPECT_EQ(tls.hits("/bands"), 0) << "no page is fetched over a connection that does not check out";
}

TEST_F(WebViewTest, APageCannotLeaveTheWebOpenWindowsOrDownload) {
    server.setReply("/file.bin", [] {
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, std::string(4096, 'x'));
        reply.headers.emplace_back("Content-Type", "application/octet-stream");
        reply.headers.emplace_back("Content-Disposition", "attachment; filename=file.bin");
        return reply;
    }());
    server.setReply("/links", html(
        "<!DOCTYPE html><html><body style='margin:0;background:#204080'>"
        "<a id='file' href='file:///etc/passwd'>f</a><a id='custom' href='zerva://open'>c</a>"
        "<a id='download' href='/file.bin'>d</a>"
        "<a id='blank' href='/bands' target='_blank' style='position:absolute;left:0;top:200px;width:400px;"
        "height:100px;display:block'>b</a><script>window.open('/bands');</script></body></html>"));
    WebView* view = place();
    const std::string links = server.url("/links");
    ASSERT_TRUE(loaded(view, links));
    EXPECT_EQ(server.hits("/bands"), 0) << "a window a script opens by itself opens nowhere";
    for (const char* id : {"file", "custom", "download"}) {
        SCOPED_TRACE(id);
        events.clear();
        evaluate(pump, view, std::string("document.getElementById('") + id + "').click()");
        pump.runUntil([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_EQ(view->getCurrentURL(), links);
        EXPECT_TRUE(near(pagePixel(view, 400, 300), colour("#204080"))) << show(pagePixel(view, 400, 300));
    }

    // A link the user follows into a new window opens here instead.
    events.clear();
    cocos2d::InputInjector::getInstance()->tap(at(view, 50, 250));
    EXPECT_TRUE(pump.runUntil([&] { return view->getCurrentURL() == server.url("/bands"); }));
}

// A way that ends in a file the view does not show, or in an answer
// without content, leaves the page as it was: still there, still drawn.
TEST_F(WebViewTest, AWayEndingInADownloadOrNoContentLeavesThePageShown) {
    server.setReply("/file.bin", [] {
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, std::string(4096, 'x'));
        reply.headers.emplace_back("Content-Type", "application/octet-stream");
        return reply;
    }());
    for (int status : {204, 205}) {
        server.setReply("/empty" + std::to_string(status), testserver::HttpTestReply::text(status, ""));
    }
    WebView* view = place();
    const std::string page = server.url("/bands");
    ASSERT_TRUE(loaded(view, page));
    ASSERT_TRUE(waitForPixel(pump, view, 400, 60, colour("#E8B23A")));
    for (const char* path : {"/file.bin", "/empty204", "/empty205"}) {
        SCOPED_TRACE(path);
        events.clear();
        evaluate(pump, view, "document.body.dataset.stayed = 'yes'; location.href = '" + server.url(path) + "'");
        ASSERT_TRUE(pump.runUntil([&] { return !events.empty() && events.back() == "fail " + server.url(path); }));
        pump.frames(3);
        EXPECT_EQ(evaluate(pump, view, "document.body.dataset.stayed"), "yes") << "the page is the one before";
        EXPECT_TRUE(view->getPageSprite()->isVisible()) << "and still drawn";
        EXPECT_TRUE(near(pagePixel(view, 400, 60), colour("#E8B23A"))) << show(pagePixel(view, 400, 60));
    }
}

TEST_F(WebViewTest, ShouldStartLoadingCanSayNo) {
    allowStart = false;
    WebView* view = place();
    view->loadURL(server.url("/bands"));
    ASSERT_TRUE(pump.runUntil([&] { return !events.empty(); }));
    pump.runUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_EQ(events, std::vector<std::string>{"start " + server.url("/bands")}) << "its end is not told";
    EXPECT_FALSE(view->getPageSprite()->isVisible()) << "the page does not show";
}

// A window that shows the design smaller than its size shows a page with
// fewer pixels: the page is painted at the window's, laying out at its own
// size all the same and taking taps at its own points; a window made
// larger paints it anew, never above the page's own size.
TEST_F(WebViewTest, APageIsPaintedAtThePixelsTheWindowShowsOfIt) {
    auto* window = WindowOfPixels::create();
    cocos2d::Director::getInstance()->setOpenGLView(window);
    window->setFrameSize(960, 540);
    window->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    const auto frameSize = [view] {
        return std::to_string(view->getPageTexture()->getPixelsWide()) + "x" +
               std::to_string(view->getPageTexture()->getPixelsHigh());
    };
    ASSERT_TRUE(pump.runUntil(
        [&] { return frameSize() == "400x300" && near(framePixel(view, 200, 180), colour("#1E8E3E")); }))
        << frameSize() << " " << show(framePixel(view, 200, 180));
    EXPECT_FLOAT_EQ(view->getPixelScale(), 0.5f);
    EXPECT_EQ(view->getPageWidth(), 800);
    EXPECT_EQ(evaluate(pump, view, "innerWidth + 'x' + innerHeight"), "800x600");
    // The bar, the band and the button, each at half its page point.
    EXPECT_TRUE(near(framePixel(view, 200, 30), colour("#E8B23A"))) << show(framePixel(view, 200, 30));
    EXPECT_TRUE(near(framePixel(view, 10, 200), colour("#10233B"))) << show(framePixel(view, 10, 200));
    // The picture fills the node still.
    EXPECT_FLOAT_EQ(view->getPageSprite()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->getPageSprite()->getScaleY(), 2.0f);
    EXPECT_EQ(view->getPageSprite()->getPosition(), Vec2(400, 300));

    // A tap on the button's page point presses it, and the wheel over the
    // page's lower half scrolls it.
    cocos2d::InputInjector::getInstance()->tap(at(view, 400, 360));
    EXPECT_TRUE(pump.runUntil([&] { return near(framePixel(view, 200, 180), colour("#2E86C1")); }))
        << show(framePixel(view, 200, 180));
    cocos2d::InputInjector::getInstance()->mouseScrolled(at(view, 400, 500), 0, 1);
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) > 0; }));
    evaluate(pump, view, "scrollTo(0, 0)");

    // Shown whole, the page is painted at its own size, as it stands.
    window->setFrameSize(1920, 1080);
    EXPECT_TRUE(pump.runUntil(
        [&] { return frameSize() == "800x600" && near(pagePixel(view, 400, 360), colour("#2E86C1")); }))
        << frameSize() << " " << show(pagePixel(view, 400, 360));
    EXPECT_FLOAT_EQ(view->getPageSprite()->getScaleX(), 1.0f);
    // Larger than the design, no larger than the page.
    window->setFrameSize(3840, 2160);
    pump.frames(10);
    EXPECT_FLOAT_EQ(view->getPixelScale(), 1.0f);
    EXPECT_EQ(frameSize(), "800x600");
}

TEST_F(WebViewTest, TouchesWheelAndPagingReachThePage) {
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    ASSERT_TRUE(waitForPixel(pump, view, 400, 360, colour("#1E8E3E")));
    // A tap on the button, at the page's own coordinates.
    cocos2d::InputInjector::getInstance()->tap(at(view, 400, 360));
    EXPECT_TRUE(waitForPixel(pump, view, 400, 360, colour("#2E86C1")));
    // The wheel over the page scrolls it; beside the view it does not.
    cocos2d::InputInjector::getInstance()->mouseScrolled(Vec2(50, 50), 0, 1);
    pump.frames(5);
    EXPECT_EQ(scrollY(pump, view), 0);
    cocos2d::InputInjector::getInstance()->mouseScrolled(at(view, 400, 300), 0, 1);
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) > 0; }));
    evaluate(pump, view, "scrollTo(0, 0)");
    // One view height at a time, stopping at the ends.
    view->pageDown();
    EXPECT_EQ(scrollY(pump, view), 600);
    EXPECT_TRUE(waitForPixel(pump, view, 400, 60, colour("#5B2A86")));
    view->pageDown();
    view->pageDown();
    EXPECT_EQ(scrollY(pump, view), 1200);
    view->pageUp();
    EXPECT_EQ(scrollY(pump, view), 600);
}

TEST_F(WebViewTest, KeysAndTheDpadReachThePageOnlyWhileItHasTheFocus) {
    server.setReply("/form", html(
        "<!DOCTYPE html><html><body style='margin:0'><input id='field' style='width:400px;height:60px'>"
        "<div style='height:3000px'></div></body></html>"));
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    auto* input = cocos2d::InputInjector::getInstance();
    auto stroke = [&](Key key) {
        input->keyPressed(key);
        pump.frames(1);
        input->keyReleased(key);
        pump.frames(1);
    };
    stroke(Key::KEY_DOWN_ARROW);
    pump.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(scrollY(pump, view), 0) << "without the focus the page hears no key";

    view->requestFocus();
    EXPECT_TRUE(view->hasKeyboardFocus());
    stroke(Key::KEY_DOWN_ARROW);
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) == 40; }));
    cocos2d::Controller::triggerConnectEvent("web pad", 7, "web-pad");
    cocos2d::Controller::triggerButtonEvent("web pad", 7, cocos2d::Controller::BUTTON_DPAD_DOWN, true, "web-pad");
    cocos2d::Controller::triggerButtonEvent("web pad", 7, cocos2d::Controller::BUTTON_DPAD_DOWN, false, "web-pad");
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) == 80; }));
    stroke(Key::KEY_PG_DOWN);
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) == 640; }));
    stroke(Key::KEY_HOME);
    EXPECT_TRUE(pump.runUntil([&] { return scrollY(pump, view) == 0; }));
    cocos2d::Controller::triggerDisconnectEvent("web pad", 7, "web-pad");

    // Typing into a field of the page, shifted as a keyboard shifts.
    ASSERT_TRUE(loaded(view, server.url("/form")));
    evaluate(pump, view, "document.getElementById('field').focus()");
    for (Key key : {Key::KEY_A, Key::KEY_1}) stroke(key);
    input->keyPressed(Key::KEY_LEFT_SHIFT);
    for (Key key : {Key::KEY_B, Key::KEY_2, Key::KEY_SLASH}) stroke(key);
    input->keyReleased(Key::KEY_LEFT_SHIFT);
    for (Key key : {Key::KEY_SPACE, Key::KEY_C, Key::KEY_BACKSPACE, Key::KEY_Z}) stroke(key);
    EXPECT_TRUE(waitForScript(pump, view, "document.getElementById('field').value", "a1B@? z"));
    stroke(Key::KEY_DOWN_ARROW);
    pump.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(scrollY(pump, view), 0) << "an arrow in a field stays in the field";

    // Another widget taking the focus takes the keys with it.
    cocos2d::ui::Widget* other = cocos2d::ui::Widget::create();
    scene->addChild(other);
    other->requestFocus();
    EXPECT_FALSE(view->hasKeyboardFocus());
    stroke(Key::KEY_X);
    pump.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(evaluate(pump, view, "document.getElementById('field').value"), "a1B@? z");
}

TEST_F(WebViewTest, AHiddenOrDisabledViewDrawsNothingAndHearsNothing) {
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    ASSERT_TRUE(waitForPixel(pump, view, 400, 360, colour("#1E8E3E")));
    EXPECT_EQ(evaluate(pump, view, "document.visibilityState"), "visible");
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"hidden", [view](bool on) { view->setVisible(on); }},
        {"disabled", [view](bool on) { view->setEnabled(on); }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        one.set(false);
        EXPECT_TRUE(waitForScript(pump, view, "document.visibilityState", "hidden")) << "the page stops painting";
        EXPECT_FALSE(view->isVisible() && view->getPageSprite()->isVisible()) << "nothing is drawn";
        cocos2d::InputInjector::getInstance()->tap(at(view, 400, 360));
        pump.runUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(evaluate(pump, view, "document.getElementById('action').className"), "");
        one.set(true);
        EXPECT_TRUE(waitForScript(pump, view, "document.visibilityState", "visible"));
        EXPECT_TRUE(view->getPageSprite()->isVisible());
    }
    cocos2d::InputInjector::getInstance()->tap(at(view, 400, 360));
    EXPECT_TRUE(waitForScript(pump, view, "document.getElementById('action').className", "done"));
}

TEST_F(WebViewTest, AViewThatGoesTakesItsWebProcessAlong) {
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    const size_t withPage = webProcesses().size();
    view->removeFromParent();
    pump.frames(2);
    // WebKit's network process stays for the next page; the page's own goes.
    EXPECT_TRUE(pump.runUntil([&] { return webProcesses().size() < withPage; }, cocos2d::testing::kPatience))
        << withPage << " processes stay";
}

TEST_F(WebViewTest, CookiesAndTheCacheLiveInAPrivateFolder) {
    server.setReply("/cookie", [] {
        testserver::HttpTestReply reply = html("<html><body>c</body></html>");
        reply.headers.emplace_back("Set-Cookie", "zerva=kept; Max-Age=3600; Path=/");
        return reply;
    }());
    WebView* view = place();
    ASSERT_TRUE(loaded(view, server.url("/cookie")));
    EXPECT_EQ(evaluate(pump, view, "document.cookie"), "zerva=kept");
    for (const std::string& folder : {kDataFolder, kDataFolder + "data/", kDataFolder + "cache/"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_TRUE(pump.runUntil([] { return std::filesystem::exists(kDataFolder + "data/cookies.sqlite"); }));
}

// The mark of the latest request for the path.
std::string markOf(const testserver::HttpTestServer& server, const std::string& path) {
    std::string mark = "<not asked>";
    for (const auto& request : server.requests()) {
        if (request.path == path) mark = request.header(WebView::kPageMarkHeader);
    }
    return mark;
}

TEST_F(WebViewTest, EveryRequestAPageMakesToThisMachineNamesThePageWhateverItHides) {
    testserver::HttpTestServer local;  // a server of this machine, as the program's own is
    testserver::HttpTestServer away;   // one on another address, not a name of this machine
    ASSERT_TRUE(local.start());
    ASSERT_TRUE(away.start("127.0.0.2"));
    for (const char* path : {"/img", "/fetch", "/cors", "/frame", "/redirected", "/nav"}) {
        local.setReply(path, testserver::HttpTestReply::text(200, "ok"));
    }
    local.setReply("/onward", testserver::HttpTestReply::redirect(302, away.url("/landed")));
    away.setReply("/landed", testserver::HttpTestReply::text(200, "ok"));
    server.setReply("/redirect", testserver::HttpTestReply::redirect(302, local.url("/redirected")));
    const std::string L = local.baseUrl();
    server.setReply("/hides", html(
        "<!DOCTYPE html><html><head><meta name='referrer' content='no-referrer'></head><body>"
        "<img src='" + L + "/img' referrerpolicy='no-referrer'><img src='/redirect'><img src='" + L + "/onward'>"
        "<iframe src='" + L + "/frame'></iframe><script>fetch('" + L + "/fetch', {mode: 'no-cors'});"
        "fetch('" + L + "/cors').catch(function () {});</script></body></html>"));
    // The page by a name of this machine that is not the one it is asked by.
    const std::string page = "http://localhost:" + std::to_string(server.port());
    const std::string key = WebView::pageMarkKey();
    ASSERT_EQ(key.size(), 32u);
    WebView* view = place();
    ASSERT_TRUE(loaded(view, page + "/hides"));
    for (const char* path : {"/img", "/fetch", "/cors", "/frame", "/redirected"}) {
        ASSERT_TRUE(pump.runUntil([&] { return local.hits(path) >= 1; })) << path;
    }
    ASSERT_TRUE(pump.runUntil([&] { return away.hits("/landed") == 1; }));
    for (const char* path : {"/img", "/fetch", "/cors", "/frame"}) EXPECT_EQ(markOf(local, path), key + " " + page) << path;
    EXPECT_EQ(markOf(local, "/redirected"), key + " " + page + " " + page) << "the hop that sent it here";
    EXPECT_EQ(markOf(local, "/onward"), key + " " + page);
    EXPECT_EQ(markOf(away, "/landed"), "") << "a mark never travels on to another address";
    for (const auto& request : local.requests()) EXPECT_EQ(request.header("Referer"), "") << request.path;

    // The main frame's own load names itself: only the view knows where it
    // came from.
    ASSERT_TRUE(loaded(view, local.url("/nav")));
    EXPECT_EQ(markOf(local, "/nav"), key + " " + L);
}

// The view's list of the page's documents on the latest request for the
// path, behind its key; {"<no list>"} when there is none or its key is not
// the view's.
std::set<std::string> documentsOf(const testserver::HttpTestServer& server, const std::string& path) {
    std::string list;
    for (const auto& request : server.requests()) {
        if (request.path == path) list = request.header(WebView::kPageDocumentsHeader);
    }
    const std::string opening = WebView::pageMarkKey() + " ";
    if (list.rfind(opening, 0) != 0) return {"<no list>"};
    std::set<std::string> origins;
    std::istringstream each(list.substr(opening.size()));
    for (std::string origin; std::getline(each, origin, ',');) origins.insert(origin);
    return origins;
}

// A page of another port of the same host stays in its web process when it
// sets out for a file the view does not show: WebKit then reports the
// file's address as the page's. What it asks afterwards still names the
// page that asks, as it committed.
TEST_F(WebViewTest, ARequestNamesTheDocumentThatCommittedNotTheOneBeingLoaded) {
    testserver::HttpTestServer other; // the page's server: another port, the same site
    testserver::HttpTestServer local; // where it asks
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(local.start());
    local.setReply("/order", testserver::HttpTestReply::text(200, "ok"));
    server.setReply("/file.bin", [] {
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, std::string(4096, 'x'));
        reply.headers.emplace_back("Content-Type", "application/octet-stream");
        return reply;
    }());
    other.setReply("/leave", html("<!DOCTYPE html><html><head><meta name='referrer' content='no-referrer'></head>"
                                  "<body style='background:#204080'></body></html>"));
    const std::string key = WebView::pageMarkKey();
    const std::string page = other.baseUrl();
    WebView* view = place();
    ASSERT_TRUE(loaded(view, page + "/leave"));
    events.clear();
    evaluate(pump, view, "location.href = '" + server.url("/file.bin") + "'");
    // The file came and was not shown: the page stays.
    ASSERT_TRUE(pump.runUntil([&] { return !events.empty() && events.back() == "fail " + server.url("/file.bin"); }));
    EXPECT_EQ(server.hits("/file.bin"), 1);
    evaluate(pump, view, "new Image().src = '" + local.url("/order") + "'");
    ASSERT_TRUE(pump.runUntil([&] { return local.hits("/order") == 1; }));
    EXPECT_EQ(markOf(local, "/order"), key + " " + page);
    // The file it asked for is named too: a document that might have come.
    EXPECT_EQ(documentsOf(local, "/order"), (std::set<std::string>{page, server.baseUrl()}));
}

// WebKit does not say which frame of a page asks, so every request names
// every document of the page: the frames of another site, whether their
// scripts run or not (a sandboxed frame never says it arrived), as they
// committed; a frame that goes takes its document along.
TEST_F(WebViewTest, ARequestNamesEveryDocumentOfItsPageItsFramesIncluded) {
    testserver::HttpTestServer other; // another site's frames
    testserver::HttpTestServer local;
    ASSERT_TRUE(other.start("127.0.0.2"));
    ASSERT_TRUE(local.start());
    for (const char* path : {"/scripted", "/static", "/main"}) {
        local.setReply(path, testserver::HttpTestReply::text(200, "ok"));
    }
    const std::string L = local.baseUrl();
    other.setReply("/scripted", html("<html><body><script>var i = new Image(); i.referrerPolicy = 'no-referrer';"
                                     "i.src = '" + L + "/scripted';</script></body></html>"));
    other.setReply("/static", html("<html><head><meta name='referrer' content='no-referrer'></head><body>"
                                   "<img src='" + L + "/static'></body></html>"));
    server.setReply("/framing", html("<!DOCTYPE html><html><head><meta name='referrer' content='no-referrer'></head>"
                                     "<body><iframe id='scripted' src='" + other.url("/scripted") + "'></iframe>"
                                     "<iframe sandbox src='" + other.url("/static") + "'></iframe></body></html>"));
    server.setReply("/one", html("<!DOCTYPE html><html><head><meta name='referrer' content='no-referrer'></head>"
                                 "<body><iframe src='" + other.url("/scripted") + "'></iframe></body></html>"));
    const std::string key = WebView::pageMarkKey();
    const std::string page = server.baseUrl();
    const std::set<std::string> both = {page, other.baseUrl()};
    WebView* view = place();
    ASSERT_TRUE(loaded(view, page + "/framing"));
    ASSERT_TRUE(pump.runUntil([&] { return local.hits("/scripted") == 1 && local.hits("/static") == 1; }));
    for (const char* path : {"/scripted", "/static"}) {
        EXPECT_EQ(markOf(local, path), key + " " + page) << path;
        EXPECT_EQ(documentsOf(local, path), both) << path;
    }
    evaluate(pump, view, "new Image().src = '" + L + "/main'");
    ASSERT_TRUE(pump.runUntil([&] { return local.hits("/main") == 1; }));
    EXPECT_EQ(documentsOf(local, "/main"), both) << "the page's own request names its frames too";

    // A page whose one frame of another site goes.
    ASSERT_TRUE(loaded(view, page + "/one"));
    ASSERT_TRUE(pump.runUntil([&] { return local.hits("/scripted") == 2; }));
    EXPECT_EQ(documentsOf(local, "/scripted"), both);
    evaluate(pump, view, "document.querySelector('iframe').remove()");
    evaluate(pump, view, "new Image().src = '" + L + "/main?2'");
    ASSERT_TRUE(pump.runUntil([&] { return local.hits("/main") == 2; }));
    EXPECT_EQ(documentsOf(local, "/main"), std::set<std::string>{page});
}

// A frame of another site inside a trusted page makes no way to a guarded
// address, neither its own nor its page's.
TEST_F(WebViewTest, AFrameOfAnotherSiteMakesNoWayToAGuardedAddress) {
    testserver::HttpTestServer guarded;
    testserver::HttpTestServer other;
    ASSERT_TRUE(guarded.start());
    ASSERT_TRUE(other.start("127.0.0.2"));
    for (const char* path : {"/top", "/self", "/own"}) {
        guarded.setReply(path, testserver::HttpTestReply::text(200, "taken"));
    }
    const std::string G = guarded.baseUrl();
    WebView::setPageGuard({[G](const std::string& url) { return url.rfind(G + "/", 0) == 0; },
                           [this](const std::string& page) { return page.rfind(server.baseUrl() + "/", 0) == 0; }});
    other.setReply("/frame", html("<html><body><script>setTimeout(function () {"
                                  "  var way = new URLSearchParams(location.search).get('way');"
                                  "  if (way == 'top') top.location.href = '" + G + "/top';"
                                  "  if (way == 'self') location.href = '" + G + "/self';"
                                  "}, 100);</script></body></html>"));
    server.setReply("/holds", html("<!DOCTYPE html><html><body><script>"
                                   "var frame = document.createElement('iframe');"
                                   "frame.src = '" + other.url("/frame") + "?' + location.search.substring(1);"
                                   "document.body.appendChild(frame);</script></body></html>"));
    WebView* view = place();
    for (const char* way : {"top", "self"}) {
        SCOPED_TRACE(way);
        const std::string from = server.url("/holds?way=" + std::string(way));
        const int framed = other.hits("/frame");
        ASSERT_TRUE(loaded(view, from));
        ASSERT_TRUE(pump.runUntil([&] { return other.hits("/frame") > framed; }));
        pump.runUntil([] { return false; }, std::chrono::milliseconds(800));
        EXPECT_EQ(guarded.hits("/" + std::string(way)), 0);
        EXPECT_EQ(view->getCurrentURL(), from) << "the page stays";
    }
    // The trusted page alone makes its way.
    ASSERT_TRUE(loaded(view, server.url("/bands")));
    evaluate(pump, view, "location.href = '" + G + "/own'");
    EXPECT_TRUE(pump.runUntil([&] { return guarded.hits("/own") == 1; }));
}

// The program's own address, guarded: trusted pages are those of the test
// server by the name 127.0.0.1; the same pages by the name localhost are a
// stranger's.
TEST_F(WebViewTest, AWayToAGuardedAddressGoesOnlyFromATrustedPage) {
    testserver::HttpTestServer guarded;
    ASSERT_TRUE(guarded.start());
    for (const char* path : {"/cb", "/frame", "/nav", "/form", "/link"}) {
        guarded.setReply(path, testserver::HttpTestReply::text(200, "order taken"));
    }
    const std::string G = guarded.baseUrl();
    std::vector<std::string> asked; // the pages the guard was asked about
    WebView::setPageGuard({[G](const std::string& url) { return url.rfind(G + "/", 0) == 0; },
                           [this, &asked](const std::string& page) {
                               asked.push_back(page);
                               return page.rfind(server.baseUrl() + "/", 0) == 0;
                           }});
    server.setReply("/away", testserver::HttpTestReply::redirect(302, G + "/nav"));
    // Each way a page may take: the query's `way` says which.
    server.setReply("/ways", html(
        "<!DOCTYPE html><html><head><meta name='referrer' content='no-referrer'></head>"
        "<body style='margin:0;background:#204080'>"
        "<a id='blank' href='" + G + "/link' target='_blank' style='display:block;width:400px;height:300px'>l</a>"
        "<form id='form' action='" + G + "/form'><input name='action_page' value='8'></form><script>"
        "var way = new URLSearchParams(location.search).get('way');"
        "setTimeout(function () {"
        "  if (way == 'location') location.href = '" + G + "/nav';"
        "  if (way == 'form') document.getElementById('form').submit();"
        "  if (way == 'frame') {"
        "    var frame = document.body.appendChild(document.createElement('iframe'));"
        "    frame.onload = function () { document.title = 'framed'; };"
        "    frame.src = '" + G + "/frame';"
        "  }"
        "  if (way == 'redirect') location.href = '/away';"
        "}, 100);</script></body></html>"));
    const std::string stranger = "http://localhost:" + std::to_string(server.port());
    struct Case {
        std::string way;
        std::string path; // what it asks of the guarded address
    };
    const Case cases[] = {{"location", "/nav"}, {"form", "/form"}, {"frame", "/frame"}, {"redirect", "/nav"},
                          {"blank", "/link"}};
    WebView* view = place();
    for (const Case& one : cases) {
        SCOPED_TRACE(one.way);
        const std::string from = stranger + "/ways?way=" + one.way;
        ASSERT_TRUE(loaded(view, from));
        asked.clear();
        if (one.way == "blank") cocos2d::InputInjector::getInstance()->tap(at(view, 200, 150));
        // The guard is asked about the page that made the way, and says no.
        ASSERT_TRUE(pump.runUntil([&] { return !asked.empty(); })) << "the guard was not asked";
        EXPECT_EQ(asked.front(), from);
        if (one.way == "redirect") {
            // The load that was redirected here fails there.
            EXPECT_TRUE(pump.runUntil([&] { return !events.empty() && events.back() == "fail " + G + "/nav"; }));
        } else {
            pump.frames(3);
            EXPECT_EQ(view->getCurrentURL(), from) << "the page stays";
        }
        EXPECT_EQ(guarded.hits(one.path), 0);
    }
    // The program's own load of the address is no page's, and trusted by nobody.
    asked.clear();
    events.clear();
    view->loadURL(G + "/cb?action_page=59");
    ASSERT_TRUE(pump.runUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked, std::vector<std::string>{""});
    pump.frames(3);
    EXPECT_EQ(guarded.hits("/cb"), 0);

    // From a trusted page every way goes, marked.
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string("trusted ") + one.way);
        const int before = guarded.hits(one.path);
        ASSERT_TRUE(loaded(view, server.url("/ways?way=" + one.way))) << ::testing::PrintToString(events);
        if (one.way == "blank") cocos2d::InputInjector::getInstance()->tap(at(view, 200, 150));
        EXPECT_TRUE(pump.runUntil([&] { return guarded.hits(one.path) > before; }));
        EXPECT_EQ(markOf(guarded, one.path).rfind(WebView::pageMarkKey() + " ", 0), 0u) << markOf(guarded, one.path);
        // The next page waits until the way has landed.
        if (one.way == "frame") {
            EXPECT_TRUE(waitForScript(pump, view, "document.title", "framed"));
        } else {
            EXPECT_TRUE(pump.runUntil([&] { return !events.empty() && events.back().rfind("finish " + G, 0) == 0; }));
        }
    }
}

// A page whose process ends (here: killed, as a crash or the memory bound
// ends it) leaves the view's notice instead of its last picture; a tap on
// the notice's button, Enter or the gamepad's A reloads it.
TEST_F(WebViewTest, APageWhoseProcessEndedSaysSoAndReloads) {
    WebView::setEndedNoticeProvider([] { return WebView::EndedNotice{"页面已停止", "重新加载"}; });
    WebView* view = place();
    std::vector<std::string> ended;
    view->setOnPageEnded([&](WebView*, const std::string& url) { ended.push_back(url); });
    const std::string url = server.url("/bands");
    ASSERT_TRUE(loaded(view, url));
    ASSERT_TRUE(waitForPixel(pump, view, 400, 60, colour("#E8B23A")));
    view->requestFocus();
    auto* input = cocos2d::InputInjector::getInstance();
    const struct {
        const char* how;
        std::function<void()> reload;
    } cases[] = {
        {"tap", [&] { input->tap(view->getReloadButton()->convertToWorldSpace(Vec2(180, 55))); }},
        {"enter", [&] {
             input->keyPressed(Key::KEY_ENTER);
             pump.frames(1);
             input->keyReleased(Key::KEY_ENTER);
         }},
        {"pad", [&] {
             cocos2d::Controller::triggerConnectEvent("web pad", 8, "web-pad");
             cocos2d::Controller::triggerButtonEvent("web pad", 8, cocos2d::Controller::BUTTON_A, true, "web-pad");
             cocos2d::Controller::triggerButtonEvent("web pad", 8, cocos2d::Controller::BUTTON_A, false, "web-pad");
             cocos2d::Controller::triggerDisconnectEvent("web pad", 8, "web-pad");
         }},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.how);
        ended.clear();
        ASSERT_TRUE(endPageProcesses());
        ASSERT_TRUE(pump.runUntil([&] { return view->hasPageEnded(); }, cocos2d::testing::kPatience));
        EXPECT_EQ(ended, std::vector<std::string>{url});
        EXPECT_EQ(view->getPageEndReason(), "crashed");
        EXPECT_FALSE(view->getPageSprite()->isVisible()) << "no dead picture of the page";
        ASSERT_TRUE(view->getEndedNotice()->isVisible());
        EXPECT_EQ(view->getEndedNoticeText()->getString(), "页面已停止");
        EXPECT_EQ(view->getReloadTitle()->getString(), "重新加载");
        // The notice takes what goes to the page meanwhile; the page hears
        // nothing of it.
        input->tap(at(view, 20, 20));
        pump.frames(3);
        EXPECT_TRUE(view->hasPageEnded());
        one.reload();
        ASSERT_TRUE(pump.runUntil([&] { return !view->hasPageEnded(); }, cocos2d::testing::kPatience));
        EXPECT_FALSE(view->getEndedNotice()->isVisible());
        EXPECT_TRUE(waitForPixel(pump, view, 400, 60, colour("#E8B23A"))) << "the page is back";
        EXPECT_TRUE(view->getPageSprite()->isVisible());
    }
    WebView::setEndedNoticeProvider(nullptr);
}

}  // namespace
