/*
 * Fills the menu from kEntryKeys and turns a click into the matching change, either a dialog
 * opened directly or a request whose answer decides what follows. The row index, kEntryKeys and
 * the Entry enum share one order, and the index captured by a row's click handler is the link
 * between them. onItemClicked closes the menu itself for the direct dialogs, the nickname and the
 * skin. The title list and the address keep it open, since their answers arrive in its own methods
 * and close it once the next dialog is shown. Dialogs that take a parent get the running scene,
 * not the menu that is about to close.
 */
#include "userinfo/ModifyUserProfileDialog.h"

#include <memory>
#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "glog/logging.h"
#include "profile/SkinDialog.h"
#include "profile/SkinManagement.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/ModifyAddressDialog.h"
#include "userinfo/ModifyUserContactDialog.h"
#include "userinfo/ModifyUserTitleDialog.h"
#include "userinfo/SetBackgroudDialog.h"
#include "userinfo/UserCenterModifyDilaogItem.h"
#include "userinfo/UserInfoChangeAddDialog.h"
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"
#include "userinfo/UserInfoChangeHeadDialog.h"
#include "userinfo/UserInfoChangeMottoDialog.h"
#include "userinfo/UserInfoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;

// Indexed by Entry, so a new row needs its key and its enum value at the same place. The address
// stays last because init leaves it out by shortening the count.
const char* const kEntryKeys[] = {
    "userinfo_changehead",
    "userinfo_changenickname",
    "userinfo_modeify_title",
    "userinfo_change_skin",
    "userinfo_change_backgroud",
    "userinfo_userinfochangemottodialog_title",
    "userinfo_modify_contact",
    "userinfo_modify_sex_and_constellation",
    "userinfo_nodify_add_lab",
};

cocos2d::Node* runningScene() { return cocos2d::Director::getInstance()->getRunningScene(); }

// A dialog that could not be made is logged; the menu carries on.
template <class DialogType>
DialogType* made(DialogType* dialog, const char* what) {
    // The pointer goes back unchanged, null included, so a caller can create, log and test within
    // one if.
    if (!dialog) LOG(WARNING) << "modify-profile menu: the " << what << " dialog could not be made";
    return dialog;
}

}  // namespace

ModifyUserProfileDialog* ModifyUserProfileDialog::create() {
    return createNode<ModifyUserProfileDialog>();
}

bool ModifyUserProfileDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    cocos2d::ui::Layout* panel = edit_dialog::makeFrame(Size(1154, 792), "userinfo_modifyuserinfo_dialog_title",
                                                        Vec2(0, 690), Size(1154, 77));
    // Decoration only: if the sprite frame is missing, the list still appears, just without its
    // backing. It is added before the list so that the rows are drawn over it.
    if (auto* back = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("rechargeitem_bk.png")) {
        back->setContentSize(Size(1017, 580));
        back->setAnchorPoint(Vec2(0, 1));
        back->setPosition(Vec2(72, 645));
        panel->addChild(back);
    }
    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(1017, 577));
    list->setAnchorPoint(Vec2(0, 1));
    list->setPosition(Vec2(72, 645));
    list->setTag(kTagList);
    panel->addChild(list);

    // kAddress is 8, so the usual menu has rows 0 to 7 and the longer one rows 0 to 8.
    const int count = Utils::isPartnerOrEnglishChannel() ? kAddress + 1 : kAddress;
    for (int index = 0; index < count; ++index) {
        UserCenterModifyDilaogItem* row = UserCenterModifyDilaogItem::create(Utils::getString(kEntryKeys[index]));
        // One row that cannot be made fails the whole dialog, so the list never shows with a gap
        // that would shift the entries.
        if (!row) return false;
        row->addClickEventListener([this, index](cocos2d::Ref*) { onItemClicked(index); });
        list->pushBackCustomItem(row);
        if (index == 0) FocusManager::setFocus(row);
    }
    setContent(panel);
    return true;
}

void ModifyUserProfileDialog::onEnter() {
    Dialog::onEnter();
    // The first row was given the focus in init, before the menu was in the scene. Setting the
    // current focus again on entering applies it to the menu now on display.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void ModifyUserProfileDialog::onItemClicked(int index) {
    // The menu goes once the next dialog is up (at once for the nickname and
    // the skin, whose answers come later); the title list and the address
    // close it from their answers.
    bool opened = true;
    // Each case ends in one of two ways. A break reaches the close at the bottom, where a dialog
    // that could not be made has cleared opened and so keeps the menu up for another choice. A
    // return skips that close.
    switch (index) {
    case kHead:
        if (auto* head = made(UserInfoChangeHeadDialog::create(runningScene()), "avatar")) {
            head->setShadeType(kShadePicture);
            head->setDismissOnBack(true);
            head->setBackKeys({kKeyB});
            head->setDismissOnTouchOutside(true);
            // The avatar dialog is given two event names, one for a default picture and one for
            // the user's own, both taken from UserInfoScene.
            head->setDefaultHeadEventName(UserInfoScene::kChooseDefaultHead);
            head->setCustomHeadEventName(UserInfoScene::kChooseCustomHead);
            head->show();
        } else {
            opened = false;
        }
        break;
    case kNickname:
        checkNicknameQuota();
        break;
    case kTitle:
        requestTitleList();
        // Returns without closing: onTitleList still needs this object, and on an error or an
        // empty list the menu remains.
        return;
    case kSkin:
        chooseSkin();
        break;
    case kBackground:
        if (auto* background = made(SetBackgroudDialog::create(runningScene()), "background")) {
            background->show();
        } else {
            opened = false;
        }
        break;
    case kMotto:
        if (auto* motto = made(UserInfoChangeMottoDialog::create(runningScene()), "motto")) {
            motto->setShadeType(kShadePicture);
            motto->setBackKeys({kKeyB});
            motto->setDismissOnTouchOutside(false);
            motto->setEventName(UserInfoScene::kChangeMotto);
            motto->show();
        } else {
            opened = false;
        }
        break;
    case kContact:
        Utils::reportAction(86, "");
        // Sets its own shade and back keys in init, unlike the avatar, motto and gender dialogs,
        // which are set up here.
        if (auto* contact = made(ModifyUserContactDialog::create(), "contact")) {
            contact->show();
        } else {
            opened = false;
        }
        break;
    case kGenderBirthday:
        if (auto* gender = made(UserInfoChangeGenderBirthdayDialog::create(runningScene()), "gender and birthday")) {
            gender->setShadeType(kShadePicture);
            gender->setBackKeys({kKeyB});
            gender->setDismissOnTouchOutside(false);
            gender->show();
        } else {
            opened = false;
        }
        break;
    case kAddress:
        requestAddress();
        return;
    default:
        // An index outside the enum does nothing and leaves the menu open.
        return;
    }
    if (opened) edit_dialog::closeSoon(this);
}

// Decides which of two events the page gets. Users with either VIP level skip the request and are
// allowed at once.
void ModifyUserProfileDialog::checkNicknameQuota() {
    if (MyUser::isSvip() || MyUser::isVip()) {
        ui_thread::dispatch(UserInfoScene::kCanChangeNickname);
        return;
    }
    auto request = ptc::withCommonKeys<ptc::changenicknamenum::request>("User", "get_user_action_info");
    // The menu is gone by the time the answer comes; the callback holds nothing of it.
    request.send(
        [](int code, const std::string&, ptc::changenicknamenum::response* response) {
            // A failed request dispatches neither event, so nothing further happens for that
            // click.
            if (code != 0 || !response || response->ret() != 0) return;
            // Allowed only if the count is present and below 1: a count of 0 allows the change, 1
            // refuses it, and a missing field refuses it too.
            const bool can = response->has_user_operation_info() &&
                             response->user_operation_info().has_modify_nickname_num() &&
                             response->user_operation_info().modify_nickname_num() < 1;
            // Only the bool crosses to the UI thread, so the response does not have to outlive
            // this callback.
            ui_thread::post([can] {
                ui_thread::dispatch(can ? UserInfoScene::kCanChangeNickname : UserInfoScene::kCantChangeNickname);
            });
        },
        HTTP_REQUEST_TIMEOUT);
}

void ModifyUserProfileDialog::requestTitleList() {
    auto request = ptc::withCommonKeys<ptc::GetUserTitleList::request>("User", "get_title_by_account");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserTitleList::response* response) {
            onTitleList(code, response);
        },
        kRequestErrorToast, nullptr, this);
}

void ModifyUserProfileDialog::onTitleList(int code, ptc::GetUserTitleList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    // Copied out of the response, which is reached through a pointer passed for this call.
    // ModifyUserTitleDialog takes its list from this member.
    titles = response->account_titles();
    // With nothing to choose from the user gets a toast and the menu stays open.
    if (titles.empty()) {
        ToastManager::showKey("userprofile_no_usertitle_tips");
        return;
    }
    Utils::reportAction(88, "");
    if (auto* dialog = made(ModifyUserTitleDialog::create(runningScene(), titles), "title")) {
        dialog->show();
        edit_dialog::closeSoon(this);
    }
}

void ModifyUserProfileDialog::chooseSkin() {
    // The callback captures nothing, because onItemClicked closes the menu without waiting for the
    // skin list.
    SkinManagement::getInstance()->getUserSkinList([](ptc::GetUserSkin::response* response) {
        if (!response) return;
        // Shared with the save button's callback, which runs long after this one has returned and
        // the response pointer is out of reach.
        auto current = std::make_shared<std::string>(response->content().now_skin_id());
        SkinDialog* skins = SkinDialog::create(*response, *current);
        if (!made(skins, "skin")) return;
        skins->setTitle(Utils::getString("userprofile_revise_skin"));
        skins->addButton(Utils::getString("common_cancel"), [skins](cocos2d::Ref*) { edit_dialog::closeSoon(skins); },
                         false);
        skins->addButton(
            Utils::getString("userinfo_save_and_preview"),
            [skins, current](cocos2d::Ref*) {
                const ptc::skin picked = skins->getSelectedSkin();
                // With no skin picked the current id is sent again. An id of "0", picked or
                // current, is replaced by kDefaultSkinId before it is reported.
                std::string chosen = picked.has_skin_id() ? picked.skin_id() : *current;
                if (chosen == "0") chosen = SkinManagement::kDefaultSkinId;
                // The page hears of the change from the report's callback, while the dialog is
                // told to close straight away.
                SkinManagement::getInstance()->reportSelectedSkin(
                    chosen, [] { ui_thread::dispatch(UserInfoScene::kChangeSkin); });
                edit_dialog::closeSoon(skins);
            },
            false);
        skins->show();
    });
}

// As with the titles, the menu stays open while the request runs, because the callback goes
// through this.
void ModifyUserProfileDialog::requestAddress() {
    auto request = ptc::withCommonKeys<ptc::getAddressConfig::request>("User", "user_address_info");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::getAddressConfig::response* response) { onAddress(code, response); },
        kRequestErrorToast, nullptr, this);
}

// Chooses the next dialog by the stored province id. An id of 12, for example, opens the view with
// its edit button; 0 or -1 goes straight to the change dialog. The response is copied first, and
// either dialog is created from that copy.
void ModifyUserProfileDialog::onAddress(int code, ptc::getAddressConfig::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    address = *response;
    // An absent id reads as -1: no address stored.
    if (address.content().user().province_id() > 0) {
        if (auto* view = made(ModifyAddressDialog::create(runningScene(), address), "address view")) {
            view->show();
            edit_dialog::closeSoon(this);
        }
        // Returns even when the view could not be made, so a stored address never falls through to
        // the change dialog below. The menu then stays open.
        return;
    }
    if (auto* change = made(UserInfoChangeAddDialog::create(runningScene(), address), "address change")) {
        change->setShadeType(kShadePicture);
        change->setDismissOnTouchOutside(true);
        change->show();
        edit_dialog::closeSoon(this);
    }
}
