/*
 * Builds the form for one contact kind and its value, sends it with the set_account_info request
 * and mirrors a successful answer into MyUser. init makes the input and the picker before the kind
 * list, because filling the list already selects a kind and writes into both. After that
 * selectContactWay is where the current kind changes, and it keeps the picker, the input and the
 * hint in step. onSave checks the form and sends it; onSaveResult updates MyUser, dispatches
 * kModifiedEvent and closes the dialog.
 */
#include "userinfo/ModifyUserContactDialog.h"

#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/CheckBoxItem.h"
#include "ui/FocusManager.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/UserContactModifyDilaogItem.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;
// Stands in the picker and the hint until a kind is selected. It stays there when MyUser has no
// contact ways; it is only a label and does not fill current.
constexpr const char* kFallbackKind = "QQ";

// The translated text is itself the format string, so each translation has to fit a single C
// string argument, the kind.
std::string hintFor(const std::string& kind) {
    return Utils::format(Utils::getString("userinfo_modifycontact_dialog_textinput_hint_tips").c_str(), kind.c_str());
}

}  // namespace

ModifyUserContactDialog* ModifyUserContactDialog::create() {
    return createNode<ModifyUserContactDialog>();
}

// Gives back the reference taken in buildKindList. The pointer is still null when init failed
// before the list was made.
ModifyUserContactDialog::~ModifyUserContactDialog() {
    if (kindList) kindList->release();
}

bool ModifyUserContactDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    cocos2d::ui::Layout* panel =
        edit_dialog::makeFrame(Size(1100, 738), "userinfo_modify_contact", Vec2(0, 637), Size(1100, 77));
    edit_dialog::addLabel(panel, Utils::getString("userinfo_modifycontact_dialog_tips"), 36, Vec2(0.5f, 0),
                          Vec2(550, 548));

    input = TextInput::create(true);
    if (!input) return false;
    input->setContentSize(Size(550, 75));
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setFontSize(36);
    input->setFocusEnabled(true);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setPlaceHolderColor(edit_dialog::kGrey);
    input->setTextArea(Rect(18, 0, 514, 75));
    input->setMaxLengthEnabled(true);
    input->setMaxLength(static_cast<int>(kMaxUnits));
    input->setPlaceHolder(hintFor(kFallbackKind));
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(Vec2(450, 421));
    panel->addChild(input);

    picker = UserContactModifyDilaogItem::create(kFallbackKind);
    if (!picker) return false;
    picker->setTag(98);
    picker->setAnchorPoint(Vec2::ZERO);
    picker->setPosition(Vec2(160, 421));
    picker->addClickEventListener([this](cocos2d::Ref*) { showKindList(); });
    panel->addChild(picker);

    // Needs input and picker to exist: it calls selectContactWay, which writes to both without a
    // null check.
    if (!buildKindList()) return false;

    hideBox = CheckBoxItem::create(Utils::getString("userinfo_modifycontact_dialog_notdisplay"));
    if (!hideBox) return false;
    hideBox->setAnchorPoint(Vec2(0.5f, 0));
    hideBox->setPosition(Vec2(550, 303));
    // The stored switch is the inverse of the box: 0 means hidden and ticks it. onSave turns it
    // round again, sending 0 for a ticked box.
    hideBox->setChecked(MyUser::getSwich() == 0, false);
    panel->addChild(hideBox);

    cancelButton = edit_dialog::addPictureButton(panel, "common_cancel", 36, Vec2::ZERO, Vec2(234, 157),
                                                 [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    confirmButton = edit_dialog::addPictureButton(panel, "common_sure", 36, Vec2::ZERO, Vec2(627, 157),
                                                  [this](cocos2d::Ref*) { onSave(); });

    // Comes after hideBox is made, since the listeners are attached to it.
    steerFocusFromBox();
    setContent(panel);
    return true;
}

// The pop-up list of the contact kinds the profile offers; the shown kind is chosen.
bool ModifyUserContactDialog::buildKindList() {
    kindList = PopListDialog::create(this);
    if (!kindList) return false;
    // The list is not in the scene yet and is opened and closed repeatedly, so the dialog holds
    // its own reference. Without it the autoreleased object could be gone before showKindList uses
    // the pointer.
    kindList->retain();
    kindList->setListSize(260, 246);
    if (auto* back = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("pop_list_bk.png")) {
        // Margins of 10 and 69 across and 38 and 10 down stay unstretched, which leaves a middle
        // of 181 by 198 to scale.
        back->setCapInsets(Rect(10, 38, 260 - 10 - 69, 246 - 38 - 10));
        back->setContentSize(Size(260, 246));
        back->setAnchorPoint(Vec2::ZERO);
        kindList->addItem(back);
    }
    kindRows = cocos2d::ui::ListView::create();
    kindRows->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    kindRows->setBounceEnabled(true);
    kindRows->setContentSize(Size(260, 223));
    kindRows->setAnchorPoint(Vec2::ZERO);
    kindList->addItem(kindRows);

    const std::string shown = MyUser::getShowContactWay();
    const std::vector<ptc::contact_way_entity> ways = MyUser::getContactWays();
    // The first kind is selected at once as a default, and a later match with the shown kind
    // replaces it. With three kinds and the third one shown, the first is selected at i = 0 and
    // the third at i = 2. With no match the first stays; with no kinds at all the fallback label
    // stays.
    for (size_t i = 0; i < ways.size(); ++i) {
        const ptc::contact_way_entity& way = ways[i];
        if (i == 0) selectContactWay(way);
        // The kind the profile shows wins over the first.
        if (way.params() == shown) selectContactWay(way);
        auto* row = UserContactModifyDilaogListItem::create(way.title());
        // The kind is left out of the list, but it may already have been selected above.
        if (!row) continue;
        // The record is captured by value, because ways is a local that is gone when a row is
        // clicked.
        row->addClickEventListener([this, way](cocos2d::Ref*) {
            selectContactWay(way);
            edit_dialog::closeSoon(kindList);
        });
        kindRows->pushBackCustomItem(row);
    }
    return true;
}

// Up and down on the box go to the picker and the cancel button, not to
// whatever the focus search finds nearest.
void ModifyUserContactDialog::steerFocusFromBox() {
    auto* keys = cocos2d::EventListenerKeyboard::create();
    // picker and cancelButton are read when a key arrives, not when the listener is made. Stopping
    // the event keeps the ordinary focus search from moving the focus a second time.
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) {
        const int key = static_cast<int>(code);
        if (key == 28 || key == 161) {
            FocusManager::setFocus(picker);
            event->stopPropagation();
        } else if (key == 29 || key == 162) {
            FocusManager::setFocus(cancelButton);
            event->stopPropagation();
        }
    };
    // Controllers report their own key codes through another listener type, so the same two moves
    // are registered again here.
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == 1010) {
            FocusManager::setFocus(picker);
            event->stopPropagation();
        } else if (key == 1011) {
            FocusManager::setFocus(cancelButton);
            event->stopPropagation();
        }
    };
    FocusManager::getInstance()->addListener(hideBox, keys);
    FocusManager::getInstance()->addListener(hideBox, pad);
}

void ModifyUserContactDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(input);
}

void ModifyUserContactDialog::showKindList() {
    // A second click while the list is open changes nothing.
    if (kindList->isShowing()) return;
    if (cocos2d::Node* list = kindList->getContent()) {
        list->setAnchorPoint(Vec2(0.5f, 0));
        list->setPosition(Vec2(700, 337));
    }
    kindList->show();
}

// Replaces whatever is in the input, so text typed for the previous kind is dropped on a switch.
void ModifyUserContactDialog::selectContactWay(const ptc::contact_way_entity& way) {
    current = way;
    picker->setText(way.title());
    const std::string value = way.value();
    // A stored "0" counts as no value: the input is emptied and the hint shows instead. Any other
    // value goes in unchanged.
    input->setString(value.empty() || value == "0" ? std::string() : value);
    input->setPlaceHolder(hintFor(way.title()));
}

void ModifyUserContactDialog::onSave() {
    // A value saved under no kind lands nowhere: the service files it under
    // none, and the profile shows no kind for it.
    if (current.params().empty()) {
        ToastManager::showKey("userinfo_modifycontact_dialog_nokind_tips");
        return;
    }
    // Cut here as well as by the input's own limit, so the request and the value later written to
    // MyUser are the same text.
    const std::string text = Utf16::firstUnits(input->getString(), kMaxUnits);
    if (text.empty()) {
        ToastManager::showKey("userinfo_modifycontact_dialog_dataempty_tips");
        return;
    }
    // Read once and handed on with the text, so the answer stores the setting that was sent even
    // if the box has changed since.
    const bool hidden = hideBox->isChecked();
    auto request = ptc::withCommonKeys<ptc::set_account_info::request>("User", "set_account_info");
    request.set_contact_type(current.params());
    // The request encodes this field itself.
    request.set_contact_data(text);
    request.set_swich(hidden ? 0 : 1);
    requestWithWaiting(
        request,
        [this, text, hidden](int code, const std::string&, ptc::set_account_info::response* response) {
            onSaveResult(code, response, text, hidden);
        },
        kRequestErrorToast, this, this);
}

void ModifyUserContactDialog::onSaveResult(int code, ptc::set_account_info::response* response,
                                           const std::string& text, bool hidden) {
    // Any failure returns before MyUser is touched and leaves the dialog open with the user's
    // entry.
    if (code != 0 || !response || response->ret() != 0) return;
    // Works on a copy of the list: only the entry of the saved kind gets the new value, and the
    // whole list is then put back.
    std::vector<ptc::contact_way_entity> ways = MyUser::getContactWays();
    for (ptc::contact_way_entity& way : ways) {
        if (way.params() == current.params()) way.set_value(text);
    }
    MyUser::setSwich(hidden ? 0 : 1);
    MyUser::setShowContactWay(current.params());
    MyUser::setContactWays(std::move(ways));
    ToastManager::showKey("userinfo_modifycontact_success");
    Utils::reportAction(60, "");
    // Dispatched after the MyUser writes, so a listener that reads MyUser finds the new values.
    ui_thread::dispatch(kModifiedEvent, nullptr);
    edit_dialog::closeSoon(this);
}
