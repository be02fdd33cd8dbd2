// The detail page's button widgets: their looks follow the press state the
// focus gives them, and what their owner sets.
#include <string>

#include "DetailTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "detail/GameDetailMaskBtn.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameDetailSteamBtn.h"
#include "detail/GameDetailTipsBtn.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using cocos2d::Vec2;

// Puts button widgets straight on the fixture's root, with no detail page around them, and reads
// back the picture names, positions, sizes and colours they end up with. State reaches a widget in
// two ways: directly, through setHighlighted and the owner's setters, or through FocusManager,
// which sets and clears the press state as the focus moves. Looks that depend on focus therefore
// need a setFocus call before the check, and a second focusable widget where the focus has to
// leave. The order of mask, title and focus calls matters, since several tests check what one does
// on top of another.
class GameDetailButtons : public DetailFixture {
protected:
    // Anchors the widget at its lower left corner, so x and y give that corner. create() hands out
    // an autoreleased object; adding it to root is what keeps it alive, and the returned pointer
    // holds only as long as root keeps the child.
    template <class T>
    T* add(T* widget, float x = 100, float y = 100) {
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setPosition(Vec2(x, y));
        root->addChild(widget);
        return widget;
    }
    static std::string frameOf(cocos2d::ui::ImageView* picture) { return picture ? picture->getFileName() : "<none>"; }
};

TEST_F(GameDetailButtons, SideButtonIconFollowsThePressStateUntilOneIconIsSet) {
    auto* button = add(GameDetailSceneBtn::create("购买时长", "gamedetail_buygame_normal.png", "gamedetail_buygame_select.png"));
    EXPECT_EQ(button->getContentSize(), cocos2d::Size(420, 110));
    EXPECT_EQ(button->getTitleLabel()->getString(), "购买时长");
    EXPECT_EQ(frameOf(button->getIconView()), "gamedetail_buygame_normal.png");
    button->setHighlighted(true);
    EXPECT_EQ(frameOf(button->getIconView()), "gamedetail_buygame_select.png");
    button->setHighlighted(false);
    EXPECT_EQ(frameOf(button->getIconView()), "gamedetail_buygame_normal.png");

    // One icon takes the place of the normal and select pair. The loop starts pressed and goes
    // through a release and a second press, so both directions of the change are seen to leave the
    // icon alone.
    button->setIcon("gamd_favorites_select.png");
    for (bool pressed : {true, false, true}) {
        button->setHighlighted(pressed);
        EXPECT_EQ(frameOf(button->getIconView()), "gamd_favorites_select.png");
    }
    button->setSubText("剩余3小时");
    EXPECT_EQ(button->getSubTextLabel()->getString(), "剩余3小时");
}

TEST_F(GameDetailButtons, ALockedSideButtonStillTakesFocusAndPresses) {
    auto* button = add(GameDetailSceneBtn::create("多人游戏", "gamedetail_mutil_play_normal.png", "gamedetail_mutil_play_select.png"));
    int clicks = 0;
    button->addClickEventListener([&](cocos2d::Ref*) { ++clicks; });
    button->setLocked(true);
    EXPECT_TRUE(button->isLocked());
    EXPECT_TRUE(button->getLockMask()->isVisible());
    // No setHighlighted call here: the focus alone has to bring up the select picture, although
    // the button is locked.
    FocusManager::setFocus(button);
    EXPECT_EQ(frameOf(button->getIconView()), "gamedetail_mutil_play_select.png");
    // Enter goes to the focused widget, so the focus must already be on the button.
    stroke(KeyCode::KEY_ENTER);
    EXPECT_EQ(clicks, 1) << "the owner's handler decides, not the button";
    button->setLocked(false);
    EXPECT_FALSE(button->getLockMask()->isVisible());
}

TEST_F(GameDetailButtons, StartButtonMaskShowsTheLockAndTheNormalLook) {
    auto* start = add(GameDetailStartGameBtn::create());
    EXPECT_EQ(start->getContentSize(), cocos2d::Size(405, 93));
    FocusManager::setFocus(start);
    EXPECT_EQ(frameOf(start->getBackground()), "gamd_detail_start_select.png");
    start->setMasked(true);
    EXPECT_TRUE(start->isMasked());
    EXPECT_TRUE(start->getShade()->isVisible());
    // The focus has not moved since the select picture was checked; masking alone puts the normal
    // picture back, where the mask button below has a picture of its own for this.
    EXPECT_EQ(frameOf(start->getBackground()), "gamd_detail_start_normal.png");
    start->setMasked(false);
    EXPECT_FALSE(start->getShade()->isVisible());
    start->setRedPointVisible(true);
    EXPECT_TRUE(start->getRedPoint()->isVisible());
}

TEST_F(GameDetailButtons, MaskButtonShowsItsMaskAtOnceAndItsFocusOnTheNextFocus) {
    auto* button = add(GameDetailMaskBtn::create());
    // The second button gives the focus somewhere to go, and stands at x 600 to keep clear of the
    // first.
    auto* other = add(GameDetailMaskBtn::create(), 600, 100);
    button->setTitle("开始游戏");
    EXPECT_EQ(button->getTitle(), "开始游戏");
    FocusManager::setFocus(button);
    EXPECT_EQ(frameOf(button->getBackground()), "button_select.png");
    button->setDisenable(true);
    EXPECT_TRUE(button->isDisenable());
    EXPECT_TRUE(button->getLock()->isVisible());
    // Masking replaces the focus picture at once, though the button still holds the focus.
    EXPECT_EQ(frameOf(button->getBackground()), "button_disenable.png");
    // An alpha of 153 out of 255 draws the masked title at 60 percent.
    EXPECT_EQ(button->getTitleText()->getTextColor(), cocos2d::Color4B(255, 255, 255, 153));
    // The select picture returns only when the focus arrives anew, so it has to leave first and
    // come back.
    FocusManager::setFocus(other);
    FocusManager::setFocus(button);
    EXPECT_EQ(frameOf(button->getBackground()), "button_select.png") << "a masked button still shows its focus";
    FocusManager::setFocus(other);
    EXPECT_EQ(frameOf(button->getBackground()), "button_disenable.png");
    // setMasked(false) takes back what setDisenable(true) did: both work on the same state. The
    // focus is on the other button by now, hence the normal picture and not the select one.
    button->setMasked(false);
    EXPECT_EQ(frameOf(button->getBackground()), "button_normal.png");
    EXPECT_EQ(button->getTitleText()->getTextColor(), cocos2d::Color4B::WHITE);
    button->setRedDot(true);
    EXPECT_TRUE(button->getRedPoint()->isVisible());
}

// A masked button's lock hides none of its title, whichever was set first,
// and stays on the plate; without a title it stands in the middle.
TEST_F(GameDetailButtons, AMaskedButtonsLockStandsBesideItsTitle) {
    // Two orders times three titles make six buttons. They all lie on the same spot, which does no
    // harm because each check compares parts of a single button.
    for (bool titleFirst : {true, false}) {
        for (const char* title : {"开始对战", "设为默认", "重选忍者"}) {
            SCOPED_TRACE(std::string(title) + (titleFirst ? ", titled first" : ", masked first"));
            auto* button = add(GameDetailMaskBtn::create());
            if (titleFirst) button->setTitle(title);
            button->setMasked(true);
            if (!titleFirst) button->setTitle(title);
            EXPECT_TRUE(webapi_test::standApart(button->getLock(), button->getTitleText()));
            EXPECT_TRUE(webapi_test::standsInside(button->getLock(), button));
            EXPECT_TRUE(webapi_test::standsInside(button->getTitleText(), button));
        }
    }
    auto* untitled = add(GameDetailMaskBtn::create());
    untitled->setMasked(true);
    EXPECT_EQ(untitled->getLock()->getPosition(), cocos2d::Vec2(151.5f, 64));
}

TEST_F(GameDetailButtons, RightEntryArrowAndHeight) {
    // Empty names for both arrow pictures mean no arrow is made at all, so getArrow() gives null;
    // the highlight still has to follow the press state.
    auto* plain = add(GameDetailNormalRightBtn::create("gamedetail_option_icon.png", "操作方式", "", ""));
    EXPECT_EQ(plain->getArrow(), nullptr);
    EXPECT_FALSE(plain->getHighlight()->isVisible());
    plain->setHighlighted(true);
    EXPECT_TRUE(plain->getHighlight()->isVisible());
    plain->setHighlighted(false);
    EXPECT_FALSE(plain->getHighlight()->isVisible());

    auto* entry = add(GameDetailNormalRightBtn::create("gamedetail_flag_icon.png", "游戏标签", "gamedetail_look_normal.png",
                                                       "gamedetail_look_select.png"), 600, 100);
    EXPECT_EQ(entry->getContentSize(), cocos2d::Size(393, 140));
    EXPECT_EQ(entry->getIcon()->getPosition(), Vec2(18, 82));
    EXPECT_EQ(entry->getSeparator()->getPosition(), Vec2(196.5f, 72));
    entry->setHighlighted(true);
    EXPECT_EQ(frameOf(entry->getArrow()), "gamedetail_look_select.png");
    entry->setHighlighted(false);
    EXPECT_EQ(frameOf(entry->getArrow()), "gamedetail_look_normal.png");

    // The contents keep their distance from the top edge. Growing from 140 to 240 adds 100, so the
    // icon goes from 82 to 182 and the separator from 72 to 172, while the highlight stretches to
    // the full new size.
    entry->setHeight(240);
    EXPECT_EQ(entry->getContentSize(), cocos2d::Size(393, 240));
    EXPECT_EQ(entry->getIcon()->getPositionY(), 182);
    EXPECT_EQ(entry->getSeparator()->getPositionY(), 172);
    EXPECT_EQ(entry->getHighlight()->getContentSize(), cocos2d::Size(393, 240));
    // The icon's y is its lower edge, and title and arrow are centred on the icon's middle. Taking
    // half the icon's real height keeps the check independent of the picture: an icon 36 high
    // would give 182 + 18 = 200.
    const float titleY = 182 + entry->getIcon()->getContentSize().height / 2;
    EXPECT_EQ(entry->getTitle()->getPosition(), Vec2(79, titleY));
    EXPECT_EQ(entry->getArrow()->getPosition(), Vec2(380, titleY));
}

TEST_F(GameDetailButtons, NoticesFrameThemselvesWhileFocused) {
    auto* steam = add(GameDetailSteamBtn::create());
    auto* notice = add(GameDetailTipsBtn::create("请使用手柄游玩"), 100, 400);
    EXPECT_EQ(notice->getBody()->getString(), "请使用手柄游玩");
    FocusManager::setFocus(steam);
    EXPECT_TRUE(steam->getHighlight()->isVisible());
    EXPECT_EQ(frameOf(steam->getStoreIcon()), "gamedetail_steam_select.png");
    // One call moves the focus, and both widgets must react to it: the steam notice drops its
    // frame and its select picture while the other notice gains its frame.
    FocusManager::setFocus(notice);
    EXPECT_FALSE(steam->getHighlight()->isVisible());
    EXPECT_EQ(frameOf(steam->getStoreIcon()), "gamedetail_steam_normal.png");
    EXPECT_TRUE(notice->getHighlight()->isVisible());
}

}  // namespace
