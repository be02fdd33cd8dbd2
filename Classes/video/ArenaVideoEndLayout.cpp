/*
 * Shows the outcome of an arena fight from one video record. init lays out both sides with
 * placeholder pictures and no player data, using kSides so that one buildSide and one fillSide
 * serve both fighters. The first onEnter then runs fill, which writes the record into the widgets,
 * hooks up the profile buttons, places the winner's mark and starts the slide. The order inside
 * fill matters: the winner's mark is placed from the width of a score text, so both sides must be
 * filled first.
 */
#include "video/ArenaVideoEndLayout.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

// Pictures named together with this type are looked up as frames of a loaded sprite sheet; the
// board's pictures are given without it and load as files of their own.
constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;

// The VS board is drawn at this size whatever its picture's, so the
// fighters stand where they belong even before the picture is there.
const Size kBoardSize(1440, 480);

// Where each side's widgets stand on the board (the left side, then the
// right, which mirrors it around the board's middle).
struct SideLayout {
    // These x values are on the board, except buttonX, which is on the panel. The board is as wide
    // as the panel and centred on it, so both count x from the same left edge; only y differs, by
    // the 282 the board is raised.
    float avatarX;
    float anchorX;        // of the nickname, VIP icon, score and its icon
    float nicknameX;      // with a VIP icon
    float plainNicknameX; // without one (and where the faith badge starts)
    float mottoBubbleX;
    float mottoBubbleAnchorX;
    // The stretchable part of the bubble picture as x, y, width, height. The left bubble stretches
    // between x 20 and 40, the right one between 80 and 100, so the ends outside that strip keep
    // their shape.
    Rect mottoCaps;
    cocos2d::TextHAlignment mottoAlignment;
    float buttonX;
    float direction;      // -1: the line grows to the left
};

// Index 0 is the left fighter, as in the sides array; the two must keep the same order.
const SideLayout kSides[2] = {
    {596, 1, 471, 516, 69, 0, Rect(20, 3, 20, 110), cocos2d::TextHAlignment::RIGHT, 210, -1},
    {851, 0, 977, 931, 1371, 1, Rect(80, 3, 20, 110), cocos2d::TextHAlignment::LEFT, 933, +1},
};

constexpr float kAvatarY = 320;
constexpr float kNameY = 331;
constexpr float kFaithY = 347;
constexpr float kScoreY = 270;
constexpr float kWinnerY = 286;
// Space between the score's outer edge and the winner's mark.
constexpr float kWinnerGap = 21;
// Space between neighbours on the nickname line: VIP icon, faith badge, nickname.
constexpr float kBadgeGap = 8;

// The event is sent even when the profile page can't be created; in that case no scene is pushed.
void openProfile(int accountId) {
    System::sendAnalyticsEvent(ArenaVideoEndLayout::kAnalyticsEvent);
    if (auto* page = UserProfileScene::create(accountId)) cocos2d::Director::getInstance()->pushScene(page);
}

}  // namespace

ArenaVideoEndLayout* ArenaVideoEndLayout::create(ptc::arena_video_entity video) {
    return createNode<ArenaVideoEndLayout>(std::move(video));
}

bool ArenaVideoEndLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = video_widgets::makeEndPanelPlate(this, kWidth, kHeight);

    board = ImageView::create(kBoardPicture);
    board->setScale9Enabled(true);
    // Keeps the fixed size when fill loads the other picture; otherwise the board would take on
    // the size of the new texture.
    board->ignoreContentAdaptWithSize(false);
    board->setContentSize(kBoardSize);
    board->setAnchorPoint(Vec2(0.5f, 0));
    board->setPosition(Vec2(720, 282));
    addChild(board);

    buildSide(Hand::Left);
    buildSide(Hand::Right);

    // Stays hidden until fill knows whose score it belongs beside.
    winnerIcon = ImageView::create("arenavideo_win_icon.png", kSheet);
    winnerIcon->setVisible(false);
    board->addChild(winnerIcon);
    needsFill = true;
    return true;
}

// Creates one fighter's widgets at their resting places. The anchor pins the edge nearest the
// avatar: a left nickname 200 wide at x 471 covers 271 to 471, a right one at 977 covers 977 to
// 1177, so longer names grow away from the middle.
void ArenaVideoEndLayout::buildSide(Hand hand) {
    const SideLayout& at = kSides[hand == Hand::Left ? 0 : 1];
    Side& side = sides[hand == Hand::Left ? 0 : 1];
    const Vec2 corner(at.anchorX, 0);
    side.avatar = video_widgets::makeRoundAvatar(board, Vec2(at.avatarX, kAvatarY), 118, 136);
    side.nickname = video_widgets::makeText(board, 30, corner, Vec2(at.nicknameX, kNameY));
    // Only a first picture: fillSide loads the one for the player's level or hides the icon.
    side.vipIcon = ImageView::create(video_widgets::kSvipIcon, kSheet);
    side.vipIcon->setAnchorPoint(corner);
    side.vipIcon->setPosition(Vec2(at.plainNicknameX, kNameY));
    board->addChild(side.vipIcon);
    side.faith = video_widgets::makeFaithBadge(board, Vec2(at.anchorX, 0.5f));
    side.faith.icon->setPosition(Vec2(at.plainNicknameX, kFaithY));
    side.scoreIcon = ImageView::create("task_item_user_title_icon.png", kSheet);
    side.scoreIcon->setAnchorPoint(corner);
    side.scoreIcon->setPosition(Vec2(at.plainNicknameX, kScoreY));
    board->addChild(side.scoreIcon);
    side.score = video_widgets::makeText(board, 30, corner, Vec2(at.nicknameX, kScoreY));

    side.mottoBubble = ImageView::create("arenavideo_end_motto_bk.png", kSheet);
    side.mottoBubble->setScale9Enabled(true);
    side.mottoBubble->setCapInsets(at.mottoCaps);
    side.mottoBubble->ignoreContentAdaptWithSize(false);
    side.mottoBubble->setContentSize(Size(586, 174));
    side.mottoBubble->setAnchorPoint(Vec2(at.mottoBubbleAnchorX, 0));
    side.mottoBubble->setPosition(Vec2(at.mottoBubbleX, 69));
    board->addChild(side.mottoBubble);
    // The motto hangs from its top left corner at (21, 138) and wraps in a fixed 546 by 123 area.
    // That covers x 21 to 567 and y 15 to 138, inside the 586 by 174 bubble.
    side.motto = video_widgets::makeText(side.mottoBubble, 30, Vec2(0, 1), Vec2(21, 138));
    side.motto->ignoreContentAdaptWithSize(false);
    side.motto->setTextAreaSize(Size(546, 123));
    side.motto->setTextHorizontalAlignment(at.mottoAlignment);

    side.profileButton = video_widgets::makeButton(Utils::getString("game_player_infomation"));
    side.profileButton->setPosition(Vec2(at.buttonX, 94));
    side.profileButton->setSwallowTouches(true);
    // Added to the panel and not to the board: y 94 lies below the board's lower edge at 282.
    addChild(side.profileButton);
}

void ArenaVideoEndLayout::onEnter() {
    Layout::onEnter();
    if (!needsFill) return;
    // Cleared before filling, so entering the scene again neither adds the listeners twice nor
    // repeats the slide.
    needsFill = false;
    fill();
}

void ArenaVideoEndLayout::fill() {
    fillSide(Hand::Left, video.p1_account_info());
    fillSide(Hand::Right, video.p2_account_info());
    System::sendAnalyticsEvent(kAnalyticsEvent);
    const int leftId = video.p1_account_info().account_id();
    const int rightId = video.p2_account_info().account_id();
    // The listeners keep copies of the ids, so they need neither the panel nor its record when
    // clicked.
    sides[0].profileButton->addClickEventListener([leftId](cocos2d::Ref*) { openProfile(leftId); });
    sides[1].profileButton->addClickEventListener([rightId](cocos2d::Ref*) { openProfile(rightId); });

    // The left fighter won, or else (no winner named included) the right one.
    const Side& leftSide = sides[0];
    const Side& rightSide = sides[1];
    // The mark goes on the outer side of the winner's score. With a score 60 wide, the left mark's
    // right edge is at 471 - 60 - 21 = 390, and the right mark's left edge at 977 + 60 + 21 =
    // 1058.
    if (video.p1_account_info().account_id() == video.win_id()) {
        board->loadTexture(kBoardPicture);
        winnerIcon->setAnchorPoint(Vec2(1, 0.5f));
        winnerIcon->setPosition(Vec2(leftSide.score->getPositionX() - leftSide.score->getContentSize().width - kWinnerGap,
                                     kWinnerY));
    } else {
        board->loadTexture(kRightWonBoardPicture);
        winnerIcon->setAnchorPoint(Vec2(0, 0.5f));
        winnerIcon->setPosition(
            Vec2(rightSide.score->getPositionX() + rightSide.score->getContentSize().width + kWinnerGap, kWinnerY));
    }
    winnerIcon->setVisible(true);

    // The position held at this moment is where the slide ends: the panel jumps up by its own
    // height of 840 and moves down by the same amount. Whoever adds the panel must therefore
    // position it before it first enters.
    const Vec2 placed = getPosition();
    setPosition(placed + Vec2(0, kHeight));
    runAction(cocos2d::MoveBy::create(kSlideSeconds, Vec2(0, -kHeight)));
}

void ArenaVideoEndLayout::fillSide(Hand hand, const ptc::fight_account_entity& player) {
    const SideLayout& at = kSides[hand == Hand::Left ? 0 : 1];
    Side& side = sides[hand == Hand::Left ? 0 : 1];
    const bool vip = player.vip_level() > 0;
    side.avatar.frame->loadTexture(video_widgets::avatarFrame(player.vip_level(), player.svip_level()), kSheet);
    side.avatar.avatar->loadImage(player.avatar(), nullptr, true);
    side.nickname->setString(player.nickname());
    side.nickname->setTextColor(cocos2d::Color4B(video_widgets::nicknameColour(player.vip_level())));
    // The still title picture decides whether there is a title frame; an animated one alone does
    // not show it.
    if (!player.account_title_image().empty()) {
        side.avatar.titleFrame->setVisible(true);
        side.avatar.titleFrame->loadImage(
            video_widgets::titlePicture(player.account_title_image(), player.account_title_gif_image()), nullptr, true);
    } else {
        side.avatar.titleFrame->setVisible(false);
    }
    const bool faith = player.faith_level() > 0;
    side.faith.icon->setVisible(faith);
    side.faith.digits->setString(std::to_string(player.faith_level()));

    side.vipIcon->setVisible(vip);
    if (vip) {
        // The picture must be loaded before vipGap is worked out below, because the icon takes its
        // width from its texture.
        side.vipIcon->loadTexture(video_widgets::vipIcon(player.svip_level()), kSheet);
        side.nickname->setPositionX(at.nicknameX);
    } else {
        side.nickname->setPositionX(at.plainNicknameX);
    }
    // Works outwards from plainNicknameX. On the left, with a VIP icon 40 wide and a badge 50
    // wide, the badge's edge is at 516 - 48 = 468 and the nickname's at 516 - (48 + 50 + 8) = 410.
    // The nickname keeps the place given above until sizeFaithBadge calls back, and that call then
    // replaces it.
    if (faith) {
        const float vipGap = vip ? side.vipIcon->getContentSize().width + kBadgeGap : 0;
        side.faith.icon->setPosition(Vec2(at.plainNicknameX + at.direction * vipGap, kFaithY));
        Text* nickname = side.nickname;
        AnyImageView* icon = side.faith.icon;
        const float start = at.plainNicknameX;
        const float direction = at.direction;
        // Placed from the sizes of the moment, never from where it stood.
        video_widgets::sizeFaithBadge(side.faith, player.faith_icon(), [nickname, icon, start, direction, vipGap] {
            nickname->setPosition(
                Vec2(start + direction * (vipGap + icon->getContentSize().width + kBadgeGap), kNameY));
        });
    }
    side.score->setString(Utils::format("%d", player.score()));
    // A player without a motto gets a localized stock line, so the bubble is never left blank for
    // want of one.
    side.motto->setString(player.motto().empty() ? Utils::getString("gamevideo_end_master_no_motoo_tips")
                                                 : player.motto());
}
