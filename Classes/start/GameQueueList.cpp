/*
 * Builds a fixed set of rows once and refills them from the lobby's answers, so a refresh creates
 * no nodes. Requests for the region's detail go out from init, from onEnter, from a wall-clock
 * timer and whenever a pushed queue state changes the figures. The answers come back through the
 * lobby event to showDetail, which hands each member to a row's setMember. Separately, each row
 * and the panel listen for the strip's position event and derive opacity, place and scale from its
 * progress alone. Rows send their touches the other way, to the strip.
 */
#include "start/GameQueueList.h"

#include <algorithm>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "platform/System.h"
#include "profile/UserProfileScene.h"
#include "speedtest/RegionManager.h"
#include "start/GameQueueScene.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/LabelFadeout.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Vec2 kAvatarCentre(220, 75);
// The name's left edge when a membership mark precedes it; 287 + 350 ends at 637, the same right
// edge as the plain name's 250 + 387. Change one pair and the other has to follow.
constexpr float kNameX = 287;
const char* const kRefreshKey = "regionRefresh";
// Past the wall clock's due time, so the check it wakes finds it due.
constexpr float kRefreshSlack = 0.01f;
constexpr float kPlainNameX = 250;
constexpr float kNameWidth = 350;
constexpr float kPlainNameWidth = 387;
constexpr float kFaithGap = 8;
// The name stands at least this far right of the membership mark.
constexpr float kMarkGap = 6;
// Where the name ends, whatever stands before it.
constexpr float kNameRight = kPlainNameX + kPlainNameWidth;
const char* const kRowPicture = "gamequeue_queueitem_background.png";
const char* const kPressedRowPicture = "gamequeue_queueitem_select_background.png";

// Progress has to stay within 0 to 1, since a float outside the range of uint8_t has no defined
// conversion. 0 gives 255, 0.5 gives 127 (the fraction is cut) and 1 gives 0.
uint8_t fadedOpacity(float progress) { return static_cast<uint8_t>((1 - progress) * 255); }

// The event carries a pointer to the float, which is read during the dispatch; an event without
// data counts as progress 0, the left page.
float progressOf(cocos2d::EventCustom* event) {
    const auto* progress = static_cast<const float*>(event->getUserData());
    return progress ? *progress : 0.0f;
}

cocos2d::ui::ImageView* sheetPicture(const std::string& frame, const Size& size, const Vec2& anchor, const Vec2& at) {
    auto* picture = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    // Has to come before setContentSize: while the widget adapts to its picture, a size set by
    // hand is ignored in favour of the texture's own.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    return picture;
}

// A member without a picture shows the default one, not the one of the member
// the reused row showed before.
void showPicture(AnyImageView* view, const std::string& address) {
    if (address.empty()) {
        view->clearImage();
    } else {
        view->loadImage(address, nullptr, true);
    }
}

LabelFadeout* fadeoutLabel(const Vec2& at, const Size& size) {
    auto* label = LabelFadeout::create();
    label->setFontSize(30);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(at);
    label->setContentSize(size);
    return label;
}

// The touch type travels in the pointer's own bits, not behind it. A receiver casts it back and
// must neither dereference it nor take null for missing data, as BEGAN is 0.
void tellStrip(Widget::TouchEventType type) {
    ui_thread::dispatch(GameQueueScene::kUpdateScrollEvent, reinterpret_cast<void*>(static_cast<intptr_t>(type)));
}

}  // namespace

// ---- One row ----------------------------------------------------------------

GameQueueListItem* GameQueueListItem::create(int index) {
    return createNode<GameQueueListItem>(index);
}

bool GameQueueListItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(655, 110));
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage(kRowPicture, TextureResType::PLIST);
    setFocusEnabled(true);
    setTouchEnabled(true);
    // A touch that starts on a row is also offered to the nodes beneath it.
    setSwallowTouches(false);
    // The avatar pieces leave the row while it fades: each piece takes its
    // own opacity.
    setCascadeOpacityEnabled(false);

    cover = AnyImageView::create();
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(190, 110));
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setTag(kCoverTag);
    addChild(cover);

    // Added after the cover, so it draws over the cover's top left corner. It stays hidden until
    // setMember finds a state that calls for it.
    auto* room = cocos2d::ui::ImageView::create("common_room_icon.png", TextureResType::PLIST);
    room->setAnchorPoint(Vec2(0, 1));
    room->setPosition(Vec2(0, 110));
    room->setTag(kRoomIconTag);
    room->setVisible(false);
    addChild(room);

    addHead();

    addBadges();

    nickname = fadeoutLabel(Vec2(kNameX, 75), Size(kNameWidth, 30));
    nickname->setTag(kNicknameTag);
    addChild(nickname);
    caption = fadeoutLabel(Vec2(200, 25), Size(455, 30));
    caption->setTextColor(cocos2d::Color3B::WHITE);
    caption->setTag(kCaptionTag);
    addChild(caption);

    auto* strip = cocos2d::EventListenerCustom::create(GameQueueScene::kPositionChangeEvent,
                                                       [this](cocos2d::EventCustom* event) { animate(progressOf(event)); });
    // Tying the listener to the row removes it along with the row, so the captured pointer does
    // not outlive it. The listener is also paused while the row is off stage.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(strip, this);
    addTouchEventListener([](cocos2d::Ref*, TouchEventType type) { tellStrip(type); });
    addClickEventListener([this](cocos2d::Ref*) {
        // A row that was never filled still holds -1 and opens nothing.
        if (accountId < 0) return;
        System::sendAnalyticsEvent("LineUpToUserProfile");
        if (UserProfileScene* profile = UserProfileScene::create(accountId)) {
            cocos2d::Director::getInstance()->pushScene(profile);
        }
    });
    return true;
}

// The round avatar in its ring, and the decoration over it.
void GameQueueListItem::addHead() {
    headFrame = sheetPicture("user_general_headimage_background.png", Size(48, 48), Vec2(0.5f, 0.5f), kAvatarCentre);
    headFrame->setTag(kHeadFrameTag);
    addChild(headFrame);

    avatarMask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    // The mask is scaled to the avatar's 48 units: a 96 wide picture gets 0.5. The width check
    // keeps an empty frame from dividing by zero.
    if (avatarMask && avatarMask->getContentSize().width > 0) avatarMask->setScale(48 / avatarMask->getContentSize().width);
    avatar = cocos2d::ClippingNode::create(avatarMask);
    // Lets only the mask's pixels above half alpha pass the picture. At the default threshold of 1
    // the alpha test is off and the mask's whole rectangle would show, corners included.
    avatar->setAlphaThreshold(0.5f);
    avatar->setPosition(kAvatarCentre);
    avatar->setTag(kAvatarTag);
    addChild(avatar);
    avatarPicture = AnyImageView::create();
    avatarPicture->ignoreContentAdaptWithSize(false);
    avatarPicture->setContentSize(Size(48, 48));
    avatarPicture->setTag(kAvatarPictureTag);
    // As a child of the clipping node the picture is cut round, and it moves and scales with that
    // node, so animate need not touch it.
    avatar->addChild(avatarPicture);

    decoration = AnyImageView::create(false);
    decoration->ignoreContentAdaptWithSize(false);
    // Centred on the same point as the 48 unit avatar, so it stands out 3.5 units on each side.
    decoration->setContentSize(Size(55, 55));
    decoration->setPosition(kAvatarCentre);
    decoration->setTag(kDecorationTag);
    decoration->setVisible(false);
    addChild(decoration);
}

// The membership and faith icons before the name; setMember shows the ones the member has.
void GameQueueListItem::addBadges() {
    levelIcon = cocos2d::ui::ImageView::create("svip_icon.png", TextureResType::PLIST);
    levelIcon->setAnchorPoint(Vec2(0, 0.5f));
    levelIcon->setPosition(Vec2(kPlainNameX, 75));
    levelIcon->setTag(kLevelIconTag);
    levelIcon->setVisible(false);
    addChild(levelIcon);

    faithIcon = AnyImageView::create(false);
    faithIcon->setAnchorPoint(Vec2(0, 0.5f));
    faithIcon->setPosition(Vec2(kPlainNameX, 75));
    faithIcon->setVisible(false);
    addChild(faithIcon);
    // The strip holds characters from '0' upwards, 12 by 16 each, so the label can show plain
    // digits but no sign or space. It may be null when the picture cannot be loaded, hence the
    // checks wherever it is used.
    faithDigits = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (faithDigits) {
        faithDigits->setAnchorPoint(Vec2(0.5f, 0.5f));
        faithDigits->setVisible(false);
        faithIcon->addChild(faithDigits);
    }
}

// Rows are reused, so each visible trait is set or hidden here, also when the new member lacks it;
// anything skipped would show the previous member's value. The order matters too: the mark's
// texture is loaded before the nickname is placed, because the place depends on the mark's width.
void GameQueueListItem::setMember(const Tarnix::GlsQueueMember& member) {
    accountId = member.accountId;
    // The player's own row wears what his record holds now: the lobby's copy
    // of his name, face, title and membership is the one he signed in or
    // queued with, older than a change or a purchase since.
    const bool own = member.accountId > 0 && member.accountId == MyUser::getAccountId();
    showPicture(cover, member.picture);
    getChildByTag(kRoomIconTag)->setVisible(member.state == 3 || member.state == 4);
    nickname->setString(own && !MyUser::getNickname().empty() ? MyUser::getNickname() : member.nickname);
    caption->setString(member.caption);

    const bool svip = own ? MyUser::isSvip() : member.svipFlag > 0;
    // svip implies paid: a member with svipFlag 1 and vipFlag 0 still gets the coloured name and a
    // mark. The svip pictures win when both flags are set.
    const bool paid = svip || (own ? MyUser::isVip() : member.vipFlag > 0);
    nickname->setTextColor(paid ? cocos2d::Color3B(255, 244, 66) : cocos2d::Color3B::WHITE);
    headFrame->loadTexture(svip   ? "svip_headimage_background.png"
                           : paid ? "vip_headimage_background.png"
                                  : "user_general_headimage_background.png",
                           TextureResType::PLIST);
    levelIcon->setVisible(paid);
    if (paid) levelIcon->loadTexture(svip ? "svip_icon.png" : "vip_icon.png", TextureResType::PLIST);
    // Places the name as if there were no faith badge. layoutFaithBadge moves it further right
    // once the badge's size is known, which may be later or not at all.
    placeNickname(0);

    showPicture(avatarPicture, own && !MyUser::getAvatar().empty() ? MyUser::getAvatar() : member.avatar);
    // The title round the face: the moving picture where there is one. The
    // player's own is the one he wears now, none when he took it off.
    const std::string title = own                            ? MyUser::getAccountTitleImage()
                              : member.decoration1.empty() ? std::string()
                              : member.decoration2.empty() ? member.decoration1
                                                           : member.decoration2;
    // decoration1 decides whether another member has a title at all: with it empty, a filled
    // decoration2 is not shown. With both filled decoration2 is used, with decoration1 alone that
    // one.
    decoration->setVisible(!title.empty());
    if (!title.empty()) decoration->loadImage(title, nullptr, true);

    // An older member's badge picture still on its way must not move this
    // member's nickname.
    faithIcon->setOnTextureChanged(nullptr);
    // The digits are centred on the badge, so they stay hidden until layoutFaithBadge has a size
    // to centre them on.
    if (faithDigits) faithDigits->setVisible(false);
    faithIcon->setVisible(member.faithLevel > 0);
    if (member.faithLevel <= 0) return;
    if (faithDigits) faithDigits->setString(Utils::format("%d", member.faithLevel));
    // With a membership mark 40 wide the badge starts at 250 + 40 + 8 = 298, without a mark at
    // 250.
    const float iconX = paid ? kPlainNameX + levelIcon->getContentSize().width + kFaithGap : kPlainNameX;
    faithIcon->setPosition(Vec2(iconX, 75));
    const ptc::faith_icon_entity known = FaithIconTable::lookup(member.faithKey);
    // A size from the table lets the row be laid out at once, before the picture arrives.
    // Otherwise the icon takes the picture's size and the layout waits for the texture callback,
    // which is set before loadImage so that a picture delivered immediately is not missed.
    if (known.width() > 0) {
        faithIcon->ignoreContentAdaptWithSize(false);
        faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        layoutFaithBadge();
    } else {
        faithIcon->ignoreContentAdaptWithSize(true);
        faithIcon->setOnTextureChanged([this] { layoutFaithBadge(); });
    }
    faithIcon->loadImage(known.faith_icon(), nullptr, true);
}

void GameQueueListItem::layoutFaithBadge() {
    const Size icon = faithIcon->getContentSize();
    // No picture yet, so no size: the digits stay hidden and the name keeps the place it has.
    if (icon.width <= 0) return;
    if (faithDigits) {
        faithDigits->setVisible(true);
        faithDigits->setPosition(Vec2(icon.width / 2, icon.height / 2));
    }
    // The second gap makes up for the one before the badge. With a mark 40 wide and a badge 50
    // wide, the badge covers 298 to 348 and the name starts at 296 + 58 = 354. Without a mark the
    // badge covers 250 to 300 and the name starts at 300.
    placeNickname(levelIcon->isVisible() ? icon.width + kFaithGap : icon.width);
}

// The name follows the membership mark, however wide its picture, and then
// the faith badge's share; it always ends at the same place.
void GameQueueListItem::placeNickname(float badgeShare) {
    // A mark up to 31 wide leaves the name at 287, a wider one pushes it: 40 gives 250 + 40 + 6 =
    // 296. The width is what remains up to 637, here 341, so a wide mark or badge shortens the
    // name instead of running it out of the row. A hidden mark still has a width, which is why its
    // visibility is checked below.
    const float markEnd = kPlainNameX + levelIcon->getContentSize().width + kMarkGap;
    const float x = (levelIcon->isVisible() ? std::max(kNameX, markEnd) : kPlainNameX) + badgeShare;
    nickname->setPosition(Vec2(x, 75));
    nickname->setContentSize(Size(kNameRight - x, 30));
}

// Everything is computed from progress and fixed starting values, never from the current state, so
// calls may skip, repeat or run backwards. Since opacity does not cascade in a row, each fading
// piece has to be set here; a piece added to the row later needs its own line.
void GameQueueListItem::animate(float progress) {
    const uint8_t opacity = fadedOpacity(progress);
    setOpacity(opacity);
    if (auto* background = getBackGroundImageRenderer()) background->setOpacity(opacity);
    cover->setOpacity(opacity);
    if (avatarMask) avatarMask->setOpacity(opacity);
    nickname->setOpacity(opacity);
    caption->setOpacity(opacity);
    faithIcon->setOpacity(opacity);
    // The row's own marks go with it; only the avatar flies.
    getChildByTag(kRoomIconTag)->setOpacity(opacity);
    levelIcon->setOpacity(opacity);

    // The column has six slots 131.67 high, the first row's at the top. Subtracting the row's own
    // y turns the panel height into the row's coordinates: row 0 at y 610 gets 790 - 65.83 - 610 +
    // 10 = 124.17, row 5 at y 10 gets 65.83.
    const float targetY = (6 - index) * 131.66667f - 65.833336f - getPositionY() + 10;
    const Vec2 at(kAvatarCentre.x + 340 * progress, kAvatarCentre.y + progress * (targetY - kAvatarCentre.y));
    // At progress 1 the 48 unit avatar is 48 * 2.29, about 110 units wide, and stands at x 220 +
    // 340 = 560. That leaves some 22 units between neighbours in the column.
    const float scale = 1 + 1.29f * progress;
    // Ring, avatar and decoration are siblings, not parent and child, so they stay together only
    // because all three get the same place and scale.
    for (cocos2d::Node* piece : {static_cast<cocos2d::Node*>(headFrame), static_cast<cocos2d::Node*>(avatar),
                                 static_cast<cocos2d::Node*>(decoration)}) {
        piece->setPosition(at);
        piece->setScale(scale);
    }
}

void GameQueueListItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    setBackGroundImage(kRowPicture, TextureResType::PLIST);
}

void GameQueueListItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    setBackGroundImage(kPressedRowPicture, TextureResType::PLIST);
}

// ---- The panel ----------------------------------------------------------------

GameQueueList* GameQueueList::create() {
    return createNode<GameQueueList>();
}

// Reads the shared record afresh on each call, as the join may name another region by the time the
// panel is entered again.
int GameQueueList::joinedRegion() {
    const std::vector<int>& regions = s_latestRunningGames.queue.request.regionIds;
    return regions.empty() ? -1 : regions.front();
}

bool GameQueueList::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("gamequeue_queue_background.png", TextureResType::PLIST);
    setContentSize(Size(665, 815));

    serverIcon = cocos2d::Sprite::createWithSpriteFrameName("gamequeue_server_icon.png");
    if (serverIcon) {
        serverIcon->setAnchorPoint(Vec2::ZERO);
        serverIcon->setPosition(Vec2(10, 755));
        addChild(serverIcon);
    }
    regionName = cocos2d::Label::createWithSystemFont("", "", 36);
    regionName->setColor(cocos2d::Color3B(35, 170, 55));
    regionName->setAnchorPoint(Vec2::ZERO);
    regionName->setPosition(Vec2(65, 755));
    regionName->setTag(kRegionNameTag);
    addChild(regionName);
    tips = cocos2d::Label::createWithSystemFont(Utils::getString("game_queue_server_tips"), "", 26);
    tips->setColor(cocos2d::Color3B(136, 142, 152));
    tips->setAnchorPoint(Vec2::ZERO);
    tips->setTag(kTipsTag);
    addChild(tips);
    // The name known locally fills the wait for the lobby, whose own name for the region replaces
    // it in showDetail. showRegionName is called even with an empty name, because it also places
    // the tips.
    const int region = joinedRegion();
    if (region >= 0) {
        if (const auto found = RegionManager::getInstance()->findById(region)) regionName->setString(found->name());
    }
    showRegionName(regionName->getString());

    for (int i = 0; i < kRows; ++i) {
        GameQueueListItem* item = GameQueueListItem::create(i);
        // A missing row fails the whole panel, so the other methods can use all of the rows
        // without null checks.
        if (!item) return false;
        item->setAnchorPoint(Vec2::ZERO);
        // Row 0 is at y 610 and row 5 at y 10: rows 110 high, 10 apart.
        item->setPosition(Vec2(10, 610 - 120.0f * i));
        item->setVisible(false);
        addChild(item);
        rows[static_cast<size_t>(i)] = item;
    }
    if (region >= 0 && GLS::getInstance()) GLS::getInstance()->requestRegionDetail(region);

    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        if (!data || !data->data) return;
        // The code decides what the untyped pointer refers to, so each cast has to stay behind the
        // check of its own code.
        if (data->code == Tarnix::GlsEvent_RegionDetail) {
            showDetail(*static_cast<const Tarnix::GlsRegionDetail*>(data->data));
        } else if (data->code == Tarnix::GlsEvent_QueueState) {
            followQueue(*static_cast<const Tarnix::GlsQueueState*>(data->data));
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    auto* strip = cocos2d::EventListenerCustom::create(GameQueueScene::kPositionChangeEvent,
                                                       [this](cocos2d::EventCustom* event) {
        const uint8_t opacity = fadedOpacity(progressOf(event));
        if (serverIcon) serverIcon->setOpacity(opacity);
        regionName->setOpacity(opacity);
        tips->setOpacity(opacity);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(strip, this);
    return true;
}

// Runs on every entry, for instance on the way back from a profile. The panel's listeners are
// paused while it is off stage, so an answer that came meanwhile was not seen and the region is
// asked for again.
void GameQueueList::onEnter() {
    Layout::onEnter();
    const int region = joinedRegion();
    if (region >= 0) {
        if (GLS::getInstance()) GLS::getInstance()->requestRegionDetail(region);
        if (const auto found = RegionManager::getInstance()->findById(region)) showRegionName(found->name());
    }
    refreshWhenDue();
}

void GameQueueList::refreshWhenDue() {
    // With 1.2 s gone, 1.8 s are left and the timer is set to 1.81 s. The shared key keeps a
    // single timer, however many callers come through here.
    const double left = kRefreshSeconds - refresh.getElapsedSeconds();
    if (left >= 0) {
        // The director's clock may run ahead of the wall clock (a pumped
        // one does): the timer only wakes the check, the wall clock decides.
        scheduleOnce([this](float) { refreshWhenDue(); }, static_cast<float>(left) + kRefreshSlack, kRefreshKey);
        return;
    }
    // Restarted and rescheduled before the checks below, so the cycle goes on while there is no
    // queue or no lobby to ask.
    refresh.restart();
    scheduleOnce([this](float) { refreshWhenDue(); }, static_cast<float>(kRefreshSeconds) + kRefreshSlack, kRefreshKey);
    if (s_latestRunningGames.queue.queues.empty() || !GLS::getInstance()) return;
    GLS::getInstance()->requestRegionDetail(s_latestRunningGames.queue.queues.front().regionId);
}

// The page's figures move with each push of the queue's state; the members
// are asked for at once then, not at the next refresh, so the list names
// those the figures count.
void GameQueueList::followQueue(const Tarnix::GlsQueueState& state) {
    if (state.queues.empty()) return;
    const Tarnix::GlsQueueEntry& entry = state.queues.front();
    // A push that repeats the same figures asks for nothing. The fields start at -1, so the first
    // push with real figures gets through.
    if (entry.regionId == shownRegion && entry.position == shownPosition && entry.total == shownTotal) return;
    shownRegion = entry.regionId;
    shownPosition = entry.position;
    shownTotal = entry.total;
    if (!GLS::getInstance()) return;
    // Puts the timed request off to three seconds from now without touching the timer. After a
    // push at 2 s the timer wakes at 3.01 s, finds 1.01 s elapsed and sets itself for the rest.
    refresh.restart();
    GLS::getInstance()->requestRegionDetail(entry.regionId);
}

void GameQueueList::showRegionName(const std::string& name) {
    regionName->setString(name);
    // The tips follow the name, whose width is only known once its text is set: a name 100 wide
    // puts them at 65 + 100 + 10 = 175.
    tips->setPosition(Vec2(regionName->getContentSize().width + 65 + 10, 755));
}

void GameQueueList::showDetail(const Tarnix::GlsRegionDetail& detail) {
    // A refused request leaves the rows and the name as the last good answer set them.
    if (detail.result != 0) {
        ToastManager::showText(Utils::formatLocalized("game_queue_request_queue_error", detail.result, detail.message.c_str()));
        return;
    }
    // The loops below only ever show rows, so a queue that got shorter would otherwise keep its
    // old members at the bottom.
    for (GameQueueListItem* item : rows) item->setVisible(false);
    // The second list first, then the first list again from the top: the
    // first list's members take the upper rows.
    for (const std::vector<Tarnix::GlsQueueMember>* members : {&detail.otherMembers, &detail.members}) {
        // With five other members and two members, the five fill rows 0 to 4, then the two replace
        // rows 0 and 1, and row 5 stays hidden. Whatever exceeds the six rows is dropped.
        for (size_t i = 0; i < members->size() && i < rows.size(); ++i) {
            rows[i]->setMember((*members)[i]);
            rows[i]->setVisible(true);
        }
    }
    showRegionName(detail.status.name);
}
