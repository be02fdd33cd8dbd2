// The help pages on a pumped director against the test web API: the FAQ
// catalogue, the vote, the feedback types and the feedback upload answered
// there; the answer pages served by an HTTP test server; one gamepad; the
// system's file dialog and browser opener replaced by recorders.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "http/HttpTestServer.h"

class AdviseScene;
class FAQScene;
namespace cocos2d {
namespace ui {
class Widget;
}
}  // namespace cocos2d

namespace help_test {

// Three categories (the second long enough to page, the third empty), a
// question id given twice and one id with letters after its digits.
Json::Value faqCatalogue();
std::string jsonText(const Json::Value& value);
// A question record of the catalogue.
Json::Value question(const std::string& id, const std::string& title, const std::string& desc,
                     const std::string& link);

using webapi_test::descendantsOf;
// A PNG of the size and colour, as a file's bytes.
inline std::string pngBytes(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    return webapi_test::solidPng(width, height, r, g, b);
}

class HelpFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // The catalogue as every later list request gets it.
    void serveCatalogue(const Json::Value& catalogue);
    // Pushes the FAQ page and waits until its list (or its failure) is in.
    FAQScene* openFaq(const std::string& params = std::string());
    // Pushes the feedback page and waits until its type list has been handled.
    AdviseScene* openAdvise();

    // Feedback types: {"ret":0,"feedback_type":[...],"selected":N} (no
    // "selected" when it is below -1).
    void serveTypes(const std::vector<std::pair<int, std::string>>& types, int selected);

    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    bool pumpUntilNoWaiting();
    // Focuses the widget and presses Enter on it, as a keyboard user does.
    void pressWidget(cocos2d::ui::Widget* widget);
    void padStroke(int key);
    void padAxis(int axis, float raw);

    // A file of the scratch folder with the bytes; its path.
    std::string writeFile(const std::string& name, const std::string& bytes) const;
    // The next file dialog picks this path (empty: the user cancels).
    void pickInFileDialog(const std::string& path);

    std::string pageUrl(const std::string& path) const { return pages.url(path); }

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    testserver::HttpTestServer pages;
    std::vector<std::vector<std::string>> spawned;
    cocos2d::ZervaVirtualScene* root = nullptr;
};

}  // namespace help_test
