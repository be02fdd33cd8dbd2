/*
 * Shows one tile whose type decides both its look and what a click opens. The init method builds
 * all the parts every type may need, onSizeChanged fits them to the tile, and setType shows or
 * hides them and adds the extra parts of the more-videos look. A new skin changes the stored
 * colours and then runs setType again to apply them. A click goes to open, which reads the game id
 * or the list pointers and index stored by the setters, and reaches the player and list pages
 * through hooks that may be unset.
 */
#include "profile/PicAndName.h"

#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "profile/ProfileHooks.h"
#include "profile/ProfileRelations.h"
#include "ui/AnyImageView.h"
#include "ui/PageRegistry.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kBarHeight = 49;
constexpr int kNameFontSize = 37;
// The arena entry at the head of a video list: the video page shows the
// player's arena videos there.
constexpr int kArenaEntryTime = -2;
const char* const kMoreVideoColor = "389bf7";
// The page registry's detail page of a game.
constexpr int kActionGameDetail = 1;

// Black stands for "no colour given": the empty looks are then left untinted and the more-videos
// tile gets no colour layer.
bool isBlack(const cocos2d::Color3B& color) { return color.r == 0 && color.g == 0 && color.b == 0; }

// Takes the pages the hooks make, whatever scene class they are; a null page leaves the current
// scene in place.
template <class Page>
void push(Page* page) {
    if (page) cocos2d::Director::getInstance()->pushScene(page);
}

}  // namespace

PicAndName::~PicAndName() = default;

bool PicAndName::init() {
    if (!Layout::init()) return false;
    // Gives the more-videos look its colour even if no skin is ever announced.
    moreVideoColor = Utils::parseColor3B(kMoreVideoColor);
    const Size size(403, 228);
    // This already triggers onSizeChanged, before any child exists; the null test there lets it
    // pass, and the call at the end of init does the real layout.
    setContentSize(size);

    selectionFrame = cocos2d::ui::ImageView::create("image/gamelist_item_select.png");
    selectionFrame->setScale9Enabled(true);
    selectionFrame->ignoreContentAdaptWithSize(false);
    selectionFrame->setVisible(false);
    // Order 1 keeps the frame above the other children, including the more-videos image that
    // setType adds later.
    addChild(selectionFrame, 1);

    picture = AnyImageView::create();
    picture->ignoreContentAdaptWithSize(false);
    picture->setAnchorPoint(Vec2(0, 0));
    addChild(picture);

    nameBar = cocos2d::ui::Layout::create();
    nameBar->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    nameBar->setBackGroundColor(cocos2d::Color3B::BLACK);
    nameBar->setBackGroundColorOpacity(120);
    nameBar->setAnchorPoint(Vec2(0, 0));
    nameBar->setContentSize(Size(size.width, kBarHeight));
    nameLabel = cocos2d::Label::createWithSystemFont("", "", kNameFontSize);
    nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    nameLabel->setPosition(Vec2(0, kBarHeight / 2));
    nameBar->addChild(nameLabel);
    addChild(nameBar);

    setTouchEnabled(true);
    setFocusEnabled(true);
    addClickEventListener([this](cocos2d::Ref*) { open(); });
    // Registered only after the children exist, because applySkin runs setType, which uses the
    // picture and the name bar without testing them.
    profile_relation::listenForSkin(this, [this](const ptc::skin& skin) { applySkin(skin); });
    onSizeChanged();
    return true;
}

// Keeps every part in step with the tile's size. The selection frame reaches 5 beyond each side: a
// tile of 403 by 228 gets a frame of 413 by 238 centred on it.
void PicAndName::onSizeChanged() {
    Layout::onSizeChanged();
    if (!picture) return;
    const Size size = getContentSize();
    picture->setContentSize(size);
    nameBar->setContentSize(Size(size.width, kBarHeight));
    selectionFrame->setContentSize(Size(size.width + 10, size.height + 10));
    selectionFrame->setPosition(Vec2(size.width / 2, size.height / 2));
    nameLabel->setMaxLineWidth(size.width);
    // These two exist only once setType has made the more-videos look.
    if (moreImage) moreImage->setContentSize(size);
    if (moreLayer) moreLayer->setContentSize(size);
}

void PicAndName::showContent(bool shown) {
    picture->setVisible(shown);
    nameBar->setVisible(shown);
    nameLabel->setVisible(shown);
}

// Turns the tile into a placeholder: a background picture replaces the content, and the tile can
// no longer take focus. A touch still reaches open, which does nothing for the two empty types.
void PicAndName::setEmptyLook(const char* file, const cocos2d::Color3B& tint) {
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage(file);
    if (!isBlack(tint)) setBackGroundImageColor(tint);
    setFocusEnabled(false);
    showContent(false);
}

// Safe to repeat with the same type, which is how applySkin redraws the tile. An unknown value is
// stored but changes nothing on screen.
void PicAndName::setType(int tileType) {
    type = tileType;
    switch (type) {
    case kGame:
    case kShortVideo:
    case kArenaVideo:
        setFocusEnabled(true);
        showContent(true);
        break;
    case kNoRecentGame:
        setEmptyLook("image/no_recent_game.png", noRecentColor);
        break;
    case kNoVideo:
        setEmptyLook("image/no_video.png", noVideoColor);
        break;
    case kMoreVideos: {
        // The old parts go first so that repeated calls don't pile them up, and the pointers are
        // cleared because the layer may not be made again.
        if (moreImage) moreImage->removeFromParent();
        if (moreLayer) moreLayer->removeFromParent();
        moreImage = nullptr;
        moreLayer = nullptr;
        if (!isBlack(moreVideoColor)) {
            moreLayer = cocos2d::LayerColor::create(cocos2d::Color4B(moreVideoColor), getContentSize().width,
                                                    getContentSize().height);
            // Added before the image, so the colour lies beneath it.
            addChild(moreLayer);
        }
        moreImage = cocos2d::ui::ImageView::create("image/more_wonderfu_video.png");
        moreImage->ignoreContentAdaptWithSize(false);
        moreImage->setContentSize(getContentSize());
        moreImage->setAnchorPoint(Vec2(0, 0));
        addChild(moreImage);
        // Drops the placeholder picture an empty look may have left behind.
        removeBackGroundImage();
        setFocusEnabled(true);
        showContent(false);
        break;
    }
    default:
        break;
    }
}

void PicAndName::setPicture(const std::string& address) { picture->loadImage(address, nullptr, true); }

void PicAndName::setNameText(const std::string& text) {
    // Fitted to the tile's width at this moment, so the tile needs its final size before the name
    // is set. A later resize does not fit the text again.
    nameLabel->setString(Utils::fitTextToWidth(text, kNameFontSize, getContentSize().width));
}

std::string PicAndName::getNameText() const { return nameLabel->getString(); }

void PicAndName::setVideoList(std::vector<ptc::short_video_entity>* list, int position) {
    videoList = list;
    // Both list setters write the same index, so a tile given both lists keeps the position passed
    // last.
    index = position;
}

void PicAndName::setArenaVideoList(std::vector<ptc::arena_video_entity>* list, int position) {
    arenaVideoList = list;
    index = position;
}

// Stores the colours of the skin. The default skin leaves the placeholders white, which as a tint
// changes nothing; another skin without a more-videos colour falls back to the built-in one.
void PicAndName::applySkin(const ptc::skin& skin) {
    if (skin.skin_id() == "default") {
        noVideoColor = cocos2d::Color3B::WHITE;
        noRecentColor = cocos2d::Color3B::WHITE;
        moreVideoColor = Utils::parseColor3B(kMoreVideoColor);
    } else {
        const ptc::skin_color_entity& colors = skin.color();
        noVideoColor = Utils::parseColor3B(colors.no_video_placeholder());
        noRecentColor = Utils::parseColor3B(colors.no_recent_placeholder());
        moreVideoColor = Utils::parseColor3B(
            colors.more_video_placeholder().empty() ? std::string(kMoreVideoColor) : colors.more_video_placeholder());
    }
    // Colours reach the screen only through setType, so the current type is applied again.
    setType(type);
}

void PicAndName::open() {
    switch (type) {
    case kGame: {
        ptc::action_params_entity params;
        params.set_game_id(gameId);
        openPage(kActionGameDetail, PageParams::fromRecord(params));
        break;
    }
    case kShortVideo: {
        std::vector<ptc::short_video_entity>* list = videoList;
        // Copied with the list pointer so that the callback doesn't depend on the tile when it
        // runs.
        const int position = index;
        if (!list) return;
        Utils::quitVRModeBeforeJump([list, position] {
            const auto& makePlayer = profileHooks().makeShortVideoPlayer;
            push(makePlayer ? makePlayer(list, position) : nullptr);
        });
        break;
    }
    case kMoreVideos:
        openMoreVideos();
        break;
    case kArenaVideo: {
        // An index of -1, the value before any list is set, is turned away here, as is one past
        // the end.
        if (!arenaVideoList || index < 0 || index >= static_cast<int>(arenaVideoList->size())) return;
        // The callback owns this copy, so the range just checked still holds when it runs, even if
        // the page has changed its list by then.
        std::vector<ptc::arena_video_entity> copy = *arenaVideoList;
        const int position = index;
        Utils::quitVRModeBeforeJump([copy, position] {
            const std::string name = copy[static_cast<size_t>(position)].game_name();
            const auto& makePlayer = profileHooks().makeArenaVideoPlayer;
            push(makePlayer ? makePlayer(copy, position, name) : nullptr);
        });
        break;
    }
    default:
        break;
    }
}

// Opens the page of all videos. When the player has arena videos, the list must begin with the
// marker entry that stands for them, so it is put in front first.
void PicAndName::openMoreVideos() {
    if (arenaVideoList && !arenaVideoList->empty()) {
        if (!videoList) {
            // With no short-video list from the page, the tile makes one to hold the marker, and
            // keeps it alive because the page receives only a pointer.
            ownList = std::make_unique<std::vector<ptc::short_video_entity>>();
            videoList = ownList.get();
        }
        // The marker is recognised by its time of -2, so a second click on the tile doesn't insert
        // another one.
        if (videoList->empty() || videoList->front().convert_time() != kArenaEntryTime) {
            ptc::short_video_entity entry;
            entry.set_account_id(ownerAccountId);
            entry.set_convert_time(kArenaEntryTime);
            videoList->insert(videoList->begin(), entry);
        }
    }
    const auto& makeList = profileHooks().makeVideoList;
    if (!makeList) return;
    push(makeList(videoList, Utils::formatLocalized("userprofiel_videopage_title", ownerName)));
}

void PicAndName::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The press state may change before init has made the frame, hence the test.
    if (selectionFrame) selectionFrame->setVisible(false);
}

void PicAndName::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (selectionFrame) selectionFrame->setVisible(true);
}
