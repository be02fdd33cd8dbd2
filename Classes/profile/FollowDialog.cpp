/*
 * Offers a greeting and, on confirmation, sends one or two messages and a follow change as events.
 * init builds the input and its option; onConfirm checks the speaking ban, dispatches the fixed
 * text, then the typed one if chosen, then the change, and closes the dialog. The work itself is
 * left to the listeners, and the dialog does not look at any outcome.
 */
#include "profile/FollowDialog.h"

#include <new>
#include <string>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "profile/RaisedButtonRow.h"
#include "profile/SelectLayout.h"
#include "ui/DismissLater.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

FollowDialog* FollowDialog::create(int accountId, bool onChatting) {
    return createNode<FollowDialog>(accountId, onChatting);
}

bool FollowDialog::init() {
    if (!BigDialogMessage::init()) return false;
    setTitle(Utils::getString("userprofile_follow"));
    const float middle = getContentLayout()->getContentSize().width / 2;

    greeting = TextInput::create(true);
    greeting->setMultiLine(true);
    greeting->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    greeting->setFontSize(36);
    greeting->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    greeting->setAnchorPoint(Vec2(0.5f, 0));
    greeting->setContentSize(Size(701, 152));
    greeting->setPosition(Vec2(middle, 460));
    greeting->setMaxLengthEnabled(true);
    greeting->setMaxLength(50);
    greeting->setString(Utils::formatLocalized("userprofile_follow_tip", MyUser::getNickname()));
    getContentLayout()->addChild(greeting);

    option = SelectLayout::create();
    option->setAnchorPoint(Vec2(0.5f, 0));
    option->setPosition(Vec2(middle, 374));
    option->setContentSize(Size(800, 50));
    getContentLayout()->addChild(option);

    addButton(Utils::getString("common_cancel"), [this](cocos2d::Ref*) { dismissLater(this); }, false);
    addButton(Utils::getString("userprofile_follow"), [this](cocos2d::Ref*) { onConfirm(); }, true);
    return true;
}

void FollowDialog::layoutButtons() {
    BigDialogMessage::layoutButtons();
    // Comes after the base call because it works on the row that the base has just laid out.
    profile_dialog::raiseButtonRow(*this);
}

void FollowDialog::onConfirm() {
    // A user barred from speaking cannot follow from here either: the return comes before any
    // event and leaves the dialog open.
    if (MyUser::getForbiddenSpeak() == 1) {
        ToastManager::showKey("chat_send_msg_disenable_tips");
        return;
    }
    using namespace profile_relation;
    const char* event = onChatting ? kSendMessageOnChattingEvent : kSendMessageEvent;
    auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
    std::string hello = Utils::getString("userprofile_i_follow_you");
    // The event carries the address of a local string. Dispatch runs the listeners before it
    // returns, so they can read it during the call but must copy what they want to keep.
    events->dispatchCustomEvent(event, &hello);
    std::string typed = greeting ? greeting->getString() : "";
    // A ticked option with an empty input sends no second message, but the follow still goes
    // ahead.
    if (option && option->isSelected() && !typed.empty()) events->dispatchCustomEvent(event, &typed);
    dispatchChange(kFollow, accountId);
    dismissLater(this);
}
