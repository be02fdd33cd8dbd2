/*
 * Shows one user as a row of the friend lists and supplies the grid helpers those lists share. A
 * list gets its row from rowForCell and fills it with setUserInfo, which sets the parts anew
 * because a reused row still carries its former user. The faith badge may get its size later, so
 * placing the name beside it is split off into placeNameAfterBadge. Two broadcast events refresh a
 * row in place, from the friend status map or the profile cache, and both end in setUserInfo.
 */
#include "chat/FriendChatItem.h"

#include <new>
#include <string>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "core/CreateNode.h"
#include "core/LobbyLink.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr const char* kNormalBackground = "image/gamelist_item_normal.png";
constexpr const char* kPressedBackground = "image/gamelist_item_select.png";
// Half the row's height of 154 in both directions, so the avatar has equal room above, below and
// to its left.
const Vec2 kAvatarCentre(77, 77);
constexpr float kAvatarSide = 118;
constexpr float kTitleSide = 135;
// The text column: its left edge, the name's usual left edge after the
// membership icon, the name line, the gaps and the width badge and name share.
constexpr float kTextLeft = 161;
constexpr float kNameLeft = 203;
constexpr float kNameLine = 95;
constexpr float kGap = 8;
constexpr float kBadgeAndName = 409;
constexpr float kNameWidth = 392;
constexpr float kFontSize = 32;
const cocos2d::Color3B kVipYellow(255, 252, 66);

} // namespace

// The first reload happens in here, so `source` must be ready to answer for its cells before the
// call. The scroll bar is added to the owner beside the grid, not inside it, so it does not scroll
// with the rows; if it cannot be made the grid works without one.
GridView* addFriendGrid(cocos2d::ui::Layout* owner, cocos2d::extension::TableViewDataSource* source,
                        cocos2d::extension::TableViewDelegate* delegate, const Size& size, float barX) {
    GridView* grid = detail_widgets::twoColumnGrid(source, delegate, size);
    grid->setContentSize(size);
    owner->addChild(grid);
    grid->reloadData();
    if (ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", grid, ScrollBar::VERTICAL)) {
        bar->setContentSize(Size(5, size.height));
        bar->setPosition(Vec2(barX, size.height / 2));
        owner->addChild(bar);
    }
    return grid;
}

void reloadKeepingPlace(GridView* grid, bool furtherPage) {
    constexpr float kLine = 194;
    const Vec2 offset = grid->getContentOffset();
    // The smallest offset is the view height less the content height, and it stands for the top of
    // the list. With a view of 800 and content of 2000 it is -1200, so an offset of -1000 lies 200
    // below the top. For a further page the distance kept is 200 - 194 = 6.
    const int distance = static_cast<int>(offset.y - grid->minContainerOffset().y - (furtherPage ? kLine : 0));
    grid->reloadData();
    // The smallest offset is read again because the reload may have changed the content height. If
    // it is now -1800, a distance of 200 gives -1600; the old offset of -1000 would show other
    // rows. The jump is not animated.
    grid->setContentOffset(Vec2(offset.x, grid->minContainerOffset().y + static_cast<float>(distance)), false);
}

FriendChatItem* FriendChatItem::rowForCell(cocos2d::extension::TableView* table,
                                           cocos2d::extension::TableViewCell*& cell, const Vec2& centre) {
    cell = table->dequeueCell();
    // Both the tag and the type must fit. With no cell to reuse, or one without such a row, a new
    // pair is made below.
    auto* item = cell ? dynamic_cast<FriendChatItem*>(cell->getChildByTag(kCellTag)) : nullptr;
    // The row comes back with its former user still drawn, so the caller has to fill it.
    if (item) return item;
    cell = CustomTableViewCell::create();
    item = FriendChatItem::create();
    item->setTag(kCellTag);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(centre);
    cell->addChild(item);
    return item;
}

ptc::userinfo FriendChatItem::withOnlineState(ptc::userinfo record) {
    const FriendOnlineStatus& state = ChatMessageDialog::friendOnlineStatus[record.id()];
    record.set_online(state.online);
    record.set_gamestatus(state.gameStatus);
    return record;
}

// Joins the ids with commas and no leading one, so 7, 8 and 9 become "7,8,9". Nothing is returned:
// the states arrive later through the map and its event.
void FriendChatItem::askOnlineStates(const std::vector<ptc::userinfo>& users) {
    std::vector<int> ids;
    std::string idText;
    for (const ptc::userinfo& user : users) {
        ids.push_back(user.id());
        idText += (idText.empty() ? "" : ",") + std::to_string(user.id());
    }
    LobbyLink::queryAccountStatus(ids);
    Utils::requestFriendOnlineStatus(idText);
}

FriendChatItem* FriendChatItem::create() {
    return createNode<FriendChatItem>();
}

bool FriendChatItem::init() {
    // The engine asks for the normal look while the base initialises,
    // before the background exists.
    if (!Layout::init()) return false;
    detail_widgets::makeButtonLayout(this, Size(kWidth, kHeight));
    setSwallowTouches(false);

    background = cocos2d::ui::ImageView::create(kNormalBackground);
    background->setScale9Enabled(true);
    // Keeps the background at the row's size when a press swaps its picture for one of another
    // size.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background);

    // Head background, avatar clipped to a circle, title frame.
    avatar = video_widgets::makeRoundAvatar(this, kAvatarCentre, kAvatarSide, kTitleSide);
    avatar.frame->setScale9Enabled(true);
    // Hidden until setUserInfo, so an unfilled row shows no face.
    avatar.avatar->setVisible(false);

    membershipIcon = cocos2d::ui::ImageView::create();
    membershipIcon->setAnchorPoint(Vec2::ZERO);
    membershipIcon->setPosition(Vec2(kTextLeft, kNameLine));
    addChild(membershipIcon);

    faith = video_widgets::makeFaithBadge(this, Vec2::ZERO);
    faith.icon->setPosition(Vec2(kTextLeft, kNameLine));

    name = cocos2d::ui::Text::create("", "", kFontSize);
    // The name gets a box of fixed width, unlike the status text, because a faith badge takes part
    // of its line and narrows the box.
    name->ignoreContentAdaptWithSize(false);
    name->setContentSize(Size(kNameWidth, kFontSize));
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(Vec2(kNameLeft, kNameLine));
    addChild(name);

    status = cocos2d::ui::Text::create("", "", kFontSize);
    status->setAnchorPoint(Vec2::ZERO);
    status->setPosition(Vec2(kTextLeft, 32));
    addChild(status);

    // Both listeners belong to the row and are removed when it is destroyed. They are paused while
    // it is off the scene, so a row waiting for reuse misses updates and relies on being filled
    // again.
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_avatar_action",
                                             [this](cocos2d::EventCustom*) { refreshFromCache(); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_friend_online_status",
                                             [this](cocos2d::EventCustom*) { refreshOnlineState(); }),
        this);
    return true;
}

void FriendChatItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (background) background->loadTexture(kNormalBackground);
}

void FriendChatItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (background) background->loadTexture(kPressedBackground);
}

void FriendChatItem::setUserInfo(ptc::userinfo record) {
    user = std::move(record);
    membershipIcon->setVisible(true);
    avatar.avatar->setVisible(true);

    // Sets the icon's visibility before the badge is placed, since the badge's position further
    // down depends on it.
    if (user.vip_level() < 1) {
        membershipIcon->setVisible(false);
        name->setTextColor(cocos2d::Color4B::WHITE);
        name->setPosition(Vec2(kTextLeft, kNameLine));
    } else {
        name->setPosition(Vec2(kNameLeft, kNameLine));
    }

    // The first text present wins: the recommendation, then the game, then plain online or
    // offline. The chat assistant's own line replaces whichever was chosen.
    std::string line;
    if (!user.recommend_reason().empty()) {
        line = user.recommend_reason();
    } else if (!user.gamestatus().empty()) {
        line = user.gamestatus();
    } else {
        line = Utils::getString(user.online() == 1 ? "friend_is_online" : "friend_is_not_online");
    }
    if (user.id() == ChatMessageDialog::kChatAssistantId) line = Utils::getString("chat_assistant_lab");
    status->setString(line);

    // The default picture goes in first, so that a reused row does not keep its former user's face
    // until the new one is there.
    avatar.avatar->loadTexture(video_widgets::kDefaultAvatar, Widget::TextureResType::PLIST);
    // Back to the full 392, because a former user's badge may have left the box narrower.
    name->setContentSize(Size(kNameWidth, kFontSize));
    name->setTextColor(user.vip_level() > 0 ? cocos2d::Color4B(kVipYellow) : cocos2d::Color4B::WHITE);
    name->setString(user.remark_name().empty() ? user.nickname() : user.remark_name());
    avatar.avatar->loadImage(user.avatar(), nullptr, true);
    avatar.titleFrame->loadImage(
        user.account_title_gif_image().empty() ? user.account_title_image() : user.account_title_gif_image(), nullptr,
        true);
    avatar.titleFrame->setVisible(!user.account_title_image().empty());
    // Has to come before the badge is placed, which reads this icon's width.
    membershipIcon->loadTexture(video_widgets::vipIcon(user.svip_level()), Widget::TextureResType::PLIST);
    avatar.frame->loadTexture(video_widgets::avatarFrame(user.vip_level(), user.svip_level()),
                              Widget::TextureResType::PLIST);

    faith.icon->setVisible(user.faith_level() > 0);
    if (faith.icon->isVisible()) {
        // With an icon 34 wide the badge starts at 161 + 34 + 8 = 203; without membership it
        // starts at 161, where the icon would be.
        const float x = membershipIcon->isVisible()
                            ? kTextLeft + membershipIcon->getContentSize().width + kGap
                            : kTextLeft;
        faith.icon->setPosition(Vec2(x, kNameLine));
        faith.digits->setVisible(false);
        faith.digits->setString(std::to_string(user.faith_level()));
        // A first width from the badge's present size; placeNameAfterBadge corrects it once the
        // badge has been sized.
        name->setContentSize(Size(kBadgeAndName - faith.icon->getContentSize().width, kFontSize));
        // Sized from the table at once, or when the picture arrives; the
        // name moves after the badge each time it is sized.
        video_widgets::sizeFaithBadge(faith, user.faith_icon(), [this] { placeNameAfterBadge(); });
    } else if (membershipIcon->isVisible()) {
        membershipIcon->setPosition(Vec2(kTextLeft, kNameLine));
        name->setPosition(Vec2(kNameLeft, kNameLine));
    } else {
        name->setPosition(Vec2(kTextLeft, kNameLine));
    }
}

// What a wider badge takes from the box it adds to the name's start, so the right end stays put.
// For a badge at 161, a width of 60 gives a name from 229 that is 349 wide, and a width of 80 one
// from 249 that is 329 wide; both end at 578.
void FriendChatItem::placeNameAfterBadge() {
    const float width = faith.icon->getContentSize().width;
    name->setPosition(Vec2(faith.icon->getPositionX() + width + kGap, kNameLine));
    name->setContentSize(Size(kBadgeAndName - width, kFontSize));
}

void FriendChatItem::setGray() {
    gray = true;
    NodeUtils::setGray(avatar.avatar);
    AnyImageView* picture = avatar.avatar;
    AnyImageView* title = avatar.titleFrame;
    cocos2d::ui::ImageView* frame = avatar.frame;
    // The title frame and the head background turn grey here, at the avatar's next texture change,
    // not at the call itself. The avatar holds this callback, and the widgets it captures are
    // parts of the same row.
    avatar.avatar->setOnTextureChanged([picture, title, frame] {
        NodeUtils::setGray(picture);
        NodeUtils::setGray(title);
        NodeUtils::setGray(frame);
    });
}

void FriendChatItem::refreshOnlineState() {
    if (user.id() <= 0) return;
    auto& states = ChatMessageDialog::friendOnlineStatus;
    // Looks the id up without inserting, unlike withOnlineState, so an event reaching many rows
    // adds nothing to the map. An account without an entry gets the default state.
    const auto found = states.find(user.id());
    const FriendOnlineStatus state = found == states.end() ? FriendOnlineStatus() : found->second;
    user.set_online(state.online);
    user.set_gamestatus(state.gameStatus);
    // The record is passed by value, so setUserInfo works on a copy while it replaces `user`.
    setUserInfo(user);
}

void FriendChatItem::refreshFromCache() {
    if (user.id() <= 0) return;
    ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(user.id());
    // A cached record without an id has nothing to show, and the row keeps what it has.
    if (cached.id() <= 0) return;
    setUserInfo(cached);
}
