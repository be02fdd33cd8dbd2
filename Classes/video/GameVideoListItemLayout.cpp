/*
 * Builds all widgets of a cell once in init, then shows, hides and moves them in fill to suit the
 * tab type and the record. The grid reuses items, so whatever one entry changes has to be set
 * again or put back for the next. The records are pointers into the grid's lists and are not owned
 * here. They are read again in onEnter, so the grid must refill its items after a list has grown.
 */
#include "video/GameVideoListItemLayout.h"

#include <new>

#include "2d/CCLabelAtlas.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const cocos2d::Color3B kGold(255, 244, 66);

bool isPlainVideoTab(const std::string& type) { return type == "hot" || type == "new" || type == "fast"; }

// Game and stage titles: longer on the English and partner editions.
std::string cut(const std::string& text, int limit) {
    // Replaces the caller's limit altogether, so the 11 and 12 passed below both become 20 on
    // these editions.
    if (Utils::isEnglishChannel() || Utils::isPartnerChannel()) limit = 20;
    return Utils::truncateWithEllipsis(text, limit);
}

}  // namespace

GameVideoListItemLayout* GameVideoListItemLayout::create() {
    return createNode<GameVideoListItemLayout>();
}

bool GameVideoListItemLayout::init() {
    if (!Layout::init()) return false;
    video_cells::makeItem(this, Size(kWidth, kHeight));

    // The cover leaves a border of 5 inside this frame: 5 + 400 + 5 = 410 across, and 99 + 225 + 5
    // = 329 upwards.
    parts.background = video_cells::stretched(this, video_cells::kNormalFrame, false, Size(410, 329), Vec2::ZERO);
    highlightFrame = parts.background;
    parts.cover = video_cells::cover(this, Size(400, 225), Vec2(5, 99));

    newFlag = cocos2d::ui::ImageView::create("new_save_flag_icon.png", Widget::TextureResType::PLIST);
    // Anchored by its own top right corner to that of the 400 by 225 cover. As a child of the
    // cover it moves along when shorten lowers the cover.
    newFlag->setAnchorPoint(Vec2(1, 1));
    newFlag->setPosition(Vec2(400, 225));
    newFlag->setVisible(false);
    parts.cover->addChild(newFlag);

    parts.title = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(400, 30), Vec2(5, 54));
    // Shares the title's starting point. When it is shown, the title has to move right, which
    // placeGameTitle and showGame do.
    titleVipIcon = video_cells::badge(this, video_widgets::kVipIcon, Size(27, 27), Vec2(5, 54));
    video_cells::addCornerAndLines(this, parts);
    return true;
}

void GameVideoListItemLayout::fill(ptc::short_video_entity* shown, ptc::arena_video_entity* arena,
                                   ptc::tab_entity tab) {
    video = shown;
    arenaVideo = arena;
    tabType = tab.type();
    if (video) gameId = video->game_id();
    // showAdvert widens this line to 400, so the usual width is put back before each entry.
    parts.userLabel->setContentSize(Size(video_cells::kUserLineWidth, 26));
    // Clears the previous entry's picture from a reused item, so that it does not stand beside the
    // new texts while the new cover loads.
    parts.cover->loadTexture(video_cells::kDefaultCover, Widget::TextureResType::PLIST);
    if (!video) {
        if (arenaVideo) showArena();
        return;
    }
    // Set before the branches because they correct it: showGame and showStage hide the corner, and
    // showAdvert replaces its text.
    showCorner(video->short_game_name());
    if (tabType == "bygame" || tabType == "fight_video") {
        showGame();
    } else if (tabType == "rayman_challenge" || tabType == "darksoul_challenge") {
        showStage();
    } else {
        showVideo();
    }
}

void GameVideoListItemLayout::showCorner(const std::string& text) {
    parts.cornerText->setVisible(true);
    parts.cornerBackground->setVisible(true);
    parts.cornerText->setString(text);
    // Follows the change of text, as the corner is fitted anew for each string.
    video_cells::fitCorner(parts);
}

// Takes 39 off the frame and lowers the cover by the same 39, which keeps the border: 60 + 225 + 5
// = 290. Nothing here restores the full size, so a shortened item has to stay with tabs that
// shorten. Each grid keeps a single tab, which ensures that.
void GameVideoListItemLayout::shorten() {
    setContentSize(Size(410, 317));
    parts.background->setContentSize(Size(410, 290));
    parts.background->setPosition(Vec2::ZERO);
    parts.cover->setPosition(Vec2(5, 60));
}

// The uploader line and the right-hand text are reused for the game's counts of today's videos and
// of all its videos. A "fight_video" cell gets the same setup first, then loses both counts and
// has its title moved down into their place.
void GameVideoListItemLayout::showGame() {
    parts.cornerText->setVisible(false);
    parts.cornerBackground->setVisible(false);
    parts.thumbsIcon->setVisible(false);
    parts.cover->loadImage(video->title_pic(), nullptr, true);
    parts.userLabel->setPosition(Vec2(5, 14));
    parts.userLabel->setVisible(true);
    parts.userVipIcon->setVisible(false);
    parts.rightText->setVisible(true);

    parts.title->setString(cut(video->game_name(), video->vip_level() > 0 ? 11 : 12));
    placeGameTitle();
    parts.userLabel->setString(Utils::formatLocalized("gamevideo_today_lab", video->today_video_num()));
    parts.rightText->setString(Utils::formatLocalized("gamevideo_all_lab", video->video_num()));

    if (tabType != "fight_video") return;
    parts.userLabel->setVisible(false);
    parts.rightText->setVisible(false);
    shorten();
    titleVipIcon->setPosition(Vec2(5, 14));
    parts.title->setPosition(Vec2(video->vip_level() > 0 ? 42 : 5, 15));
}

// Lays out the title line from left to right: VIP icon, faith badge, name. Each part that is
// absent gives its room to the name.
void GameVideoListItemLayout::placeGameTitle() {
    const bool vip = video->vip_level() > 0;
    titleVipIcon->setVisible(vip);
    if (vip) titleVipIcon->loadTexture(video_widgets::vipIcon(video->svip_level()), Widget::TextureResType::PLIST);
    parts.title->setPosition(Vec2(vip ? 42 : 5, 54));
    parts.title->setContentSize(Size(vip ? 370 : 400, 30));

    const int faithLevel = video->faith_level();
    parts.faith.icon->setVisible(faithLevel > 0);
    parts.faith.digits->setVisible(false);
    if (faithLevel <= 0) return;
    parts.faith.digits->setString(Utils::format("%d", faithLevel));
    parts.faith.icon->setPosition(Vec2(vip ? titleVipIcon->getContentSize().width + 8 : 5, 70));
    AnyImageView* badge = parts.faith.icon;
    LabelFadeout* title = parts.title;
    // The name can be placed only when the badge's width is known, so that is done in this
    // callback. A badge 30 wide gives the name x = 75 and width 337 with a VIP icon, or x = 35 and
    // width 370 without. The callback captures the widgets themselves and copies vip, so it does
    // not read the record, which may have changed by then.
    video_widgets::sizeFaithBadge(parts.faith, video->faith_icon(), [badge, title, vip] {
        const float width = badge->getContentSize().width;
        title->setPosition(Vec2(width + (vip ? 45 : 5), 54));
        title->setContentSize(Size((vip ? 367 : 400) - width, 30));
    });
}

void GameVideoListItemLayout::showStage() {
    parts.cornerBackground->setVisible(false);
    parts.cornerText->setVisible(false);
    parts.thumbsIcon->setVisible(false);
    titleVipIcon->setVisible(false);
    parts.faith.icon->setVisible(false);
    parts.userVipIcon->setVisible(false);
    parts.userLabel->setVisible(false);
    parts.rightText->setVisible(false);
    parts.cover->loadImage(video->stage_pic_url(), nullptr, true);
    shorten();
    parts.title->setContentSize(Size(400, 30));
    parts.title->setString(cut(video->stage_title(), 12));
    parts.title->setPosition(Vec2(5, 15));
    // Stage cells are the only ones that switch the flag on; elsewhere it stays hidden as init
    // left it.
    newFlag->setVisible(video->new_flag() != 0);
}

void GameVideoListItemLayout::showVideo() {
    parts.cover->loadImage(video->short_pic(), nullptr, true);
    titleVipIcon->setVisible(false);
    parts.title->setContentSize(Size(400, 30));
    parts.title->setPosition(Vec2(5, 54));
    parts.title->setString(video->video_name());
    video_cells::showUploader(parts, video->nickname(), video->vip_level(), video->svip_level(),
                              video->faith_level(), video->faith_icon());

    // An entry without a positive id is an advert. A tab type that none of the branches knows is
    // shown in the advert form as well.
    if (video->id() <= 0 || !isPlainVideoTab(tabType)) {
        showAdvert();
        return;
    }
    if (tabType == "new") {
        parts.thumbsIcon->setVisible(false);
        parts.rightText->setVisible(true);
        const int32_t converted = static_cast<int32_t>(video->convert_time());
        // Both times count as the same day when formatDate gives the same text for them. Today's
        // videos then show the time of day, older ones the month and day.
        const bool today = Utils::formatDate(converted) == Utils::formatDate(Utils::getTime());
        parts.rightText->setString(today ? Utils::formatTime(converted) : Utils::formatMonthDay(converted));
    } else {
        // The count shown is the sum of both kinds of thumbs: 3 inner and 4 outer show as 7.
        video_cells::showThumbs(parts, video->inner_thumb_up() + video->outer_thumb_up(), getContentSize().width, 10);
    }
}

// Runs after showUploader and overrides it, so the order in showVideo matters. The texts trade
// places: the game's short name becomes the title, and the video's name goes to the line below,
// which may take the full 400 because the right-hand text is hidden.
void GameVideoListItemLayout::showAdvert() {
    parts.faith.icon->setVisible(false);
    parts.thumbsIcon->setVisible(false);
    parts.rightText->setVisible(false);
    parts.userVipIcon->setVisible(false);
    showCorner(Utils::getString("ad_lab_vip_not_at_tips"));
    parts.title->setString(video->short_game_name());
    parts.userLabel->setVisible(true);
    parts.userLabel->setTextColor(cocos2d::Color3B(188, 188, 188));
    parts.userLabel->setPosition(Vec2(5, 14));
    parts.userLabel->setContentSize(Size(400, 26));
    parts.userLabel->setString(video->video_name());
}

void GameVideoListItemLayout::showArena() {
    showCorner(arenaVideo->short_game_name());
    // The second player is taken whenever the first is not the owner, so also when the owner's id
    // matches neither of them.
    const bool firstOwns = arenaVideo->p1_account_info().account_id() == arenaVideo->video_owner();
    const ptc::fight_account_entity& owner =
        firstOwns ? arenaVideo->p1_account_info() : arenaVideo->p2_account_info();
    parts.cover->loadImage(arenaVideo->short_pic(), nullptr, true);
    titleVipIcon->setVisible(false);
    parts.title->setContentSize(Size(400, 30));
    parts.title->setPosition(Vec2(5, 54));
    parts.title->setString(arenaVideo->video_name());
    video_cells::showUploader(parts, owner.nickname(), owner.vip_level(), owner.svip_level(), owner.faith_level(),
                              owner.faith_icon());
    if (arenaVideo->game_id() > 0) {
        refreshCounts();
        return;
    }
    // An arena entry without a game is an advert slot: it keeps its own
    // title and owner line, without badge or count.
    parts.faith.icon->setVisible(false);
    parts.thumbsIcon->setVisible(false);
    parts.rightText->setVisible(false);
    parts.cornerText->setString(Utils::getString("ad_lab_vip_not_at_tips"));
    video_cells::fitCorner(parts);
}

// Runs when the table puts the item on screen and again when a covering page closes, so the stored
// record has to be valid at both moments.
void GameVideoListItemLayout::onEnter() {
    Layout::onEnter();
    refreshCounts();
}

void GameVideoListItemLayout::refreshCounts() {
    // The player works on the same records, so its thumbs show on return.
    if (arenaVideo) {
        const bool counted = arenaVideo->game_id() > 0;
        parts.thumbsIcon->setVisible(counted);
        parts.rightText->setVisible(counted);
        if (counted) {
            video_cells::showThumbs(parts, arenaVideo->inner_thumb_up() + arenaVideo->outer_thumb_up(),
                                    getContentSize().width, 10);
        }
    } else if (video && (tabType == "fast" || tabType == "hot")) {
        const bool counted = video->id() > 0;
        parts.thumbsIcon->setVisible(counted);
        parts.rightText->setVisible(counted);
        if (counted) {
            video_cells::showThumbs(parts, video->inner_thumb_up() + video->outer_thumb_up(), getContentSize().width,
                                    10);
        }
    }
}

// Passes on both gaining and losing the highlight; the grid's callback acts only on the gain.
void GameVideoListItemLayout::onHighlightChanged(bool highlighted) {
    if (focusCallback) focusCallback(highlighted, this);
}
