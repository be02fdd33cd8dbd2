/*
 * Shows one player as an entry of a two-column grid and keeps the status text current. `init`
 * builds the widgets and subscribes to the status event, and `setData` fills them from a record
 * and remembers that record with its position. When the event comes, the remembered pair goes
 * through `setData` again, so a refresh and a first fill draw the entry the same way. The press
 * callbacks swap the background's picture.
 */
#include "detail/GameDetailLastPlayItem.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {

const char* const kOnlineStatusEvent = "update_friend_online_status";
const char* const kPressedPicture = "image/gamelist_item_select.png";
const char* const kNormalPicture = "image/transparency_img.png";

const detail_player::Style& playerStyle() {
    // Built on the first call and shared by every entry after that, so a change to it would show
    // in all of them.
    static const detail_player::Style style = [] {
        detail_player::Style s;
        s.avatarCentre = Vec2(64, 52);
        s.left = 111;
        s.lineY = 69;
        s.vipMarkSize = Size(32, 32);
        s.limits = {320, 300, 320, 300};
        s.nameBoxHeight = 26;
        return s;
    }();
    return style;
}

}  // namespace

GameDetailLastPlayItem* GameDetailLastPlayItem::create() {
    return createNode<GameDetailLastPlayItem>();
}

bool GameDetailLastPlayItem::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));
    // A touch on the entry also reaches the listeners under it, which lets a surrounding table see
    // drags that begin here.
    setSwallowTouches(false);

    // Drawn only while the entry is pressed or focused; an entry that never
    // had the focus looks like the others.
    background = cocos2d::ui::ImageView::create(kNormalPicture);
    background->setScale9Enabled(true);
    // Keeps the 505 x 100 size when the press callbacks load a picture of another size.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(505, 100));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2(0, 2));
    background->setTag(kBackgroundTag);
    addChild(background);

    player = detail_player::PlayerLine::build(background, playerStyle());
    levelBadge = detail_player::makeLevelBadge(background, Vec2(111, 15));
    levelBadge->setTag(kLevelTag);
    statusText = text("", 26, cocos2d::Color4B(188, 188, 188, 255), Vec2::ZERO, Vec2(181, 15));
    statusText->setTag(kStatusTag);
    background->addChild(statusText);

    rowLine = sheetPanel("gamedetail_rank_line.png", Size(474, 2), Vec2::ZERO, Vec2(33, 0));
    rowLine->setTag(kRowLineTag);
    addChild(rowLine);
    columnLine = sheetPanel("gamedetail_rank_line.png", Size(2, 100), Vec2(0.5f, 0.5f), Vec2(0, 51));
    columnLine->setTag(kColumnLineTag);
    columnLine->setVisible(false);
    addChild(columnLine);

    // The listener is tied to this node, so it goes away with the entry and the captured `this`
    // does not outlive it.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kOnlineStatusEvent, [this](cocos2d::EventCustom*) { refreshStatus(); }),
        this);
    return true;
}

std::string GameDetailLastPlayItem::statusTextOf(int accountId) {
    const FriendOnlineStatus& status = ChatStore::get().onlineStates[accountId];
    if (!status.gameStatus.empty()) return status.gameStatus;
    return Utils::getString(status.online != 0 ? "friend_is_online" : "friend_is_not_online");
}

void GameDetailLastPlayItem::setData(const ptc::game_user_entity& record, int position) {
    user = record;
    index = position;
    detail_player::showLevel(levelBadge, user.level(), user.vip());
    // The status is written into the entry's own copy of the record, so `getUser` returns it in
    // `rank_str` too.
    user.set_rank_str(statusTextOf(user.account_id()));
    statusText->setString(user.rank_str());
    player.fill(detail_player::fromUser(user));
    // Odd positions stand on the right: position 3 starts its row line at 0 and shows the column
    // line, position 2 starts at 33 and hides it.
    const bool rightColumn = index % 2 == 1;
    rowLine->setPosition(Vec2(rightColumn ? 0 : 33, 0));
    columnLine->setVisible(rightColumn);
}

void GameDetailLastPlayItem::refreshStatus() {
    // The index stays -1 until the first `setData`; an event before that has no player to show.
    if (index < 0) return;
    // `setData` assigns its argument to `user`, so it gets a separate copy rather than a reference
    // to the member it overwrites.
    const ptc::game_user_entity stored = user;
    setData(stored, index);
}

void GameDetailLastPlayItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The background is null until `init` has made it.
    if (background) background->loadTexture(kNormalPicture);
}

void GameDetailLastPlayItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (background) background->loadTexture(kPressedPicture);
}
