/*
 * Shows games that can be watched, mixed with adverts, as a sorted grid of reused tiles.
 * setGames() trims, sorts and stores the entries, then dealToRows() gives each row the index of
 * its first entry and the row's tiles take theirs through setData(). A tile builds its parts once
 * in init() under tags; setData() finds them by tag, switches and refills them, and keeps a copy
 * of the entry. onClick() works from that copy: it opens an advert, refuses a full game or starts
 * watching.
 */
#include "battle/ObverseGameList.h"

#include <algorithm>
#include <new>
#include <optional>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "battle/ListRows.h"
#include "battle/RoomItem.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "lobby/LobbyHooks.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "ui/AnyImageView.h"
#include "ui/CocosGUI.h"
#include "ui/LabelFadeout.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kTileSize(412, 295);
const Size kCoverSize(400, 225);
constexpr float kBadgeHeight = 40;
constexpr float kVipSide = 36;
// The statistic's source of an advert entry of the spectate list.
constexpr int kAdFlowSpectateList = 8;

int levelOf(int regionId) {
    // An id that is not found is treated like a region without a measurement.
    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    const int kbps = region ? region->last_speed_test().kbps() : -1;
    // A region never measured sorts after every measured one.
    return kbps < 0 ? 5 : Utils::getSpeedLevel(kbps);
}

void addMark(cocos2d::Node* parent, int tag, const char* frame, const Vec2& anchor, const Vec2& at) {
    auto* mark = cocos2d::Sprite::createWithSpriteFrameName(frame);
    // A frame missing from the sheet leaves the mark out; show() then finds no child under the tag
    // and does nothing.
    if (!mark) return;
    mark->setTag(tag);
    mark->setAnchorPoint(anchor);
    mark->setPosition(at);
    parent->addChild(mark);
}

// Accepts a null parent, so setData() can pass its cover without checking it.
void show(cocos2d::Node* parent, int tag, bool visible) {
    if (cocos2d::Node* child = parent ? parent->getChildByTag(tag) : nullptr) child->setVisible(visible);
}

} // namespace

// The touch record starts with all four positions absent.
ObverseGameItem::ObverseGameItem() = default;

ObverseGameItem::~ObverseGameItem() = default;

ObverseGameItem* ObverseGameItem::create() {
    return createNode<ObverseGameItem>();
}

bool ObverseGameItem::init() {
    if (!Button::init("image/gamelist_item_normal.png", "image/gamelist_item_select.png", "", TextureResType::LOCAL)) {
        return false;
    }
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(kTileSize);

    AnyImageView* cover = AnyImageView::create();
    if (!cover) return false;
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(kCoverSize);
    cover->setAnchorPoint(Vec2(0, 1));
    cover->setPosition(Vec2(6, 290));
    cover->setTag(kTagCover);
    addChild(cover);
    auto* shade = ImageView::create("image/obverselist_game_time_shade.png");
    shade->setContentSize(kCoverSize);
    shade->setAnchorPoint(Vec2::ZERO);
    shade->setTag(kTagTimeShade);
    // Shade and playing time are children of the cover, so their tags must be looked up there and
    // not on the tile.
    cover->addChild(shade);
    auto* time = cocos2d::Label::createWithSystemFont("", "", 26);
    time->setAnchorPoint(Vec2::ZERO);
    time->setPosition(Vec2(6, 10));
    time->setTag(kTagTimeLabel);
    cover->addChild(time);

    auto* vip = ImageView::create();
    vip->ignoreContentAdaptWithSize(false);
    // Ends before the title at x 50, level with its line: at 64 square the
    // badge covered the title's first character.
    vip->setContentSize(Size(kVipSide, kVipSide));
    vip->setAnchorPoint(Vec2::ZERO);
    vip->setPosition(Vec2(10, 16));
    vip->setTag(kTagVip);
    addChild(vip);
    LabelFadeout* title = LabelFadeout::create();
    if (!title) return false;
    title->setFontSize(32);
    title->setAnchorPoint(Vec2::ZERO);
    title->setTag(kTagTitle);
    addChild(title);
    auto* quality = ImageView::create();
    quality->setAnchorPoint(Vec2(1, 0));
    quality->setPosition(Vec2(406, 65));
    quality->setTag(kTagQuality);
    addChild(quality);
    addMark(this, kTagFull, "room_full.png", Vec2(1, 1), Vec2(406, 290));
    addMark(this, kTagRoom, "common_room_icon.png", Vec2(0, 1), Vec2(6, 290));

    auto* badge = ImageView::create("gameitem_superscript_bk.png", TextureResType::PLIST);
    badge->setScale9Enabled(true);
    badge->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    badge->ignoreContentAdaptWithSize(false);
    badge->setContentSize(Size(91, kBadgeHeight));
    badge->setAnchorPoint(Vec2(1, 0));
    // The same corner as the quality mark. setData() shows the mark for games and the badge for
    // adverts, so the two do not meet.
    badge->setPosition(Vec2(406, 65));
    badge->setTag(kTagBadge);
    badge->setVisible(false);
    addChild(badge);
    auto* badgeText = cocos2d::ui::Text::create("", "", 26);
    badgeText->setTextColor(cocos2d::Color4B::WHITE);
    badgeText->setPosition(Vec2(45.5f, 20));
    badge->addChild(badgeText);
    // The width is known only once the text is set, so the badge is sized and the text centred
    // afterwards: a text 80 wide gives a badge of 100 with the text at 50.
    badgeText->setString(Utils::getString("ad_lab_vip_not_at_tips"));
    badge->setContentSize(Size(badgeText->getContentSize().width + 20, kBadgeHeight));
    badgeText->setPosition(Vec2(badge->getContentSize().width / 2, 20));

    // Records where the press began and ended, cut to whole numbers, for the advert click. cocos2d
    // reports ENDED before it calls the click listener, so onClick() already finds the end
    // position.
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) {
        if (type == TouchEventType::BEGAN) {
            touch.set_down_x(static_cast<int>(getTouchBeganPosition().x));
            touch.set_down_y(static_cast<int>(getTouchBeganPosition().y));
        } else if (type == TouchEventType::ENDED) {
            touch.set_up_x(static_cast<int>(getTouchEndPosition().x));
            touch.set_up_y(static_cast<int>(getTouchEndPosition().y));
        }
    });
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    return true;
}

bool ObverseGameItem::isFull(const ObservableGame& game) {
    // -1: the lobby sets no limit.
    return game.maxObservers >= 0 && static_cast<int>(game.otherPlayers.size()) >= game.maxObservers;
}

const char* ObverseGameItem::qualityFrameOf(int regionId) {
    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    const int kbps = region ? region->last_speed_test().kbps() : -1;
    // An unknown or unmeasured region shows an empty picture rather than a bad rating.
    if (kbps < 0) return "general_empty.png";
    // Levels count from 1 but the frames from 0, so level 2 takes the frame ending in 1. Levels
    // from 4 up share the last frame.
    switch (Utils::getSpeedLevel(kbps)) {
    case 1: return "obverse_server_quality_0.png";
    case 2: return "obverse_server_quality_1.png";
    case 3: return "obverse_server_quality_2.png";
    default: return "obverse_server_quality_3.png";
    }
}

void ObverseGameItem::setData(const ObservableGame* shown) {
    // A slot past the end of the list: the tile is only hidden and keeps its old entry.
    if (!shown) {
        setVisible(false);
        return;
    }
    auto* cover = dynamic_cast<AnyImageView*>(getChildByTag(kTagCover));
    // The tile may have shown an advert before, so badge and shade are put back to the state for a
    // game first.
    show(this, kTagBadge, false);
    show(cover, kTagTimeShade, true);
    if (cover) {
        if (!shown->game.picture2.empty()) {
            // A live picture changes all the time: never from the cache.
            cover->loadImage(shown->game.picture2, [](int, const std::string&) {}, false);
        } else {
            cover->loadImage(shown->game.picture, nullptr, true);
        }
    }
    auto* title = dynamic_cast<LabelFadeout*>(getChildByTag(kTagTitle));
    if (title) title->setString(shown->game.name);
    // Both placements end at x 410: 50 + 360 beside an icon, 10 + 400 without one.
    const auto placeTitle = [title](bool besideIcon) {
        if (!title) return;
        title->setPosition(besideIcon ? Vec2(50, 16) : Vec2(10, 16));
        title->setContentSize(besideIcon ? Size(360, 32) : Size(400, 32));
    };
    const bool isGame = shown->game.gameId >= 1;
    // Turns the parts that only games have on or off together; for a game, the branch below then
    // narrows down icon, full and room marks.
    for (int tag : {kTagFull, kTagRoom, kTagQuality, kTagVip}) show(this, tag, isGame);
    show(cover, kTagTimeLabel, isGame);
    if (!isGame) {
        show(cover, kTagTimeShade, false);
        show(this, kTagBadge, true);
        placeTitle(false);
    } else {
        if (auto* time = dynamic_cast<cocos2d::Label*>(cover ? cover->getChildByTag(kTagTimeLabel) : nullptr)) {
            time->setString(RoomItem::playTimeOf(shown->playSeconds));
        }
        auto* vip = dynamic_cast<ImageView*>(getChildByTag(kTagVip));
        const char* vipFrame = shown->game.svipLevel >= 1 ? "svip_icon.png"
                               : shown->game.vipLevel >= 1 ? "vip_icon.png"
                                                           : nullptr;
        if (vip) {
            vip->setVisible(vipFrame != nullptr);
            if (vipFrame) vip->loadTexture(vipFrame, TextureResType::PLIST);
        }
        placeTitle(vipFrame != nullptr);
        if (auto* quality = dynamic_cast<ImageView*>(getChildByTag(kTagQuality))) {
            quality->loadTexture(qualityFrameOf(shown->regionId), TextureResType::PLIST);
        }
        show(this, kTagFull, isFull(*shown));
        show(this, kTagRoom, shown->gameMode == 3 || shown->gameMode == 4);
    }
    setVisible(true);
    // Copied, because the pointer leads into the list's own vector, which the next setGames()
    // overwrites.
    game = *shown;
}

void ObverseGameItem::onClick() {
    // Adverts must be handled first, as they have no game to watch. The check for a full game uses
    // the numbers of the last setData().
    if (game.game.gameId < 1) {
        Utils::reportAdFlow(kAdFlowSpectateList);
        System::onAdvertClick(game.game.picture, touch.toJsonString());
        return;
    }
    if (isFull(game)) {
        ToastManager::showKey("obverselist_game_full");
        return;
    }
    if (lobbyHooks().startWatchChain) lobbyHooks().startWatchChain(game, std::nullopt);
}

ObverseGameListItem* ObverseGameListItem::create() {
    return createNode<ObverseGameListItem>();
}

bool ObverseGameListItem::init() {
    // Fails as soon as one tile cannot be made, so a finished row has all three and setGames() can
    // use getTile() without a check.
    return Layout::init() && addGridTiles(this, [] { return ObverseGameItem::create(); });
}

ObverseGameItem* ObverseGameListItem::getTile(int tag) const {
    return dynamic_cast<ObverseGameItem*>(getChildByTag(tag));
}

ObverseGameList* ObverseGameList::create() {
    return createNode<ObverseGameList>();
}

ObverseGameList::~ObverseGameList() = default;

void ObverseGameList::setUpGrid(cocos2d::ui::ListView* list) {
    list->setItemsMargin(41);
    list->setContentSize(Size(1335, 875));
    list->setVisibleFalseWhenCannotSee(true);
    list->setStayPosition(true);
}

bool ObverseGameList::init() {
    if (!ListView::init()) return false;
    setUpGrid(this);
    return true;
}

// Faster regions come first, whatever the playing time. Within a level, a game running for 600
// seconds precedes one of 60, and equal times fall back to the higher id. Two entries alike in all
// three give false both ways, as std::sort requires.
bool ObverseGameList::comesBefore(const ObservableGame& a, const ObservableGame& b) {
    const int aLevel = levelOf(a.regionId);
    const int bLevel = levelOf(b.regionId);
    if (aLevel != bLevel) return aLevel < bLevel;
    if (a.playSeconds != b.playSeconds) return a.playSeconds > b.playSeconds;
    return a.game.gameId > b.game.gameId;
}

void ObverseGameList::setGames(std::vector<ObservableGame>& shown, bool jumpToTop) {
    // Works on the caller's vector, which comes back cut and sorted. The cut is made first, so the
    // entries kept are the first kMaxGames as delivered, and only those are ranked.
    if (shown.size() > kMaxGames) shown.resize(kMaxGames);
    std::sort(shown.begin(), shown.end(), comesBefore);
    // Must be stored before dealing, since gameAt() hands out pointers into this member.
    games = shown;
    const auto gameAt = [this](size_t i) { return i < games.size() ? &games[i] : nullptr; };
    dealToRows(
        this, games.size(), ObverseGameListItem::kTiles, [] { return ObverseGameListItem::create(); },
        [&](Widget* widget, size_t first) {
            auto* row = static_cast<ObverseGameListItem*>(widget);
            // With seven games the third row gets the last one in tile 1 and null for tiles 2 and
            // 3, which hide.
            for (int i = 0; i < ObverseGameListItem::kTiles; ++i) row->getTile(i + 1)->setData(gameAt(first + i));
        });
    // The parameter hides the method of the same name, hence the explicit this.
    if (jumpToTop) this->jumpToTop();
}
