
/*
 * Collects a short password from pad keys, keyboard keys or clicks on four pictures, all of which
 * end in append. The text lives in passwd, and refresh redraws the slots from it after each change
 * and moves the focus to the confirm button once the text is full. Key and pad input counts only
 * while the password field has the focus. The result leaves through confirm or through the dismiss
 * callback, and whichever runs first empties resultCallback so that the other stays silent.
 */
#include "ui/RoomPasswdInputDialog.h"
#include <new>

#include "2d/CCSprite.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kFontSize = 36;
const Size kContentSize(1100, 735);
constexpr float kTitleBottom = 632;
// kSymbols, kKeyX and the keys member share one index, so a change of order or count must be made
// in all three.
constexpr char kSymbols[4] = {'A', 'B', 'X', 'Y'};
constexpr float kKeyX[4] = {190, 290, 390, 490};
constexpr float kKeyY = 305;
constexpr float kFieldY = 500;
const Size kButtonSize(303, 128);

// The symbol a face button types; 0 for any other key.
char symbolOfPadKey(int key) {
    switch (key) {
    case 1004: return 'A';
    case 1005: return 'B';
    case 1007: return 'X';
    case 1008: return 'Y';
    default: return 0;
    }
}

// As with the pad, 0 stands for "no symbol", which lets the listeners test the result directly in
// an if.
char symbolOfKey(KeyCode key) {
    switch (key) {
    case KeyCode::KEY_A: return 'A';
    case KeyCode::KEY_B: return 'B';
    case KeyCode::KEY_X: return 'X';
    case KeyCode::KEY_Y: return 'Y';
    default: return 0;
    }
}

cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, const Vec2& anchor, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(text, "", kFontSize);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

Button* addButton(cocos2d::Node* parent, const std::string& title, const Vec2& centre) {
    auto* button = Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleFontSize(kFontSize);
    button->setTitleText(title);
    button->setPosition(centre);
    parent->addChild(button);
    return button;
}

} // namespace

// Symbol 0, or any other byte, gives the picture of an empty slot; refresh relies on this for
// positions beyond the text.
const char* RoomPasswdInputDialog::slotFrame(char symbol) {
    switch (symbol) {
    case 'A': return "room_a_passwd.png";
    case 'B': return "room_b_passwd.png";
    case 'X': return "room_x_passwd.png";
    case 'Y': return "room_y_passwd.png";
    default: return "room_null_passwd.png";
    }
}

const char* RoomPasswdInputDialog::keyFrame(char symbol) {
    switch (symbol) {
    case 'A': return "room_a_btn.png";
    case 'B': return "room_b_btn.png";
    case 'X': return "room_x_btn.png";
    case 'Y': return "room_y_btn.png";
    default: return "";
    }
}

RoomPasswdInputDialog* RoomPasswdInputDialog::create(std::string passwd, std::string confirmTitle) {
    return createNode<RoomPasswdInputDialog>(std::move(passwd), std::move(confirmTitle));
}

bool RoomPasswdInputDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    // Every way out but the confirm button reports the text as it stands.
    setDismissCallback([this](Dialog*) {
        if (resultCallback) {
            // The callback is moved out and the member cleared before the call, so a report that
            // leads back into a dismissal finds nothing left to call. The explicit null is needed
            // because a moved-from std::function has no guaranteed state.
            ResultCallback report = std::move(resultCallback);
            resultCallback = nullptr;
            report(false, passwd);
        }
        return true;
    });
    // Has to come before the refresh below, which does nothing while there is no content.
    buildContent();

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](KeyCode key, cocos2d::Event*) {
        if (!fieldHasFocus()) return;
        if (const char symbol = symbolOfKey(key)) {
            append(symbol);
        } else {
            // A key that types nothing changes no text, but with five symbols entered the refresh
            // takes the focus to the confirm button.
            refresh();
        }
    };
    setKeyboardListener(keyboard);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (!fieldHasFocus()) return;
        // With five symbols the key only takes the user on to the confirm
        // button; B is a symbol here, never "back".
        if (const char symbol = symbolOfPadKey(key)) {
            append(symbol);
        } else {
            refresh();
        }
        // Reached only while the field has the focus, so a pad key used for typing goes no
        // further; with the focus elsewhere the early return leaves the event to other listeners.
        event->stopPropagation();
    };
    setControllerListener(pad);
    // Draws the initial text. The dialog is not running yet, so even a full text moves no focus
    // here; onEnter does that.
    refresh();
    return true;
}

void RoomPasswdInputDialog::buildContent() {
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kContentSize);
    auto* background = DialogPanel::ninePatch("dialog_content_background.png", kContentSize);
    // The lookups by tag use 0 for the field and 11 to 15 for the slots; -1 keeps the decoration
    // clear of them.
    background->setTag(-1);
    panel->addChild(background);
    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(kContentSize.width, 77));
    bar->setTag(-1);
    bar->setPosition(Vec2(0, kTitleBottom));
    panel->addChild(bar);
    addLabel(panel, Utils::getString("room_passwd_input"), Vec2(0.5f, 0.5f), Vec2(550, 670.5f));
    addLabel(panel, Utils::getString("room_passwd_input_tips1"), Vec2::ZERO, Vec2(320, 140));
    addLabel(panel, Utils::getString("room_passwd_input_tips2"), Vec2::ZERO, Vec2(320, 90));
    // Each bullet sits 15 above the bottom edge of its line of tips, at 140 and 90.
    for (float y : {155.0f, 105.0f}) {
        if (auto* bullet = cocos2d::Sprite::createWithSpriteFrameName("played_timeline_current_point.png")) {
            bullet->setPosition(Vec2(300, y));
            panel->addChild(bullet);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const char symbol = kSymbols[i];
        auto* key = ImageView::create(keyFrame(symbol), Widget::TextureResType::PLIST);
        key->setPosition(Vec2(kKeyX[i], kKeyY));
        key->setTouchEnabled(true);
        // The symbol is captured by value because the loop variable is gone by the time of the
        // click. Clicks need no focus on the field, unlike the keys.
        key->addClickEventListener([this, symbol](cocos2d::Ref*) { append(symbol); });
        panel->addChild(key);
        keys[i] = key;
    }
    auto* field = Button::create("room_passwd_background.png", "room_passwd_focus_background.png", "",
                                 Widget::TextureResType::PLIST);
    field->setTag(kTagField);
    field->setPosition(Vec2(340, kFieldY));
    panel->addChild(field);
    for (int i = 0; i < static_cast<int>(kMaxSymbols); ++i) {
        auto* slot = ImageView::create(slotFrame(0), Widget::TextureResType::PLIST);
        slot->setTag(kTagFirstSlot + i);
        // The slots stand at x = 220, 280, 340, 400 and 460, so the middle one falls on the centre
        // of the field; they are added after it and so are drawn over it.
        slot->setPosition(Vec2(220.0f + 60.0f * static_cast<float>(i), kFieldY));
        panel->addChild(slot);
    }
    clearButton = addButton(panel, Utils::getString("room_passwd_clear"), Vec2(850, kFieldY));
    clearButton->addClickEventListener([this](cocos2d::Ref*) { clear(); });
    confirmButton = addButton(panel, confirmTitle, Vec2(850, kKeyY));
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { confirm(); });
    setContent(panel);
}

void RoomPasswdInputDialog::onEnter() {
    Dialog::onEnter();
    // The field is focused first and refresh comes second, so that a full initial text can still
    // pass the focus on; the other way round the field would take it back.
    if (Widget* field = getPasswordField()) FocusManager::setFocus(field);
    // An initial text of five symbols goes straight on to the confirm button.
    refresh();
}

Widget* RoomPasswdInputDialog::getPasswordField() const {
    return content ? dynamic_cast<Widget*>(content->getChildByTag(kTagField)) : nullptr;
}

ImageView* RoomPasswdInputDialog::getKey(char symbol) const {
    for (int i = 0; i < 4; ++i) {
        if (kSymbols[i] == symbol) return keys[i];
    }
    return nullptr;
}

bool RoomPasswdInputDialog::fieldHasFocus() const {
    Widget* field = getPasswordField();
    return field && FocusManager::getFocusedWidget() == field;
}

// A sixth symbol is dropped, but refresh still runs and so brings the focus back to the confirm
// button.
void RoomPasswdInputDialog::append(char symbol) {
    if (passwd.size() < kMaxSymbols) passwd.push_back(symbol);
    refresh();
}

void RoomPasswdInputDialog::clear() {
    passwd.clear();
    refresh();
}

// Redraws all five slots, so it serves for growing, clearing and replacing the text alike. With
// "AB" slots 0 and 1 show their letters and slots 2 to 4 the empty picture.
void RoomPasswdInputDialog::refresh() {
    if (!content) return;
    for (size_t i = 0; i < kMaxSymbols; ++i) {
        auto* slot = dynamic_cast<ImageView*>(content->getChildByTag(kTagFirstSlot + static_cast<int>(i)));
        if (!slot) continue;
        slot->loadTexture(slotFrame(i < passwd.size() ? passwd[i] : 0), Widget::TextureResType::PLIST);
    }
    // isRunning keeps the focus alone until the dialog is on stage.
    if (passwd.size() == kMaxSymbols && isRunning() && confirmButton) FocusManager::setFocus(confirmButton);
}

void RoomPasswdInputDialog::confirm() {
    // The report may start work that outlives the dialog; it runs first, and
    // the dismissal that follows reports nothing more.
    if (resultCallback) {
        ResultCallback report = std::move(resultCallback);
        resultCallback = nullptr;
        report(true, passwd);
    }
    dismiss();
}

// Goes through the same confirm and dismiss paths as the user's own input, so the callback rules
// are the same. The extra reference keeps the dialog alive until the end of this method, even if
// the dismissal or the callback drops the last other one.
void RoomPasswdInputDialog::answer(bool ok, const std::string& entered) {
    retain();
    passwd = entered;
    refresh();
    if (ok) {
        confirm();
    } else {
        dismiss();
    }
    release();
}
