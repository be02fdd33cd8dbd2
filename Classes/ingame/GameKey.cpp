/*
 * Turns one on-screen key into tagged engine keyboard events. A shared table maps a label to the
 * key codes it sends; touches, the physical keyboard and the gamepad all lead to pressKeys, which
 * sends the codes down and notes them in the held list, and to releaseKeys, which empties that
 * list in reverse. Labels with no table entry are sent on a click instead, one character at a
 * time. Two file-wide flags keep the synthesized events from starting further presses or releases
 * in any key. A custom event switches the label mode of the keys.
 */
#include "ingame/GameKey.h"

#include <new>
#include <utility>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

using cocos2d::EventKeyboard;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using KeyCode = GameKey::KeyCode;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
// The name has to equal the one GameKeyboard.cpp dispatches; the event's user data points to an
// int holding the new mode.
const char* const kChangeMode = "GAME_KEYBOARD_CHANGE_MODE";

// Built on first use and shared by all keys. The reference is writable so that buildKeyTable can
// fill it.
GameKey::KeyTable& table() {
    static GameKey::KeyTable keys;
    return keys;
}

// Shared by every key: a synthesized Enter reaches the keys' own keyboard
// listeners, and the focused ":Enter" key would press itself again.
bool pressing = false;
// The same guard for key-ups: a synthesized Enter going up comes back through the keys'
// onKeyReleased handlers and must not start another release.
bool releasing = false;

// Relies on the engine numbering digits and letters without gaps: KEY_0 plus 7 is KEY_7, KEY_A
// plus 25 is KEY_Z.
KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

bool isIcon(const std::string& label) { return label.find(".png") != std::string::npos; }

} // namespace

// Does nothing once the table has entries, so every key's init can call it. Where a label needs
// Shift, Shift comes first in the list: "A" gives Shift then A, and since releases run backwards,
// Shift is down for the whole stroke of the letter.
void GameKey::buildKeyTable() {
    KeyTable& keys = table();
    if (!keys.empty()) return;
    for (int i = 0; i < 10; ++i) keys[std::string(1, char('0' + i))] = {offset(KeyCode::KEY_0, i)};
    for (int i = 0; i < 26; ++i) {
        const KeyCode letter = offset(KeyCode::KEY_A, i);
        keys[std::string(1, char('a' + i))] = {letter};
        keys[std::string(1, char('A' + i))] = {KeyCode::KEY_SHIFT, letter};
    }
    const KeyCode shift = KeyCode::KEY_SHIFT;
    // A lone colon has no row because a colon starts a special name; the colon character is "::".
    // Picture keys are found by their file name, so a label and its row must be spelled alike.
    const std::pair<const char*, std::vector<KeyCode>> others[] = {
        {"!", {shift, KeyCode::KEY_1}},
        {"#", {shift, KeyCode::KEY_3}},
        {"$", {shift, KeyCode::KEY_4}},
        {"%", {shift, KeyCode::KEY_5}},
        {"&", {shift, KeyCode::KEY_7}},
        {"'", {KeyCode::KEY_APOSTROPHE}},
        {"(", {shift, KeyCode::KEY_9}},
        {")", {shift, KeyCode::KEY_0}},
        {"*", {shift, KeyCode::KEY_8}},
        {"+", {shift, KeyCode::KEY_EQUAL}},
        {",", {KeyCode::KEY_COMMA}},
        {"-", {KeyCode::KEY_MINUS}},
        {".", {KeyCode::KEY_PERIOD}},
        {"/", {KeyCode::KEY_SLASH}},
        {"::", {shift, KeyCode::KEY_SEMICOLON}},
        {":Del", {KeyCode::KEY_DELETE}},
        {":Enter", {KeyCode::KEY_ENTER}},
        {":Esc", {KeyCode::KEY_ESCAPE}},
        {";", {KeyCode::KEY_SEMICOLON}},
        {"<", {shift, KeyCode::KEY_COMMA}},
        {"=", {KeyCode::KEY_EQUAL}},
        {">", {shift, KeyCode::KEY_PERIOD}},
        {"?", {shift, KeyCode::KEY_SLASH}},
        {"@", {shift, KeyCode::KEY_2}},
        {"[", {KeyCode::KEY_LEFT_BRACKET}},
        {"\"", {shift, KeyCode::KEY_APOSTROPHE}},
        {"\\", {KeyCode::KEY_BACK_SLASH}},
        {"]", {KeyCode::KEY_RIGHT_BRACKET}},
        {"^", {shift, KeyCode::KEY_6}},
        {"_", {shift, KeyCode::KEY_MINUS}},
        {"`", {KeyCode::KEY_GRAVE}},
        {"{", {shift, KeyCode::KEY_LEFT_BRACKET}},
        {"|", {shift, KeyCode::KEY_BACK_SLASH}},
        {"}", {shift, KeyCode::KEY_RIGHT_BRACKET}},
        {"~", {shift, KeyCode::KEY_GRAVE}},
        {"game_keyboard_key_back.png", {KeyCode::KEY_BACKSPACE}},
        {"game_keyboard_key_down.png", {KeyCode::KEY_DOWN_ARROW}},
        {"game_keyboard_key_left.png", {KeyCode::KEY_LEFT_ARROW}},
        {"game_keyboard_key_right.png", {KeyCode::KEY_RIGHT_ARROW}},
        {"game_keyboard_key_up.png", {KeyCode::KEY_UP_ARROW}},
    };
    for (const auto& row : others) keys[row.first] = row.second;
    // The space key's label is a looked-up string, so it can't stand in the constant rows.
    // GameKeyboard labels its space key with the same string, and the press finds this row only
    // while the two are equal.
    keys[Utils::getString("game_keyboard_key_space")] = {KeyCode::KEY_SPACE};
}

// Only reads: the table is empty until the first key has run init.
const GameKey::KeyTable& GameKey::keyTable() { return table(); }

GameKey* GameKey::make(std::array<std::string, 3> labels) {
    return createNodeWith<GameKey>([&](GameKey* key) {
        key->labels = std::move(labels);
        return key->init();
    });
}

GameKey* GameKey::create(const std::string& little, const std::string& capital, const std::string& symbol) {
    return make({little, capital, symbol});
}

// With the other two labels empty, getLabel returns this one in each mode and the key gets the
// constant background.
GameKey* GameKey::create(const std::string& label) { return make({label, "", ""}); }

GameKey::~GameKey() = default;

bool GameKey::init() {
    if (!ImageView::init()) return false;
    buildKeyTable();
    setTouchEnabled(true);
    setFocusEnabled(true);
    // Without this the widget would take its size from its texture and not keep the fixed square
    // set next.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kSide, kSide));
    const Vec2 centre(kSide / 2, kSide / 2);
    // The three backgrounds lie on top of each other, all hidden at first; onFocusStateChanged
    // shows one at a time. Text and icon have a higher z-order so they stay in front.
    for (const auto& background : {std::make_pair(kSelectBackgroundTag, "game_keyboard_key_select.png"),
                                   std::make_pair(kConstBackgroundTag, "game_keyboard_key_const_normal.png"),
                                   std::make_pair(kModeBackgroundTag, "game_keyboard_key_normal.png")}) {
        auto* image = ImageView::create(background.second, kSheet);
        image->setScale9Enabled(true);
        image->ignoreContentAdaptWithSize(false);
        image->setContentSize(Size(kSide, kSide));
        image->setPosition(centre);
        image->setVisible(false);
        addChild(image, 0, background.first);
    }
    auto* text = cocos2d::ui::Text::create("", "", 36);
    text->setPosition(centre);
    text->setVisible(false);
    addChild(text, 1, kTextTag);
    auto* icon = ImageView::create();
    icon->setPosition(centre);
    icon->setVisible(false);
    addChild(icon, 1, kIconTag);
    installHandlers();
    return true;
}

// The lambdas hold a plain this. The dispatcher listeners are tied to this node by scene graph
// priority and are removed along with it.
void GameKey::installHandlers() {
    // The widget reports the end of a touch before the click, so the held list is empty again when
    // typeLabel starts pressing.
    addClickEventListener([this](cocos2d::Ref*) { typeLabel(); });
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) {
        if (type == TouchEventType::BEGAN) {
            // Set before the focus moves, so that a redraw during the touch uses the selected look
            // in any input mode. The focus in turn must come before pressKeys, which refuses a key
            // without it.
            pressed = true;
            FocusManager::setFocus(this);
            pressKeys(getLabel());
        } else if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
            // Cleared before the redraw below, which would otherwise still choose the selected
            // look.
            pressed = false;
            releaseKeys(getLabel());
            onFocusStateChanged(false);
        }
    });
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* modes = cocos2d::EventListenerCustom::create(kChangeMode, [this](cocos2d::EventCustom* event) {
        const auto* next = static_cast<const int*>(event->getUserData());
        if (!next) return;
        // The number is copied at once because the sender passes the address of a local variable.
        // A press in progress is not disturbed, as releases go by the held codes and not by the
        // label.
        mode = *next;
        showLabel(isFocused() ? getFocusLabel() : getLabel());
    });
    dispatcher->addEventListenerWithSceneGraphPriority(modes, this);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    // Every key on screen hears this; the focus check in pressKeys lets just the focused one act.
    keyboard->onKeyPressed = [this](KeyCode key, cocos2d::Event*) {
        if (FocusManager::isPressKey(static_cast<int>(key))) pressKeys(getLabel());
    };
    // There is no focus check on this side, so a key that lost the focus in mid-press still lets
    // its codes up.
    keyboard->onKeyReleased = [this](KeyCode key, cocos2d::Event*) {
        if (FocusManager::isPressKey(static_cast<int>(key))) releaseKeys(getLabel());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    auto* controller = cocos2d::EventListenerController::create();
    controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (FocusManager::isPressButton(key)) pressKeys(getLabel());
    };
    controller->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (FocusManager::isPressButton(key)) releaseKeys(getLabel());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(controller, this);
}

// In mode 1 a key with "q", "Q" and "`" gives "Q", while one with only ":Esc" gives ":Esc". A mode
// outside 0 to 2 also falls back to the first label.
std::string GameKey::getLabel() const {
    if (mode >= 0 && mode <= 2 && !labels[mode].empty()) return labels[mode];
    return labels[0];
}

// Tries the focus label of the mode, then that of mode 0, then the ordinary label. A picture set
// for mode 0 alone therefore serves all three modes.
std::string GameKey::getFocusLabel() const {
    if (mode >= 0 && mode <= 2 && !focusLabels[mode].empty()) return focusLabels[mode];
    return focusLabels[0].empty() ? getLabel() : focusLabels[0];
}

void GameKey::showLabel(const std::string& label) {
    if (label.empty()) return;
    // The casts rely on init having added a Text and an ImageView under these tags.
    auto* text = static_cast<cocos2d::ui::Text*>(getChildByTag(kTextTag));
    auto* icon = static_cast<ImageView*>(getChildByTag(kIconTag));
    if (isIcon(label)) {
        icon->setVisible(true);
        text->setVisible(false);
        icon->loadTexture(label, kSheet);
        return;
    }
    icon->setVisible(false);
    text->setVisible(true);
    text->setString(label[0] != ':' ? label : label.substr(1));
}

void GameKey::onFocusStateChanged(bool focused) {
    for (int tag : {kSelectBackgroundTag, kConstBackgroundTag, kModeBackgroundTag}) {
        getChildByTag(tag)->setVisible(false);
    }
    // Focus alone gives the selected look only in input mode 1; a finger on the key gives it in
    // any mode.
    if (pressed || (focused && FocusManager::getInputMode() == 1)) {
        getChildByTag(kSelectBackgroundTag)->setVisible(true);
        showLabel(getFocusLabel());
        return;
    }
    // A second or third label marks a key that changes with the mode, which has its own
    // background.
    const bool changes = !labels[1].empty() || !labels[2].empty();
    getChildByTag(changes ? kModeBackgroundTag : kConstBackgroundTag)->setVisible(true);
    showLabel(getLabel());
}

// The event lives on the stack and ends with this call, so a listener must not keep its address.
void GameKey::dispatchKey(KeyCode code, bool down) {
    EventKeyboard event(code, down);
    event.setTag(ZERVAKEYBOARD_DEFAULTNAME);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Refuses while a synthesized key-down is being dispatched by any key, without the focus, or while
// codes are still held, which also drops repeated key-downs. A label outside the table, such as
// ".com", sends nothing here and is left to typeLabel.
void GameKey::pressKeys(const std::string& label) {
    if (pressing || !isFocused() || !held.empty()) return;
    const auto found = table().find(label);
    if (found == table().end()) return;
    // Kept alive through the dispatch: a listener may close the keyboard.
    cocos2d::RefPtr<GameKey> self(this);
    for (KeyCode code : found->second) {
        // Noted before it is sent, so that a listener closing the keyboard during the dispatch
        // already finds the code to let up.
        held.push_back(code);
        pressing = true;
        dispatchKey(code, true);
        pressing = false;
    }
}

// The label is ignored: if "q" went down and the mode then changed to capital, it is still the
// code of "q" that goes up.
void GameKey::releaseKeys(const std::string&) {
    if (releasing) return;
    releaseHeld();
}

void GameKey::releaseHeld() {
    if (releasing || held.empty()) return;
    cocos2d::RefPtr<GameKey> self(this);
    std::vector<KeyCode> up;
    // Emptied before the first dispatch, so a nested call finds nothing and no code goes up twice.
    // For "A" the list is Shift, A and the order up is A, Shift.
    up.swap(held);
    for (auto code = up.rbegin(); code != up.rend(); ++code) {
        releasing = true;
        dispatchKey(*code, false);
        releasing = false;
    }
}

void GameKey::typeLabel() {
    const std::string label = getLabel();
    // Labels in the table were already sent by the press and release, and would be typed twice
    // without this return.
    if (table().count(label)) return;
    for (size_t i = 0; i < label.size(); ++i) {
        std::string token(1, label[i]);
        // A colon is read together with the next character, so "::" forms the table's token for a
        // colon. A colon at the very end has no partner and ends the typing.
        if (label[i] == ':') {
            if (i + 1 >= label.size()) break;
            token += label[++i];
        }
        if (!table().count(token)) continue;
        // Each token goes up before the next goes down because pressKeys refuses while anything is
        // held. ".com" becomes four strokes: ".", "c", "o", "m".
        pressKeys(token);
        releaseKeys(token);
    }
}
