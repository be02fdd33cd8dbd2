// An FAQ answer of the service in the answer dialog's web view, in a real
// window (under Xvfb with Mesa's software OpenGL): the answer page in its
// 1700 x 700 place, paged by a key and the D-pad, and its button changing
// the page. The pictures are written beside the test and checked at chosen
// points.
#include "HelpTestSupport.h"
#include "WebViewTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "api_support/ServicePages.h"
#include "base/CCController.h"
#include "tasks/FAQContentDialog.h"
#include "tasks/FAQItem.h"
#include "tasks/FAQList.h"
#include "tasks/FAQScene.h"
#include "ui/UIButton.h"
#include "ui/UIWebView.h"

namespace help_test {
namespace {

class FaqWindow : public webapi_test::InWindow<HelpFixture> {
protected:
    FaqWindow() : InWindow("faq answer") {}
};

TEST_F(FaqWindow, TheAnswerPageShowsInItsPlacePagesByKeyAndDpadAndItsButtonChangesIt) {
    webapi_test::serveServicePages(pages);
    // The demo's first question, with the service's own answer page.
    Json::Value catalogue = faqCatalogue();
    catalogue["question"][0]["question_detail"][0]["link_url"] = pageUrl("/pages/faq/answer.html?id=101");
    serveCatalogue(catalogue);
    FAQScene* page = openFaq();
    ASSERT_FALSE(page->getCategoryButtons().empty());
    auto* list = static_cast<FAQList*>(page->getCategoryButtons()[0]->getUserData());
    click(page->getCategoryButtons()[0]);
    pressWidget(static_cast<FAQItem*>(list->getItem(0))->getButton());
    FAQContentDialog* dialog = shown<FAQContentDialog>();
    ASSERT_NE(dialog, nullptr);
    cocos2d::experimental::ui::WebView* view = dialog->getAnswerView();
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 10, 40, webviewtest::colour("#117A65")));
    EXPECT_EQ(webapi_test::designFrame(view).origin, cocos2d::Vec2(110, 230)) << "1700 x 700 round (960, 580)";
    webapi_test::walkServicePage({pump, window, view,
                                  {{0x11, 0x7A, 0x65}, {0xF2, 0xF5, 0xFA}, {0x1B, 0x26, 0x31}, {0x1F, 0x3A, 0x4D}},
                                  std::string(FAQ_SCREENSHOT_DIR) + "/faq-answer",
                                  [this] {
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
                                      padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
                                  },
                                  [this] {
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                  }});
}

}  // namespace
}  // namespace help_test
