// The service's own web pages (tests/data/demo/web/, as the local service
// serves them) for the page suites that show one in a web view, and the
// checks of such a page drawn in a real window at chosen points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api_support/ScreenPixels.h"
#include "math/CCGeometry.h"
#include "testing/FramePump.h"

namespace cocos2d {
class Node;
namespace experimental {
namespace ui {
class WebView;
}  // namespace ui
}  // namespace experimental
}  // namespace cocos2d
namespace testserver {
class HttpTestServer;
}  // namespace testserver

namespace webapi_test {

// Every file of the pages' folder at its path ("/agreement.html",
// "/pages/zerva.css", ...), the query aside.
void serveServicePages(testserver::HttpTestServer& server);

// A service page's look (pages/zerva.css): a title bar over the view's top
// fifth with the title in the middle, three bands of one view height, and
// in the first one a button whose click turns it kClickedButton.
struct ServicePageLook {
    Pixel bar;
    Pixel title;  // the title's text on the bar
    Pixel firstBand;
    Pixel thirdBand;
};
const Pixel kPageButton{0x1E, 0x8E, 0x3E};
const Pixel kClickedButton{0x2E, 0x86, 0xC1};

// The page at its top, drawn in `view` (design coordinates): the bar at
// both ends, its title, the first band and the button.
::testing::AssertionResult showsPageTop(const TestWindow& window, const cocos2d::Rect& view,
                                        const ServicePageLook& look, Pixel button = kPageButton);
// Paged two view heights down: the third band where the bar was.
::testing::AssertionResult showsThirdBand(const TestWindow& window, const cocos2d::Rect& view,
                                          const ServicePageLook& look);
// A point on the page's button, beside its text; the same in the page's
// own pixels (from its top-left corner).
cocos2d::Vec2 pageButtonPoint(const cocos2d::Rect& view);
cocos2d::Vec2 pageButtonInPage(const cocos2d::Size& page);
// Where a node stands in design coordinates (it is not scaled).
cocos2d::Rect designFrame(const cocos2d::Node* node);

// A service page shown in a page's web view, walked as the window suites
// check it: drawn at its top, paged two view heights down (a key and the
// D-pad, as the page takes them) and back up, and its button clicked; a
// picture of each step written to `pictures` + "-top.png", "-paged.png"
// and "-clicked.png".
struct ServicePageWalk {
    cocos2d::testing::FramePump& pump;
    TestWindow& window;
    cocos2d::experimental::ui::WebView* view;
    ServicePageLook look;
    std::string pictures;
    std::function<void()> pageDownTwice;
    std::function<void()> pageUpTwice;
};
void walkServicePage(const ServicePageWalk& walk);

}  // namespace webapi_test
