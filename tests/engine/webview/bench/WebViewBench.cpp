// What a page costs the program: the time from a load to the page's first
// frame on a pumped director (with the web engine already running, as for
// every page after the first), and per frame of a 1340 x 695 page (the VIP
// privilege page's size) the conversion of the backend's pixels and their
// hand-over to the texture, then, where a display is there, the upload the
// renderer makes of a changed texture with the frame drawn around it.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "2d/CCSprite.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "http/HttpTestServer.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCTexture2D.h"
#include "testing/FramePump.h"
#include "ui/UIWebPage.h"
#include "ui/UIWebView.h"
#include "WebViewTestSupport.h"

namespace {

using cocos2d::experimental::ui::WebPage;
using cocos2d::experimental::ui::WebView;

constexpr int kWidth = 1340;
constexpr int kHeight = 695;

const bool kPrivateFolder = [] {
    char pattern[] = "/tmp/zerva-webview-bench-XXXXXX";
    if (::mkdtemp(pattern)) WebView::setDataFolder(std::string(pattern) + "/webview");
    return true;
}();

void BM_FirstFrameAfterLoad(benchmark::State& state) {
    testserver::HttpTestServer server;
    if (!server.start()) {
        state.SkipWithError("no test server");
        return;
    }
    testserver::HttpTestReply page =
        testserver::HttpTestReply::text(200, webviewtest::bandsPage("#10233B", "#5B2A86", "#1E5F4A", "#E8B23A"));
    page.headers.emplace_back("Content-Type", "text/html");
    server.setReply("/bands", page);
    cocos2d::testing::FramePump pump;
    auto* scene = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    if (!WebView::isEngineAvailable()) {
        state.SkipWithError(WebView::getEngineFailure().c_str());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        WebView* view = WebView::create();
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(cocos2d::Size(kWidth, kHeight));
        scene->addChild(view);
        view->loadURL(server.url("/bands?round=" + std::to_string(++round)));
        if (!webviewtest::waitForPixel(pump, view, kWidth / 2, 40, webviewtest::colour("#E8B23A"),
                                       std::chrono::seconds(20))) {
            state.SkipWithError("no frame came");
            return;
        }
        state.PauseTiming();
        view->removeFromParent();
        pump.frames(2);
        state.ResumeTiming();
    }
}

// The copy out of the backend's buffer, red and blue swapped, and the
// texture taking it without another copy.
void BM_FrameReachesTheTexture1340x695(benchmark::State& state) {
    const int stride = kWidth * 4;
    std::vector<unsigned char> shared(static_cast<size_t>(stride) * kHeight, 0x7f);
    std::vector<unsigned char> frame(static_cast<size_t>(kWidth) * kHeight * 4);
    cocos2d::Texture2D texture;
    texture.initWithData(frame.data(), static_cast<ssize_t>(frame.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                         kWidth, kHeight, cocos2d::Size(kWidth, kHeight));
    for (auto _ : state) {
        WebPage::convertFrame(shared.data(), stride, kWidth, kHeight, false, frame.data());
        texture.swapPixels(frame);
        benchmark::DoNotOptimize(texture.getGeneration());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}

// A changed page texture uploaded (glTexSubImage2D) and drawn in a frame
// of the real window; needs a display.
void BM_FrameUploadedAndDrawn1340x695(benchmark::State& state) {
    if (!cocos2d::GLViewImpl::isWindowAvailable()) {
        state.SkipWithError("no display for the upload");
        return;
    }
    cocos2d::testing::FramePump pump;
    cocos2d::GLView* window =
        cocos2d::GLViewImpl::createWindow("web view bench", cocos2d::Rect(0, 0, 1280, 720), 1.0f, false, false);
    if (!window) {
        state.SkipWithError("the window does not open");
        return;
    }
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(window);
    window->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    auto* scene = cocos2d::ZervaVirtualScene::create();
    director->runWithScene(scene);
    std::vector<unsigned char> frame(static_cast<size_t>(kWidth) * kHeight * 4, 0x7f);
    auto* texture = new cocos2d::Texture2D();
    texture->initWithData(frame.data(), static_cast<ssize_t>(frame.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                          kWidth, kHeight, cocos2d::Size(kWidth, kHeight));
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithTexture(texture);
    texture->release();
    sprite->setPosition(cocos2d::Vec2(960, 540));
    scene->addChild(sprite);
    pump.frames(2);
    for (auto _ : state) {
        texture->swapPixels(frame);
        director->drawScene();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FirstFrameAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FrameReachesTheTexture1340x695)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUploadedAndDrawn1340x695)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
