/*
 * Offers four actions on one video and carries out the chosen one. A row's click reaches onAction,
 * which copies the record, hands it to the action's method and then closes this dialog. Rename and
 * delete each open a second dialog first, whose confirming button sends the request through a
 * static method. The matching result handler then changes the page's list and dispatches the
 * grid's reload event, while watch and share leave the list as it is.
 */
#include "arena/ProcessBattleVideoDialog.h"

#include <algorithm>
#include <new>

#include "api/records/calls_media.h"
#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaParts.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/ProcessBattleVideoDialogItem.h"
#include "arena/UpdateVideoNameDialog.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"
#include "video/PlayGameShortVideoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kWidth = 1154;
constexpr float kHeight = 792;
constexpr int kShareReportTimeoutMs = 10000;

// Ties an action to the string key of its row's title.
struct Row {
    ProcessBattleVideoDialog::Action action;
    const char* key;
};
// The order here is the order on screen. The watch action must stay first, because init keeps the
// first row it creates as watchRow, which receives the focus.
constexpr Row kRows[] = {{ProcessBattleVideoDialog::kWatch, "my_arena_video_see"},
                         {ProcessBattleVideoDialog::kShare, "my_arena_video_share"},
                         {ProcessBattleVideoDialog::kRename, "my_arena_video_update_name"},
                         {ProcessBattleVideoDialog::kDelete, "my_arena_video_delete"}};

// Adds a picture stretched to a given size. Siblings are drawn in the order they are added, so the
// background plates have to go in before whatever lies on them.
cocos2d::ui::ImageView* plate(cocos2d::Node* parent, const char* picture, const Size& size, const Vec2& anchor,
                              const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(picture, cocos2d::ui::Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    // Without this the widget would follow the picture's own size instead of the one set next.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    parent->addChild(image);
    return image;
}

// Gives the first record with this fight id, or end() when there is none, so compare before use.
// The iterator is lost as soon as the list grows or a record is erased.
std::vector<ptc::arena_video_entity>::iterator findFight(std::vector<ptc::arena_video_entity>* videos, int fightId) {
    return std::find_if(videos->begin(), videos->end(),
                        [fightId](const ptc::arena_video_entity& video) { return video.fight_id() == fightId; });
}

// Fills the fields that rename and delete have in common. The type is "u" for a rename and "d" for
// a delete; a rename adds the new name afterwards.
ptc::ProcessSavedBattleVideo::request processRequest(const char* type, int fightId) {
    ptc::ProcessSavedBattleVideo::request request;
    request.set_m("video");
    request.set_a("process_saved_arena_video");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_type(type);
    request.set_fight_id(fightId);
    return request;
}

// Called only after the list has really changed, so a refused or unmatched answer causes no
// reload.
void announceChange() {
    ui_thread::dispatch(MyArenaVideoGridView::kReloadEvent);
}

}  // namespace

ProcessBattleVideoDialog* ProcessBattleVideoDialog::create(std::vector<ptc::arena_video_entity>* videos, int index) {
    return createNode<ProcessBattleVideoDialog>(videos, index);
}

bool ProcessBattleVideoDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    plate(panel, "dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO, Vec2::ZERO);
    plate(panel, "dialog_title_background.png", Size(kWidth, 77), Vec2::ZERO, Vec2(0, 690));
    auto* title = cocos2d::ui::Text::create(Utils::getString("userinfo_modifyuserinfo_dialog_title"), "", 36);
    title->setPosition(Vec2(550, 728.5f));
    panel->addChild(title);
    plate(panel, "rechargeitem_bk.png", Size(1017, 410), Vec2(0, 1), Vec2(72, 645));

    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    // The four rows of 102 need 408 in height, so a fifth one would have to be scrolled to.
    list->setContentSize(Size(1017, 407));
    list->setAnchorPoint(Vec2(0, 1));
    list->setPosition(Vec2(72, 645));
    list->setTag(kListTag);
    panel->addChild(list);
    for (const Row& row : kRows) {
        ProcessBattleVideoDialogItem* item = ProcessBattleVideoDialogItem::create(Utils::getString(row.key));
        // One row that can't be made fails the whole init, rather than showing a dialog with an
        // action missing.
        if (!item) return false;
        const int action = row.action;
        // The callback holds a plain pointer to this dialog, which relies on the row being part of
        // the dialog's own content.
        item->addClickEventListener([this, action](cocos2d::Ref*) { onAction(action); });
        list->pushBackCustomItem(item);
        if (!watchRow) watchRow = item;
    }
    setContent(panel);
    return true;
}

void ProcessBattleVideoDialog::onEnter() {
    Dialog::onEnter();
    // Watch takes the focus once the rows are on the stage.
    FocusManager::setFocus(watchRow);
}

void ProcessBattleVideoDialog::onAction(int action) {
    // The index was taken when the dialog was made, so it is checked again against the list's
    // present size. A stale index or an unknown action does nothing, but the dialog still closes.
    if (videos && index >= 0 && index < static_cast<int>(videos->size())) {
        // A copy, so the action's method doesn't depend on the list staying unchanged while it
        // runs.
        const ptc::arena_video_entity video = (*videos)[static_cast<size_t>(index)];
        switch (action) {
            case kWatch: watch(video); break;
            case kShare: share(video); break;
            case kRename: rename(video); break;
            case kDelete: confirmDelete(video); break;
            default: break;
        }
    }
    // Closed from inside one of its own rows.
    arena_parts::closeSoon(this);
}

void ProcessBattleVideoDialog::watch(const ptc::arena_video_entity& video) {
    // The list and the index are copied at the same moment, so they still fit each other when the
    // player is made. The callback captures no part of this dialog and can therefore run after it
    // has closed. The videos pointer needs no check here, as onAction has made it.
    std::vector<ptc::arena_video_entity> list = *videos;
    const int at = index;
    const std::string name = video.game_name();
    Utils::quitVRModeBeforeJump([list = std::move(list), at, name] {
        if (auto* player = PlayGameShortVideoScene::create(list, at, name, 1)) {
            // Pushed rather than replaced, so the page with the grid waits below the player.
            cocos2d::Director::getInstance()->pushScene(player);
        }
    });
}

std::string ProcessBattleVideoDialog::shareLink(const ptc::arena_video_entity& video) {
    // Appended, not formatted: a share link of any length stays whole.
    if (!video.share_url().empty()) return video.share_url() + "/type/qrcode";
    return CoreSettings::getSiteAddress();
}

void ProcessBattleVideoDialog::share(const ptc::arena_video_entity& video) {
    ptc::ShareVideoHttp::request report;
    report.set_m("video");
    report.set_a("share_video");
    report.set_deviceid(UserProfile::getInstance()->getDeviceId());
    report.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    // The share report names the video by its fight_video_id, whereas rename and delete go by
    // fight_id.
    report.set_video_id(video.fight_video_id());
    // The report's answer changes nothing: the QR code shows either way.
    report.send([](int, const std::string&, ptc::ret_msg_response*) {}, kShareReportTimeoutMs);
    Utils::reportAction(154, "");
    // The QR dialog is given the running scene and not this dialog, which onAction closes right
    // after share returns.
    auto* running = cocos2d::Director::getInstance()->getRunningVirtualScene();
    if (auto* qr = TvShareVideoQrDialog::create(running, shareLink(video))) qr->show();
}

void ProcessBattleVideoDialog::rename(const ptc::arena_video_entity& video) {
    UpdateVideoNameDialog* dialog = UpdateVideoNameDialog::create(nullptr, video.video_name());
    if (!dialog) return;
    // List and fight id are captured instead of this, because this dialog closes as soon as rename
    // returns, before a name has been submitted.
    std::vector<ptc::arena_video_entity>* list = videos;
    const int fightId = video.fight_id();
    // The rename dialog stores this callback itself, so it captures a plain pointer; a counted
    // reference would make the dialog keep itself alive.
    dialog->setSubmitCallback(
        [list, fightId, dialog](std::string name) { requestRename(list, fightId, std::move(name), dialog); });
    dialog->setCancelCallback([dialog](cocos2d::Ref*) { arena_parts::closeSoon(dialog); });
    dialog->show();
}

void ProcessBattleVideoDialog::confirmDelete(const ptc::arena_video_entity& video) {
    DialogMessage* confirmation = DialogMessage::create(nullptr);
    if (!confirmation) return;
    confirmation->setMessage(Utils::getString("my_arena_video_delete_tip"));
    // Deleting is for the player to choose: no button is lit; the first
    // arrow lights 取消.
    confirmation->lightNoButton();
    confirmation->setKeepingAnswer(confirmation->addButton(
        Utils::getString("common_cancel"), [confirmation](cocos2d::Ref*) { arena_parts::closeSoon(confirmation); },
        false));
    // Captured in place of this for the same reason as in rename: the answer is given after the
    // actions dialog has been closed.
    std::vector<ptc::arena_video_entity>* list = videos;
    const int fightId = video.fight_id();
    // The request goes out from this button alone; cancelling leaves the list and the service
    // untouched.
    confirmation->addButton(
        Utils::getString("common_sure"),
        [list, fightId, confirmation](cocos2d::Ref*) { requestDelete(list, fightId, confirmation); }, false);
    confirmation->show();
}

void ProcessBattleVideoDialog::requestDelete(std::vector<ptc::arena_video_entity>* videos, int fightId,
                                             DialogMessage* confirmation) {
    // No parent and no owner: the request holds the running page, which
    // owns the list, until the answer has been handled.
    requestWithWaiting(
        processRequest("d", fightId),
        [videos, fightId](int code, const std::string&, ptc::ret_msg_response* response) {
            onDeleteResult(videos, fightId, code, response);
        },
        kRequestErrorToast);
    // Closes without waiting for the answer. The result callback above therefore must not refer to
    // the confirmation.
    arena_parts::closeSoon(confirmation);
}

void ProcessBattleVideoDialog::onDeleteResult(std::vector<ptc::arena_video_entity>* videos, int fightId, int code,
                                              ptc::ret_msg_response* response) {
    // Without a response there is no message to show, and the list stays as it is.
    if (code != 0 || !response) return;
    // A refused delete keeps the record but still shows the service's message below.
    if (response->ret() == 0 && videos) {
        auto found = findFight(videos, fightId);
        if (found != videos->end()) {
            // Erasing moves the later records down: with fights 11, 12 and 13, deleting 12 takes
            // 13 from index 2 to 1. Tiles bound by index would then show the wrong record, so the
            // reload is announced straight after.
            videos->erase(found);
            announceChange();
        }
    }
    ToastManager::showText(response->msg());
}

void ProcessBattleVideoDialog::requestRename(std::vector<ptc::arena_video_entity>* videos, int fightId,
                                             std::string name, UpdateVideoNameDialog* renameDialog) {
    ptc::ProcessSavedBattleVideo::request request = processRequest("u", fightId);
    // The encoded form goes only into the request. The callback keeps the plain name, which is
    // what the list stores and the tiles show.
    request.set_name(UrlCodec::urlEncodeForm(name));
    requestWithWaiting(
        request,
        [videos, fightId, name](int code, const std::string&, ptc::ret_msg_response* response) {
            onRenameResult(videos, fightId, name, code, response);
        },
        kRequestErrorToast);
    arena_parts::closeSoon(renameDialog);
}

void ProcessBattleVideoDialog::onRenameResult(std::vector<ptc::arena_video_entity>* videos, int fightId,
                                              const std::string& name, int code, ptc::ret_msg_response* response) {
    if (code != 0 || !response) return;
    if (response->ret() == 0 && videos) {
        auto found = findFight(videos, fightId);
        if (found != videos->end()) {
            // Changes the record in place, so the other videos keep their indexes. A tile writes
            // its name just in setData, which is why the reload is needed for the new one to
            // appear.
            found->set_video_name(name);
            announceChange();
        }
    }
    ToastManager::showText(response->msg());
}
