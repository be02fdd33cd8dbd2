/*
 * Builds the spectator panel as one background layout that holds both the list of entries and the
 * header above it. The list is filled first, because its entry count decides the list height, the
 * panel height and where the header parts sit. The header text is then written once straight away
 * and again every five seconds from the game record, and a null record gives an empty name and
 * zero time. The list is found again through its two tags, as no pointer to it is kept.
 */
#include "ingame/ObserveMenuLayout.h"

#include <algorithm>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ingame/GMenu.h"
#include "ingame/GMenuItem.h"
#include "ingame/GameMenuBitrate.h"
#include "ingame/GameMenuChangeOne.h"
#include "ingame/GameMenuChatMessage.h"
#include "ingame/GameMenuExitObserve.h"
#include "ingame/GameMenuGameDetail.h"
#include "ingame/GameMenuObserveList.h"
#include "ingame/GameMenuObserveRoomGame.h"
#include "ingame/GameMenuPlayerInfo.h"
#include "ingame/GameMenuSaveVideo.h"
#include "ingame/ObserveMenu.h"
#include "lobby/GameSceneParam.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

namespace {

constexpr float kRowHeight = 70;
constexpr float kHeaderHeight = 168;
constexpr float kSeparatorHeight = 4;
constexpr int kNameLength = 22;
const cocos2d::Color4B kHeaderColour(29, 171, 35, 255);

// A frame name that is not in the cache yields null and adds nothing to the parent, so a caller
// that goes on to use the sprite has to check the result.
cocos2d::Sprite* addFrame(cocos2d::Node* parent, const char* frame, float x, float y) {
    auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(cocos2d::Vec2(x, y));
    parent->addChild(sprite);
    return sprite;
}

// The anchor is the middle of the left edge, so a text that changes length grows to the right from
// x 135 and stays level with the icon placed at the same y.
cocos2d::ui::Text* addHeaderLabel(cocos2d::Node* parent, float y) {
    auto* label = cocos2d::ui::Text::create("", "", 36);
    label->setTextColor(kHeaderColour);
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    label->setPosition(cocos2d::Vec2(135, y));
    parent->addChild(label);
    return label;
}

} // namespace

ObserveMenuLayout* ObserveMenuLayout::create(GameSceneParam* param) {
    return createNode<ObserveMenuLayout>(param);
}

bool ObserveMenuLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setClippingEnabled(false);

    auto* list = GMenu::create(nullptr);
    fillList(list);
    list->linkFocusRing();
    // Eight entries give 8 * 70 = 560, so the whole panel is 560 + 168 = 728 high. An entry added
    // after this point would not be counted.
    const float rows = kRowHeight * static_cast<float>(list->getItems().size());
    list->setTag(kListTag);
    list->setContentSize(cocos2d::Size(kWidth, rows));
    list->setAnchorPoint(cocos2d::Vec2::ZERO);
    list->setPosition(cocos2d::Vec2::ZERO);
    // Closing the list only sends the event; this layout does not hide itself.
    list->setCloseCallback(
        [] { ui_thread::dispatch(OBSERVEMENU_MENU_CLOSE); });

    const cocos2d::Size size(kWidth, rows + kHeaderHeight);
    setContentSize(size);
    auto* background = cocos2d::ui::Layout::create();
    background->setTag(kBackgroundTag);
    background->setBackGroundImage("game_menu_background.png", TextureResType::PLIST);
    background->setBackGroundImageScale9Enabled(true);
    background->setContentSize(size);
    background->setAnchorPoint(cocos2d::Vec2::ZERO);
    background->setPosition(cocos2d::Vec2::ZERO);
    addChild(background);

    background->addChild(list);
    addFrame(background, "gamequeue_server_icon.png", 98, rows + 106);
    addFrame(background, "gamequeue_time.png", 98, rows + 56);
    gameNameLabel = addHeaderLabel(background, rows + 106);
    gameNameLabel->setTextAreaSize(cocos2d::Size(kWidth, 36));
    gameTimeLabel = addHeaderLabel(background, rows + 56);
    // The sprite is centred on rows + 5 and scaled to 4 high, so the line covers rows + 3 to rows
    // + 7, just above the list.
    if (auto* separator = addFrame(background, "gamequeue_queueitem_background.png", kWidth / 2, rows + 5)) {
        separator->setScaleX(kWidth / separator->getContentSize().width);
        // The frame is the queue rows' plate, as tall as a row: at its full
        // height it stood over the top half of the first entry, so here it
        // is only a line between the header and the list.
        separator->setScaleY(kSeparatorHeight / separator->getContentSize().height);
    }
    // Both labels must exist by now, since refreshHeader uses them unchecked. Without this call
    // the header would stay blank until the timer first fires after five seconds.
    refreshHeader();
    schedule([this](float delta) { update(delta); }, 5.0f, "ObserveMenuLayout.refresh");
    return true;
}

// Adds seven entries, or eight when the record allows video recording. The fourth depends on the
// kind of game, and a null record takes the player-info branch.
void ObserveMenuLayout::fillList(GMenu* list) {
    list->addItem(GameMenuChangeOne::create());
    list->addItem(GameMenuBitrate::create(param));
    list->addItem(GameMenuChatMessage::create());
    if (param && param->isRoomGame()) {
        list->addItem(GameMenuObserveRoomGame::create(param));
    } else {
        list->addItem(GameMenuPlayerInfo::create(param));
    }
    if (param && param->canRecordVideo()) list->addItem(GameMenuSaveVideo::create(param));
    list->addItem(GameMenuGameDetail::create());
    list->addItem(GameMenuObserveList::create());
    list->addItem(GameMenuExitObserve::create());
}

void ObserveMenuLayout::update(float delta) {
    cocos2d::ui::Layout::update(delta);
    refreshHeader();
}

void ObserveMenuLayout::refreshHeader() {
    // The game scene rewrites the record when the spectator switches games;
    // the header follows within one refresh.
    const int seconds = param ? std::max(0, param->getRoomTime()) : 0;
    // Leftover seconds are dropped: 3725 gives 1 hour and (3725 - 3600) / 60 = 2 minutes. The two
    // joined strings serve as one pattern, so together they must take two integers, hours first.
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    const std::string pattern = Utils::getString("hour_lab") + Utils::getString("minute_lab");
    gameTimeLabel->setString(Utils::format(pattern.c_str(), hours, minutes));
    gameNameLabel->setString(param ? Utils::truncateWithEllipsis(param->getGameName(), kNameLength) : "");
}

// Returns null until init has added the background and the list, or if the tagged child is not a
// GMenu, so callers check the result.
GMenu* ObserveMenuLayout::getList() {
    auto* background = getChildByTag(kBackgroundTag);
    return background ? dynamic_cast<GMenu*>(background->getChildByTag(kListTag)) : nullptr;
}

void ObserveMenuLayout::resetItems() {
    GMenu* list = getList();
    if (!list) return;
    for (auto* item : list->getItems()) {
        auto* entry = dynamic_cast<GMenuItem*>(item);
        if (!entry) continue;
        entry->setState(GMenuItem::NORMAL);
        entry->closeSubMenu();
        FocusManager::clearFocus(entry);
    }
}
