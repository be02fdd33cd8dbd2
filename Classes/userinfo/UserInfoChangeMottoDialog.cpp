/*
 * Builds the motto form on a shared panel: a multi-line input holding the current motto, a hint
 * below it, and cancel and change buttons. onChange() checks the length and dispatches the event
 * named through setEventName(), so that name has to be set before the button can be pressed. The
 * dialog stays open meanwhile; the listener made in init() closes it when kChangedEvent arrives.
 */
#include "userinfo/UserInfoChangeMottoDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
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

UserInfoChangeMottoDialog* UserInfoChangeMottoDialog::create(cocos2d::Node* parent) {
    return createNode<UserInfoChangeMottoDialog>(parent);
}

bool UserInfoChangeMottoDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::Layout* panel = edit_dialog::makePanel("userinfo_userinfochangemottodialog_title");

    input = TextInput::create(true);
    if (!input) return false;
    input->setContentSize(Size(910, 380));
    input->setFocusEnabled(true);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(static_cast<int>(kMaxUnits));
    input->setMultiLine(true);
    input->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    input->setFontSize(36);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setString(MyUser::getMotto());
    input->setPlaceHolder(Utils::getString("userinfo_userinfochangemottodialog_mottolengthtip"));
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(Vec2(117, 232));
    panel->addChild(input);
    edit_dialog::addText(panel, "userinfo_userinfochangemottodialog_mottolengthtip", 30,
                         Vec2(edit_dialog::kMiddleX, 202));

    edit_dialog::addButton(panel, "common_cancel", edit_dialog::kCancelCentre, [this](cocos2d::Ref*) {
        // dismiss() may drop the last outside reference while this handler, which the dialog's own
        // button holds, is still running; the autoreleased reference puts deletion off to the end
        // of the frame.
        retain();
        autorelease();
        dismiss();
    });
    edit_dialog::addButton(panel, "userinfo_userinfochangemottodialog_changemotto", edit_dialog::kConfirmCentre,
                           [this](cocos2d::Ref*) { onChange(); });
    setContent(panel);

    // Tied to the dialog's place in the tree: it goes with the dialog.
    auto* changed = cocos2d::EventListenerCustom::create(kChangedEvent, [this](cocos2d::EventCustom*) {
        Utils::reportAction(58, "");
        retain();
        autorelease();
        dismiss();
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(changed, this);
    FocusManager::setFocus(input);
    return true;
}

void UserInfoChangeMottoDialog::onChange() {
    std::string text = input ? input->getString() : std::string();
    // Counted in UTF-16 units, not bytes or characters: 26 emoji of two units each make 52 and are
    // refused, while an empty motto passes.
    if (Utf16::fromUtf8(text).size() > kMaxUnits) {
        ToastManager::showKey("userinfo_userinfochangemottodialog_mottolengthtip");
        return;
    }
    // The event carries a pointer to this local string, so a listener must copy the text before
    // this method returns.
    ui_thread::dispatch(eventName, &text);
}
