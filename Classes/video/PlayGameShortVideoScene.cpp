/*
 * Builds the video player screen and runs its playback: start, pause, replay, seeking, the step to
 * the next video and the return from a pushed page. Opening a video sends requests whose last
 * answer dispatches "ad_show", and that event or the play button enters playStep. The player's own
 * events then drive the icons, the button title and a one-second timer that moves the progress bar
 * and feeds the bullet comments. The flags started and paused and the end panel pointers decide
 * what the next press does, so they must follow each change of video.
 */
#include "video/PlayGameShortVideoScene.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "2d/CCProgressTimer.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DanmakuView.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UIVideoPlayer.h"
#include "video/ArenaVideoEndLayout.h"
#include "video/FirestEnterPlayVideoSceneDialog.h"
#include "video/GameShortVideoMasterInfoLayout.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::VideoPlayer;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
// Height of one place in the button column; the lower buttons move up by this much when the share
// button is hidden.
constexpr float kButtonSlot = 105;
// Names the progress timer, so that the event handler and playNextVideo can stop it.
constexpr const char* kProgressKey = "PlayGameShortVideoScene.progress";
constexpr const char* kLoadingKey = "gamevideo_loading_tips";

bool danmuShown() { return UserProfile::getInstance()->getDanmuSwitch() == 0; }

}  // namespace

// ----- creation -----

PlayGameShortVideoScene::PlayGameShortVideoScene(std::vector<ptc::short_video_entity>* list, int index, int kind)
    : kind(kind), videoList(list), index(index) {}

// fightVideo is a copy of the chosen entry, and the rest of the code reads that copy. An index
// outside the list leaves it as an empty message.
PlayGameShortVideoScene::PlayGameShortVideoScene(std::vector<ptc::arena_video_entity> list, int index,
                                                 std::string name, int source)
    : kind(kFight), arenaSource(source), fightList(std::move(list)), fightText(std::move(name)), index(index) {
    if (index >= 0 && index < static_cast<int>(fightList.size())) fightVideo = fightList[static_cast<size_t>(index)];
}

PlayGameShortVideoScene::~PlayGameShortVideoScene() = default;

// Keeps the caller's pointer without copying. The list must outlive the player, and play and thumb
// counts are written into it.
PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity>* list, int index,
                                                         int kind) {
    return createNode<PlayGameShortVideoScene>(list, index, kind);
}

// For callers that give the list away: the player owns it, so nothing outside has to stay alive.
PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity> list, int index,
                                                         int kind) {
    return createNodeWith<PlayGameShortVideoScene>([&](PlayGameShortVideoScene* scene) {
        // The list has to be in place before init, which already reads the current video for the
        // title and the first request. videoList points at the scene's own member, hence the null
        // passed to the constructor.
        scene->ownList = std::move(list);
        scene->videoList = &scene->ownList;
        return scene->init();
    }, nullptr, index, kind);
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity> list, int index,
                                                         std::string name) {
    return create(std::move(list), index, std::move(name), 0);
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity> list, int index,
                                                         std::string name, int source) {
    return createNode<PlayGameShortVideoScene>(std::move(list), index, std::move(name), source);
}

// The screen is built before lookVideo, which hides the play icon, and before the focus is set on
// the play button. The listeners are tied to this node, so they rest while another scene covers
// the player and go away with it.
bool PlayGameShortVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackgroundVisible(false);
    setBackEnabled(true);
    buildScreen();
    if (complainReasons.empty()) requestComplainReasons();
    lookVideo();
    FocusManager::setFocus(playButton);
    Utils::reportAction(19, "");

    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("ad_show", [this](cocos2d::EventCustom* event) { onAdShow(event); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("del_danmaku",
                                             [this](cocos2d::EventCustom* event) {
                                                 // The user data is the comment's id itself, not the
                                                 // address of one: id 57 arrives as the pointer value
                                                 // 57. A sender must pack it the same way.
                                                 delDanmu(static_cast<int>(
                                                     reinterpret_cast<intptr_t>(event->getUserData())));
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("show_hide_danmuview_action",
                                             [this](cocos2d::EventCustom*) { onShowHideDanmuView(); }),
        this);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onControllerKeyUp(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);

    showFirstEnterTips();
    return true;
}

void PlayGameShortVideoScene::showFirstEnterTips() {
    auto* profile = UserProfile::getInstance();
    // The stored flag is true until the tips have been dismissed once; after that this returns at
    // once.
    if (!profile->getCustomIsFirestEnterPlayVideoSceneDialog()) return;
    // On the player itself: it is not the running scene yet.
    auto* tips = FirestEnterPlayVideoSceneDialog::create(this);
    if (!tips) return;
    // The flag falls on dismissal, not on showing, so tips that were never closed appear again
    // next time.
    tips->setDismissCallback([](Dialog*) {
        UserProfile::getInstance()->setCustomIsFirestEnterPlayVideoSceneDialog(false);
        return true;
    });
    tips->show();
}

// ----- the screen -----

void PlayGameShortVideoScene::buildScreen() {
    // The parts are built before the title is written and the VS overlay is attached, since those
    // use screen.title and screen.touchSurface.
    screen.buildPlayer(this, [this](cocos2d::Ref* sender, int event) { onVideoEvent(sender, event); });
    danmakuView = screen.addDanmakuView();
    // The same surface reports both touches and clicks; onSurfaceTouch and onSurfaceClicked share
    // the swipe state to tell a seek from a tap.
    screen.buildFrame(
        this, [this](cocos2d::Ref* sender, int type) { onSurfaceTouch(sender, type); },
        [this](cocos2d::Ref* sender) { onSurfaceClicked(sender); });
    setTitleFromVideo();
    buildButtons();
    screen.buildPlayIcon(this);
    if (kind == kFight) createArenaVsPanel();
    screen.buildHints(this, kKeyLT, kKeyA, kKeyB, kKeyRT);
}

// The column's buttons differ in title, height and whether they get a disabled picture; the caller
// attaches the click handler.
Button* PlayGameShortVideoScene::addColumnButton(const char* titleKey, float y, bool withDisabledFrame) {
    Button* button = video_widgets::makeButton(Utils::getString(titleKey));
    if (withDisabledFrame) button->loadTextureDisabled("button_disenable.png", kSheet);
    button->setPosition(Vec2(kButtonX, y));
    addChild(button);
    return button;
}

void PlayGameShortVideoScene::buildButtons() {
    playButton = addColumnButton("short_video_play_lab", 865, false);
    playButton->addClickEventListener([this](cocos2d::Ref* sender) { onPlayClicked(sender); });
    nextButton = addColumnButton("short_video_next_lab", 765, false);
    nextButton->addClickEventListener([this](cocos2d::Ref* sender) { playNextVideo(sender); });
    thumbButton = addColumnButton("short_video_support_lab", 660, true);
    // Stays disabled until the answer to lookVideo says whether a thumb is allowed.
    thumbButton->setEnabled(false);
    thumbButton->addClickEventListener([this](cocos2d::Ref*) {
        if (!thumbAllowed) {
            ToastManager::showKey("gamevideo_thum_exist_tips");
        } else {
            thumbUpVideo();
        }
    });
    // Same height as the thumb button on purpose: refreshThumbButtons shows one of the two.
    cancelThumbButton = addColumnButton("short_video_cancel_support_lab", 660, true);
    cancelThumbButton->setVisible(false);
    cancelThumbButton->addClickEventListener([this](cocos2d::Ref*) {
        if (thumbAllowed) {
            ToastManager::showKey("gamevideo_cancel_thum_exist_tips");
        } else {
            cancelThumbUpVideo();
        }
    });
    const bool share = !Utils::isShareDisabled();
    // Without sharing, the three buttons below close the gap: download goes from 450 to 555, which
    // is the share button's place, comment from 345 to 450 and more options from 240 to 345. The
    // return button keeps its place.
    const float below = share ? 0 : kButtonSlot;
    shareButton = addColumnButton("short_video_share_lab", 555, false);
    shareButton->setVisible(share);
    shareButton->addClickEventListener([this](cocos2d::Ref*) { shareVideo(); });
    downloadButton = addColumnButton("short_video_downloadvideo_lab", 450 + below, true);
    // Downloading is the phone app's.
    downloadButton->addClickEventListener(
        [](cocos2d::Ref*) { ToastManager::showKey("this_func_only_use_mobilephone_tips"); });
    sendCommentButton = addColumnButton("short_video_sendcomment_lab", 345 + below, true);
    sendCommentButton->addClickEventListener([this](cocos2d::Ref*) { openSendDanmuDialog(); });
    moreButton = addColumnButton("short_video_moreoption_lab", 240 + below, true);
    moreButton->addClickEventListener([this](cocos2d::Ref*) { showMoreOptions(); });
    returnButton = addColumnButton("common_return", 96, false);
    returnButton->addClickEventListener([](cocos2d::Ref*) { cocos2d::Director::getInstance()->popScene(); });
}

// The viewer's own fights show their bare name; other fights get the arena list's title added
// after a space.
void PlayGameShortVideoScene::setTitleFromVideo() {
    if (kind == kFight) {
        const std::string& name = fightVideo.video_name();
        screen.title->setString(arenaSource == ArenaVsOverlay::kOwnVideos
                             ? name
                             : name + " " + Utils::getString("arena_video_listscene_title"));
        return;
    }
    const ptc::short_video_entity* video = currentShortVideo();
    screen.title->setString(video ? video->video_name() : std::string());
}

// Gives null for a fight, a missing list or an index out of range. The pointer leads into the
// vector itself, so changes through it are kept, but it must not be held across a change of the
// list.
ptc::short_video_entity* PlayGameShortVideoScene::currentShortVideo() const {
    if (kind == kFight || !videoList || index < 0 || index >= static_cast<int>(videoList->size())) return nullptr;
    return &(*videoList)[static_cast<size_t>(index)];
}

// A fight counts as present without a look at the list, because its data lives in fightVideo.
bool PlayGameShortVideoScene::hasCurrentVideo() const { return kind == kFight || currentShortVideo() != nullptr; }

std::string PlayGameShortVideoScene::videoAddress() const {
    if (kind == kFight) return fightVideo.video_url();
    const ptc::short_video_entity* video = currentShortVideo();
    return video ? video->video_url() : std::string();
}

// Returns -1 when there is no current video, so callers that need a real id check hasCurrentVideo
// first.
int PlayGameShortVideoScene::videoIdOfKind() const {
    if (kind == kFight) return fightVideo.fight_video_id();
    const ptc::short_video_entity* video = currentShortVideo();
    return video ? video->id() : -1;
}

// The player may report 0 for a while, for example after a replay, so the last known length is
// remembered together with its video. If video 7 was 30,000 ms long, a later 0 still yields 30,000
// for video 7, but for video 8 the result is 0 until the player knows it.
int PlayGameShortVideoScene::clipDurationMs() {
    const int video = videoIdOfKind();
    const int playerKnows = screen.videoPlayer ? screen.videoPlayer->getDurationMs() : 0;
    if (playerKnows > 0) {
        knownDurationMs = playerKnows;
        knownDurationVideo = video;
        return playerKnows;
    }
    return video == knownDurationVideo ? knownDurationMs : 0;
}

// The names the comment requests send for each kind; null tells those callers to leave the field
// out.
const char* PlayGameShortVideoScene::typeOfKind() const {
    switch (kind) {
    case kShort: return "short";
    case kCompete: return "compete";
    case kFight: return "fight";
    default: return nullptr;
    }
}

// ----- playback -----

void PlayGameShortVideoScene::onPlayClicked(cocos2d::Ref*) { playStep(true); }

// One step of the play button, with the cases tested in this order: replay after the end, first
// start, resume, pause. The end panel comes first because started is still true then, and the play
// icon is hidden at the end as it is during play. announcePause is true for the viewer's press and
// false for "ad_show".
void PlayGameShortVideoScene::playStep(bool announcePause) {
    if (endPanelShown()) {
        // Replay from the end.
        removeEndPanels();
        screen.resetProgress();
        screen.showLoading(Utils::getString(kLoadingKey));
        // Rewinds the comments along with the video, provided there is a timeline or something
        // already in the view.
        if (danmakuView && (!danmuJson.empty() || !danmakuView->isEmpty())) {
            danmakuView->seekTo(0);
            danmakuView->stop();
            danmakuView->start();
        }
        screen.videoPlayer->replay();
        return;
    }
    // First start of this video: the address is set here and not when the video is chosen, so
    // nothing is loaded before playback is wanted.
    if (!started) {
        started = true;
        screen.videoPlayer->setURL(videoAddress());
        LOG(INFO) << "_PauseBtn _videoPlayer->setURL>>" << screen.videoPlayer->getURL();
        screen.videoPlayer->play();
        return;
    }
    // The play icon doubles as the paused state. It is hidden by the PLAYING event, not here.
    if (screen.playIcon->isVisible()) {
        screen.videoPlayer->resume();
        if (danmakuView) danmakuView->resume();
        return;
    }
    // Set at once instead of waiting for the PAUSED event, so an "ad_show" arriving from here on
    // is ignored by onAdShow and cannot restart the video.
    paused = true;
    screen.videoPlayer->pause();
    if (announcePause) Utils::dispatchAdShow("pause_video");
    if (danmakuView) danmakuView->pause();
}

void PlayGameShortVideoScene::onAdShow(cocos2d::EventCustom* event) {
    // The event carries a number in place of a pointer: null reads as 0 and goes on, 1 or more is
    // not meant to start the video.
    if (event && reinterpret_cast<intptr_t>(event->getUserData()) >= 1) return;
    // A video the viewer paused, or one whose bar has reached 100, must not be started by an
    // event. Otherwise this acts like a press of the play button, without announcing a pause.
    if (paused || screen.progressBar->getPercentage() >= 100) return;
    playStep(false);
}

// The visible state follows what the player reports, not what was asked of it, so icons, button
// title and timer stay right however the change came about.
void PlayGameShortVideoScene::onVideoEvent(cocos2d::Ref*, int event) {
    const auto type = static_cast<VideoPlayer::EventType>(event);
    switch (type) {
    case VideoPlayer::EventType::PLAYING:
        screen.playIcon->setVisible(false);
        screen.loadingPanel->setVisible(false);
        paused = false;
        playButton->setTitleText(Utils::getString("short_video_pause_lab"));
        if (danmakuView && danmakuView->isPaused()) danmakuView->resume();
        // Ticks once a second. The fixed key keeps a repeated PLAYING event from adding a second
        // timer.
        schedule([this](float dt) { updatePlayProgress(dt); }, 1.0f, kProgressKey);
        break;
    case VideoPlayer::EventType::PAUSED:
        screen.playIcon->setVisible(true);
        screen.loadingPanel->setVisible(false);
        paused = true;
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    // Leaves paused untouched, unlike PAUSED: playNextVideo clears that flag and then stops the
    // player, and the next video could not start from "ad_show" if the stop set it again.
    case VideoPlayer::EventType::STOPPED:
        LOG(INFO) << "VIDEO....STOPPED";
        screen.playIcon->setVisible(true);
        screen.loadingPanel->setVisible(false);
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    case VideoPlayer::EventType::COMPLETED:
        // Forgets the saved position of a clip that has run to its end.
        savedPositionMs = 0;
        paused = false;
        screen.playIcon->setVisible(false);
        screen.loadingPanel->setVisible(false);
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        // The last one-second tick may fall short of the end, so the time and the bar are set to
        // their final values by hand.
        screen.currentTime->setString(screen.totalTime->getString());
        screen.progressBar->setPercentage(100);
        // The bar is already at 100 here, which makes onAdShow ignore an event that would
        // otherwise start the video again.
        Utils::dispatchAdShow("short_video");
        showEndPanel();
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    }
}

// Picks the panel by kind and keeps it in a member, so that removeEndPanels can find it. With no
// current short video nothing is shown.
void PlayGameShortVideoScene::showEndPanel() {
    cocos2d::ui::Layout* panel = nullptr;
    if (kind == kFight) {
        fightEndPanel = ArenaVideoEndLayout::create(fightVideo);
        panel = fightEndPanel;
    } else if (const ptc::short_video_entity* video = currentShortVideo()) {
        authorEndPanel = GameShortVideoMasterInfoLayout::create(video);
        panel = authorEndPanel;
    }
    if (!panel) return;
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2(kVideoX, 122));
    panel->setTouchEnabled(true);
    // A click on the panel itself starts the replay.
    panel->addClickEventListener([this](cocos2d::Ref* sender) { replayFromEndPanel(sender); });
    screen.backgroundLayer->addChild(panel);
}

// The pointers are cleared because the panels may be gone after their removal; canSeek and
// replayFromEndPanel still test them later.
void PlayGameShortVideoScene::removeEndPanels() {
    if (authorEndPanel) authorEndPanel->removeFromParentAndCleanup(true);
    if (fightEndPanel) fightEndPanel->removeFromParentAndCleanup(true);
    authorEndPanel = nullptr;
    fightEndPanel = nullptr;
}

// The panel's counterpart to the replay case of playStep: it rewinds the comments whenever there
// is a view, and leaves the bar to the next progress tick.
void PlayGameShortVideoScene::replayFromEndPanel(cocos2d::Ref* sender) {
    if (sender == authorEndPanel || sender == fightEndPanel) removeEndPanels();
    screen.showLoading(Utils::getString(kLoadingKey));
    if (danmakuView) {
        danmakuView->seekTo(0);
        danmakuView->stop();
        danmakuView->start();
    }
    screen.videoPlayer->replay();
}

// Runs each second between PLAYING and the next pause, stop or end. It keeps currentSecond, the
// comments and the bar in step with the player.
void PlayGameShortVideoScene::updatePlayProgress(float) {
    if (!screen.videoPlayer || !screen.videoPlayer->isPlaying()) return;
    const int position = screen.videoPlayer->getCurrentPositionMs();
    currentSecond = position / 1000;
    if (danmakuView) {
        // The switch is read on each tick, so comments hidden for a dialog return here, and a
        // changed setting takes effect within a second.
        danmakuView->setVisible(danmuShown());
        // A video without a timeline still shows what the viewer sent.
        if (danmuJson.empty() && danmakuView->isEmpty()) {
            danmakuView->setVisible(false);
        } else if (danmakuView->isPaused() && danmakuView->isVisible()) {
            danmakuView->resume();
        }
        // Loads the timeline once per video and only after the picture has moved, since loading
        // takes time the comments must not run ahead of. At 3,400 ms the view is restarted and
        // sent to second 3.
        if (danmuJsonPending && position > 0 && !danmuJson.empty()) {
            danmuJsonPending = false;
            danmakuView->stop();
            danmakuView->setDanmakuJson(danmuJson);
            danmakuView->start();
            // The video has played a while already: its comments of this
            // second enter now, not a second late.
            danmakuView->seekTo(currentSecond);
        }
    }
    // Uses the remembered length, so the bar keeps working while the player reports 0 after a
    // replay.
    screen.showProgress(position, clipDurationMs());
}

// An unknown length of 0 fails the comparison, as does a position at the end. A fight's end panel
// blocks seeking as well.
bool PlayGameShortVideoScene::canSeek() const {
    return screen.videoPlayer && !fightEndPanel && screen.videoPlayer->getDurationMs() > screen.videoPlayer->getCurrentPositionMs();
}

// Takes a signed step and keeps the target between 0 and the length. With a step of 10,000 ms,
// 55,400 in a clip of 60,000 goes to 60,000, and 4,200 backwards goes to 0.
void PlayGameShortVideoScene::seekBy(int stepMs) {
    if (!canSeek()) return;
    const int position = screen.videoPlayer->getCurrentPositionMs();
    const int duration = screen.videoPlayer->getDurationMs();
    const int target = stepMs > 0 ? std::min(position + stepMs, duration) : std::max(position + stepMs, 0);
    // Both the player and the comments are moved to a whole second, so they land on the same
    // point: a target of 47,900 ms becomes second 47.
    const int seconds = target / 1000;
    screen.videoPlayer->seekTo(static_cast<float>(seconds));
    if (danmakuView) danmakuView->seekTo(seconds);
    if (screen.playIcon->isVisible()) {
        // Paused: it stays so, and the bar and times show where it stands now.
        screen.videoPlayer->pause();
        if (danmakuView) danmakuView->pause();
        screen.showProgress(screen.videoPlayer->getCurrentPositionMs(), duration);
    }
}

void PlayGameShortVideoScene::onSurfaceTouch(cocos2d::Ref*, int touchEvent) {
    // A swipe seeks wherever the finger is lifted; a tap stays a click.
    const float dx = swipe.onTouch(screen.touchSurface, static_cast<Widget::TouchEventType>(touchEvent));
    // The sign gives the direction; 0 means no swipe was completed and nothing is sought.
    if (dx > 0) {
        seekBy(kForwardStepMs);
    } else if (dx < 0) {
        seekBy(-kBackwardStepMs);
    }
}

void PlayGameShortVideoScene::onSurfaceClicked(cocos2d::Ref* sender) {
    if (swipe.takeClick()) onPlayClicked(sender);
}

// Acts on release, so a trigger held down makes one step, not a run of them.
void PlayGameShortVideoScene::onControllerKeyUp(int key) {
    if (key == kKeyLT) {
        seekBy(-kBackwardStepMs);
    } else if (key == kKeyRT) {
        seekBy(kForwardStepMs);
    }
}

// Clears what belongs to the old video, steps the index and starts the request chain for the new
// one. The title, the overlay and lookVideo read the current video, so they come after the step.
void PlayGameShortVideoScene::playNextVideo(cocos2d::Ref*) {
    // A fresh view replaces the old one, so no comment or timeline of the last video can carry
    // over.
    if (danmakuView) danmakuView->removeFromParentAndCleanup(true);
    danmakuView = screen.addDanmakuView();
    downloadButton->setEnabled(true);
    // An emptied list makes showDanmuList ask the server for the new video's comments.
    if (danmuUsersRef) danmuUsersRef->clear();
    removeEndPanels();
    // Fights are counted in their own list; with nothing to step through, the method ends before
    // index is touched.
    const int count = kind == kFight ? static_cast<int>(fightList.size()) : (videoList ? static_cast<int>(videoList->size()) : 0);
    if (count == 0) return;
    screen.resetProgress();
    unschedule(kProgressKey);
    // One step on, round to the start; an advert slot (a short video whose
    // id is not above 0, a fight whose game is not) is stepped over once.
    index = index + 1 >= count ? 0 : index + 1;
    if (kind == kFight) {
        // With 5 entries and index 3, the step leads to 4; if that is an advert slot, the second
        // step wraps to 0. The entry reached by that second step is not tested again.
        if (fightList[static_cast<size_t>(index)].game_id() <= 0) index = index + 1 >= count ? 0 : index + 1;
        fightVideo = fightList[static_cast<size_t>(index)];
        refreshArenaVsPanel();
    } else if (const ptc::short_video_entity* video = currentShortVideo()) {
        if (video->id() <= 0) index = index + 1 >= count ? 0 : index + 1;
    }
    setTitleFromVideo();
    // Both flags are reset before the stop and the request, so the "ad_show" at the end of the
    // chain finds a video that is neither started nor paused and loads its address.
    started = false;
    paused = false;
    screen.videoPlayer->stop();
    lookVideo();
    // The focus returns to the play button, which is the likely next press, instead of staying on
    // the next button.
    FocusManager::clearFocus(nextButton);
    FocusManager::setFocus(playButton);
}

// Also runs on the first entry, where no position has been saved and nothing is resumed. A video
// that had finished or was paused, shown by its play icon, is left as it is.
void PlayGameShortVideoScene::onEnter() {
    ZervaScene::onEnter();
    // Back from a page pushed over the player: the video goes on where it stood.
    if (endPanelShown() || savedPositionMs <= 0 || !screen.videoPlayer || !screen.playIcon || screen.playIcon->isVisible()) return;
    const int duration = screen.videoPlayer->getDurationMs();
    // A length not known yet, or a position at or past the end, such as 60,000 of 60,000, gives
    // nothing to continue.
    if (duration <= 0 || static_cast<double>(screen.videoPlayer->getCurrentPositionMs()) / duration >= 1.0) return;
    screen.videoPlayer->setURL(videoAddress());
    LOG(INFO) << "onEnter _videoPlayer->setURL>>" << screen.videoPlayer->getURL();
    // Set because playback is started here without playStep; the next press then pauses instead of
    // loading the address again.
    started = true;
    screen.videoPlayer->play();
    // The address was set afresh, so the player has to be sent to the saved place: 12,700 ms
    // continues at second 12.
    screen.videoPlayer->seekTo(static_cast<float>(savedPositionMs / 1000));
}

// Runs when the player is left for good and also when a page is pushed over it. Position and
// playing state are read before the pause, so they describe the video as the viewer left it.
void PlayGameShortVideoScene::onExit() {
    if (screen.videoPlayer) {
        savedPositionMs = screen.videoPlayer->getCurrentPositionMs();
        wasPlaying = screen.videoPlayer->isPlaying();
        if (wasPlaying) screen.videoPlayer->pause();
    }
    ZervaScene::onExit();
}

// ----- the VS overlay -----

void PlayGameShortVideoScene::createArenaVsPanel() {
    // Attached once to the touch surface; later fights only refresh its contents.
    vsOverlay.build(screen.touchSurface);
    refreshArenaVsPanel();
}

void PlayGameShortVideoScene::refreshArenaVsPanel() {
    // vsOverlay is built for fights alone, so other kinds must not refresh it. fightVideo has to
    // hold the new fight before this is called.
    if (kind == kFight) vsOverlay.refresh(fightVideo, arenaSource);
}
