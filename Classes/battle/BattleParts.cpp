/*
 * Gives the battle dialogs their common look and their ways of closing. Commands and lobby news
 * travel as custom events: sendExit dispatches one, the closing rules listen on a dialog's behalf,
 * and isExit, lobbyCode and lobbyInt unpack the payload. These readers cast an untyped pointer
 * without a check, so use each on events of its own name alone: kSceneEvent for isExit, the GLS
 * event for the other two.
 */
#include "battle/BattleParts.h"

#include <functional>
#include <set>
#include <utility>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/UiThread.h"
#include "core/ZervaEventData.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace battle {

namespace {

constexpr float kTitleBarBottom = 682;
constexpr float kTitleBarHeight = 77;

// Scene graph priority ties the listener to the owner: it goes when the owner is destroyed, so a
// handler may capture the owner as a bare pointer. It is paused while the owner is off the stage.
void listen(cocos2d::Node* owner, const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(name, std::move(handler));
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

}  // namespace

void sendExit() {
    auto* data = ZervaEventData::create(kExitScene, 0);
    if (data) ui_thread::dispatch(kSceneEvent, data);
}

bool isExit(cocos2d::EventCustom* event) {
    auto* data = event ? static_cast<ZervaEventData*>(event->getUserData()) : nullptr;
    return data && data->key == kExitScene;
}

int lobbyCode(cocos2d::EventCustom* event) {
    auto* data = event ? static_cast<GLSEventData*>(event->getUserData()) : nullptr;
    return data ? data->code : -1;
}

int lobbyInt(cocos2d::EventCustom* event) {
    auto* data = event ? static_cast<GLSEventData*>(event->getUserData()) : nullptr;
    if (!data || !data->data) return -1;
    // The payload's type depends on the code: 22, for one, carries a GlsIntPair, so any code but
    // these three is turned away before the cast.
    if (data->code != kLobbyCountdownStop && data->code != kLobbyStage && data->code != kLobbyGroup) return -1;
    return *static_cast<const int*>(data->data);
}

void lockOpen(Dialog* dialog) {
    dialog->setDismissOnTouchOutside(false);
    dialog->setDismissOnBack(false);
    dialog->setBackKeys(std::set<int>{kNoBackKey});
}

void closeOnExit(Dialog* dialog) {
    listen(dialog, kSceneEvent, [dialog](cocos2d::EventCustom* event) {
        // Several closing rules can sit on one dialog; the isShowing test keeps a second event
        // from dismissing it again.
        if (isExit(event) && dialog->isShowing()) dialog->dismiss();
    });
}

void closeOnGroupEvent(Dialog* dialog) {
    listen(dialog, GLS::EventCuscomName, [dialog](cocos2d::EventCustom* event) {
        if (lobbyCode(event) == kLobbyGroup && dialog->isShowing()) dialog->dismiss();
    });
}

bool isOnRunningScene(const cocos2d::Node* node) {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!scene || !node) return false;
    // Looks at direct children only: a node nested deeper gives false.
    for (cocos2d::Node* child : scene->getChildren()) {
        if (child == node) return true;
    }
    return false;
}

void addNinePatch(cocos2d::Node* parent, const char* frame, const Size& size, const Vec2& place) {
    auto* picture = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!picture) return;
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(place);
    parent->addChild(picture);
}

cocos2d::ui::Layout* panel(const std::string& title) {
    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(Size(kPanelWidth, kPanelHeight));
    addNinePatch(layout, "dialog_content_background.png", Size(kPanelWidth, kPanelHeight), Vec2::ZERO);
    addNinePatch(layout, "dialog_title_background.png", Size(kPanelWidth, kTitleBarHeight),
                 Vec2(0, kTitleBarBottom));
    auto* label = cocos2d::ui::Text::create(title, "", 36);
    // Comes to (575, 720.5): half of 1150, and 682 plus half of 77.
    label->setPosition(Vec2(kPanelWidth / 2, kTitleBarBottom + kTitleBarHeight / 2));
    layout->addChild(label);
    return layout;
}

cocos2d::ui::Button* addButton(cocos2d::ui::Layout* panel, const std::string& title, const Vec2& centre) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    // Without nine-slice mode the button would keep its picture's own size and ignore the one set
    // below.
    button->setScale9Enabled(true);
    // Three of them stand 300 apart.
    button->setContentSize(Size(280, 90));
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setPosition(centre);
    panel->addChild(button);
    return button;
}

}  // namespace battle
