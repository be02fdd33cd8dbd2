// The arena hall after its offer was given up by keys, against the local
// service: the hall shows a lit item, and the arrows walk only over what the
// hall shows, never onto the rows of a tab the page view keeps out of sight.
#include <gtest/gtest.h>

#include <string>

#include "ArenaHallDemoFixture.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "core/NodeUtils.h"

namespace arena_test {
namespace {

class ArenaGiveUp : public ArenaHallDemoFixture {};

// The hall's widget as the player would name it.
std::string named(GameArenaScene* hall, cocos2d::ui::Widget* widget) {
    const std::pair<cocos2d::ui::Widget*, const char*> known[] = {
        {hall->getStartButton(), "开始挑战"},   {hall->getReselectButton(), "重选服务器"},
        {hall->getRuleButton(), "擂台规则"},    {hall->getPictureButton(), "the picture"},
        {hall->getMyInfoTab(), "我的战绩"},     {hall->getRankTab(), "排行榜"},
        {hall->getVideoTab(), "对战视频"},      {hall->getMyInfoPage()->getHistoryButton(), "对战记录"}};
    for (const auto& [each, name] : known) {
        if (each == widget) return name;
    }
    return widget ? NodeUtils::className(widget) : "nothing";
}

TEST_F(ArenaGiveUp, AfterAGiveUpByKeysTheHallShowsALitItemAndEveryArrowLandsOnAWidgetShown) {
    GameArenaScene* hall = openRankedHall();
    ASSERT_FALSE(HasFatalFailure());
    // The ranking that came in behind its tab left the focus where the
    // hall put it.
    EXPECT_EQ(named(hall, FocusManager::getFocusedWidget()), "开始挑战");
    giveUpTheOfferByKeys(hall);
    ASSERT_FALSE(HasFatalFailure());

    cocos2d::ui::Widget* lit = FocusManager::getFocusedWidget();
    ASSERT_TRUE(shownOnTheHall(hall, lit)) << "the hall shows nothing lit: the focus is on " << named(hall, lit);
    EXPECT_TRUE(lit->isHighlighted());

    // Around the hall: over the picture to the pages and their tabs, down
    // the page shown and back along the buttons.
    const KeyCode walk[] = {KeyCode::KEY_UP_ARROW,   KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_UP_ARROW,
                            KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_DOWN_ARROW,
                            KeyCode::KEY_LEFT_ARROW,  KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_LEFT_ARROW,
                            KeyCode::KEY_DOWN_ARROW,  KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_RIGHT_ARROW,
                            KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_UP_ARROW,   KeyCode::KEY_LEFT_ARROW};
    std::string path = named(hall, lit);
    for (KeyCode key : walk) {
        stroke(key);
        pump.frames(2);
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        path += " > " + named(hall, focused);
        EXPECT_TRUE(shownOnTheHall(hall, focused)) << "an arrow put the focus on what the hall does not show: " << path;
        EXPECT_TRUE(focused && focused->isHighlighted()) << path;
    }
}

}  // namespace
}  // namespace arena_test
