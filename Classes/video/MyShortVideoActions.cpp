// The actions of "my short videos" on the selected video: joining the
// selection (or being offered a membership or a position when none is left),
// buying a position, renaming, deleting and sharing it.
#include "video/MyShortVideoScene.h"

#include <memory>

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "catalogue/GameListScene.h"
#include "core/CoreSettings.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIImageView.h"
#include "purchase/BuyVipScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "userinfo/EditDialogFrame.h"
#include "video/BuyVideoSelectPostionDialog.h"
#include "video/GameVideoToSelectionDialog.h"
#include "video/ModifyVideoNameDialog.h"
#include "video/ShortVideoListItem.h"
#include "video/VideoNamePanel.h"

namespace {

constexpr const char* kConvertingKey = "gamevideo_join_selection_tips2";
constexpr int kShareStatistic = 154;

}  // namespace

// ----- joining the selection, positions -----

void MyShortVideoScene::onJoinClicked() {
    // Three checks in a fixed order: conversions left today, then a free position, then a position
    // for sale. With 0 conversions left the click ends in a toast or a membership offer, even if
    // positions are free. With conversions left, 3 of 5 positions used leads to the naming dialog,
    // and 5 of 5 to the offer of another position.
    if (todayRemainedConvertNum < 1) {
        if (MyUser::isSvip()) {
            ToastManager::showKey("gamevideo_join_selection_tips");
            return;
        }
        DialogMessage* box = DialogMessage::create(this);
        if (!box) return;
        const bool member = MyUser::getVipLevel() != 0;
        // A member is told only the higher limit he could reach; a user without membership gets
        // both limits, in the order the text's placeholders expect.
        box->setMessage(member ? Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", svipSelectionLimit)
                               : Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", vipSelectionLimit,
                                                        svipSelectionLimit));
        box->addButton(Utils::getString("common_cancel"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); },
                       false);
        box->addButton(
            Utils::getString(member ? "update_svip_now_tips" : "buy_svip_now_tips"),
            [box](cocos2d::Ref*) {
                edit_dialog::closeSoon(box);
                if (auto* vip = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(vip);
            },
            true);
        box->show();
        return;
    }
    if (selectVideoNum < selectLimitNum) {
        ptc::MyShortGameVideo* video = selected();
        if (!video) return;
        // A non-empty job id marks a conversion already under way. joinSelection writes one itself
        // after a successful request, so a second click is refused without waiting for a new list.
        if (!video->job_id().empty()) {
            ToastManager::showKey("gamevideo_iscovering_tips");
            return;
        }
        // The name callback needs the dialog, but create returns it only after the callback has
        // been built. The shared cell bridges that: it starts as null, is filled below, and is
        // read when the user confirms. It holds a plain pointer, so the dialog does not end up
        // retaining itself through its own callback.
        auto holder = std::make_shared<Dialog*>(nullptr);
        auto* dialog = GameVideoToSelectionDialog::create(
            this, Utils::formatLocalized("gamevideo_videoname_lab", video->game_name().c_str()),
            [this, holder](std::string name) { checkJoinName(name, *holder); });
        if (!dialog) return;
        *holder = dialog;
        dialog->show();
        return;
    }
    // No charge point means there is no position to sell, so the user only learns that the
    // selection is full.
    if (positionChargepoint.chargepoint_id() < 1) {
        ToastManager::showKey("gamevideo_postion_full_tips");
        return;
    }
    DialogMessage* box = DialogMessage::create(this);
    if (!box) return;
    box->setMessage(Utils::getString("gamevideo_selection_full_tips"));
    box->addButton(Utils::getString("gamevideo_selection_full_dialog_del_lab"),
                   [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, false);
    box->addButton(
        Utils::getString("buy_svip_now_tips"),
        [this, box](cocos2d::Ref*) {
            buyPosition();
            edit_dialog::closeSoon(box);
        },
        true);
    box->show();
}

// A refused name sends nothing and leaves the dialog open, as joinSelection is the one that closes
// it.
void MyShortVideoScene::checkJoinName(const std::string& name, Dialog* dialog) {
    if (video_name_panel::acceptName(name)) joinSelection(name, dialog);
}

void MyShortVideoScene::joinSelection(const std::string& name, Dialog* dialog) {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    // Playback stops before the request goes out and is not resumed here if the request fails.
    preview.getPlayer()->stop();
    ptc::ConvertVideo::request request;
    fillRequestIdentity(request, "video", "account_convert_video");
    request.set_video_id(video->id());
    request.set_video_name(UrlCodec::urlEncode(name));
    // The answer may come after the user has closed the dialog. The reference held by the callback
    // keeps the object valid until then, and isShowing() below prevents closing it a second time.
    cocos2d::RefPtr<Dialog> naming(dialog);
    requestWithWaiting(
        request,
        [this, naming](int code, const std::string&, ptc::ConvertVideo::response* response) {
            // Transport and server must both report 0. Otherwise the dialog stays open and the
            // remaining count is unchanged, so the user can try again.
            if (code != 0 || !response || response->ret() != 0) return;
            if (naming && naming->isShowing()) edit_dialog::closeSoon(naming.get());
            if (!currentItem) return;
            // Counted down locally before the tips text is built again, for instance from 3 to 2,
            // because no new list is requested at this point.
            --todayRemainedConvertNum;
            bottomTips->setString(tipsText());
            preview.getPlayIcon()->setVisible(false);
            preview.showLoading(kConvertingKey);
            if (ptc::MyShortGameVideo* shown = currentItem->getVideo()) {
                // onJoinClicked only tests whether the id is empty, so any text does. It is set on
                // the row's record, which is then redrawn, and below on selected(), the record
                // that test reads.
                shown->set_job_id("1");
                currentItem->setVideo(shown, short_video::kQuickList);
            }
            currentItem->getCellPlayIcon()->setVisible(false);
            if (ptc::MyShortGameVideo* chosen = selected()) chosen->set_job_id("1");
        },
        kRequestErrorToast, nullptr, this);
}

// Asks for the list again instead of patching the records, which replaces what joinSelection noted
// locally with the server's state.
void MyShortVideoScene::onConvertFinished(cocos2d::EventCustom*) {
    ToastManager::showKey("gamevideo_joinselection_success_tips");
    requestVideoList(false);
}

// The purchase is not counted here: the dialog's callback requests the list anew, and the new
// limit has to come from there.
void MyShortVideoScene::buyPosition() {
    if (auto* dialog = BuyVideoSelectPostionDialog::create(this, positionChargepoint, [this] { requestVideoList(false); })) {
        dialog->show();
    }
}

// ----- renaming, deleting -----

void MyShortVideoScene::onEditClicked() {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    ModifyVideoNameDialog* dialog = ModifyVideoNameDialog::create(this, video->video_name(), video->video_url());
    if (!dialog) return;
    // The confirmation box belongs to the scene and not to this dialog, so closing the dialog
    // right after opening the box leaves the box in place.
    dialog->setDeleteCallback([this, dialog](cocos2d::Ref*) {
        confirmDelete();
        edit_dialog::closeSoon(dialog);
    });
    dialog->setSubmitCallback([this, dialog](std::string name) { checkRenameName(name, dialog); });
    dialog->show();
}

void MyShortVideoScene::checkRenameName(const std::string& name, Dialog* dialog) {
    if (video_name_panel::acceptName(name)) renameVideo(name, dialog);
}

void MyShortVideoScene::renameVideo(const std::string& name, Dialog* dialog) {
    ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    preview.getPlayer()->stop();
    // Renaming shares the request type of joining; the action name given to fillRequestIdentity is
    // what sets the two apart.
    ptc::ConvertVideo::request request;
    fillRequestIdentity(request, "video", "modify_video_name");
    request.set_video_id(video->id());
    // Only the request carries the encoded name. The callback captures the plain one by value,
    // since the reference parameter may be gone when the answer arrives, and shows that on the
    // page.
    request.set_video_name(UrlCodec::urlEncode(name));
    cocos2d::RefPtr<Dialog> editing(dialog);
    requestWithWaiting(
        request,
        [this, editing, name](int code, const std::string&, ptc::ConvertVideo::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            if (editing && editing->isShowing()) edit_dialog::closeSoon(editing.get());
            ToastManager::showKey("modify_success_tips");
            if (currentItem && currentItem->getVideo()) {
                ptc::MyShortGameVideo* shown = currentItem->getVideo();
                shown->set_video_name(name);
                // The row's record and the one findVideo returns for the same id both get the new
                // name, so the row and a later selection agree without a new request.
                if (ptc::MyShortGameVideo* own = findVideo(shown->id())) own->set_video_name(name);
                select(shown);
                currentItem->setVideo(shown, short_video::kSelectionList);
            }
            // The name has to be set before placeTopIcon, which measures the text to find the
            // icon's place.
            if (const ptc::MyShortGameVideo* video = selected()) details.setName(video->video_name());
            details.placeTopIcon();
        },
        kRequestErrorToast, nullptr, this);
}

void MyShortVideoScene::onDeleteClicked() {
    if (selected()) confirmDelete();
}

void MyShortVideoScene::openGameList() {
    if (auto* list = GameListScene::create()) cocos2d::Director::getInstance()->pushScene(list);
}

void MyShortVideoScene::confirmDelete() {
    DialogMessage* box = DialogMessage::create(this);
    if (!box) return;
    box->setMessage(Utils::getString("gamevideo_del_video_tips"));
    box->addButton(Utils::getString("common_cancel"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, true);
    box->addButton(
        Utils::getString("common_sure"),
        [this, box](cocos2d::Ref*) {
            // The selection is read when the user confirms, not when the box opens. If the video
            // or its row has gone by then, the box just closes.
            const ptc::MyShortGameVideo* video = selected();
            if (video && currentItem) deleteVideo(video->id(), currentItem->getListType());
            edit_dialog::closeSoon(box);
        },
        false);
    box->show();
}

void MyShortVideoScene::deleteVideo(int videoId, int listType) {
    if (!selected()) return;
    ptc::DelVideo::request request;
    fillRequestIdentity(request, "video", "del_video");
    request.set_video_id(videoId);
    request.set_type(listType);
    // Playback stops only once the server has accepted the deletion, so a failed attempt leaves
    // the preview running. The row is not removed by hand; the list is requested again.
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::DelVideo::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            preview.getPlayer()->stop();
            ToastManager::showKey("gamevideo_del_success_tips");
            requestVideoList(true);
        },
        kRequestErrorToast, nullptr, this);
}

// ----- sharing -----

std::string MyShortVideoScene::shareLinkOf(const ptc::MyShortGameVideo& video) {
    // A video without a share address falls back to the site address. Otherwise a fixed suffix is
    // added: S becomes S/type/qrcode.
    if (video.share_url().empty()) return CoreSettings::getSiteAddress();
    return video.share_url() + "/type/" + "qrcode";
}

void MyShortVideoScene::onShareClicked() {
    const ptc::MyShortGameVideo* video = selected();
    if (!video) return;
    ptc::ShareVideoHttp::request request;
    fillRequestIdentity(request, "video", "share_video");
    request.set_video_id(video->id());
    // Nothing waits for this answer: the empty callback captures nothing, so it may run after the
    // scene has gone, and the code is shown even if the request fails.
    request.send([](int, const std::string&, ptc::ShareVideoHttp::response*) {}, HTTP_REQUEST_TIMEOUT);
    Utils::reportAction(kShareStatistic, "");
    if (auto* dialog = TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(),
                                                    shareLinkOf(*video))) {
        dialog->show();
    }
}
