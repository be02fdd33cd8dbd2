// Touch and mouse on the detail page: the question mark's hint bubble, touches
// that reach the buttons through the page's own touch handling, and dragging
// the intro page.
#include "DetailTestSupport.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

namespace {

using namespace detail_test;
using cocos2d::Vec2;

class GameDetailTouch : public DetailFixture {
protected:
    void touchDown(const Vec2& at) {
        cocos2d::InputInjector::getInstance()->touchBegan(0, at);
        pump.frames(1);
    }
    void touchMove(const Vec2& at) {
        cocos2d::InputInjector::getInstance()->touchMoved(0, at);
        pump.frames(1);
    }
    void touchUp(const Vec2& at) {
        cocos2d::InputInjector::getInstance()->touchEnded(0, at);
        pump.frames(1);
    }
    void tap(cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        const Vec2 centre(frame.centerX, frame.centerY);
        touchDown(centre);
        touchUp(centre);
    }
    // A finger from `from` moving by `by` in four steps.
    void drag(const Vec2& from, const Vec2& by) {
        touchDown(from);
        for (int i = 1; i <= 4; ++i) touchMove(from + by * (static_cast<float>(i) / 4));
        touchUp(from + by);
    }
    Json::Value vipGame() const {
        Json::Value game = baseGame();
        game["vip_level"] = 1;
        return game;
    }
    Json::Value tallGame() const {
        Json::Value game = baseGame();
        game["special_desc"] = "<p>请使用手柄游玩</p>";
        game["steam_bind_level"] = 2;
        game["is_bind_steam"] = 0;
        return game;
    }
};

TEST_F(GameDetailTouch, TheQuestionMarkShowsItsHintByClickAndByFocus) {
    GameDetailLayer* layer = openPage(vipGame());
    cocos2d::ui::Button* question = layer->getQuestionBtn();
    TipsLayout* tips = layer->getVipTips();
    ASSERT_TRUE(question->isVisible());
    EXPECT_FALSE(tips->isVisible());

    tap(question);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_TRUE(question->isHighlighted());
    tap(question);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_FALSE(question->isHighlighted());

    // A touch anywhere but the bubble closes it, and still reaches what it hit.
    tap(question);
    ASSERT_TRUE(tips->isVisible());
    tap(layer->getVideoTab());
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getVideoTab());

    // Keys: the bubble shows while the mark holds the focus.
    FocusManager::setInputMode(1);
    FocusManager::setFocus(question);
    EXPECT_TRUE(tips->isVisible());
    FocusManager::setFocus(layer->getStartBtn());
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(GameDetailTouch, TouchesReachTheButtonsUnderThePagesTouchHandling) {
    // A game without saves or a known input that cannot be bought: the start
    // and buy buttons open nothing that takes the focus from what was tapped.
    Json::Value game = baseGame();
    game["action"] = 2;
    game["save_enabled"] = 0;
    game["controller"] = 0;
    GameDetailLayer* layer = openPage(game);
    for (cocos2d::ui::Widget* button : std::initializer_list<cocos2d::ui::Widget*>{
             layer->getStartBtn(), layer->getBuyTimeBtn(), layer->getVideoTab(), layer->getIntroTab()}) {
        tap(button);
        EXPECT_EQ(FocusManager::getFocusedWidget(), button);
    }
}

TEST_F(GameDetailTouch, DraggingTheIntroMovesThePageOnceTheTextCannotMove) {
    GameDetailLayer* layer = openPage(tallGame());
    cocos2d::ui::ScrollView* page = layer->getIntroPage();
    const float lowest = page->getContentSize().height - page->getInnerContainerSize().height;
    ASSERT_LT(lowest, 0);

    // The text box reaches out of the band: the page follows the finger, here
    // in the gap between the two columns.
    ASSERT_LE(NodeUtils::getWorldFrame(layer->getIntroScroll()).bottom, 111);
    drag(Vec2(1407, 500), Vec2(0, 120));
    EXPECT_EQ(page->getInnerContainerPosition().y, lowest + 120);

    // The whole text box in view: pulling it down moves the page back, since
    // a short text is always at its top.
    page->setInnerContainerPosition(Vec2(0, 0));
    const WorldFrame shown = NodeUtils::getWorldFrame(layer->getIntroScroll());
    ASSERT_GT(shown.bottom, 111);
    ASSERT_LE(shown.top, 845);
    drag(Vec2(shown.centerX, shown.centerY), Vec2(0, -80));
    EXPECT_EQ(page->getInnerContainerPosition().y, -80);

    // A drag outside the page moves nothing.
    page->setInnerContainerPosition(Vec2(0, 0));
    drag(Vec2(300, 600), Vec2(0, -80));
    EXPECT_EQ(page->getInnerContainerPosition().y, 0);
}

}  // namespace
