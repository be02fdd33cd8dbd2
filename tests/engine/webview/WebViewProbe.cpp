// A small program with one web view, for the suite's checks that need a
// process of their own: what the web engine leaves behind when the program
// ends ("end": the engine is ended as at shutdown; "kill": the program dies
// at once), a machine without EGL ("no-egl") and an engine whose web module
// is not beside it ("no-module", started so by the suite), and what the
// engine keeps in its data folder ("files": a page that sets a cookie, in a
// folder where an older run left files open to all). It prints what it saw,
// one "key=value" a line.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "http/HttpTestServer.h"
#include "testing/FramePump.h"
#include "ui/UIWebView.h"
#include "WebViewTestSupport.h"

using cocos2d::experimental::ui::WebView;

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool noEngine = mode == "no-egl" || mode == "no-module";
    const bool files = mode == "files";
    if (mode != "end" && mode != "kill" && !noEngine && !files) {
        std::fprintf(stderr, "usage: %s end|kill|no-egl|no-module|files\n", argv[0]);
        return 2;
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // No EGL vendor at all: libglvnd finds none in a file that is not there.
    if (mode == "no-egl") ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
    char pattern[] = "/tmp/zerva-webview-probe-XXXXXX";
    if (!::mkdtemp(pattern)) return 3;
    const std::string folder = std::string(pattern) + "/webview/";
    WebView::setDataFolder(folder);
    if (files) {
        // An older run's, with the mask most users have.
        ::umask(022);
        std::filesystem::create_directories(folder + "cache/older");
        std::ofstream(folder + "cache/older/entry") << "x";
        std::ofstream(folder + "left.sqlite") << "x";
        std::printf("folder=%s\n", folder.c_str());
    }

    testserver::HttpTestServer server;
    if (!server.start()) return 4;
    testserver::HttpTestReply page = testserver::HttpTestReply::text(
        200, webviewtest::bandsPage("#10233B", "#5B2A86", "#1E5F4A", "#E8B23A"));
    page.headers.emplace_back("Content-Type", "text/html");
    page.headers.emplace_back("Set-Cookie", "zerva=kept; Max-Age=3600; Path=/");
    server.setReply("/bands", page);

    int result = 0;
    {
        cocos2d::testing::FramePump pump;
        auto* scene = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(scene);
        WebView* view = WebView::create();
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(cocos2d::Size(400, 300));
        bool failed = false;
        view->setOnDidFailLoading([&failed](WebView*, const std::string&) { failed = true; });
        scene->addChild(view);
        std::printf("available=%d\n", WebView::isEngineAvailable() ? 1 : 0);
        std::printf("failure=%s\n", WebView::getEngineFailure().c_str());
        view->loadURL(server.url("/bands"));
        if (noEngine) {
            pump.runUntil([&] { return failed; }, std::chrono::seconds(10));
            std::printf("failed=%d\n", failed ? 1 : 0);
        } else {
            const bool shown =
                webviewtest::waitForPixel(pump, view, 200, 30, webviewtest::colour("#E8B23A"), std::chrono::seconds(20));
            std::printf("shown=%d\n", shown ? 1 : 0);
            std::printf("pids=");
            for (int pid : webviewtest::webProcesses()) std::printf("%d ", pid);
            std::printf("\n");
            std::fflush(stdout);
            if (mode == "kill") ::raise(SIGKILL);
            if (files) {
                const bool kept = pump.runUntil(
                    [&] { return std::filesystem::exists(folder + "data/cookies.sqlite"); }, std::chrono::seconds(20));
                std::printf("cookies=%d\n", kept ? 1 : 0);
                // The program's own mask, as the calls into WebKit left it.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                std::printf("mask=%03o\n", static_cast<unsigned>(mask));
            }
            WebView::endEngine();
            std::printf("ended=1\n");
            result = shown ? 0 : 5;
        }
    }
    std::fflush(stdout);
    return result;
}
