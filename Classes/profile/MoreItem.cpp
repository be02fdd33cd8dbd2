/*
 * Draws one list row and routes its click. The init method builds the row's children once and
 * sends touch clicks, released right keys and the pad's right button to the same onClick. There
 * the title, compared with localized strings, picks the branch: an event for another screen, a
 * dialog, or a change of relation, which for three of the entries first goes through the question
 * that confirm puts up. Whatever the branch, the list is told to close at the end, so the
 * question's callbacks hold copies of what they need instead of the row.
 */
#include "profile/MoreItem.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "profile/FollowDialog.h"
#include "profile/MoreDialog.h"
#include "profile/ProfileRelations.h"
#include "profile/ReportUserDialog.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace profile_relation;

namespace {

// The right keys that open an entry like a click: arrow, keypad, a remote's
// D-pad; and the gamepad's D-pad right button.
bool isRightKey(int key) { return key == 27 || key == 41 || key == 160; }
constexpr int kPadRight = 1013;

}  // namespace

MoreItem* MoreItem::create(const std::string& title, int accountId, const std::string& remark) {
    return createNode<MoreItem>(title, accountId, remark);
}

bool MoreItem::init() {
    if (!Layout::init()) return false;
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("image/gamelist_item_normal.png");
    setFocusEnabled(true);
    setTouchEnabled(true);
    setContentSize(Size(kWidth, kHeight));
    const float h = kHeight;

    auto* label = cocos2d::ui::Text::create(title, "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, h / 2));
    addChild(label);

    auto* highlight = cocos2d::ui::ImageView::create("general_input_selected.png", TextureResType::PLIST);
    // The row keeps no pointer to the frame; the two press callbacks find it again by this tag.
    highlight->setTag(kHighlightTag);
    highlight->setScale9Enabled(true);
    highlight->setAnchorPoint(Vec2(0, 0));
    // Lets the size set next hold; otherwise the image view would take the size of its texture.
    // The frame is 1016 by 100, standing at y = 2.
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, kHeight - kFrameRise));
    highlight->setPosition(Vec2(0, kFrameRise));
    highlight->setVisible(false);
    addChild(highlight);

    auto* divider = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", TextureResType::PLIST);
    divider->ignoreContentAdaptWithSize(false);
    divider->setContentSize(Size(944, 2));
    divider->setAnchorPoint(Vec2(0.5f, 0));
    // Centred on x = 503 and 944 wide, the line runs from 31 to 975.
    divider->setPosition(Vec2(503, 0));
    addChild(divider);

    auto* arrow = cocos2d::Sprite::createWithSpriteFrameName("horizroll_arrow_right_icon.png");
    // When no sprite comes back, the row simply goes without its arrow.
    if (arrow) {
        arrow->setAnchorPoint(Vec2(1, 0.5f));
        arrow->setPosition(Vec2(956, h / 2));
        addChild(arrow);
    }

    addClickEventListener([this](cocos2d::Ref*) { onClick(); });

    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        // Every row registers its own listeners, so a key reaches all rows of the list; the focus
        // test leaves the one that should act.
        if (isFocused() && isRightKey(static_cast<int>(key))) onClick();
    };
    // Bound to this node, the listener is removed together with the row, which keeps the captured
    // pointer valid for as long as the callback can run.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (isFocused() && key == kPadRight) onClick();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void MoreItem::onPressStateChangedToNormal() {
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void MoreItem::onPressStateChangedToPressed() {
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}

// Asks before an action is carried out. Cancel only closes the question; the other button sends
// the change and then closes it. The two keys name localized texts, and the action is handed
// unchanged to dispatchChange.
void MoreItem::confirm(const char* messageKey, const char* buttonKey, int action) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    dialog->setMessage(Utils::getString(messageKey));
    // Copied for the callback: onClick closes the list, and this row with it, while the question
    // is still open, so the callback must not reach for the row's members.
    const int account = accountId;
    dialog->addButton(
        Utils::getString(buttonKey),
        [dialog, action, account](cocos2d::Ref*) {
            dispatchChange(action, account);
            dismissLater(dialog);
        },
        true);
    dialog->show();
}

void MoreItem::onClick() {
    // The list closes whatever the entry does; it stays alive until this
    // handler has finished.
    auto closeList = [this] {
        // Climbs from the row to the nearest ancestor bearing the list's name, however deep the
        // row is nested. A row standing in no such dialog closes nothing.
        for (cocos2d::Node* node = getParent(); node; node = node->getParent()) {
            if (node->getName() == MoreDialog::kName) {
                if (auto* dialog = dynamic_cast<Dialog*>(node)) dismissLater(dialog);
                return;
            }
        }
    };
    // An entry is known by its text alone, so the title must be exactly the localized string of
    // its key. If two keys had the same text, the branch tested first would win; a title that
    // matches none just closes the list.
    const auto is = [this](const char* key) { return title == Utils::getString(key); };
    if (is("userprofile_revise_remarks")) {
        RemarkRequest request{remark, accountId};
        ui_thread::dispatch(kRemarkDialogEvent, &request);
    } else if (is("userprofile_cancel_follow")) {
        confirm("userprofile_cancel_follow_tip", "userprofile_no_more_follow", kUnfollow);
    } else if (is("userprofile_remove_fun")) {
        confirm("userprofile_remove_fun_tip", "userprofile_remove", kRemoveFan);
    } else if (is("userprofile_put_blacklist")) {
        confirm("userprofile_put_blacklist_tip", "userprofile_pull_blacklist", kBlacklist);
    } else if (is("userprofile_send_msg")) {
        ui_thread::dispatch(kChatEvent);
    } else if (is("chat_see_profile")) {
        // The value 2 in either state selects the in-game information event; with any other values
        // the profile is asked for as a new page.
        ui_thread::dispatch(Global::getGameState() == 2 || Global::getOvserveState() == 2 ? kInfoInGameEvent
                                                                                          : kPushNewEvent);
    } else if (is("chat_send_common")) {
        ui_thread::dispatch(kCommonSentenceEvent);
    } else if (is("chat_follow_ta")) {
        if (auto* follow = FollowDialog::create(accountId, true)) follow->show();
    } else if (is("chat_close_current_conversition")) {
        ui_thread::dispatch(kCloseEvent);
    } else if (is("userprofile_remove_from_blacklist")) {
        // Taking a player off the blacklist is sent at once, without the question the other
        // relation changes ask.
        dispatchChange(kUnblacklist, accountId);
    } else if (is("userprofile_report_message")) {
        if (auto* report = ReportUserDialog::create(nullptr, accountId, chatEvidence(accountId))) report->show();
    } else if (is("chat_room_master_invite_item_str")) {
        ui_thread::dispatch(kInviteToRoomEvent);
    }
    // Comes last, after the branch has read the row's title, account and remark.
    closeList();
}
