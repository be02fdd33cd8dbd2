// The invitation page with three invited users, and the award rules page of
// the service in its web view, in a real window (under Xvfb with Mesa's
// software OpenGL): the pictures are written beside the test and checked at
// chosen points.
#include "InviteTestSupport.h"
#include "WebViewTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "api_support/ServicePages.h"
#include "base/CCController.h"
#include "http/HttpTestServer.h"
#include "profile/AwardRuleScene.h"
#include "ui/UIWebView.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

namespace invite_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

// Layers InWindow over the InvitePage fixture, so a test can both open the page with made-up users
// and read the colours it paints.
class InviteWindow : public webapi_test::InWindow<InvitePage> {
protected:
    InviteWindow() : InWindow("invitation page") {}
};

// The four numbers given to each invited user are the states of his steps, left to right as the
// widgets index them: 2 is collected, 1 reached, 0 not reached. User 10003 has {1, 0, 2, 0}, so
// his row must paint step 0 green, step 1 grey and step 2 blue.
TEST_F(InviteWindow, ThePageShowsTheAccountPanelAndEachUsersStepsInTheirStates) {
    Json::Value users(Json::arrayValue);
    users.append(invited(11, 10002, "好友小明", {2, 2, 2, 2}));
    users.append(invited(12, 10003, "新手玩家", {1, 0, 2, 0}));
    users.append(invited(13, 10004, "夜行者", {0, 0, 0, 0}));
    InviteScene* page = openPage(centre("ZV8K2Q", users));
    ASSERT_EQ(page->users().size(), 3u);
    cocos2d::extension::TableView* list = page->widgets().list;
    std::vector<InviteListItem*> items;
    for (int idx = 0; idx < 3; ++idx) {
        cocos2d::extension::TableViewCell* cell = list->cellAtIndex(idx);
        ASSERT_NE(cell, nullptr);
        // The row's item is the cell's child with tag 1. A child of another type casts to null and
        // stops the test here, before the colour loop uses the pointer.
        items.push_back(dynamic_cast<InviteListItem*>(cell->getChildByTag(1)));
        ASSERT_NE(items.back(), nullptr);
    }
    // Comes after the rows are known to exist and before the first colour is checked.
    captureTo(INVITE_SCREENSHOT, 3);

    // The account panel's own ground, in its empty upper right corner.
    const cocos2d::Vec2 panel = pointIn(page->widgets().accountPanel, 0.96f, 0.92f);
    EXPECT_TRUE(nearColour(at(panel.x, panel.y), Pixel{0x1E, 0x21, 0x29}, 16)) << "the account panel";
    // The coin beside the coins received.
    const cocos2d::Vec2 coin = pointIn(page->widgets().gotIcon, 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(coin.x, coin.y), Pixel{0x5D, 0xAD, 0xE2}, 24)) << "the coin received";

    struct Step {
        int row, step;
        Pixel colour;
        const char* what;
    };
    // Row 1 holds all three states, so a row painting its steps alike fails. Rows 0 and 2 add the
    // outer steps, where an index off by one would show.
    const Step steps[] = {
        {0, 0, Pixel{0x0C, 0x9A, 0xE5}, "collected phone step"},
        {0, 3, Pixel{0x0C, 0x9A, 0xE5}, "collected purchase step"},
        {1, 0, Pixel{0x1E, 0x8E, 0x3E}, "reached phone step"},
        {1, 1, Pixel{0x3A, 0x40, 0x4C}, "level not reached"},
        {1, 2, Pixel{0x0C, 0x9A, 0xE5}, "collected SVIP step"},
        {2, 3, Pixel{0x3A, 0x40, 0x4C}, "purchase not reached"},
    };
    // Each step is sampled below the word painted on its middle.
    for (const Step& s : steps) {
        const cocos2d::Vec2 point = pointIn(items[static_cast<size_t>(s.row)]->widgets().steps[s.step], 0.5f, 0.2f);
        EXPECT_TRUE(nearColour(at(point.x, point.y), s.colour, 20)) << s.what;
    }
    // The list has rows, so the empty-list picture stays away.
    EXPECT_FALSE(page->widgets().emptyPicture->isVisible());
}

// The server has to run before its address is asked for, and needs its pages before the scene
// loads one.
TEST_F(InviteWindow, TheAwardRulesShowInTheirPlacePageByKeyAndDpadAndTheirButtonChangesThePage) {
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start());
    webapi_test::serveServicePages(site);
    AwardRuleScene* rules = AwardRuleScene::create(site.url("/pages/award_rules.html"));
    ASSERT_NE(rules, nullptr);
    director()->pushScene(rules);
    cocos2d::experimental::ui::WebView* view = rules->getWebView();
    // Waits for the page's first colour, the same C0392B that heads the list given to the walk
    // below. Keys sent before the page is drawn would reach an empty view.
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 10, 40, webviewtest::colour("#C0392B")));
    // Half of 1700 x 820 is 850 x 410, so the corner lies at 960 - 850 = 110 and 525 - 410 = 115.
    EXPECT_EQ(webapi_test::designFrame(view).origin, cocos2d::Vec2(110, 115)) << "1700 x 820 round (960, 525)";
    auto dpadDown = [] {
        // A press and its release, since a button left down would not make a second press.
        for (bool pressed : {true, false}) {
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_DPAD_DOWN, pressed,
                                                    "invite-pad");
        }
    };
    webapi_test::walkServicePage({pump, window, view,
                                  {{0xC0, 0x39, 0x2B}, {0xF2, 0xF5, 0xFA}, {0x20, 0x26, 0x2E}, {0x4A, 0x23, 0x5A}},
                                  std::string(INVITE_SCREENSHOT) + ".rules",
                                  [&] {
                                      // The way down takes one arrow key and one D-pad press, so
                                      // both inputs must work for it to match the two arrow
                                      // presses of the way up.
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
                                      dpadDown();
                                  },
                                  [this] {
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                  }});
}

}  // namespace
}  // namespace invite_test
