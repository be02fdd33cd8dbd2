#include "video/PlayGameShortVideoScene.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCScene.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "core/CoreSettings.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "platform/System.h"
#include "profile/UserProfileScene.h"
#include "video/ShareNetworks.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/DanmakuView.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIVideoPlayer.h"
#include "video/ArenaVideoEndLayout.h"
#include "video/DanmuListDialog.h"
#include "video/FirestEnterPlayVideoSceneDialog.h"
#include "video/GameVideoMoreOptionDialog.h"
#include "video/ReportVideoDialog.h"
#include "video/SendDanmuDialog.h"
#include "video/TvShareVideoQrDialog.h"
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
constexpr float kButtonSlot = 105;
constexpr const char* kProgressKey = "PlayGameShortVideoScene.progress";
constexpr const char* kLoadingKey = "gamevideo_loading_tips";

void toast(const std::string& text) {
    ToastManager::showText(text);
}

bool danmuShown() { return UserProfile::getInstance()->getDanmuSwitch() == 0; }

}  // namespace

// ----- creation -----

PlayGameShortVideoScene::PlayGameShortVideoScene(std::vector<ptc::short_video_entity>* list, int index, int kind)
    : kind(kind), videoList(list), index(index) {}

PlayGameShortVideoScene::PlayGameShortVideoScene(std::vector<ptc::arena_video_entity> list, int index,
                                                 std::string name, int source)
    : kind(kFight), arenaSource(source), fightList(std::move(list)), fightText(std::move(name)), index(index) {
    if (index >= 0 && index < static_cast<int>(fightList.size())) fightVideo = fightList[static_cast<size_t>(index)];
}

PlayGameShortVideoScene::~PlayGameShortVideoScene() = default;

PlayGameShortVideoScene* PlayGameShortVideoScene::finish(PlayGameShortVideoScene* scene) {
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity>* list, int index,
                                                         int kind) {
    return finish(new (std::nothrow) PlayGameShortVideoScene(list, index, kind));
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity> list, int index,
                                                         int kind) {
    auto* scene = new (std::nothrow) PlayGameShortVideoScene(nullptr, index, kind);
    if (scene) {
        scene->ownList = std::move(list);
        scene->videoList = &scene->ownList;
    }
    return finish(scene);
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity> list, int index,
                                                         std::string name) {
    return create(std::move(list), index, std::move(name), 0);
}

PlayGameShortVideoScene* PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity> list, int index,
                                                         std::string name, int source) {
    return finish(new (std::nothrow) PlayGameShortVideoScene(std::move(list), index, std::move(name), source));
}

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
    if (!profile->getCustomIsFirestEnterPlayVideoSceneDialog()) return;
    // On the player itself: it is not the running scene yet.
    auto* tips = FirestEnterPlayVideoSceneDialog::create(this);
    if (!tips) return;
    tips->setDismissCallback([](Dialog*) {
        UserProfile::getInstance()->setCustomIsFirestEnterPlayVideoSceneDialog(false);
        return true;
    });
    tips->show();
}

// ----- the screen -----

void PlayGameShortVideoScene::buildScreen() {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const Vec2 videoAt(kVideoX, kVideoY);
    const Size videoSize(kVideoWidth, kVideoHeight);

    videoPlayer = VideoPlayer::create();
    videoPlayer->setAnchorPoint(Vec2::ZERO);
    videoPlayer->setPosition(videoAt);
    videoPlayer->setContentSize(videoSize);
    videoPlayer->setKeepAspectRatioEnabled(true);
    videoPlayer->setFocusEnabled(false);
    videoPlayer->setTouchEnabled(false);
    videoPlayer->addEventListener(
        [this](cocos2d::Ref* sender, VideoPlayer::EventType event) { onVideoEvent(sender, static_cast<int>(event)); });
    addChild(videoPlayer);

    danmakuView = makeDanmakuView();

    touchSurface = ImageView::create(AnyImageView::kTransparentFrame, kSheet);
    touchSurface->setScale9Enabled(true);
    touchSurface->ignoreContentAdaptWithSize(false);
    touchSurface->setContentSize(videoSize);
    touchSurface->setAnchorPoint(Vec2::ZERO);
    touchSurface->setPosition(videoAt);
    touchSurface->setFocusEnabled(true);
    touchSurface->setTouchEnabled(true);
    touchSurface->setSwallowTouches(true);
    touchSurface->setLeftFocusWidget(touchSurface);
    touchSurface->setUpFocusWidget(touchSurface);
    touchSurface->setDownFocusWidget(touchSurface);
    touchSurface->addTouchEventListener(
        [this](cocos2d::Ref* sender, Widget::TouchEventType type) { onSurfaceTouch(sender, static_cast<int>(type)); });
    touchSurface->addClickEventListener([this](cocos2d::Ref* sender) { onSurfaceClicked(sender); });
    addChild(touchSurface);

    // The home background everywhere but over the video.
    backgroundLayer = cocos2d::ui::Layout::create();
    backgroundLayer->setContentSize(visible);
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("videomask.png");
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(videoAt);
        if (mask->getContentSize().width > 0) mask->setScale(kVideoWidth / mask->getContentSize().width);
        if (mask->getTexture()) mask->getTexture()->setAntiAliasTexParameters();
    }
    auto* clip = mask ? cocos2d::ClippingNode::create(mask) : cocos2d::ClippingNode::create();
    clip->setInverted(true);
    clip->setPosition(Vec2::ZERO);
    auto* picture = AnyImageView::create(false);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    picture->ignoreContentAdaptWithSize(false);
    picture->loadTexture(ZervaScene::kDefaultBackground);
    picture->setContentSize(visible);
    if (!MyUser::getBackgroundImage().empty()) picture->loadImage(MyUser::getBackgroundImage(), nullptr, true);
    clip->addChild(picture);
    backgroundLayer->addChild(clip);
    addChild(backgroundLayer);

    nameBar = ImageView::create("myshoft_video_name_bk.png", kSheet);
    nameBar->setScale9Enabled(true);
    nameBar->ignoreContentAdaptWithSize(false);
    nameBar->setContentSize(Size(kVideoWidth, 40));
    nameBar->setAnchorPoint(Vec2::ZERO);
    nameBar->setPosition(Vec2(kVideoX, 112));
    addChild(nameBar, 1);

    auto* backIcon = ImageView::create("scene_back_icon.png", kSheet);
    backIcon->setAnchorPoint(Vec2::ZERO);
    backIcon->setPosition(Vec2(106, 975));
    backIcon->setTouchEnabled(false);
    addChild(backIcon);
    title = Text::create("", "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(142, 993));
    addChild(title);
    setTitleFromVideo();

    auto* track = ImageView::create("image/controlslider_bk.png");
    track->setScale9Enabled(true);
    track->setCapInsets(cocos2d::Rect(5, 0, 1403, 0));
    track->ignoreContentAdaptWithSize(false);
    track->setContentSize(Size(1125, 6));
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(809, 132));
    addChild(track);
    auto* filled = cocos2d::Sprite::create("image/controlslider_current_bk.png");
    if (!filled) filled = cocos2d::Sprite::create();
    filled->setAnchorPoint(Vec2(0.5f, 0));
    filled->setPosition(Vec2::ZERO);
    progressBar = cocos2d::ProgressTimer::create(filled);
    progressBar->setType(cocos2d::ProgressTimer::Type::BAR);
    progressBar->setMidpoint(Vec2(0, 0));
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(Vec2(809, 132));
    addChild(progressBar);
    currentTime = video_widgets::makeTimeText(this, Vec2(0, 0.5f), Vec2(89, 132));
    totalTime = video_widgets::makeTimeText(this, Vec2(1, 0.5f), Vec2(1529, 132));

    loadingPanel = ImageView::create("myshoft_video_name_bk.png", kSheet);
    loadingPanel->setScale9Enabled(true);
    loadingPanel->ignoreContentAdaptWithSize(false);
    loadingPanel->setContentSize(videoSize);
    loadingPanel->setAnchorPoint(Vec2::ZERO);
    loadingPanel->setPosition(videoAt);
    loadingPanel->setVisible(false);
    loadingText = Text::create(Utils::getString(kLoadingKey), "", 36);
    loadingText->setTextColor(cocos2d::Color4B::WHITE);
    loadingText->setAnchorPoint(Vec2(0.5f, 0.5f));
    loadingText->setPosition(Vec2(kVideoWidth / 2, kVideoHeight / 2));
    loadingPanel->addChild(loadingText);
    addChild(loadingPanel);

    buildButtons();

    playIcon = ImageView::create("video_play_icon.png", kSheet);
    playIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    playIcon->setPosition(Vec2(809, 572));
    playIcon->setVisible(false);
    playIcon->setTouchEnabled(true);
    playIcon->addClickEventListener([this](cocos2d::Ref*) { videoPlayer->resume(); });
    addChild(playIcon);

    if (kind == kFight) createArenaVsPanel();

    auto* hints = JoystickTipsWidget::create();
    hints->addTip(kKeyLT, "video_pre_press.png");
    hints->addTip(kKeyA);
    hints->addTip(kKeyB);
    hints->addTip(kKeyRT, "video_quick_press.png");
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    addChild(hints);
}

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
    thumbButton->setEnabled(false);
    thumbButton->addClickEventListener([this](cocos2d::Ref*) {
        if (!thumbAllowed) {
            toast(Utils::getString("gamevideo_thum_exist_tips"));
        } else {
            thumbUpVideo();
        }
    });
    cancelThumbButton = addColumnButton("short_video_cancel_support_lab", 660, true);
    cancelThumbButton->setVisible(false);
    cancelThumbButton->addClickEventListener([this](cocos2d::Ref*) {
        if (thumbAllowed) {
            toast(Utils::getString("gamevideo_cancel_thum_exist_tips"));
        } else {
            cancelThumbUpVideo();
        }
    });
    const bool share = !Utils::isShareDisabled();
    const float below = share ? 0 : kButtonSlot;
    shareButton = addColumnButton("short_video_share_lab", 555, false);
    shareButton->setVisible(share);
    shareButton->addClickEventListener([this](cocos2d::Ref*) { shareVideo(); });
    downloadButton = addColumnButton("short_video_downloadvideo_lab", 450 + below, true);
    // Downloading is the phone app's.
    downloadButton->addClickEventListener(
        [](cocos2d::Ref*) { toast(Utils::getString("this_func_only_use_mobilephone_tips")); });
    sendCommentButton = addColumnButton("short_video_sendcomment_lab", 345 + below, true);
    sendCommentButton->addClickEventListener([this](cocos2d::Ref*) { openSendDanmuDialog(); });
    moreButton = addColumnButton("short_video_moreoption_lab", 240 + below, true);
    moreButton->addClickEventListener([this](cocos2d::Ref*) { showMoreOptions(); });
    returnButton = addColumnButton("common_return", 96, false);
    returnButton->addClickEventListener([](cocos2d::Ref*) { cocos2d::Director::getInstance()->popScene(); });
}

DanmakuView* PlayGameShortVideoScene::makeDanmakuView() {
    DanmakuView* view = DanmakuView::create();
    view->setAnchorPoint(Vec2::ZERO);
    view->setContentSize(Size(kVideoWidth, kVideoHeight));
    view->setPosition(Vec2(kVideoX, kVideoY));
    view->setFocusEnabled(false);
    view->setTouchEnabled(false);
    view->setSwallowTouches(false);
    addChild(view);
    return view;
}

void PlayGameShortVideoScene::setTitleFromVideo() {
    if (kind == kFight) {
        const std::string& name = fightVideo.video_name();
        title->setString(arenaSource == ArenaVsOverlay::kOwnVideos
                             ? name
                             : name + " " + Utils::getString("arena_video_listscene_title"));
        return;
    }
    const ptc::short_video_entity* video = currentShortVideo();
    title->setString(video ? video->video_name() : std::string());
}

ptc::short_video_entity* PlayGameShortVideoScene::currentShortVideo() const {
    if (kind == kFight || !videoList || index < 0 || index >= static_cast<int>(videoList->size())) return nullptr;
    return &(*videoList)[static_cast<size_t>(index)];
}

bool PlayGameShortVideoScene::hasCurrentVideo() const { return kind == kFight || currentShortVideo() != nullptr; }

std::string PlayGameShortVideoScene::videoAddress() const {
    if (kind == kFight) return fightVideo.video_url();
    const ptc::short_video_entity* video = currentShortVideo();
    return video ? video->video_url() : std::string();
}

int PlayGameShortVideoScene::videoIdOfKind() const {
    if (kind == kFight) return fightVideo.fight_video_id();
    const ptc::short_video_entity* video = currentShortVideo();
    return video ? video->id() : -1;
}

const char* PlayGameShortVideoScene::typeOfKind() const {
    switch (kind) {
    case kShort: return "short";
    case kCompete: return "compete";
    case kFight: return "fight";
    default: return nullptr;
    }
}

void PlayGameShortVideoScene::showLoading(const std::string& text) {
    loadingText->setString(text);
    loadingPanel->setVisible(true);
}

// ----- playback -----

void PlayGameShortVideoScene::onPlayClicked(cocos2d::Ref*) { playStep(true); }

void PlayGameShortVideoScene::playStep(bool announcePause) {
    if (endPanelShown()) {
        // Replay from the end.
        removeEndPanels();
        progressBar->setPercentage(0);
        currentTime->setString("00:00");
        totalTime->setString("00:00");
        showLoading(Utils::getString(kLoadingKey));
        if (danmakuView && !danmuJson.empty()) {
            danmakuView->seekTo(0);
            danmakuView->stop();
            danmakuView->start();
        }
        videoPlayer->replay();
        return;
    }
    if (!started) {
        started = true;
        videoPlayer->setURL(videoAddress());
        LOG(INFO) << "_PauseBtn _videoPlayer->setURL>>" << videoPlayer->getURL();
        videoPlayer->play();
        return;
    }
    if (playIcon->isVisible()) {
        videoPlayer->resume();
        if (danmakuView) danmakuView->resume();
        return;
    }
    paused = true;
    videoPlayer->pause();
    if (announcePause) Utils::dispatchAdShow("pause_video");
    if (danmakuView) danmakuView->pause();
}

void PlayGameShortVideoScene::onAdShow(cocos2d::EventCustom* event) {
    if (event && reinterpret_cast<intptr_t>(event->getUserData()) >= 1) return;
    if (paused || progressBar->getPercentage() >= 100) return;
    playStep(false);
}

void PlayGameShortVideoScene::onVideoEvent(cocos2d::Ref*, int event) {
    const auto type = static_cast<VideoPlayer::EventType>(event);
    switch (type) {
    case VideoPlayer::EventType::PLAYING:
        playIcon->setVisible(false);
        loadingPanel->setVisible(false);
        paused = false;
        playButton->setTitleText(Utils::getString("short_video_pause_lab"));
        if (danmakuView && danmakuView->isPaused()) danmakuView->resume();
        schedule([this](float dt) { updatePlayProgress(dt); }, 1.0f, kProgressKey);
        break;
    case VideoPlayer::EventType::PAUSED:
        playIcon->setVisible(true);
        loadingPanel->setVisible(false);
        paused = true;
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    case VideoPlayer::EventType::STOPPED:
        LOG(INFO) << "VIDEO....STOPPED";
        playIcon->setVisible(true);
        loadingPanel->setVisible(false);
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    case VideoPlayer::EventType::COMPLETED:
        savedPositionMs = 0;
        paused = false;
        playIcon->setVisible(false);
        loadingPanel->setVisible(false);
        playButton->setTitleText(Utils::getString("short_video_play_lab"));
        currentTime->setString(totalTime->getString());
        progressBar->setPercentage(100);
        Utils::dispatchAdShow("short_video");
        showEndPanel();
        if (danmakuView) danmakuView->pause();
        unschedule(kProgressKey);
        break;
    }
}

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
    panel->addClickEventListener([this](cocos2d::Ref* sender) { replayFromEndPanel(sender); });
    backgroundLayer->addChild(panel);
}

void PlayGameShortVideoScene::removeEndPanels() {
    if (authorEndPanel) authorEndPanel->removeFromParentAndCleanup(true);
    if (fightEndPanel) fightEndPanel->removeFromParentAndCleanup(true);
    authorEndPanel = nullptr;
    fightEndPanel = nullptr;
}

void PlayGameShortVideoScene::replayFromEndPanel(cocos2d::Ref* sender) {
    if (sender == authorEndPanel || sender == fightEndPanel) removeEndPanels();
    showLoading(Utils::getString(kLoadingKey));
    if (danmakuView) {
        danmakuView->seekTo(0);
        danmakuView->stop();
        danmakuView->start();
    }
    videoPlayer->replay();
}

void PlayGameShortVideoScene::updatePlayProgress(float) {
    if (!videoPlayer || !videoPlayer->isPlaying()) return;
    const int position = videoPlayer->getCurrentPositionMs();
    currentSecond = position / 1000;
    if (danmakuView) {
        danmakuView->setVisible(danmuShown());
        if (danmuJson.empty()) {
            danmakuView->setVisible(false);
        } else if (danmakuView->isPaused() && danmakuView->isVisible()) {
            danmakuView->resume();
        }
        if (danmuJsonPending && position > 0 && !danmuJson.empty()) {
            danmuJsonPending = false;
            danmakuView->stop();
            danmakuView->setDanmakuJson(danmuJson);
            danmakuView->start();
        }
    }
    refreshProgressFrom(position, videoPlayer->getDurationMs());
}

void PlayGameShortVideoScene::refreshProgressFrom(int positionMs, int durationMs) {
    progressBar->setPercentage(durationMs > 0 ? static_cast<float>(positionMs) / static_cast<float>(durationMs) * 100
                                              : 0.0f);
    currentTime->setString(Utils::formatMinutesSeconds(positionMs / 1000));
    totalTime->setString(Utils::formatMinutesSeconds(durationMs / 1000));
}

bool PlayGameShortVideoScene::canSeek() const {
    return videoPlayer && !fightEndPanel && videoPlayer->getDurationMs() > videoPlayer->getCurrentPositionMs();
}

void PlayGameShortVideoScene::seekBy(int stepMs) {
    if (!canSeek()) return;
    const int position = videoPlayer->getCurrentPositionMs();
    const int duration = videoPlayer->getDurationMs();
    const int target = stepMs > 0 ? std::min(position + stepMs, duration) : std::max(position + stepMs, 0);
    const int seconds = target / 1000;
    videoPlayer->seekTo(static_cast<float>(seconds));
    if (danmakuView) danmakuView->seekTo(seconds);
    if (playIcon->isVisible()) {
        // Paused: it stays so, and the bar and times show where it stands now.
        videoPlayer->pause();
        if (danmakuView) danmakuView->pause();
        refreshProgressFrom(videoPlayer->getCurrentPositionMs(), duration);
    }
}

void PlayGameShortVideoScene::onSurfaceTouch(cocos2d::Ref*, int touchEvent) {
    // A swipe seeks wherever the finger is lifted; a tap stays a click.
    const float dx = swipe.onTouch(touchSurface, static_cast<Widget::TouchEventType>(touchEvent));
    if (dx > 0) {
        seekBy(kForwardStepMs);
    } else if (dx < 0) {
        seekBy(-kBackwardStepMs);
    }
}

void PlayGameShortVideoScene::onSurfaceClicked(cocos2d::Ref* sender) {
    if (swipe.takeClick()) onPlayClicked(sender);
}

void PlayGameShortVideoScene::onControllerKeyUp(int key) {
    if (key == kKeyLT) {
        seekBy(-kBackwardStepMs);
    } else if (key == kKeyRT) {
        seekBy(kForwardStepMs);
    }
}

void PlayGameShortVideoScene::playNextVideo(cocos2d::Ref*) {
    if (danmakuView) danmakuView->removeFromParentAndCleanup(true);
    danmakuView = makeDanmakuView();
    downloadButton->setEnabled(true);
    if (danmuUsersRef) danmuUsersRef->clear();
    removeEndPanels();
    const int count = kind == kFight ? static_cast<int>(fightList.size()) : (videoList ? static_cast<int>(videoList->size()) : 0);
    if (count == 0) return;
    currentTime->setString("00:00");
    totalTime->setString("00:00");
    progressBar->setPercentage(0);
    unschedule(kProgressKey);
    // One step on, round to the start; an advert slot (a short video whose
    // id is not above 0, a fight whose game is not) is stepped over once.
    index = index + 1 >= count ? 0 : index + 1;
    if (kind == kFight) {
        if (fightList[static_cast<size_t>(index)].game_id() <= 0) index = index + 1 >= count ? 0 : index + 1;
        fightVideo = fightList[static_cast<size_t>(index)];
        refreshArenaVsPanel();
    } else if (const ptc::short_video_entity* video = currentShortVideo()) {
        if (video->id() <= 0) index = index + 1 >= count ? 0 : index + 1;
    }
    setTitleFromVideo();
    started = false;
    paused = false;
    videoPlayer->stop();
    lookVideo();
    FocusManager::clearFocus(nextButton);
    FocusManager::setFocus(playButton);
}

void PlayGameShortVideoScene::onEnter() {
    ZervaScene::onEnter();
    // Back from a page pushed over the player: the video goes on where it stood.
    if (endPanelShown() || savedPositionMs <= 0 || !videoPlayer || !playIcon || playIcon->isVisible()) return;
    const int duration = videoPlayer->getDurationMs();
    if (duration <= 0 || static_cast<double>(videoPlayer->getCurrentPositionMs()) / duration >= 1.0) return;
    videoPlayer->setURL(videoAddress());
    LOG(INFO) << "onEnter _videoPlayer->setURL>>" << videoPlayer->getURL();
    started = true;
    videoPlayer->play();
    videoPlayer->seekTo(static_cast<float>(savedPositionMs / 1000));
}

void PlayGameShortVideoScene::onExit() {
    if (videoPlayer) {
        savedPositionMs = videoPlayer->getCurrentPositionMs();
        wasPlaying = videoPlayer->isPlaying();
        if (wasPlaying) videoPlayer->pause();
    }
    ZervaScene::onExit();
}

// ----- thumbs -----

void PlayGameShortVideoScene::lookVideo() {
    playIcon->setVisible(false);
    if (!hasCurrentVideo()) return;
    started = false;
    danmuJsonPending = true;
    ptc::PlayVideoAndGetCanThumb::request request;
    fillRequestIdentity(request, "video", "look_a_video");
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

void PlayGameShortVideoScene::onLookVideoAnswer(int code, const std::string&,
                                                ptc::PlayVideoAndGetCanThumb::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        showLoading(answer->msg());
        toast(answer->msg());
        return;
    }
    defaultDanmus = answer->data().default_danma();
    if (videoPlayer) {
        showLoading(Utils::getString(kLoadingKey));
        requestDanmuJson();
    }
    if (kind != kFight) {
        if (ptc::short_video_entity* video = currentShortVideo()) ++video->mutable_inner_played_time();
    }
    thumbAllowed = answer->data().is_thumb_today() == 0;
    refreshThumbButtons();
    reportAllowed = answer->data().is_complain() == 0;
}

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

void PlayGameShortVideoScene::onThumbUpAnswer(int code, const std::string&, ptc::ret_msg_response* answer) {
    if (code == 0 && answer && answer->ret() == 0) applyThumb(true);
}

void PlayGameShortVideoScene::onCancelThumbUpAnswer(int code, const std::string&, ptc::ret_msg_response* answer) {
    if (code == 0 && answer && answer->ret() == 0) applyThumb(false);
}

void PlayGameShortVideoScene::applyThumb(bool up) {
    // A fight's thumbs are counted on the arena's side.
    if (kind != kFight) {
        if (ptc::short_video_entity* video = currentShortVideo()) video->mutable_inner_thumb_up() += up ? 1 : -1;
    }
    thumbAllowed = !up;
    refreshThumbButtons();
    toast(Utils::getString(up ? "gamevideo_thum_success" : "gamevideo_cancel_thum_success"));
}

// ----- bullet comments -----

void PlayGameShortVideoScene::requestDanmuJson() {
    ptc::GetDanmuJson::request request;
    fillRequestIdentity(request, "video", "danmaku");
    request.set_video_id(videoIdOfKind());
    if (const char* type = typeOfKind()) request.set_type(type);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetDanmuJson::response* answer) {
            onDanmuJsonAnswer(code, body, answer);
        },
        kRequestErrorSilent, this, this);
}

void PlayGameShortVideoScene::onDanmuJsonAnswer(int code, const std::string&, ptc::GetDanmuJson::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        showLoading(answer->msg());
        toast(answer->msg());
        return;
    }
    danmuJson = answer->danma_json();
    if (danmuJson == "[]") {
        danmuJsonPending = false;
        danmuJson.clear();
        if (danmakuView) {
            danmakuView->setDanmakuJson("");
            danmakuView->setVisible(false);
        }
    } else {
        danmuJsonPending = true;
        if (danmakuView) danmakuView->setVisible(danmuShown());
    }
    // The video may start now.
    getEventDispatcher()->dispatchCustomEvent("ad_show", nullptr);
}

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
    if (danmuUsers.empty()) {
        toast(Utils::getString("gamevideo_video_danmu_empty_tips_win"));
        return;
    }
    danmuUsersRef = &danmuUsers;
    openDanmuList();
}

void PlayGameShortVideoScene::openDanmuList() {
    auto* list = DanmuListDialog::create(danmuUsersRef, videoIdOfKind(), kind);
    if (!list) return;
    list->setDismissCallback([this](Dialog* dialog) { return resumeAfterDialog(dialog); });
    list->show();
}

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
    toast(answer->msg());
    // The next look at the list fetches it again.
    danmuUsers.clear();
}

void PlayGameShortVideoScene::onShowHideDanmuView() {
    if (danmakuView) danmakuView->setVisible(danmuShown());
}

// ----- dialogs -----

void PlayGameShortVideoScene::requestComplainReasons() {
    fillRequestIdentity(complainRequest, "video", "get_all_complain_reason");
    requestWithWaiting(
        complainRequest,
        [this](int code, const std::string&, ptc::GetAllComplain::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) complainReasons = answer->data();
        },
        kRequestErrorToast, this, this);
}

void PlayGameShortVideoScene::pauseForDialog() {
    wasPlaying = videoPlayer->isPlaying();
    wasLoading = loadingPanel->isVisible();
    if (!endPanelShown() && !playIcon->isVisible()) videoPlayer->pause();
    if (danmakuView) danmakuView->setVisible(false);
}

bool PlayGameShortVideoScene::resumeAfterDialog(Dialog*) {
    if (wasLoading) {
        videoPlayer->setURL(videoAddress());
        videoPlayer->play();
    } else if (wasPlaying) {
        if (danmakuView) {
            danmakuView->setVisible(danmuShown());
            danmakuView->resume();
        }
        videoPlayer->resume();
    }
    return true;
}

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
    if (shareUrl.empty()) return CoreSettings::getSiteAddress();
    return Utils::format("%s/type/%s", shareUrl.c_str(), "qrcode");
}

void PlayGameShortVideoScene::shareVideo() {
    if (!hasCurrentVideo()) return;
    pauseForDialog();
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
    SendDanmuDialog* dialog = SendDanmuDialog::create(videoIdOfKind(), currentSecond, kind, defaultDanmus, danmakuView);
    if (!dialog) return;
    if (videoPlayer) dialog->setDuration(videoPlayer->getDurationMs() / 1000);
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterDialog(closed); });
    dialog->show();
}

void PlayGameShortVideoScene::showMoreOptions() {
    pauseForDialog();
    GameVideoMoreOptionDialog* dialog = GameVideoMoreOptionDialog::create([this](int code) { onMoreOption(code); }, kind);
    if (!dialog) return;
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterMoreOptions(closed); });
    moreOptionsOpen = true;
    // Asked again after the pause: a paused video reports it does not
    // play, so closing the menu without a choice leaves it paused.
    wasPlaying = videoPlayer->isPlaying();
    dialog->show();
}

void PlayGameShortVideoScene::openProfileOf(int accountId) {
    System::sendAnalyticsEvent("PlayVideoToUserProfile");
    if (UserProfileScene* profile = UserProfileScene::create(accountId)) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
}

void PlayGameShortVideoScene::onMoreOption(int code) {
    moreOptionsOpen = false;
    const ptc::short_video_entity* video = currentShortVideo();
    switch (code) {
    case 0:
        if (kind == kFight) {
            System::sendAnalyticsEvent("PlayVideoToUserProfile");
        } else if (video) {
            openProfileOf(video->account_id());
        }
        break;
    case 1: {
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

void PlayGameShortVideoScene::reportVideo() {
    const ptc::short_video_entity* video = currentShortVideo();
    if (complainReasons.empty() || !video) return;
    if (!reportAllowed) {
        // No dialog follows, so nothing resumes the video: it stays paused.
        toast(Utils::getString("gamevideo_notreport_tips"));
        return;
    }
    ReportVideoDialog* dialog = ReportVideoDialog::create(this, complainReasons, video->id(), [] {});
    if (!dialog) return;
    dialog->setDismissCallback([this](Dialog* closed) { return resumeAfterDialog(closed); });
    dialog->show();
}

// ----- the VS overlay -----

void PlayGameShortVideoScene::createArenaVsPanel() {
    vsOverlay.build(touchSurface);
    refreshArenaVsPanel();
}

void PlayGameShortVideoScene::refreshArenaVsPanel() {
    if (kind == kFight) vsOverlay.refresh(fightVideo, arenaSource);
}
