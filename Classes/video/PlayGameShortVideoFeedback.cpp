// What the viewer does with a video besides watching it, on the player:
// the look that tells whether a thumb is allowed, thumbs up and back, the
// bullet comments (their timeline, their list, deleting one), reports,
// sharing, sending a comment and the more-options menu with the dialogs'
// pause and resume.
#include "video/PlayGameShortVideoScene.h"

#include <cstdint>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CoreSettings.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "platform/System.h"
#include "profile/ShareNetworks.h"
#include "profile/UserProfileScene.h"
#include "ui/DanmakuView.h"
#include "ui/ToastManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIVideoPlayer.h"
#include "video/DanmuListDialog.h"
#include "video/GameVideoMoreOptionDialog.h"
#include "video/ReportVideoDialog.h"
#include "video/SendDanmuDialog.h"

namespace {

// Looks up the same text that playStep and replayFromEndPanel show on the loading panel while a
// video is being fetched.
constexpr const char* kLoadingKey = "gamevideo_loading_tips";

// The stored switch counts 0 as shown; any other value hides the comments.
bool danmuShown() { return UserProfile::getInstance()->getDanmuSwitch() == 0; }

}  // namespace

// ----- thumbs -----

void PlayGameShortVideoScene::lookVideo() {
    // Starts the chain that leads to playback. The answer to this request calls requestDanmuJson,
    // that answer dispatches "ad_show", and onAdShow then runs playStep. init calls it for the
    // opening video and playNextVideo for each later one, after index or fightVideo has been set.
    screen.playIcon->setVisible(false);
    if (!hasCurrentVideo()) return;
    // With this false, the next playStep loads the new video's address instead of pausing or
    // resuming whatever the player holds.
    started = false;
    // Marks the timeline as not yet handed to the danmaku view; updatePlayProgress clears the mark
    // when it loads it.
    danmuJsonPending = true;
    ptc::PlayVideoAndGetCanThumb::request request;
    fillRequestIdentity(request, "video", "look_a_video");
    // Each kind sends its id in a different field. The pointer from currentShortVideo needs no
    // check in the other two branches, because hasCurrentVideo has already ruled out null for
    // kinds that are not fights.
    if (kind == kFight) {
        request.set_fight_video_id(fightVideo.fight_video_id());
    } else if (kind == kCompete) {
        request.set_compete_video_id(currentShortVideo()->id());
    } else {
        request.set_video_id(currentShortVideo()->id());
    }
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::PlayVideoAndGetCanThumb::response* answer) {
            onLookVideoAnswer(code, body, answer);
        },
        kRequestErrorSilent, this, this);
}

// A failed call returns early, so no "ad_show" follows and the video waits for the play button,
// which can still start it because started is false.
void PlayGameShortVideoScene::onLookVideoAnswer(int code, const std::string&,
                                                ptc::PlayVideoAndGetCanThumb::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        // The server's own message stays on the loading panel after the toast has gone.
        screen.showLoading(answer->msg());
        ToastManager::showText(answer->msg());
        return;
    }
    // Kept for openSendDanmuDialog, which hands these ready-made comments to its dialog.
    defaultDanmus = answer->data().default_danma();
    if (screen.videoPlayer) {
        screen.showLoading(Utils::getString(kLoadingKey));
        requestDanmuJson();
    }
    // The count is raised in the list entry itself, so a list that was passed to create by pointer
    // shows the new number to its owner as well.
    if (kind != kFight) {
        if (ptc::short_video_entity* video = currentShortVideo()) ++video->mutable_inner_played_time();
    }
    // The server answers 0 for "not thumbed yet", so 0 allows a thumb and anything else shows the
    // cancel button instead.
    thumbAllowed = answer->data().is_thumb_today() == 0;
    refreshThumbButtons();
    reportAllowed = answer->data().is_complain() == 0;
}

// The two thumb buttons stand on the same spot of the column, so exactly one of them may be
// visible. Whoever changes thumbAllowed has to call this afterwards.
void PlayGameShortVideoScene::refreshThumbButtons() {
    thumbButton->setEnabled(thumbAllowed);
    thumbButton->setTitleText(
        Utils::getString(thumbAllowed ? "short_video_support_lab" : "gamevideo_dissupport_btn_lab"));
    thumbButton->setVisible(thumbAllowed);
    cancelThumbButton->setVisible(!thumbAllowed);
}

namespace {

// The video's key of a thumb call, by the kind of video.
template <class Request>
void setThumbKey(Request& request, int kind, int arenaSource, int id) {
    // A fight from the viewer's own videos is keyed by a different field than other fights,
    // although the number comes from videoIdOfKind in both cases. Only one key field is set per
    // request.
    if (kind == PlayGameShortVideoScene::kFight) {
        if (arenaSource == ArenaVsOverlay::kOwnVideos) {
            request.set_fight_account_video_id(id);
        } else {
            request.set_fight_video_id(id);
        }
    } else if (kind == PlayGameShortVideoScene::kCompete) {
        request.set_compete_video_id(id);
    } else {
        request.set_video_id(id);
    }
}

}  // namespace

void PlayGameShortVideoScene::thumbUpVideo() { sendThumb<ptc::ThumbVideo::request>("thumb_up_video", true); }

void PlayGameShortVideoScene::cancelThumbUpVideo() {
    sendThumb<ptc::CancelThumbVideo::request>("cancel_thumb_up_video", false);
}

// Both directions share one request path; the request type and the action name differ, and the
// captured flag picks the answer step. Defined in this file because its two uses above are
// instantiated here.
template <class Request>
void PlayGameShortVideoScene::sendThumb(const char* action, bool up) {
    if (!hasCurrentVideo()) return;
    Request request;
    fillRequestIdentity(request, "video", action);
    setThumbKey(request, kind, arenaSource, videoIdOfKind());
    requestWithWaiting(
        request,
        [this, up](int code, const std::string& body, ptc::ret_msg_response* answer) {
            if (up) {
                onThumbUpAnswer(code, body, answer);
            } else {
                onCancelThumbUpAnswer(code, body, answer);
            }
        },
        kRequestErrorToast, this, this);
}

// The buttons and the count change only once the server has agreed, so a refused or failed thumb
// leaves the screen as it was.
void PlayGameShortVideoScene::onThumbUpAnswer(int code, const std::string&, ptc::ret_msg_response* answer) {
    if (code == 0 && answer && answer->ret() == 0) applyThumb(true);
}

void PlayGameShortVideoScene::onCancelThumbUpAnswer(int code, const std::string&, ptc::ret_msg_response* answer) {
    if (code == 0 && answer && answer->ret() == 0) applyThumb(false);
}

// Brings the local state in line with an accepted call. A video with 12 thumbs goes to 13 on a
// thumb up and back to 12 on a cancel, without asking the server for the count again.
void PlayGameShortVideoScene::applyThumb(bool up) {
    // A fight's thumbs are counted on the arena's side.
    if (kind != kFight) {
        if (ptc::short_video_entity* video = currentShortVideo()) video->mutable_inner_thumb_up() += up ? 1 : -1;
    }
    // A thumb just given forbids another and offers the cancel button; a cancelled one does the
    // reverse.
    thumbAllowed = !up;
    refreshThumbButtons();
    ToastManager::showKey(up ? "gamevideo_thum_success" : "gamevideo_cancel_thum_success");
}

// ----- bullet comments -----

void PlayGameShortVideoScene::requestDanmuJson() {
    ptc::GetDanmuJson::request request;
    fillRequestIdentity(request, "video", "danmaku");
    request.set_video_id(videoIdOfKind());
    // typeOfKind gives null for a kind it does not know, and the field is then left unset.
    if (const char* type = typeOfKind()) request.set_type(type);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetDanmuJson::response* answer) {
            onDanmuJsonAnswer(code, body, answer);
        },
        kRequestErrorSilent, this, this);
}

// Ends by dispatching "ad_show" with null data, which onAdShow reads as 0 and takes as the sign to
// start. The early returns for errors skip that, so playback does not begin by itself.
void PlayGameShortVideoScene::onDanmuJsonAnswer(int code, const std::string&, ptc::GetDanmuJson::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        screen.showLoading(answer->msg());
        ToastManager::showText(answer->msg());
        return;
    }
    danmuJson = answer->danma_json();
    // An empty JSON array means there are no comments. The string is cleared so that
    // updatePlayProgress can test for "no timeline" with a plain empty check, and nothing is left
    // pending.
    if (danmuJson == "[]") {
        danmuJsonPending = false;
        danmuJson.clear();
        if (danmakuView) {
            danmakuView->setDanmakuJson("");
            danmakuView->setVisible(false);
        }
    } else {
        // The timeline is only stored here. updatePlayProgress gives it to the view once the video
        // has really moved, so that both run on the same clock.
        danmuJsonPending = true;
        if (danmakuView) danmakuView->setVisible(danmuShown());
    }
    // The video may start now.
    getEventDispatcher()->dispatchCustomEvent("ad_show", nullptr);
}

// Reuses the list fetched earlier for this video. It is asked for again when it was never fetched
// or has been cleared, which happens after a deletion and on moving to the next video.
void PlayGameShortVideoScene::showDanmuList() {
    if (danmuUsersRef && !danmuUsersRef->empty()) {
        openDanmuList();
    } else {
        requestDanmuList();
    }
}

void PlayGameShortVideoScene::requestDanmuList() {
    ptc::GetDanmuList::request request;
    fillRequestIdentity(request, "video", "danmaku_list");
    request.set_video_id(videoIdOfKind());
    if (const char* type = typeOfKind()) request.set_type(type);
    // Just the first page is fetched, with danmuRows as its limit.
    request.set_page(1);
    request.set_rows(danmuRows);
    // Its waiting dialog stands over the running scene; as the owner the
    // player is kept for its answer step (which does not run once the
    // player has left).
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetDanmuList::response* answer) {
            onDanmuListAnswer(code, body, answer);
        },
        kRequestErrorToast, nullptr, this);
}

void PlayGameShortVideoScene::onDanmuListAnswer(int code, const std::string&, ptc::GetDanmuList::response* answer) {
    if (code != 0 || !answer || answer->ret() != 0) return;
    danmuUsers = answer->account_info().danma_data();
    // An empty answer gives a toast instead of an empty dialog, and the next look asks the server
    // again.
    if (danmuUsers.empty()) {
        ToastManager::showKey("gamevideo_video_danmu_empty_tips_win");
        return;
    }
    // Points at the member, not at a copy, so clearing danmuUsers anywhere is seen by
    // showDanmuList through this pointer.
    danmuUsersRef = &danmuUsers;
    openDanmuList();
}

void PlayGameShortVideoScene::openDanmuList() {
    auto* list = DanmuListDialog::create(danmuUsersRef, videoIdOfKind(), kind);
    if (!list) return;
    list->setDismissCallback([this](Dialog* dialog) { return resumeAfterDialog(dialog); });
    list->show();
}

// Reached through the "del_danmaku" event, whose listener in init unpacks the id. The video id is
// read now, so the comment is deleted from the video that is current at this moment.
void PlayGameShortVideoScene::delDanmu(int danmuId) {
    ptc::DelDanmu::request request;
    fillRequestIdentity(request, "video", "del_danmaku");
    request.set_video_id(videoIdOfKind());
    request.set_danmu_id(danmuId);
    if (const char* type = typeOfKind()) request.set_type(type);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::ret_msg_response* answer) {
            onDelDanmuAnswer(code, body, answer);
        },
        kRequestErrorToast, this, this);
}

void PlayGameShortVideoScene::onDelDanmuAnswer(int code, const std::string&, ptc::ret_msg_response* answer) {
    if (code != 0 || !answer || answer->ret() != 0) return;
    ToastManager::showText(answer->msg());
    // The next look at the list fetches it again.
    danmuUsers.clear();
}

// Runs on the "show_hide_danmuview_action" event and reads the stored switch again, so the switch
// must be saved before that event is sent.
void PlayGameShortVideoScene::onShowHideDanmuView() {
    if (danmakuView) danmakuView->setVisible(danmuShown());
}

// ----- dialogs -----

void PlayGameShortVideoScene::requestComplainReasons() {
    // The answer is kept in complainReasons for the life of the player. While it is empty, because
    // the call failed or is still running, reportVideo does nothing.
    fillRequestIdentity(complainRequest, "video", "get_all_complain_reason");
    requestWithWaiting(
        complainRequest,
        [this](int code, const std::string&, ptc::GetAllComplain::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) complainReasons = answer->data();
        },
        kRequestErrorToast, this, this);
}

// Must run before the dialog is created, because resumeAfterDialog decides from the two flags
// saved here.
void PlayGameShortVideoScene::pauseForDialog() {
    // Both states are read before the pause below; afterwards the player would report that it is
    // not playing and the video would stay paused when the dialog closes.
    wasPlaying = screen.videoPlayer->isPlaying();
    wasLoading = screen.loadingPanel->isVisible();
    // A finished video, or one already paused with its play icon showing, is left alone.
    if (!endPanelShown() && !screen.playIcon->isVisible()) screen.videoPlayer->pause();
    if (danmakuView) danmakuView->setVisible(false);
}

// Undoes pauseForDialog. A video that was still loading is loaded afresh, a playing one is
// resumed, and one the viewer had paused stays paused. In that last case the comments reappear
// with the first progress tick after playback goes on.
bool PlayGameShortVideoScene::resumeAfterDialog(Dialog*) {
    if (wasLoading) {
        screen.videoPlayer->setURL(videoAddress());
        screen.videoPlayer->play();
    } else if (wasPlaying) {
        if (danmakuView) {
            danmakuView->setVisible(danmuShown());
            danmakuView->resume();
        }
        screen.videoPlayer->resume();
    }
    return true;
}

// The flag tells a plain close from a choice. onMoreOption clears it, and a close after that
// leaves the video to whatever the choice opened.
bool PlayGameShortVideoScene::resumeAfterMoreOptions(Dialog* dialog) {
    if (!moreOptionsOpen) return true;
    moreOptionsOpen = false;
    return resumeAfterDialog(dialog);
}

// ----- share, comments and more options -----

std::string PlayGameShortVideoScene::shareLink() const {
    std::string shareUrl;
    if (kind == kFight) {
        shareUrl = fightVideo.share_url();
    } else if (const ptc::short_video_entity* video = currentShortVideo()) {
        shareUrl = video->share_url();
    }
    // Without a share link of its own the video is shared as the site's address, so the QR dialog
    // has something to encode.
    if (shareUrl.empty()) return CoreSettings::getSiteAddress();
    // A share url S becomes S/type/qrcode.
    return Utils::format("%s/type/%s", shareUrl.c_str(), "qrcode");
}

void PlayGameShortVideoScene::shareVideo() {
    if (!hasCurrentVideo()) return;
    pauseForDialog();
    // Reported when the dialog is asked for, whether or not the code is scanned afterwards.
    share_networks::sendShareReport(videoIdOfKind());
    Utils::reportAction(154, "");
    auto* qr = TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(), shareLink());
    if (!qr) return;
    qr->setDismissCallback([this](Dialog* dialog) { return resumeAfterDialog(dialog); });
    qr->show();
}

void PlayGameShortVideoScene::openSendDanmuDialog() {
    if (!hasCurrentVideo()) return;
    pauseForDialog();
    // currentSecond comes from the last progress tick in whole seconds: at 12,700 ms the comment
    // is placed at second 12.
    SendDanmuDialog* dialog = SendDanmuDialog::create(videoIdOfKind(), currentSecond, kind, defaultDanmus, danmakuView);
    if (!dialog) return;
    // Right after a replay the player does not know the length again yet;
    // a comment sent then still falls anywhere in the clip.
    dialog->setDurationMs(clipDurationMs());
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterDialog(closed); });
    dialog->show();
}

void PlayGameShortVideoScene::showMoreOptions() {
    // This also saves wasLoading, which is not read again below, so closing the menu during
    // loading still loads the video afresh.
    pauseForDialog();
    GameVideoMoreOptionDialog* dialog = GameVideoMoreOptionDialog::create([this](int code) { onMoreOption(code); }, kind);
    if (!dialog) return;
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterMoreOptions(closed); });
    moreOptionsOpen = true;
    // Asked again after the pause: a paused video reports it does not
    // play, so closing the menu without a choice leaves it paused.
    wasPlaying = screen.videoPlayer->isPlaying();
    dialog->show();
}

// The pushed page covers the player, whose onExit saves the position; onEnter uses it when the
// page is popped.
void PlayGameShortVideoScene::openProfileOf(int accountId) {
    System::sendAnalyticsEvent("PlayVideoToUserProfile");
    if (UserProfileScene* profile = UserProfileScene::create(accountId)) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
}

void PlayGameShortVideoScene::onMoreOption(int code) {
    // Cleared before the choice is handled, so that the menu's dismissal no longer resumes the
    // video underneath the page or dialog opened here.
    moreOptionsOpen = false;
    const ptc::short_video_entity* video = currentShortVideo();
    switch (code) {
    case 0:
        // A fight has two players, so this code opens no profile for it; codes 8 and 9 lead to the
        // first and the second player.
        if (kind == kFight) {
            System::sendAnalyticsEvent("PlayVideoToUserProfile");
        } else if (video) {
            openProfileOf(video->account_id());
        }
        break;
    case 1: {
        // Outside fights the game id comes from the list entry, which is null when index is out of
        // range.
        if (kind != kFight && !video) break;
        const int gameId = kind == kFight ? fightVideo.game_id() : video->game_id();
        if (GameDetailScene* detail = GameDetailScene::create(gameId)) {
            cocos2d::Director::getInstance()->pushScene(detail);
        }
        break;
    }
    case 2:
        showDanmuList();
        break;
    case 3:
        reportVideo();
        break;
    case 8:
        if (kind == kFight) openProfileOf(fightVideo.p1_account_info().account_id());
        break;
    case 9:
        if (kind == kFight) openProfileOf(fightVideo.p2_account_info().account_id());
        break;
    default:
        break;
    }
}

// Serves short and compete videos: for a fight currentShortVideo gives null and the method returns
// without a dialog.
void PlayGameShortVideoScene::reportVideo() {
    const ptc::short_video_entity* video = currentShortVideo();
    if (complainReasons.empty() || !video) return;
    if (!reportAllowed) {
        // No dialog follows, so nothing resumes the video: it stays paused.
        ToastManager::showKey("gamevideo_notreport_tips");
        return;
    }
    ReportVideoDialog* dialog = ReportVideoDialog::create(this, complainReasons, video->id(), [] {});
    if (!dialog) return;
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterDialog(closed); });
    dialog->show();
}
