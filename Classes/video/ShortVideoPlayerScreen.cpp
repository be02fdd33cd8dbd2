/*
 * Builds the widgets of a page that plays a short video and updates its loading panel and progress
 * display. The page owns the widgets as children, while this class keeps pointers to those it
 * changes later. Siblings with equal order draw in the order they were added, so the sequence of
 * the build calls decides what covers what. buildFrame creates the panel, bar and time texts, so
 * it has to run before showLoading, resetProgress or showProgress. The player's events and the
 * touches go out through callbacks as plain integers.
 */
#include "video/ShortVideoPlayerScreen.h"

#include <utility>

#include "2d/CCClippingNode.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/DanmakuView.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIVideoPlayer.h"
#include "ui/ZervaScene.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::VideoPlayer;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr const char* kLoadingKey = "gamevideo_loading_tips";

}  // namespace

void ShortVideoPlayerScreen::buildPlayer(cocos2d::Node* page, std::function<void(cocos2d::Ref*, int)> onEvent) {
    videoPlayer = VideoPlayer::create();
    videoPlayer->setAnchorPoint(Vec2::ZERO);
    videoPlayer->setPosition(Vec2(kVideoX, kVideoY));
    videoPlayer->setContentSize(Size(kVideoWidth, kVideoHeight));
    videoPlayer->setKeepAspectRatioEnabled(true);
    // The player takes neither focus nor touches; touchSurface, laid over the same area, receives
    // them.
    videoPlayer->setFocusEnabled(false);
    videoPlayer->setTouchEnabled(false);
    videoPlayer->addEventListener([onEvent = std::move(onEvent)](cocos2d::Ref* sender, VideoPlayer::EventType event) {
        onEvent(sender, static_cast<int>(event));
    });
    page->addChild(videoPlayer);
    // An empty node that holds the place right after the player. A comment view added much later
    // still draws above the player and below whatever joined the page after this node.
    danmakuPlace = cocos2d::Node::create();
    page->addChild(danmakuPlace);
}

// Returns null before buildPlayer has run or when no view can be made. The view is already
// attached on return and belongs to danmakuPlace; a further call adds another view beside it.
DanmakuView* ShortVideoPlayerScreen::addDanmakuView() {
    if (!danmakuPlace) return nullptr;
    DanmakuView* view = DanmakuView::create();
    if (!view) return nullptr;
    view->setAnchorPoint(Vec2::ZERO);
    view->setContentSize(Size(kVideoWidth, kVideoHeight));
    view->setPosition(Vec2(kVideoX, kVideoY));
    view->setFocusEnabled(false);
    view->setTouchEnabled(false);
    // Lets a touch on the comments go on to the surface that handles it.
    view->setSwallowTouches(false);
    danmakuPlace->addChild(view);
    return view;
}

void ShortVideoPlayerScreen::buildFrame(cocos2d::Node* page, std::function<void(cocos2d::Ref*, int)> onTouch,
                                        std::function<void(cocos2d::Ref*)> onClick) {
    // A transparent picture stretched over the video area, there only to catch input.
    touchSurface = ImageView::create(AnyImageView::kTransparentFrame, kSheet);
    touchSurface->setScale9Enabled(true);
    touchSurface->ignoreContentAdaptWithSize(false);
    touchSurface->setContentSize(Size(kVideoWidth, kVideoHeight));
    touchSurface->setAnchorPoint(Vec2::ZERO);
    touchSurface->setPosition(Vec2(kVideoX, kVideoY));
    touchSurface->setFocusEnabled(true);
    touchSurface->setTouchEnabled(true);
    touchSurface->setSwallowTouches(true);
    // Left, up and down lead back to the surface itself, so focus stays on it in these directions.
    // Right is not set here.
    touchSurface->setLeftFocusWidget(touchSurface);
    touchSurface->setUpFocusWidget(touchSurface);
    touchSurface->setDownFocusWidget(touchSurface);
    touchSurface->addTouchEventListener([onTouch = std::move(onTouch)](cocos2d::Ref* sender, Widget::TouchEventType type) {
        onTouch(sender, static_cast<int>(type));
    });
    // A completed tap reaches both callbacks: onTouch with the ended event first, then onClick.
    touchSurface->addClickEventListener([onClick = std::move(onClick)](cocos2d::Ref* sender) { onClick(sender); });
    page->addChild(touchSurface);

    buildBackground(page);

    nameBar = ImageView::create("myshoft_video_name_bk.png", kSheet);
    nameBar->setScale9Enabled(true);
    nameBar->ignoreContentAdaptWithSize(false);
    nameBar->setContentSize(Size(kVideoWidth, 40));
    nameBar->setAnchorPoint(Vec2::ZERO);
    nameBar->setPosition(Vec2(kVideoX, 112));
    // Order 1 draws the bar above the page's children of default order, whenever those are added.
    // Its middle, 112 + 20 = 132, is the height of the progress bar and the time texts.
    page->addChild(nameBar, 1);

    auto* backIcon = ImageView::create("scene_back_icon.png", kSheet);
    backIcon->setAnchorPoint(Vec2::ZERO);
    backIcon->setPosition(Vec2(106, 975));
    backIcon->setTouchEnabled(false);
    page->addChild(backIcon);
    title = Text::create("", "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    // Anchored at its left edge, so a longer title grows to the right, away from the back icon.
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(142, 993));
    page->addChild(title);

    buildProgress(page);
    buildLoadingPanel(page);
}

// The home background everywhere but over the video.
void ShortVideoPlayerScreen::buildBackground(cocos2d::Node* page) {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    backgroundLayer = cocos2d::ui::Layout::create();
    backgroundLayer->setContentSize(visible);
    // The mask is the stencil that marks the video's area. It can be null when the sprite frame is
    // not loaded, hence the checks below.
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("videomask.png");
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(Vec2(kVideoX, kVideoY));
        // One factor from the widths scales both directions: a mask half as wide as the video is
        // doubled in height too, so its picture needs the video's proportions. The check avoids
        // dividing by zero.
        if (mask->getContentSize().width > 0) mask->setScale(kVideoWidth / mask->getContentSize().width);
        if (mask->getTexture()) mask->getTexture()->setAntiAliasTexParameters();
    }
    auto* clip = mask ? cocos2d::ClippingNode::create(mask) : cocos2d::ClippingNode::create();
    // Inverted, the clip draws its children outside the stencil only, which leaves the hole the
    // video shows through.
    clip->setInverted(true);
    clip->setPosition(Vec2::ZERO);
    auto* picture = AnyImageView::create(false);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    picture->ignoreContentAdaptWithSize(false);
    // The default goes in first, so there is a background even for a user who has set none.
    picture->loadTexture(ZervaScene::kDefaultBackground);
    picture->setContentSize(visible);
    if (!MyUser::getBackgroundImage().empty()) picture->loadImage(MyUser::getBackgroundImage(), nullptr, true);
    clip->addChild(picture);
    backgroundLayer->addChild(clip);
    page->addChild(backgroundLayer);
}

void ShortVideoPlayerScreen::buildProgress(cocos2d::Node* page) {
    auto* track = ImageView::create("image/controlslider_bk.png");
    track->setScale9Enabled(true);
    track->setCapInsets(cocos2d::Rect(5, 0, 1403, 0));
    track->ignoreContentAdaptWithSize(false);
    track->setContentSize(Size(1125, 6));
    // Centred at 809 with a width of 1125, the track runs from 246.5 to 1371.5, between the two
    // time texts.
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(809, 132));
    page->addChild(track);
    auto* filled = cocos2d::Sprite::create("image/controlslider_current_bk.png");
    // An empty sprite replaces a picture that fails to load, because the calls below and the timer
    // need a sprite.
    if (!filled) filled = cocos2d::Sprite::create();
    filled->setAnchorPoint(Vec2(0.5f, 0));
    filled->setPosition(Vec2::ZERO);
    progressBar = cocos2d::ProgressTimer::create(filled);
    progressBar->setType(cocos2d::ProgressTimer::Type::BAR);
    // A midpoint at x 0 with a change rate in x only makes the bar grow from left to right at full
    // height.
    progressBar->setMidpoint(Vec2(0, 0));
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(Vec2(809, 132));
    page->addChild(progressBar);
    currentTime = video_widgets::makeTimeText(page, Vec2(0, 0.5f), Vec2(89, 132));
    // Anchored at its right edge, so the text ends at 1529 whatever its width; the current time
    // starts at 89 in the same way.
    totalTime = video_widgets::makeTimeText(page, Vec2(1, 0.5f), Vec2(1529, 132));
}

void ShortVideoPlayerScreen::buildLoadingPanel(cocos2d::Node* page) {
    loadingPanel = ImageView::create("myshoft_video_name_bk.png", kSheet);
    loadingPanel->setScale9Enabled(true);
    loadingPanel->ignoreContentAdaptWithSize(false);
    loadingPanel->setContentSize(Size(kVideoWidth, kVideoHeight));
    loadingPanel->setAnchorPoint(Vec2::ZERO);
    loadingPanel->setPosition(Vec2(kVideoX, kVideoY));
    loadingPanel->setVisible(false);
    loadingText = Text::create(Utils::getString(kLoadingKey), "", 36);
    loadingText->setTextColor(cocos2d::Color4B::WHITE);
    loadingText->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Relative to the panel, whose child the text is, so half its size is the centre without
    // kVideoX and kVideoY.
    loadingText->setPosition(Vec2(kVideoWidth / 2, kVideoHeight / 2));
    loadingPanel->addChild(loadingText);
    page->addChild(loadingPanel);
}

void ShortVideoPlayerScreen::buildPlayIcon(cocos2d::Node* page) {
    playIcon = ImageView::create("video_play_icon.png", kSheet);
    playIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    playIcon->setPosition(Vec2(809, 572));
    playIcon->setVisible(false);
    playIcon->setTouchEnabled(true);
    // videoPlayer is read at the click, so buildPlayer must have run by then and this object must
    // live as long as the icon. The click only resumes playback; it leaves the icon visible.
    playIcon->addClickEventListener([this](cocos2d::Ref*) { videoPlayer->resume(); });
    page->addChild(playIcon);
}

void ShortVideoPlayerScreen::buildHints(cocos2d::Node* page, int keyLT, int keyA, int keyB, int keyRT) {
    auto* hints = JoystickTipsWidget::create();
    hints->addTip(keyLT, "video_pre_press.png");
    hints->addTip(keyA);
    hints->addTip(keyB);
    hints->addTip(keyRT, "video_quick_press.png");
    hints->setAnchorPoint(Vec2(0.5f, 1));
    // Anchored at the top, so the hints hang down from y 90, below the name bar that starts at
    // 112.
    hints->setPosition(Vec2(960, 90));
    page->addChild(hints);
}

// The text replaces the one set at building and stays until the next call. The panel stays up as
// well: neither resetProgress nor showProgress hides it.
void ShortVideoPlayerScreen::showLoading(const std::string& text) {
    loadingText->setString(text);
    loadingPanel->setVisible(true);
}

void ShortVideoPlayerScreen::resetProgress() {
    progressBar->setPercentage(0);
    currentTime->setString("00:00");
    totalTime->setString("00:00");
}

void ShortVideoPlayerScreen::showProgress(int positionMs, int durationMs) {
    // 45000 of 180000 ms gives 25 percent. An unknown duration of 0 gives an empty bar instead of
    // a division by zero, and a position past the end exceeds 100, which the timer clamps.
    progressBar->setPercentage(durationMs > 0 ? static_cast<float>(positionMs) / static_cast<float>(durationMs) * 100
                                              : 0.0f);
    // Whole seconds only: 59999 ms counts as 59.
    currentTime->setString(Utils::formatMinutesSeconds(positionMs / 1000));
    totalTime->setString(Utils::formatMinutesSeconds(durationMs / 1000));
}
