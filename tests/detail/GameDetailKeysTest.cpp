// Keys on the detail page: the intro text scrolls by keyboard and gamepad and
// hands the focus on at its ends; the intro page keeps the focused widget
// inside its visible band; the page comes back to the widget the video and
// comment pages last focused, as long as that widget is still on the page.
#include <algorithm>
#include <string>

#include "DetailTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "core/NodeUtils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailStartGameBtn.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "ui/ZervaScene.h"
#include "video/GameDetailVideoGridView.h"

namespace {

using namespace detail_test;
using cocos2d::Vec2;

// Sent through padStroke rather than stroke, and the text answers it with a step of 470 instead of
// 574.
constexpr int kPadDown = 1011;

// The helpers read positions from the scroll views' inner containers, whose y grows towards 0 as
// the view moves down the content.
class GameDetailKeys : public DetailFixture {
protected:
    // Sixty paragraphs make the text taller than two views of 574, so one step down from the top
    // cannot run into the end.
    static std::string longIntro() {
        std::string text;
        for (int i = 0; i < 60; ++i) text += "<p>第" + std::to_string(i) + "段：远征舰队穿过星门，驶向未知的星域。</p>";
        return text;
    }
    float textY(GameDetailLayer* layer) const { return layer->getIntroScroll()->getInnerContainerPosition().y; }
    // This is the container y that shows the beginning: view height minus text height. A text 2000
    // high starts at 574 - 2000 = -1426 and ends at 0.
    float textTop(GameDetailLayer* layer) const {
        return 574 - layer->getIntroScroll()->getInnerContainerSize().height;
    }
    // Covers the page with another scene and uncovers it, so that it is left and entered again.
    // The assertion at the end returns only from this helper; the calling test goes on after a
    // failure.
    void revisit() {
        cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
        pump.frames(2);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
};

TEST_F(GameDetailKeys, UpDownAndRightOnALongIntroText) {
    Json::Value game = baseGame();
    game["desc"] = longIntro();
    GameDetailLayer* layer = openPage(game);
    // A text of exactly 1148 would start at -574, and one step of 574 would already reach its end
    // at 0. Anything taller keeps the first step unclamped.
    ASSERT_GT(layer->getIntroScroll()->getInnerContainerSize().height, 574 * 2);
    const float top = textTop(layer);
    ASSERT_EQ(textY(layer), top) << "a new text shows its beginning";

    FocusManager::setFocus(layer->getIntroPanel());
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(textY(layer), top + 574) << "down shows the next view of text";
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getIntroPanel());
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(textY(layer), top) << "up scrolls back and keeps the focus";
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getIntroPanel());
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getIntroTab()) << "at the top, up goes to the intro tab";

    // The last up stroke moved the focus to the tab, so it has to be put back before the text can
    // take keys again.
    FocusManager::setFocus(layer->getIntroPanel());
    padStroke(kPadDown);
    EXPECT_EQ(textY(layer), top + 470) << "the gamepad moves it by 470";
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getIntroPanel());
    stroke(KeyCode::KEY_DPAD_DOWN);
    // The minimum covers a text that ends before the step does: at a height of 1500 the top is
    // -926, and -926 + 470 + 574 = 118 is held at 0.
    EXPECT_EQ(textY(layer), std::min(top + 470 + 574, 0.0f)) << "never past the end";

    // Moves the outer page off its top first; otherwise the check after the right key would pass
    // without the page having moved.
    layer->getIntroPage()->setInnerContainerPosition(Vec2(0, -100));
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getControllerBtn());
    EXPECT_FALSE(layer->getIntroPanel()->isFocused());
    const cocos2d::ui::ScrollView* page = layer->getIntroPage();
    EXPECT_EQ(page->getInnerContainerPosition().y, page->getContentSize().height - page->getInnerContainerSize().height)
        << "the page is back at its top";
}

TEST_F(GameDetailKeys, OnAShortIntroTextUpIsLeftToTheFocusManager) {
    GameDetailLayer* layer = openPage(baseGame());
    ASSERT_LE(layer->getIntroScroll()->getInnerContainerSize().height, 574);
    FocusManager::setFocus(layer->getIntroPanel());
    const float before = textY(layer);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(textY(layer), before);
    // The panel names no upper neighbour here, unlike on a long text scrolled to its top, where up
    // leads to the intro tab.
    EXPECT_EQ(layer->getIntroPanel()->getUpFocusWidget(), nullptr);
    EXPECT_NE(FocusManager::getFocusedWidget(), layer->getIntroPanel()) << "the focus moved on by itself";
}

TEST_F(GameDetailKeys, TheFocusedWidgetIsScrolledIntoTheBand) {
    // Notices on the left and entries on the right make the page taller than its view; the names
    // are also what brings the DLC entry into being.
    Json::Value game = baseGame();
    game["special_desc"] = "<p>请使用手柄游玩</p>";
    game["steam_bind_level"] = 2;
    game["is_bind_steam"] = 0;
    game["xiaoge_url"] = "http://help.test/plugin";
    for (const char* name : {"黄金版", "季票", "原声音乐"}) game["gamesave_shortnames"].append(name);
    GameDetailLayer* layer = openPage(game);
    cocos2d::ui::ScrollView* page = layer->getIntroPage();
    // The most negative y the page can have, which shows its top. It is also the lower limit of
    // the upward moves below.
    const float lowest = page->getContentSize().height - page->getInnerContainerSize().height;
    ASSERT_EQ(page->getInnerContainerPosition().y, lowest) << "the page starts at its top";

    // At the lower edge: the last-players entry reaches below the band.
    GameDetailNormalRightBtn* lastPlay = layer->getLastPlayBtn();
    ASSERT_LE(NodeUtils::getWorldFrame(lastPlay).bottom, 121);
    FocusManager::setFocus(lastPlay);
    // The page moves by the entry's whole height of 140 plus a margin of 12, not just by the part
    // that reaches below the band.
    EXPECT_EQ(page->getInnerContainerPosition().y, lowest + 140 + 12);

    // A widget inside the band moves nothing.
    FocusManager::setFocus(layer->getMarksBtn());
    EXPECT_EQ(page->getInnerContainerPosition().y, lowest + 140 + 12);

    // At the upper edge, with the page scrolled to its end.
    page->setInnerContainerPosition(Vec2(0, 0));
    GameDetailNormalRightBtn* dlc = layer->getDlcBtn();
    ASSERT_GT(NodeUtils::getWorldFrame(dlc).top, 845);
    FocusManager::setFocus(dlc);
    // Scrolling up subtracts the entry's height of 246 and the margin of 12, giving -258, unless
    // the page reaches its top sooner.
    EXPECT_EQ(page->getInnerContainerPosition().y, std::max(0.0f - 246 - 12, lowest));

    // The carousel moves as one panel, with its own margin, and stops advancing.
    page->setInnerContainerPosition(Vec2(0, 0));
    GameDetailPicLoopDisplayLayout* carousel = layer->getCarousel();
    ASSERT_TRUE(carousel->isAutoPlaying());
    // The focus goes to the frame button inside the carousel, yet the move is worked out from the
    // whole panel: 553 plus a margin of 8, so -561 at most.
    FocusManager::setFocus(carousel->getFrameButton());
    EXPECT_EQ(page->getInnerContainerPosition().y, std::max(0.0f - 553 - 8, lowest));
    EXPECT_FALSE(carousel->isAutoPlaying());
}

TEST_F(GameDetailKeys, TheLastFocusedItemOfAnotherPageGetsTheFocusBack) {
    api.answer(kModule, kAction, answerOf(baseGame()));
    GameDetailLayer* layer = openPage(baseGame());
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* item = cocos2d::ui::Button::create("transparency_img.png", "", "", cocos2d::ui::Widget::TextureResType::PLIST);
    layer->getVideoGrid()->addChild(item);
    // The event carries an untyped pointer, so the cast fixes the type it is handed over as.
    dispatcher->dispatchCustomEvent("share_video_list_by_game_id", static_cast<cocos2d::ui::Widget*>(item));
    // The second visit shows that giving the focus back does not use up the remembered widget.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        revisit();
        EXPECT_EQ(FocusManager::getFocusedWidget(), item);
        EXPECT_FALSE(layer->getStartBtn()->isFocused());
    }

    // The grid recycles its cells: a remembered cell taken off the page is
    // never focused again, and stays valid for as long as it is remembered.
    auto* recycled = cocos2d::ui::Button::create("transparency_img.png", "", "", cocos2d::ui::Widget::TextureResType::PLIST);
    layer->getVideoGrid()->addChild(recycled);
    dispatcher->dispatchCustomEvent("share_video_list_by_game_id", static_cast<cocos2d::ui::Widget*>(recycled));
    // Leaving the grid drops the parent's reference, and the frame after it lets the autorelease
    // pool drain. From then on the pointer used below is valid only because the page holds the
    // widget.
    recycled->removeFromParent();
    pump.frames(1);
    revisit();
    EXPECT_EQ(layer->getRestoreFocusWidget(), recycled);
    // With the remembered widget off the page, the focus falls back to the start button, although
    // the widget itself is still remembered.
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getStartBtn());
    EXPECT_FALSE(recycled->isFocused());
}

}  // namespace
