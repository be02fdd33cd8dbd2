/*
 * Builds one ranked player's row and refills it from server records. init() lays the parts down
 * once, back to front, and keeps pointers to them; setData() then only changes what they show, so
 * it needs a successful init() first and can run again for another player. The press is handled
 * apart from the row: openProfile() is static and works from the account id alone.
 */
#include "detail/GamedetailRankUserItem.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "profile/UserProfileScene.h"
#include "ui/DetailWidgets.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

// Built on the first call and kept for later ones. With the default gap of 8, the nickname of a
// VIP without a faith badge starts at 105 + 32 + 8 = 145, and its limit of 234 ends it at 379,
// inside the 393.
const detail_player::Style& GamedetailRankUserItem::playerStyle() {
    static const detail_player::Style style = [] {
        detail_player::Style s;
        s.avatarCentre = Vec2(56, 50);
        s.left = 105;
        s.lineY = 65;
        s.vipMarkSize = Size(32, 32);
        // What is left of the row's 393 points after the marks.
        s.limits = {286, 234, 234, 182};
        s.nameBoxHeight = 26;
        return s;
    }();
    return style;
}

GamedetailRankUserItem* GamedetailRankUserItem::create() {
    return createNode<GamedetailRankUserItem>();
}

bool GamedetailRankUserItem::init() {
    if (!Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    // The dark background over the button leaves two points of its pressed
    // picture showing: the focus frame around the row.
    selectButton = cocos2d::ui::Button::create("", "image/gamelist_item_select.png", "");
    selectButton->setScale9Enabled(true);
    selectButton->ignoreContentAdaptWithSize(false);
    selectButton->setContentSize(Size(kWidth, kHeight));
    selectButton->setSwallowTouches(false);
    selectButton->setAnchorPoint(Vec2::ZERO);
    selectButton->setPosition(Vec2::ZERO);
    addChild(selectButton);
    addChild(sheetPanel("diaphaneity_90.png", Size(kWidth - 4, kHeight - 4), Vec2::ZERO, Vec2(2, 2)));

    player = detail_player::PlayerLine::build(this, playerStyle());
    // The badge is 60 wide and ends at 165, ten points before the play time at 175.
    levelBadge = detail_player::makeLevelBadge(this, Vec2(105, 11));
    playTimeText = text("", 26, cocos2d::Color4B(188, 188, 188, 255), Vec2::ZERO, Vec2(175, 11));
    addChild(playTimeText);
    bottomLine = sheetPanel("gamedetail_rank_line.png", Size(kWidth, 2), Vec2::ZERO, Vec2::ZERO);
    addChild(bottomLine);
    return true;
}

std::string GamedetailRankUserItem::playTimeTextOf(const ptc::game_user_entity& user) {
    if (!user.rank_str().empty()) return user.rank_str();
    if (user.account_id() == -1) return Utils::formatLocalized("all_rungame_time_lab", std::string("0"));
    return Utils::formatLocalized("all_rungame_time_lab",
                                  Utils::formatDuration(static_cast<int>(user.all_total_play_time())));
}

// The two VIP colours start at different levels: at VIP 1 the nickname is coloured while the level
// stays white.
void GamedetailRankUserItem::setData(ptc::game_user_entity user) {
    detail_player::showLevel(levelBadge, user.level(), user.vip());
    playTimeText->setString(playTimeTextOf(user));
    player.fill(detail_player::fromUser(user));
}

bool GamedetailRankUserItem::openProfile(int accountId) {
    // Sent before the account check, so presses on placeholder rows are counted too.
    System::sendAnalyticsEvent("GameDetailRankToUserProfile");
    // The ranking's placeholder rows belong to nobody.
    if (accountId == -1) return false;
    UserProfileScene* profile = UserProfileScene::create(accountId);
    if (!profile) return false;
    cocos2d::Director::getInstance()->pushScene(profile);
    return true;
}
