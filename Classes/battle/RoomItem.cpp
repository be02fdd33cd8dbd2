/*
 * Draws one room of the room list and hands it on for joining when clicked. init builds the
 * children once and tags those that change; setRoom finds them by tag and refills them, so one
 * item can show room after room. It also keeps a copy of the record, which the click and the speed
 * events read later. When a region's speed has been measured, the items showing that region reload
 * their quality mark without waiting for the next refresh.
 */
#include "battle/RoomItem.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "lobby/LobbyHooks.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestEvents.h"
#include "ui/AnyImageView.h"
#include "ui/CocosGUI.h"
#include "ui/LabelFadeout.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kItemSize(840, 195);
constexpr int kFontSize = 30;
// A live picture is worth showing once the game has run this long.
constexpr int kLivePictureSeconds = 120;

cocos2d::ui::Text* addLabel(cocos2d::Node* parent, int tag, const Vec2& anchor, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create("", "", kFontSize);
    label->setTag(tag);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

void addMark(cocos2d::Node* parent, int tag, const char* frame, const Vec2& anchor, const Vec2& at, bool visible) {
    auto* mark = cocos2d::Sprite::createWithSpriteFrameName(frame);
    if (!mark) return;
    mark->setTag(tag);
    mark->setAnchorPoint(anchor);
    mark->setPosition(at);
    mark->setVisible(visible);
    parent->addChild(mark);
}

cocos2d::ui::Text* textAt(cocos2d::Node* item, int tag) { return dynamic_cast<cocos2d::ui::Text*>(item->getChildByTag(tag)); }

} // namespace

RoomItem* RoomItem::create() {
    return createNode<RoomItem>();
}

bool RoomItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("image/gamelist_item_normal.png");
    setContentSize(kItemSize);
    setClippingEnabled(true);
    setTouchEnabled(true);
    setFocusEnabled(true);

    // Added first, so it is drawn over the background but under the picture and the texts.
    auto* highlight = ImageView::create("image/gamelist_item_select.png");
    highlight->setScale9Enabled(true);
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(kItemSize);
    highlight->setAnchorPoint(Vec2::ZERO);
    highlight->setTag(kTagHighlight);
    highlight->setVisible(false);
    addChild(highlight);

    AnyImageView* picture = AnyImageView::create();
    if (!picture) return false;
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(300, 185));
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2(5, 5));
    picture->setTag(kTagPicture);
    addChild(picture);

    addLabel(this, kTagRoomName, Vec2::ZERO, Vec2(315, 150));
    LabelFadeout* gameName = LabelFadeout::create();
    if (!gameName) return false;
    gameName->setFontSize(kFontSize);
    gameName->setContentSize(Size(520, 30));
    gameName->setAnchorPoint(Vec2::ZERO);
    gameName->setPosition(Vec2(315, 105));
    gameName->setTag(kTagGameName);
    addChild(gameName);
    addLabel(this, kTagRegionName, Vec2(0, 0.5f), Vec2(315, 75));
    addLabel(this, kTagPlayTime, Vec2(0, 0.5f), Vec2(615, 25));
    // The clock never changes, so it needs no tag to be found by; -1 is cocos2d's value for none.
    addMark(this, -1, "room_time.png", Vec2(0.5f, 0.5f), Vec2(590, 25), true);
    addMark(this, kTagLock, "room_lock.png", Vec2(0.5f, 0.5f), Vec2(815, 170), false);
    // Added after the picture, so that it is drawn on top of its upper right corner.
    addMark(this, kTagFull, "room_full.png", Vec2::ZERO, Vec2(253, 160), false);
    addClickEventListener([this](cocos2d::Ref*) { joinRoom(); });
    // Has neither image nor place yet: both depend on the room and come with setRoom.
    auto* quality = ImageView::create();
    quality->setAnchorPoint(Vec2(0, 0.5f));
    quality->setTag(kTagQuality);
    addChild(quality);

    // Bound to the item: it ends with it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kSpeedEventName,
                                             [this](cocos2d::EventCustom* event) {
                                                 const auto* tested =
                                                     static_cast<const RegionSpeedEventData*>(event->getUserData());
                                                 // An item hears the results of other regions too and
                                                 // drops them.
                                                 if (tested && tested->regionId == room.regionId) showQuality();
                                             }),
        this);
    return true;
}

void RoomItem::joinRoom() {
    // Passes on the room last given to setRoom; with no hook set, a click does nothing.
    if (lobbyHooks().joinRoomChecked) lobbyHooks().joinRoomChecked(room, 0);
}

// The room's own name wins; otherwise the first player with a nickname lends it, followed by a
// localized suffix. With neither, the name is empty.
std::string RoomItem::nameOf(const GlsRoomRecord& room) {
    if (!room.roomName.empty()) return room.roomName;
    for (const Tarnix::GlsPlayerEntry& player : room.players) {
        if (!player.nickname.empty()) return player.nickname + Utils::getString("room_room_name");
    }
    return std::string();
}

std::string RoomItem::playTimeOf(int playSeconds) {
    const int hours = playSeconds / 3600;
    // Both divisions round down, so seconds are dropped: 3725 s is 1 hour with 125 s over, shown
    // as 1 hour 2 minutes, and 59 s shows as 0 minutes.
    const int minutes = (playSeconds % 3600) / 60;
    if (hours <= 0) return Utils::formatLocalized("minute_lab", minutes);
    return Utils::formatLocalized("hour_lab", hours) + Utils::formatLocalized("minute_lab", minutes);
}

const char* RoomItem::qualityFrameOf(int regionId) {
    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    if (!region) return "server_quality_no.png";
    const int kbps = region->last_speed_test().kbps();
    if (kbps < 0) return "server_quality_no.png";
    // An unknown region or a negative speed has already left with the "no" frame, so this sees
    // speeds from 0 up. Levels other than 1 to 3 share the last frame.
    switch (Utils::getSpeedLevel(kbps)) {
    case 1: return "server_quality_0.jpg";
    case 2: return "server_quality_1.jpg";
    case 3: return "server_quality_2.jpg";
    default: return "server_quality_3.jpg";
    }
}

void RoomItem::setRoom(const GlsRoomRecord* shown) {
    if (!shown) {
        setVisible(false);
        return;
    }
    if (auto* picture = dynamic_cast<AnyImageView*>(getChildByTag(kTagPicture))) {
        // At 119 s the ordinary picture is still shown, at 120 s the live one if the room has it.
        if (!shown->game.picture2.empty() && shown->playSeconds >= kLivePictureSeconds) {
            // A live picture changes all the time: never from the cache.
            picture->loadImage(shown->game.picture2, [](int, const std::string&) {}, false);
        } else {
            picture->loadImage(shown->game.picture, nullptr, true);
        }
    }
    textAt(this, kTagRoomName)->setString(nameOf(*shown));
    static_cast<LabelFadeout*>(getChildByTag(kTagGameName))->setString(shown->game.name);
    textAt(this, kTagRegionName)->setString(shown->regionName);
    textAt(this, kTagPlayTime)->setString(playTimeOf(shown->playSeconds));

    // Seat marks are tagged from 100 without gaps, so the loop ends at the first tag not found.
    // The old ones must go: after a room of 4 seats, one of 2 would otherwise keep the marks 102
    // and 103.
    for (int tag = kTagFirstSeat; cocos2d::Node* seat = getChildByTag(tag); ++tag) seat->removeFromParent();
    for (int seat = 0; seat < shown->game.maxPlayer; ++seat) {
        bool taken = false;
        // Player positions count from 0; one outside the seats marks none.
        for (const Tarnix::GlsPlayerEntry& player : shown->players) taken = taken || player.position == seat;
        auto* mark = ImageView::create(taken ? "room_preson.png" : "room_noperson.png", Widget::TextureResType::PLIST);
        mark->setAnchorPoint(Vec2(0, 0.5f));
        mark->setPosition(Vec2(315.0f + 50.0f * static_cast<float>(seat), 25));
        mark->setTag(kTagFirstSeat + seat);
        addChild(mark);
    }
    getChildByTag(kTagLock)->setVisible(shown->hasPassword);
    // Goes by the number of players, not by the seats marked as taken.
    getChildByTag(kTagFull)->setVisible(static_cast<int>(shown->players.size()) == shown->game.maxPlayer);

    // Stored before showQuality, which takes the region from it; otherwise the mark would be that
    // of the previous room.
    room = *shown;
    const float regionWidth = textAt(this, kTagRegionName)->getContentSize().width;
    // The name must be set by now, as its width places the mark: the name starts at 315, so a
    // width of 120.7 is cut to 120 and puts the mark at 455, 20 after it.
    getChildByTag(kTagQuality)->setPosition(Vec2(static_cast<float>(static_cast<int>(regionWidth)) + 335, 75));
    showQuality();
    setVisible(true);
}

// Looks the region up anew on each call, so it serves both a new room and a new measurement.
void RoomItem::showQuality() {
    if (auto* quality = dynamic_cast<ImageView*>(getChildByTag(kTagQuality))) {
        quality->loadTexture(qualityFrameOf(room.regionId), Widget::TextureResType::PLIST);
    }
}

void RoomItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (cocos2d::Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(false);
}

// The highlight stays until the press state returns to normal.
void RoomItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (cocos2d::Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(true);
}
