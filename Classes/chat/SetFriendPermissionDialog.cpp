/*
 * Shows one tickable row per relation group and saves the ticks as a comma list of codes. init()
 * picks by the title which of two stored settings to read, splits it and hands the codes to the
 * rows. submit() reads the rows back, sends the list and, once the service agrees, writes it to
 * the same setting and closes the dialog. The title thus decides three times, through
 * editsMessages(), and has to stay as it was at creation.
 */
#include "chat/SetFriendPermissionDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "chat/FriendRelationshipItem.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kContentSize(1149, 786);
constexpr int kBackKeyB = 1005;

// One row: the key of its shown name and the code that stands for it in the stored and sent lists.
struct Group {
    const char* label;
    int code;
};
// In the order of the rows, which is also the order the codes are sent in.
const Group kGroups[] = {{"my_friend_lab", 4}, {"my_flow_lab", 1}, {"my_fans_lab", 3}, {"stranger_lab", 0}};


cocos2d::ui::Button* dialogButton(const char* key, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString(key));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    return button;
}

} // namespace

SetFriendPermissionDialog* SetFriendPermissionDialog::create(std::string title) {
    return createNode<SetFriendPermissionDialog>(std::move(title));
}

// Compares with the localized text, so a caller has to pass the string of that very key; a
// differing title leads to the profile page setting.
bool SetFriendPermissionDialog::editsMessages() const {
    return dialogTitle == Utils::getString("adv_push_set_dialog_title");
}

bool SetFriendPermissionDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kBackKeyB});

    auto* content = cocos2d::ui::Layout::create();
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(kContentSize);
    content->addChild(detail_widgets::sheetPanel("dialog_content_background.png", kContentSize, Vec2::ZERO, Vec2::ZERO));
    content->addChild(detail_widgets::sheetPanel("dialog_title_background.png", Size(1149, 77), Vec2(0.5f, 0), Vec2(574.5f, 685)));
    auto* title = cocos2d::ui::Text::create(dialogTitle, "", 36);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(1149, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2(0.5f, 0));
    title->setPosition(Vec2(574.5f, 685));
    content->addChild(title);

    auto* list = cocos2d::ui::ListView::create();
    list->setTag(kListTag);
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    list->setBackGroundImageScale9Enabled(true);
    list->setContentSize(Size(985, 312));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(574.5f, 286));
    content->addChild(list);

    // A stored "4,3" splits into "4" and "3"; the full list goes to each row beside the row's own
    // code.
    const std::string stored = editsMessages() ? UserProfile::getInstance()->getCustomFriendMsgPermission()
                                               : UserProfile::getInstance()->getCustomFriendPagePermission();
    std::vector<std::string> codes;
    Utils::split(stored, ",", codes);
    for (const Group& group : kGroups) {
        FriendRelationshipItem* row = FriendRelationshipItem::create(Utils::getString(group.label), codes, group.code);
        if (!row) return false;
        // Plain pointers: the list view retains the rows, and submit() reads their ticks through
        // these.
        rows.push_back(row);
        list->pushBackCustomItem(row);
    }

    cancelButton = dialogButton("common_cancel", Vec2(201, 106));
    // Closed at the end of the frame, never inside its own button.
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    submitButton = dialogButton("common_submit", Vec2(660, 106));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { submit(); });
    for (cocos2d::ui::Button* button : {cancelButton, submitButton}) {
        // Up from either button leads to the last row; rows.back() needs at least one row, which
        // kGroups provides.
        button->setUpFocusWidget(rows.back());
        content->addChild(button);
    }
    setContent(content);
    return true;
}

void SetFriendPermissionDialog::submit() {
    std::string joined;
    for (const FriendRelationshipItem* row : rows) {
        // Friends and fans ticked grow the text from "" to "4" and then "4,3"; with nothing ticked
        // an empty list is sent.
        if (row->isTicked()) joined = Utils::format("%s%s%d", joined.c_str(), joined.empty() ? "" : ",",
                                                    row->getRelationCode());
    }
    ptc::SetFriendPermisstion::request request;
    fillRequestIdentity(request, "Friend", "set_friend_privacy");
    const bool messages = editsMessages();
    // Only the field of the edited setting is filled in; the other is left unset.
    if (messages) {
        request.set_new_message_remind(joined);
    } else {
        request.set_personal_info_lookup(joined);
    }
    // `joined` is captured by value, so the setting stores exactly what was sent, whatever is
    // ticked while the answer is awaited.
    requestWithWaiting(
        request,
        [this, joined](int code, const std::string&, ptc::SetFriendPermisstion::response* response) {
            // A failed call, a missing answer and a refusal by the service end alike: nothing is
            // stored and the dialog keeps its ticks.
            if (code != 0 || !response || response->ret() != 0) return;
            // The service's msg of a success is its own word ("ok"), not the player's.
            ToastManager::showKey("game_menu_setting_success");
            if (editsMessages()) {
                UserProfile::getInstance()->setCustomFriendMsgPermission(joined);
            } else {
                UserProfile::getInstance()->setCustomFriendPagePermission(joined);
            }
            dismiss();
        },
        // The dialog is held until the answer and stays open on a failure.
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}
