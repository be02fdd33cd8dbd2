/*
 * Draws the top bar of the on-screen keyboard: mode buttons, the move button and the LB and RB
 * indicators. The widgets hold no pointers to one another and meet only through two custom events.
 * A click on a mode button leaves its own state alone and just dispatches the chosen mode; buttons
 * and indicators then take the mode from the event, so a change made elsewhere is drawn the same
 * way. The pictures are tagged children made in init() and looked up by tag when the state
 * changes.
 */
#include "ingame/GameKeyboardButtons.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ingame/InGameWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;

using ingame_widgets::makeFocusable;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
const char* const kChangeMode = "GAME_KEYBOARD_CHANGE_MODE";
const char* const kChangePosition = "GAME_KEYBOARD_CHANGE_POSITION";

// Centres the picture on the parent and leaves it hidden, so the parent needs its content size
// first and a later call has to show it. The size counts only with scale9; otherwise the frame
// keeps its own.
ImageView* addImage(cocos2d::Node* parent, int tag, const char* frame, const Size& size, bool scale9) {
    auto* image = ImageView::create(frame, kSheet);
    if (scale9) {
        image->setScale9Enabled(true);
        // Only the strip from x 50 to 75 stretches sideways; the ends on both sides keep their
        // width.
        image->setCapInsets(cocos2d::Rect(50, 0, 25, 75));
        image->ignoreContentAdaptWithSize(false);
        image->setContentSize(size);
    }
    image->setPosition(Vec2(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    image->setVisible(false);
    parent->addChild(image, 0, tag);
    return image;
}

// Scene graph priority ties the listener to the owner node and removes it with that node, which is
// why handlers may capture the owner.
void listen(cocos2d::Node* owner, const char* name, std::function<void(void*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(
        name, [handler = std::move(handler)](cocos2d::EventCustom* event) {
            // Handlers dereference the payload at once, so an event without one is dropped here.
            if (event->getUserData()) handler(event->getUserData());
        });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

} // namespace

// ---- mode button --------------------------------------------------------------

GameKeyboardMode* GameKeyboardMode::create(int mode) { return createNode<GameKeyboardMode>(mode); }

GameKeyboardMode::~GameKeyboardMode() = default;

bool GameKeyboardMode::init() {
    if (!ImageView::init()) return false;
    const Size size(250, 75);
    ignoreContentAdaptWithSize(false);
    makeFocusable(this, size);
    addImage(this, kFocusImageTag, "game_keyboard_mode_focus.png", size, true);
    addImage(this, kSelectedImageTag, "game_keyboard_mode_normal_select.png", size, true);
    addImage(this, kOtherImageTag, "game_keyboard_mode_normal_noselect.png", size, true);
    const char* key = mode == 0 ? "game_keyboard_mode_little"
                      : mode == 1 ? "game_keyboard_mode_capital"
                                  : "game_keyboard_mode_symbol";
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
    text->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(text, 1, kTextTag);
    addClickEventListener([this](cocos2d::Ref*) {
        // The event carries the address of this local, so a listener must copy the int out and not
        // keep the pointer.
        int chosen = mode;
        ui_thread::dispatch(kChangeMode, &chosen);
    });
    listen(this, kChangeMode, [this](void* data) {
        currentMode = *static_cast<int*>(data);
        onFocusStateChanged(isFocused());
    });
    // Draws the first state once the children exist. With currentMode at 0, the button for mode 0
    // starts as the selected one.
    onFocusStateChanged(false);
    return true;
}

// Hides all three pictures, then shows exactly one; focus outranks selection. With mode 1 and
// currentMode 1, the button is green while unfocused and turns white with the focus picture once
// focused.
void GameKeyboardMode::onFocusStateChanged(bool focused) {
    for (int tag : {kFocusImageTag, kSelectedImageTag, kOtherImageTag}) getChildByTag(tag)->setVisible(false);
    auto* text = static_cast<cocos2d::ui::Text*>(getChildByTag(kTextTag));
    if (focused) {
        getChildByTag(kFocusImageTag)->setVisible(true);
        text->setTextColor(cocos2d::Color4B::WHITE);
    } else if (mode == currentMode) {
        getChildByTag(kSelectedImageTag)->setVisible(true);
        text->setTextColor(cocos2d::Color4B(35, 170, 55, 255));
    } else {
        getChildByTag(kOtherImageTag)->setVisible(true);
        text->setTextColor(cocos2d::Color4B(135, 135, 135, 255));
    }
}

// ---- move button --------------------------------------------------------------

GameKeyboardMove* GameKeyboardMove::create() { return createNode<GameKeyboardMove>(); }

GameKeyboardMove::~GameKeyboardMove() = default;

bool GameKeyboardMove::init() {
    if (!Layout::init()) return false;
    const Size size(115, 115);
    makeFocusable(this, size);
    addImage(this, kFocusImageTag, "game_keyboard_uppos_select.png", size, false);
    addImage(this, kAtBottomImageTag, "game_keyboard_uppos_normal.png", size, false);
    addImage(this, kAtTopImageTag, "game_keyboard_downpos_normal.png", size, false);
    listen(this, kChangePosition, [this](void* data) {
        atTop = *static_cast<bool*>(data);
        onFocusStateChanged(isFocused());
    });
    return true;
}

// The focus picture needs both focus and input mode 1. In another input mode a focused button
// still shows the picture for the panel's position.
void GameKeyboardMove::onFocusStateChanged(bool focused) {
    for (int tag : {kFocusImageTag, kAtBottomImageTag, kAtTopImageTag}) getChildByTag(tag)->setVisible(false);
    const int shown = focused && FocusManager::getInputMode() == 1 ? kFocusImageTag
                      : atTop                                      ? kAtTopImageTag
                                                                   : kAtBottomImageTag;
    getChildByTag(shown)->setVisible(true);
}

// ---- LB and RB indicators ----------------------------------------------------

GameKeyboardLBRB* GameKeyboardLBRB::create(int edgeMode, const std::string& highlightImage,
                                           const std::string& grayImage) {
    return createNode<GameKeyboardLBRB>(edgeMode, highlightImage, grayImage);
}

GameKeyboardLBRB::~GameKeyboardLBRB() = default;

bool GameKeyboardLBRB::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(100, 100));
    auto* image = ImageView::create();
    image->setPosition(Vec2(50, 50));
    addChild(image, 0, kImageTag);
    // The image has no texture until this call; an indicator with edge mode 0 starts grey, one
    // with edge mode 2 highlighted.
    showMode(0);
    listen(this, kChangeMode, [this](void* data) { showMode(*static_cast<int*>(data)); });
    return true;
}

// Swaps the texture of the single image. For edge mode 2, modes 0 and 1 give the highlighted
// picture and mode 2 the grey one.
void GameKeyboardLBRB::showMode(int mode) {
    auto* image = static_cast<ImageView*>(getChildByTag(kImageTag));
    image->loadTexture(mode == edgeMode ? grayImage : highlightImage, kSheet);
}

const std::string& GameKeyboardLBRB::shownImage() const {
    return static_cast<ImageView*>(getChildByTag(kImageTag))->getFileName();
}
