/*
 * Feeds the demo pages to a test server and judges a drawn page by a few pixels of the captured
 * window. Points are given as fractions of the view from its top-left corner, turned into design
 * coordinates and compared with the expected colours within a tolerance. The walk joins these
 * checks into one sequence, and waits for the scrolled and the clicked page to show before
 * capturing them.
 */
#include "api_support/ServicePages.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "2d/CCNode.h"
#include "WebViewTestSupport.h"
#include "base/CCInputInjector.h"
#include "http/HttpTestServer.h"
#include "ui/UIWebView.h"

namespace webapi_test {

namespace {

std::string typeOf(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".css") return "text/css; charset=utf-8";
    return "application/octet-stream";
}

// The point at fractions of the view, from its top-left corner as the page
// counts.
cocos2d::Vec2 inPage(const cocos2d::Rect& view, float fx, float fy) {
    // Design y runs up while fy runs down, so the offset is taken from the top edge: in a view 500
    // high with its bottom at 100, fy = 0.05 gives y = 600 - 25 = 575.
    return cocos2d::Vec2(view.getMinX() + view.size.width * fx, view.getMaxY() - view.size.height * fy);
}

webviewtest::Colour colourOf(Pixel p) {
    return webviewtest::Colour{static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[2])};
}

::testing::AssertionResult near(const TestWindow& window, cocos2d::Vec2 point, Pixel want, const char* what) {
    ::testing::AssertionResult result = nearColour(window.at(point.x, point.y), want, 20);
    // Adds the place and the part of the page to the colours nearColour() has already reported.
    if (!result) result << " at (" << point.x << ", " << point.y << "): " << what;
    return result;
}

}  // namespace

void serveServicePages(testserver::HttpTestServer& server) {
    const std::filesystem::path root = std::filesystem::path(ZERVA_SOURCE_DIR) / "tests/data/demo/web";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Binary mode keeps the bytes as they are on disk, whatever the file's type.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, bytes.str());
        reply.headers.emplace_back("Content-Type", typeOf(entry.path()));
        // The key is the path below the root with forward slashes, so pages/zerva.css under it
        // answers at "/pages/zerva.css".
        server.setReply("/" + std::filesystem::relative(entry.path(), root).generic_string(), reply);
    }
}

::testing::AssertionResult showsPageTop(const TestWindow& window, const cocos2d::Rect& view,
                                        const ServicePageLook& look, Pixel button) {
    // All four points are read before the loop starts; the first failing one in this order is
    // reported.
    for (const auto& check : {near(window, inPage(view, 0.01f, 0.05f), look.bar, "the bar's left end"),
                              near(window, inPage(view, 0.99f, 0.15f), look.bar, "the bar's right end"),
                              near(window, inPage(view, 0.01f, 0.9f), look.firstBand, "the first band"),
                              near(window, inPage(view, 0.395f, 0.62f), button, "the button")}) {
        if (!check) return check;
    }
    // The title's strokes in the bar's middle.
    int strokes = 0;
    // The grid has about 32 rows of 67 points. Text covers only some of them, so 40 matches are
    // enough, and the wider tolerance of 40 lets in strokes blended with the bar.
    for (float fy = 0.02f; fy < 0.18f; fy += 0.005f) {
        for (float fx = 0.4f; fx < 0.6f; fx += 0.003f) {
            const cocos2d::Vec2 point = inPage(view, fx, fy);
            if (nearColour(window.at(point.x, point.y), look.title, 40)) ++strokes;
        }
    }
    if (strokes < 40) return ::testing::AssertionFailure() << "no title in the bar (" << strokes << " points)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsThirdBand(const TestWindow& window, const cocos2d::Rect& view,
                                          const ServicePageLook& look) {
    return near(window, inPage(view, 0.01f, 0.05f), look.thirdBand, "the third band at the top");
}

cocos2d::Vec2 pageButtonPoint(const cocos2d::Rect& view) { return inPage(view, 0.395f, 0.62f); }

// Counts y down from the page's top, unlike pageButtonPoint(): for a view of 1000 x 500 at the
// origin this gives (395, 310), the other (395, 190).
cocos2d::Vec2 pageButtonInPage(const cocos2d::Size& page) {
    return cocos2d::Vec2(page.width * 0.395f, page.height * 0.62f);
}

cocos2d::Rect designFrame(const cocos2d::Node* node) {
    return cocos2d::Rect(node->convertToWorldSpace(cocos2d::Vec2::ZERO), node->getContentSize());
}

void walkServicePage(const ServicePageWalk& walk) {
    cocos2d::experimental::ui::WebView* view = walk.view;
    // Taken once for the whole walk, so the view must already be in place and must not move during
    // it.
    const cocos2d::Rect frame = designFrame(view);
    auto capture = [&walk](const char* step) {
        // Lets the window draw the page's current state before the frame is taken.
        walk.pump.frames(3);
        EXPECT_TRUE(walk.window.capture(walk.pictures + step));
    };
    capture("-top.png");
    EXPECT_TRUE(showsPageTop(walk.window, frame, walk.look));

    walk.pageDownTwice();
    // A failed ASSERT ends the walk here, as the later steps start from this scroll position; the
    // EXPECT checks let it go on.
    ASSERT_EQ(webviewtest::scrollY(walk.pump, view), 2 * view->getPageHeight());
    // The offset alone does not prove the band has been painted, so its colour is awaited before
    // the capture.
    ASSERT_TRUE(webviewtest::waitForPixel(walk.pump, view, 10, 40, colourOf(walk.look.thirdBand)));
    capture("-paged.png");
    EXPECT_TRUE(showsThirdBand(walk.window, frame, walk.look));

    walk.pageUpTwice();
    // The button's point holds only with the page back at its top.
    ASSERT_EQ(webviewtest::scrollY(walk.pump, view), 0);
    // The tap takes a design point, while the wait below takes the page's own pixels, hence the
    // two helpers.
    cocos2d::InputInjector::getInstance()->tap(pageButtonPoint(frame));
    const cocos2d::Vec2 button = pageButtonInPage(view->getContentSize());
    ASSERT_TRUE(webviewtest::waitForPixel(walk.pump, view, static_cast<int>(button.x), static_cast<int>(button.y),
                                          colourOf(kClickedButton)));
    capture("-clicked.png");
    EXPECT_TRUE(showsPageTop(walk.window, frame, walk.look, kClickedButton));
}

}  // namespace webapi_test
