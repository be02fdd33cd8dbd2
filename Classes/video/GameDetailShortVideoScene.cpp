/*
 * Plays one video by its URL behind a loading cover, a play icon, a screen-wide touch button and a
 * progress bar. init builds the widgets, onEnter starts playback, and from then on the player's
 * events drive the state. The visibility of the play icon is part of that state: togglePlay and
 * onSwipe read it to tell a standing video from a playing one, and completed separates a finished
 * video from a paused one. Clicks, swipes and controller keys end in togglePlay or jump, which
 * only ask the player to act.
 */
#include "video/GameDetailShortVideoScene.h"

#include <algorithm>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"
#include "extension/CCControlSlider.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UIVideoPlayer.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::VideoPlayer;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr const char* kRefreshKey = "GameDetailShortVideoScene.refresh";
const Size kProgressSize(1620, 24);

// Sprite::create gives null when the picture cannot be loaded. The empty sprite in its place lets
// addControlBar set sizes and anchors without a check.
cocos2d::Sprite* pictureOrEmpty(const char* file) {
    cocos2d::Sprite* sprite = cocos2d::Sprite::create(file);
    return sprite ? sprite : cocos2d::Sprite::create();
}

}  // namespace

GameDetailShortVideoScene* GameDetailShortVideoScene::create(std::string videoUrl) {
    return createNode<GameDetailShortVideoScene>(std::move(videoUrl));
}

bool GameDetailShortVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    setBackgroundVisible(false);
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    // The order of these calls is the stacking order. The touch area joins after the player, cover
    // and icon at the same z order, so it lies over them and receives their touches; the bar is
    // raised above it with z order 1.
    addPlayer(visible);
    addTouchArea(visible);
    addControlBar(visible.width);

    FocusManager::setFocus(touchArea);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onKeyUp(key); };
    // The listener belongs to this node and is removed along with it, so the captured pointer is
    // not used after the scene is gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

// The player over the whole screen, its loading cover and the play icon in the middle.
void GameDetailShortVideoScene::addPlayer(const Size& visible) {
    const float w = visible.width;
    const float h = visible.height;
    player = VideoPlayer::create();
    player->setAnchorPoint(Vec2::ZERO);
    player->setContentSize(visible);
    player->setPosition(Vec2::ZERO);
    player->setKeepAspectRatioEnabled(true);
    player->setURL(url);
    // The event travels as an int because the header only forward-declares VideoPlayer and cannot
    // name its nested enum.
    player->addEventListener([this](cocos2d::Ref*, VideoPlayer::EventType event) {
        onPlayerEvent(static_cast<int>(event));
    });
    addChild(player);

    loadingLayer = cocos2d::ui::ImageView::create("myshoft_video_name_bk.png", kSheet);
    loadingLayer->setScale9Enabled(true);
    loadingLayer->ignoreContentAdaptWithSize(false);
    loadingLayer->setContentSize(visible);
    loadingLayer->setAnchorPoint(Vec2::ZERO);
    loadingLayer->setPosition(Vec2::ZERO);
    loadingLayer->setVisible(false);
    auto* loadingText = cocos2d::ui::Text::create(Utils::getString("gamevideo_loading_tips"), "", 36);
    loadingText->setTextColor(cocos2d::Color4B::WHITE);
    loadingText->setAnchorPoint(Vec2(0.5f, 0.5f));
    loadingText->setPosition(Vec2(w / 2, h / 2));
    loadingLayer->addChild(loadingText);
    addChild(loadingLayer);

    playIcon = cocos2d::ui::ImageView::create("video_play_icon.png", kSheet);
    playIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    playIcon->setPosition(Vec2(w / 2, h / 2));
    playIcon->setTouchEnabled(true);
    playIcon->addClickEventListener([this](cocos2d::Ref*) { togglePlay(); });
    playIcon->setVisible(false);
    addChild(playIcon);
}

// The screen-wide touch area: a click plays or pauses, a swipe changes the video.
void GameDetailShortVideoScene::addTouchArea(const Size& visible) {
    touchArea = cocos2d::ui::Button::create("transparency_img.png", "transparency_img.png", "transparency_img.png",
                                            kSheet);
    touchArea->setScale9Enabled(true);
    touchArea->ignoreContentAdaptWithSize(false);
    touchArea->setContentSize(visible);
    touchArea->setAnchorPoint(Vec2::ZERO);
    // One button delivers both clicks and swipes, so the detector is asked first whether this
    // release still counts as a click.
    touchArea->addClickEventListener([this](cocos2d::Ref*) {
        if (swipe.takeClick()) togglePlay();
    });
    // The focus never leaves it: the keys are the triggers and B.
    touchArea->setLeftFocusWidget(touchArea);
    touchArea->setRightFocusWidget(touchArea);
    touchArea->setUpFocusWidget(touchArea);
    touchArea->setDownFocusWidget(touchArea);
    touchArea->addTouchEventListener(
        [this](cocos2d::Ref*, Widget::TouchEventType type) { onSwipe(static_cast<int>(type)); });
    addChild(touchArea);
}

// The bar at the bottom: the progress between the position and the duration.
void GameDetailShortVideoScene::addControlBar(float w) {
    controlBar = cocos2d::ui::ImageView::create("myshoft_video_name_bk.png", kSheet);
    controlBar->setScale9Enabled(true);
    controlBar->ignoreContentAdaptWithSize(false);
    controlBar->setContentSize(Size(w, 40));
    controlBar->setAnchorPoint(Vec2::ZERO);
    controlBar->setPosition(Vec2::ZERO);
    addChild(controlBar, 1);

    // The progress lies on the bar (its place is the same in the scene's space).
    auto* track = cocos2d::ui::ImageView::create("image/controlslider_bk.png");
    track->setScale9Enabled(true);
    track->setCapInsets(cocos2d::Rect(5, 0, 1403, 0));
    track->ignoreContentAdaptWithSize(false);
    track->setContentSize(Size(1620, 6));
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(w / 2, 20));
    controlBar->addChild(track);
    cocos2d::Sprite* background = pictureOrEmpty("image/transparency_img.png");
    background->setContentSize(kProgressSize);
    cocos2d::Sprite* filled = pictureOrEmpty("image/controlslider_current_full_bk.png");
    filled->setAnchorPoint(Vec2(0.5f, 0));
    cocos2d::Sprite* thumb = pictureOrEmpty("image/controlslider_bar.png");
    thumb->setAnchorPoint(Vec2(0, 0.5f));
    progressSlider = cocos2d::extension::ControlSlider::create(background, filled, thumb);
    // The range is a percentage, which is the scale refreshProgress writes.
    progressSlider->setMaximumValue(100);
    progressSlider->setMinimumValue(0);
    progressSlider->setContentSize(kProgressSize);
    progressSlider->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The slider only displays progress. Disabled, it does not react to dragging.
    progressSlider->setEnabled(false);
    progressSlider->setPosition(Vec2(w / 2, 20));
    controlBar->addChild(progressSlider);
    positionText = video_widgets::makeTimeText(controlBar, Vec2(0, 0.5f), Vec2(0, 20));
    durationText = video_widgets::makeTimeText(controlBar, Vec2(1, 0.5f), Vec2(w, 20));
}

void GameDetailShortVideoScene::onEnter() {
    ZervaScene::onEnter();
    // Back on the detail page, its game need not be loaded again.
    GameDetailLayer::s_reloadOnEnter = false;
    // The cover stays up until the player reports PLAYING, since no other event hides it. Entering
    // again after a pushed scene closes passes through here too.
    loadingLayer->setVisible(true);
    player->play();
}

// Translates player events into the icon, the cover, the completed flag and the refresh timer.
// PLAYING clears what the other states showed, so togglePlay need not hide the icon when it
// resumes.
void GameDetailShortVideoScene::onPlayerEvent(int event) {
    switch (static_cast<VideoPlayer::EventType>(event)) {
    case VideoPlayer::EventType::PLAYING:
        completed = false;
        loadingLayer->setVisible(false);
        playIcon->setVisible(false);
        // Scheduling again under the same key does not add a second timer, so repeated PLAYING
        // events, as after a pause or a replay, still leave one refresh per second.
        schedule([this](float dt) { refreshProgress(dt); }, kRefreshSeconds, kRefreshKey);
        break;
    case VideoPlayer::EventType::PAUSED:
        completed = false;
        playIcon->setVisible(true);
        unschedule(kRefreshKey);
        Utils::dispatchAdShow("pause_video");
        break;
    case VideoPlayer::EventType::STOPPED:
        completed = false;
        playIcon->setVisible(true);
        unschedule(kRefreshKey);
        break;
    case VideoPlayer::EventType::COMPLETED:
        // The refresh goes on, so the bar and the times reach the end.
        playIcon->setVisible(true);
        // Makes the next click a replay instead of a resume. The flag holds until the next
        // PLAYING, PAUSED or STOPPED event.
        completed = true;
        Utils::dispatchAdShow("game_video");
        break;
    }
}

void GameDetailShortVideoScene::refreshProgress(float) {
    const int position = player->getCurrentPositionMs();
    const int duration = player->getDurationMs();
    // At 30000 ms of 120000 ms the slider stands at 25. A duration of zero, before the length is
    // known, gives 0 instead of a division by zero.
    progressSlider->setValue(duration > 0 ? static_cast<float>(position) * 100.0f / static_cast<float>(duration)
                                          : 0.0f);
    // Integer division drops the rest of a second, so 59900 ms is shown as 59 seconds.
    positionText->setString(Utils::formatMinutesSeconds(position / 1000));
    durationText->setString(Utils::formatMinutesSeconds(duration / 1000));
}

void GameDetailShortVideoScene::togglePlay() {
    // This test must come first: the icon is visible after the end as well, and the next branch
    // would resume a finished video instead of replaying it.
    if (completed) {
        playIcon->setVisible(false);
        loadingLayer->setVisible(true);
        player->replay();
    } else if (playIcon->isVisible()) {
        player->resume();
    } else {
        player->pause();
    }
}

void GameDetailShortVideoScene::jump(int stepMs) {
    const int position = player->getCurrentPositionMs();
    const int duration = player->getDurationMs();
    // Nothing to jump in before the length is known, or at the end.
    if (duration <= position) return;
    // The target is held between the start and the end. A step of 5800 from 58000 in a 60000 ms
    // video gives 60000, not 63800, and a step of -11600 from 3000 gives 0, not -8600.
    const int target = stepMs > 0 ? std::min(position + stepMs, duration) : std::max(position + stepMs, 0);
    // The player seeks in seconds and the division is done on integers, so a target of 15800 ms
    // seeks to 15.
    player->seekTo(static_cast<float>(target / 1000));
}

void GameDetailShortVideoScene::onKeyUp(int key) {
    // The triggers do not look at the play icon, so unlike a swipe they also move a paused video.
    if (key == kKeyRT) {
        jump(kForwardJumpMs);
    } else if (key == kKeyLT) {
        jump(-kBackwardJumpMs);
    }
}

void GameDetailShortVideoScene::onSwipe(int touchEvent) {
    // Zero means that this touch event completes no swipe. Otherwise only the sign matters: the
    // length of the swipe does not change the size of the jump.
    const float dx = swipe.onTouch(touchArea, static_cast<Widget::TouchEventType>(touchEvent));
    // Only a playing video jumps; a swipe over a standing one does nothing.
    if (dx == 0 || playIcon->isVisible()) return;
    jump(dx > 0 ? kForwardJumpMs : -kBackwardJumpMs);
}
