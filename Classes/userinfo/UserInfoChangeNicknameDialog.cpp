/*
 * Asks for a new nickname on a shared panel and passes a valid one on as an event. init() builds
 * the input and buttons, onEnter() gives the input the focus and starts listening for
 * kChangedEvent, and onExit() stops listening. onChange() sends the text under the name given to
 * setEventName() and leaves the dialog open; the listener reports the action and dismisses it once
 * the success event arrives.
 */
#include "userinfo/UserInfoChangeNicknameDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UILayout.h"
#include "userinfo/EditDialogFrame.h"

using cocos2d::Size;
using cocos2d::Vec2;

UserInfoChangeNicknameDialog* UserInfoChangeNicknameDialog::create(cocos2d::Node* parent) {
    return createNode<UserInfoChangeNicknameDialog>(parent);
}

bool UserInfoChangeNicknameDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::Layout* panel = edit_dialog::makePanel("userinfo_userinfochangenicknamedialog_title");
    // The line is chosen once, here: a change of VIP status while the dialog is open doesn't alter
    // it.
    edit_dialog::addText(panel,
                         MyUser::isVip() ? "userinfo_userinfochangenicknamedialog_nolimit"
                                         : "userinfo_userinfochangenicknamedialog_lasttime",
                         36, Vec2(edit_dialog::kMiddleX, 542));

    input = TextInput::create(true);
    if (!input) return false;
    input->setContentSize(Size(620, 66));
    input->setFocusEnabled(true);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(static_cast<int>(kMaxUnits));
    input->setFontSize(36);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setString(MyUser::getNickname());
    input->setPlaceHolder(Utils::getString("userinfo_userinfochangenicknamedialog_nicknamelen"));
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(Vec2(262, 392));
    panel->addChild(input);
    edit_dialog::addText(panel, "userinfo_userinfochangenicknamedialog_tvusertip", 28,
                         Vec2(edit_dialog::kMiddleX, 342));

    edit_dialog::addButton(panel, "common_cancel", edit_dialog::kCancelCentre, [this](cocos2d::Ref*) {
        // The dialog outlives its own button's handler.
        retain();
        autorelease();
        dismiss();
    });
    edit_dialog::addButton(panel, "userinfo_userinfochangenicknamedialog_change", edit_dialog::kConfirmCentre,
                           [this](cocos2d::Ref*) { onChange(); });
    setContent(panel);
    return true;
}

void UserInfoChangeNicknameDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(input);
    // Registered by event name and not tied to a node, so the dispatcher would keep it, with its
    // captured this, after the dialog is gone; onExit() has to remove it.
    changedListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kChangedEvent, [this](cocos2d::EventCustom*) {
            Utils::reportAction(57, "");
            retain();
            autorelease();
            dismiss();
        });
}

void UserInfoChangeNicknameDialog::onExit() {
    Dialog::onExit();
    // Only this dialog's own listener: the page listens to the same event.
    if (changedListener) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(changedListener);
        // Cleared so that a second exit doesn't remove it again and onEnter() can store a new one.
        changedListener = nullptr;
    }
}

void UserInfoChangeNicknameDialog::onChange() {
    std::string text = input ? input->getString() : std::string();
    // Counted in UTF-16 units: 0 is refused as empty, 1 to 12 pass, 13 is too long. Six emoji of
    // two units each already fill the limit.
    const size_t units = Utf16::fromUtf8(text).size();
    if (units == 0) {
        ToastManager::showKey("userinfo_userinfochangenicknamedialog_nicknameempty");
        return;
    }
    if (units > kMaxUnits) {
        ToastManager::showKey("userinfo_userinfochangenicknamedialog_nicknamelen");
        return;
    }
    ui_thread::dispatch(eventName, &text);
}
