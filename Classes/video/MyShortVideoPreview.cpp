/*
 * Stacks the video player with its background hole, focus frame, cover, play icon and loading
 * panel, and plays videos from downloaded files. playVideoUrl asks NetVideoCache for a file and
 * onVideoFileReady starts it, keeping a bounded list of the files on disk. build must come before
 * the methods that show or play something, since they use its widgets unchecked. What clicks and
 * player events mean is left to the handlers passed in.
 */
#include "video/MyShortVideoPreview.h"

#include <algorithm>
#include <utility>

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "net/NetVideoCache.h"
#include "ui/AnyImageView.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"
#include "video/ShortVideoListItem.h"
#include "video/VideoCellParts.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr const char* kEmptyCover = "image/myvideo_selection_list_empty_tipsicon.webp";
constexpr const char* kLoadingKey = "gamevideo_loading_tips";
constexpr int kWriteFailed = -4;

// The player's mask: its rounded corners, scaled to the video's width.
cocos2d::ClippingNode* maskedClip(const Vec2& maskAt) {
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("videomask.png");
    if (mask) {
        mask->setAnchorPoint(Vec2::ZERO);
        mask->setPosition(maskAt);
        // Guards the division. The one factor applies to both axes, so the mask keeps its shape: a
        // mask half as wide as the video is drawn at scale 2.
        if (mask->getContentSize().width > 0) {
            mask->setScale(MyShortVideoPreview::kVideoWidth / mask->getContentSize().width);
        }
    }
    auto* clip = mask ? cocos2d::ClippingNode::create(mask) : cocos2d::ClippingNode::create();
    // Inverted, so children are drawn outside the mask and cut away inside it.
    clip->setInverted(true);
    return clip;
}

}  // namespace

void MyShortVideoPreview::buildBackground(cocos2d::Node* page) {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    auto* layer = cocos2d::ui::Layout::create();
    layer->setContentSize(visible);
    // The background has a hole where the player is.
    auto* clip = maskedClip(Vec2(504, kVideoY));
    auto* picture = AnyImageView::create(false);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->ignoreContentAdaptWithSize(false);
    // The default picture goes in first, so there is something to show before a custom one is
    // loaded. The logo below is added only with a custom background.
    picture->loadTexture(ZervaScene::kDefaultBackground);
    picture->setContentSize(visible);
    const std::string custom = MyUser::getBackgroundImage();
    if (!custom.empty()) picture->loadImage(custom, nullptr, true);
    clip->addChild(picture);
    layer->addChild(clip);
    if (!custom.empty()) {
        auto* logo = ImageView::create("zerva_logo.png", kSheet);
        logo->setAnchorPoint(Vec2(1, 0));
        logo->setPosition(Vec2(visible.width - 25, 25));
        layer->addChild(logo);
    }
    page->addChild(layer);
}

void MyShortVideoPreview::buildFrame(cocos2d::Node* page, std::function<void()> clicked) {
    frame = Button::create("", "image/gamelist_item_select.png", "");
    frame->setScale9Enabled(true);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(922, 523));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2::ZERO);
    frame->setFocusEnabled(true);
    // The frame is its own upward neighbour, so the up key leaves the focus where it is.
    frame->setUpFocusWidget(frame);
    frame->addClickEventListener([clicked = std::move(clicked)](cocos2d::Ref*) { clicked(); });
    // The frame's rounded corners.
    auto* rounded = maskedClip(Vec2(5, 5));
    // The mask sits at 499 + 5 = 504 on the page, the same x as the hole in the background. As the
    // clip is inverted, only the rim of the frame outside the video remains visible.
    rounded->setPosition(Vec2(499, 344));
    rounded->addChild(frame);
    page->addChild(rounded);
}

// The order of the addChild calls is the drawing order: frame, player, cover, play icon, and the
// loading panel above them all. Each handler is moved into its listener and called without a test,
// so all four must be set.
void MyShortVideoPreview::build(cocos2d::Node* page, Handlers handlers) {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    buildFrame(page, std::move(handlers.frameClicked));

    player = VideoPlayer::create();
    player->setAnchorPoint(Vec2(0.5f, 0));
    player->setPosition(Vec2(width / 2, kVideoY));
    player->setContentSize(Size(kVideoWidth, kVideoHeight));
    player->setKeepAspectRatioEnabled(true);
    player->setFocusEnabled(false);
    player->setTouchEnabled(false);
    player->addEventListener([event = std::move(handlers.playerEvent)](cocos2d::Ref*, VideoPlayer::EventType type) {
        event(type);
    });
    page->addChild(player);

    cover = AnyImageView::create(false);
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(kVideoWidth, kVideoHeight));
    cover->setAnchorPoint(Vec2(0.5f, 0));
    cover->setPosition(Vec2(width / 2, kVideoY));
    cover->setTouchEnabled(true);
    cover->setVisible(false);
    cover->addClickEventListener([clicked = std::move(handlers.coverClicked)](cocos2d::Ref*) { clicked(); });
    page->addChild(cover);

    playIcon = ImageView::create(ShortVideoListItem::kPlayIcon, kSheet);
    playIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    playIcon->setPosition(Vec2(width / 2, 605.5f));
    page->addChild(playIcon);
    // Keeps the icon at the size given next instead of the size of its texture.
    playIcon->ignoreContentAdaptWithSize(false);
    playIcon->setContentSize(Size(128, 128));
    playIcon->setTouchEnabled(true);
    playIcon->setVisible(false);
    playIcon->addClickEventListener([clicked = std::move(handlers.playIconClicked)](cocos2d::Ref*) { clicked(); });

    loadingPanel = video_cells::stretched(page, "myshoft_video_name_bk.png", true, Size(kVideoWidth, kVideoHeight),
                                          Vec2::ZERO);
    loadingPanel->setAnchorPoint(Vec2(0.5f, 0));
    loadingPanel->setPosition(Vec2(width / 2, kVideoY));
    loadingPanel->setVisible(false);
    loadingText = video_widgets::makeText(loadingPanel, 36, Vec2(0.5f, 0.5f), Vec2(456, 256.5f));
    loadingText->setString(Utils::getString(kLoadingKey));
}

void MyShortVideoPreview::showLoading(const std::string& key) {
    loadingPanel->setVisible(true);
    loadingText->setString(Utils::getString(key));
}

void MyShortVideoPreview::setPlayIcon(const char* frameName) {
    playIcon->loadTexture(frameName, kSheet);
    // Set again after the texture change, so that each icon frame is shown at the same 128 x 128.
    playIcon->setContentSize(Size(128, 128));
}

void MyShortVideoPreview::showEmptyCover() {
    cover->setVisible(true);
    cover->loadTexture(kEmptyCover, Widget::TextureResType::LOCAL);
    player->setURL("");
}

void MyShortVideoPreview::showCoverOf(const ptc::MyShortGameVideo& video) {
    cover->setVisible(true);
    // Replaces the previous video's picture at once, so that it is not seen while the new one
    // loads.
    cover->loadTexture(AnyImageView::kDefaultImage, Widget::TextureResType::LOCAL);
    cover->loadImage(video.short_pic(), nullptr, true);
}

// Checks both sources: playing sets a file name, while showEmptyCover touches the URL.
bool MyShortVideoPreview::hasVideo() const { return !player->getURL().empty() || !player->getFileName().empty(); }

void MyShortVideoPreview::playVideoUrl(const std::string& url) {
    // The download may end after this object is gone. The callback holds its own share of the flag
    // and must test it before using any member.
    const auto living = alive.share();
    NetVideoCache::getInstance()->load(
        url, 0,
        [this, living](int code, const std::string& path) {
            if (*living) onVideoFileReady(code, path);
        },
        nullptr, true);
}

// On failure the loading panel is not hidden; its text changes to the error, while the toast has a
// separate wording for kWriteFailed.
void MyShortVideoPreview::onVideoFileReady(int code, const std::string& path) {
    if (code != 0) {
        ToastManager::showKey(code == kWriteFailed ? "gamevide_download_fail_1" : "gamevide_download_fail");
        loadingText->setString(Utils::getString("gamevide_download_fail"));
        return;
    }
    loadingPanel->setVisible(false);
    // The list is in order of first download and holds each path once. With a limit of 3 and A, B,
    // C stored, D deletes A's file and leaves B, C, D. Playing B again changes nothing, so it does
    // not count as newer. The limit must be at least 1, because front() needs an element.
    if (std::find(localVideoFiles.begin(), localVideoFiles.end(), path) == localVideoFiles.end()) {
        if (static_cast<int>(localVideoFiles.size()) >= maxLocalVideoFiles) {
            NetVideoCache::getInstance()->removeFile(localVideoFiles.front());
            localVideoFiles.erase(localVideoFiles.begin());
        }
        localVideoFiles.push_back(path);
    }
    player->setFileName(path);
    player->play();
}
