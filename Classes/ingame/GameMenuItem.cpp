/*
 * Gives the menu entries their row look, texts, gamepad shortcuts and commands. The init step
 * builds the marker and installs a state callback that restyles the row; concrete entries add
 * their labels afterwards. Scene commands travel as event data through the UI-thread dispatcher,
 * while the shortcut and room listeners are bound to the entry's node and end with it.
 */
#include "ingame/GameMenuItem.h"

#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GSEventData.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {
const cocos2d::Color3B kBarColor(35, 170, 55);
}

bool GameMenuItem::init() {
    if (!GMenuItem::init()) return false;
    setContentSize(cocos2d::Size(kWidth, kHeight));
    auto* marker = cocos2d::ui::ImageView::create("game_menu_select.png", TextureResType::PLIST);
    // Lets the 10 x 70 size below replace the image's own size.
    marker->ignoreContentAdaptWithSize(false);
    marker->setContentSize(cocos2d::Size(10, kHeight));
    marker->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    marker->setPosition(cocos2d::Vec2(0, kHeight / 2));
    marker->setVisible(false);
    addChild(marker);
    // The green bar and the marker never show together: focus shows the bar, an open sub-list the
    // marker, and the normal state neither.
    setStateCallback([this, marker](MenuItemState state) {
        setBackGroundColor(kBarColor);
        switch (state) {
        case NORMAL:
            setBackGroundColorOpacity(0);
            marker->setVisible(false);
            break;
        case FOCUSED:
            setBackGroundColorOpacity(255);
            marker->setVisible(false);
            break;
        case OPENED:
            setBackGroundColorOpacity(0);
            marker->setVisible(true);
            break;
        }
    });
    // Comes after the callback is installed, which would otherwise miss this first state.
    setState(NORMAL);
    return true;
}

cocos2d::ui::Text* GameMenuItem::addLabel(const std::string& key) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
    label->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    label->setPosition(cocos2d::Vec2(22, 38));
    addChild(label);
    return label;
}

void GameMenuItem::sendSceneCommand(const std::string& key, intptr_t value) {
    // If the event data can't be created, the command is dropped silently.
    if (auto* data = ZervaEventData::create(key, value)) {
        ui_thread::dispatch(GameEvents::kSceneEvent, data);
    }
}

cocos2d::ui::Text* GameMenuItem::addRightText(const std::string& text) {
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(cocos2d::Vec2(1, 0.5f));
    label->setPosition(cocos2d::Vec2(600, 38));
    addChild(label);
    return label;
}

void GameMenuItem::addGamepadShortcut(int button, std::function<bool()> allowed) {
    auto* listener = cocos2d::EventListenerController::create();
    listener->onKeyUp = [this, button, allowed = std::move(allowed)](cocos2d::Controller*, int key,
                                                                      cocos2d::Event*) {
        if (key != button || (allowed && !allowed())) return;
        // The click may close the menu this entry sits in.
        retain();
        if (const auto& click = getClickEventListener()) click(this);
        // Balances the retain above and may destroy the entry, so nothing may touch its members
        // after this.
        release();
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameMenuItem::listenRoomRefresh(std::function<void()> refresh) {
    constexpr int kRoomState = 6;
    auto* listener = cocos2d::EventListenerCustom::create(
        GameEvents::kNotifyEvent, [refresh = std::move(refresh)](cocos2d::EventCustom* event) {
            // The event may carry no data, so the pointer is tested before its code is read.
            auto* data = static_cast<GSEventData*>(event->getUserData());
            if (data && data->code == kRoomState) refresh();
        });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameMenuItem::forwardCloseToMainList() {
    // The sub-list must be attached before this call; without one, no callback is installed.
    auto* sub = dynamic_cast<GMenu*>(getSubMenu());
    if (!sub) return;
    sub->setCloseCallback([this] {
        // The main list is looked up only when the sub-list closes, so the entry needn't be inside
        // it yet at setup.
        auto* main = NodeUtils::findParentOfType<GMenu>(this);
        if (!main) return;
        // The local copy keeps the callback alive while it runs, even if closing destroys the menu
        // that held it.
        if (auto close = main->getCloseCallback()) close();
    });
}

float narrowSubEntryWidth() { return Utils::isPartnerChannel() || Utils::isEnglishChannel() ? 250.0f : 390.0f; }
