/*
 * Draws the fighters over the video from positions that come with the record as text. build
 * creates the widgets once and must run before refresh, which uses them without checking. Each
 * refresh moves the VS mark, then handles both sides through refreshSide, which parses the places,
 * loads pictures, lines up the badges and rebuilds the star column. Nothing of the record is
 * stored: the widgets themselves are the only state carried from one video to the next.
 */
#include "video/ArenaVsOverlay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr float kBadgeGap = 8;
// The badge is anchored at its middle, the VIP icon at its bottom. Half of kVipSide brings the two
// onto the same centre line.
constexpr float kFaithRise = 16;
// From the score icon's point to the score text: a fixed step, not measured from the icon.
constexpr float kScoreGap = 43;
constexpr float kVipSide = 32;
constexpr float kColumnWidth = 78;
constexpr float kStarStep = 32.5f;
constexpr float kFirstStarDrop = 58;
constexpr float kStarPitch = 28;
constexpr float kStarScale = 0.734f;
// -1: the left side's lines grow to the left of their points; +1: the right's to the right.
constexpr float kDirection[2] = {-1, +1};
constexpr float kColumnX[2] = {86, 1356};
constexpr float kColumnTop = 790;
// With this many stars the last one's top is at 790 - 58 - 19 * 28 = 200 on the surface.
constexpr int kMaxStars = 20;

// Accepts a whole text as a decimal number from -100000 to 100000 and leaves value alone on
// failure. "-12" passes; "12.5", "12 " and "abc" fail because strtol stops before the end. Leading
// blanks are skipped by strtol and so allowed.
bool wholeNumber(const std::string& text, float& value) {
    if (text.empty()) return false;
    // strtol reports overflow through errno but never resets it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || parsed < -100000 || parsed > 100000) return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace

// point is written only when both halves are good, so a caller's earlier value survives a bad
// text. "960,540" gives (960, 540); "960" and "960,5.5" are refused.
bool ArenaVsOverlay::parsePoint(const std::string& text, Vec2& point) {
    std::vector<std::string> pieces;
    if (Utils::split(text, ",", pieces) != 2) return false;
    float x = 0;
    float y = 0;
    if (!wholeNumber(pieces[0], x) || !wholeNumber(pieces[1], y)) return false;
    point = Vec2(x, y);
    return true;
}

// The VS mark is added first, so the fighters' widgets are drawn over it where they overlap.
void ArenaVsOverlay::build(cocos2d::Node* surface) {
    vsMark = ImageView::create("image/game_battle_vs.png");
    vsMark->ignoreContentAdaptWithSize(false);
    vsMark->setContentSize(Size(77, 87));
    vsMark->setAnchorPoint(Vec2(0.5f, 0.5f));
    surface->addChild(vsMark);
    buildSide(surface, 0);
    buildSide(surface, 1);
}

// Makes one side's widgets without their real places, which refreshSide sets from the record. The
// anchor's x is 1 on the left and 0 on the right, so texts grow away from the point they are
// given.
void ArenaVsOverlay::buildSide(cocos2d::Node* surface, int hand) {
    Side& side = sides[hand];
    const float cornerX = hand == 0 ? 1.0f : 0.0f;
    side.avatar = video_widgets::makeRoundAvatar(surface, Vec2::ZERO, 75, 87);
    side.nickname = video_widgets::makeText(surface, 30, Vec2(cornerX, 0), Vec2::ZERO);
    side.vipIcon = ImageView::create(video_widgets::kSvipIcon, kSheet);
    side.vipIcon->ignoreContentAdaptWithSize(false);
    side.vipIcon->setContentSize(Size(kVipSide, kVipSide));
    side.vipIcon->setAnchorPoint(Vec2(cornerX, 0));
    surface->addChild(side.vipIcon);
    side.faith = video_widgets::makeFaithBadge(surface, Vec2(cornerX, 0.5f));
    side.scoreIcon = ImageView::create("task_item_user_title_icon.png", kSheet);
    side.scoreIcon->setAnchorPoint(Vec2(cornerX, 0));
    surface->addChild(side.scoreIcon);
    side.score = video_widgets::makeText(surface, 30, Vec2(cornerX, 0), Vec2::ZERO);
    side.ninjaColumn = cocos2d::ui::Layout::create();
    side.ninjaColumn->setAnchorPoint(Vec2(0.5f, 1));
    // The column's place is fixed and not read from the record. Anchored at its top, it hangs down
    // from kColumnTop whatever its height.
    side.ninjaColumn->setPosition(Vec2(kColumnX[hand], kColumnTop));
    surface->addChild(side.ninjaColumn);
}

void ArenaVsOverlay::refresh(const ptc::arena_video_entity& video, int arenaSource) {
    const ptc::fight_screen_pos_entity places = video.fight_screen_pos();
    Vec2 point;
    // An empty or malformed place leaves the mark where it is.
    if (!places.vs().empty() && parsePoint(places.vs(), point)) vsMark->setPosition(point);
    // Without the left avatar's place the record names no VS screen.
    if (places.p1().avatar().empty()) return;
    refreshSide(0, video.p1_account_info(), places.p1(), video, arenaSource);
    refreshSide(1, video.p2_account_info(), places.p2(), video, arenaSource);
}

void ArenaVsOverlay::refreshSide(int hand, const ptc::fight_account_entity& player,
                                 const ptc::fight_player_entity& places, const ptc::arena_video_entity& video,
                                 int arenaSource) {
    Side& side = sides[hand];
    const float direction = kDirection[hand];
    const bool vip = player.vip_level() > 0;
    const bool faith = player.faith_level() > 0;
    // A place that is not "x,y" leaves its widgets where they stand.
    Vec2 avatarAt;
    Vec2 nameAt;
    Vec2 scoreAt;
    const bool hasAvatar = parsePoint(places.avatar(), avatarAt);
    const bool hasName = parsePoint(places.nickname(), nameAt);
    const bool hasScore = parsePoint(places.score(), scoreAt);

    side.avatar.frame->loadTexture(video_widgets::avatarFrame(player.vip_level(), player.svip_level()), kSheet);
    side.vipIcon->loadTexture(vip ? video_widgets::vipIcon(player.svip_level()) : video_widgets::kVipIcon, kSheet);
    // Holds the icon at 32 by 32 whatever the texture just loaded measures, so the width used for
    // lining up below stays constant.
    side.vipIcon->ignoreContentAdaptWithSize(false);
    side.vipIcon->setContentSize(Size(kVipSide, kVipSide));
    if (hasAvatar) {
        side.avatar.frame->setPosition(avatarAt);
        side.avatar.clip->setPosition(avatarAt);
        side.avatar.titleFrame->setPosition(avatarAt);
    }
    if (hasName) side.vipIcon->setPosition(nameAt);
    side.vipIcon->setVisible(vip);
    side.faith.icon->setVisible(faith);
    side.nickname->setTextColor(cocos2d::Color4B(video_widgets::nicknameColour(player.vip_level())));

    Text* nickname = side.nickname;
    cocos2d::ui::ImageView* vipIcon = side.vipIcon;
    AnyImageView* faithIcon = side.faith.icon;
    // The nickname beside its badges, from the sizes of the moment.
    const auto placeNickname = [nickname, vipIcon, faithIcon, direction, nameAt, vip, faith] {
        const float v = vip ? vipIcon->getContentSize().width + kBadgeGap : 0;
        const float f = faith ? faithIcon->getContentSize().width + kBadgeGap : 0;
        nickname->setPosition(Vec2(nameAt.x + direction * (v + f), nameAt.y));
    };
    if (hasName) placeNickname();
    if (faith) {
        side.faith.digits->setString(std::to_string(player.faith_level()));
        if (hasName) {
            // The badge comes after the VIP icon if there is one: from x 500 that is 460 on the
            // left and 540 on the right.
            const float x = vip ? nameAt.x + direction * (kBadgeGap + vipIcon->getContentSize().width) : nameAt.x;
            faithIcon->setPosition(Vec2(x, nameAt.y + kFaithRise));
        }
        // The badge's width can change with its picture, so the nickname is placed again on the
        // callback. hasName is checked there too, since nameAt is only (0, 0) when the place could
        // not be parsed.
        video_widgets::sizeFaithBadge(side.faith, player.faith_icon(), [placeNickname, hasName] {
            if (hasName) placeNickname();
        });
    }
    if (hasScore) {
        side.scoreIcon->setPosition(scoreAt);
        side.score->setPosition(Vec2(scoreAt.x + direction * kScoreGap, scoreAt.y));
    }
    side.avatar.avatar->loadImage(player.avatar(), nullptr, true);
    side.avatar.titleFrame->loadImage(
        video_widgets::titlePicture(player.account_title_image(), player.account_title_gif_image()), nullptr, true);
    side.avatar.titleFrame->setVisible(!player.account_title_image().empty());

    std::string name = player.nickname();
    // The tag goes on the outer end, before a left name and after a right one, so the name itself
    // stays next to its badges.
    if (arenaSource == kOwnVideos && player.account_id() == video.video_owner()) {
        const std::string tag = Utils::getString("my_arena_video_author");
        name = hand == 0 ? tag + name : name + tag;
    }
    // Setting the text after placing it is fine: the position depends on the badges alone, and the
    // anchor holds the inner edge still.
    side.nickname->setString(name);
    side.score->setString(Utils::format("%d", player.score()));
    refreshNinjaColumn(side, player);
}

void ArenaVsOverlay::refreshNinjaColumn(Side& side, const ptc::fight_account_entity& player) {
    // The column is rebuilt on each refresh, so stars of the previous video must go first, also
    // when the new player has none.
    side.ninjaColumn->removeAllChildren();
    // A column is a few stars high; a wild count from the server stays on screen.
    const int stars = std::min(player.star_level(), kMaxStars);
    // Without stars the column stays empty, and the token is left out with them.
    if (stars <= 0) return;
    const float height = kStarStep * static_cast<float>(stars);
    side.ninjaColumn->ignoreContentAdaptWithSize(false);
    side.ninjaColumn->setContentSize(Size(kColumnWidth, height));
    auto* token = ImageView::create("ninja_token_icon.png", kSheet);
    token->setAnchorPoint(Vec2(0.5f, 1));
    // Children are placed down from the column's height, which is itself pinned to kColumnTop. The
    // height cancels out: the token's top is at 790 on the surface and the star tops at 732, 704,
    // 676 and so on.
    token->setPosition(Vec2(kColumnWidth / 2, height));
    // A hidden token still keeps its room; the stars do not move up.
    token->setVisible(player.use_token() == 1);
    side.ninjaColumn->addChild(token);
    for (int i = 0; i < stars; ++i) {
        auto* star = ImageView::create("ninja_star_icon.png", kSheet);
        star->setAnchorPoint(Vec2(0.5f, 1));
        star->setScale(kStarScale);
        star->setPosition(Vec2(kColumnWidth / 2, height - kFirstStarDrop - kStarPitch * static_cast<float>(i)));
        side.ninjaColumn->addChild(star);
    }
}
