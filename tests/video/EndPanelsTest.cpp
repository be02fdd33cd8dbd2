// The two panels shown at the end of a video and the VS overlay of a fight
// video, as tables of players: membership, faith badges sized from the
// table or when their picture arrives, winner, contact way, places.
#include "PlayerTestSupport.h"

#include <functional>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "ui/FaithIconTable.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "video/ArenaVideoEndLayout.h"
#include "video/ArenaVsOverlay.h"
#include "video/GameShortVideoMasterInfoLayout.h"

using namespace video_test;
using cocos2d::Color4B;
using cocos2d::ui::ImageView;

namespace {

// Each pixel takes four bytes, all 0xc0, so a 40 x 20 badge is encoded from 3200 bytes. The result
// is a string because that is what the test server's reply takes as its body.
std::string pngBytes(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 0xc0);
    const auto png = cocos2d::Image::encodePNG(rgba.data(), width, height, true);
    return std::string(png.begin(), png.end());
}

// The sheet's VIP and SVIP icons, and the gap after one.
constexpr float kVipWidth = 40;
// An icon 40 wide and 8 of space move what follows by 48. A faith badge takes the same 48, so with
// both the left nickname's right edge goes from 516 to 516 - 48 - 48 = 420.
constexpr float kVipGap = kVipWidth + 8;

// How a faith badge's size is known: from the table, or only once its
// picture (40 x 20 from the test server) has arrived.
enum class Faith { None, Known, Late };

// The case tables fill this by position as {vip, svip, faith}. The first two are both ints, so
// swapping them here would still compile and silently turn a VIP case into an SVIP one.
struct Player {
    int vip = 0;
    int svip = 0;
    Faith faith = Faith::None;
};

// The faith table is static and outlives a test, so the fixture empties it before and after. The
// two badge addresses answer with the same picture, and what differs is whether the table knows
// the size beforehand. A known and a late badge must therefore end in the same layout.
class Panels : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A fatal failure in the base SetUp leaves that function alone, so it has to be asked for
        // here before the media server is used.
        if (HasFatalFailure()) return;
        FaithIconTable::clear();
        media.setReply("/faith.png", testserver::HttpTestReply::text(200, pngBytes(40, 20)));
        media.setReply("/late.png", testserver::HttpTestReply::text(200, pngBytes(40, 20)));
        // /late.png is deliberately left out of the table. Storing it would turn the late cases
        // into known ones, and the layout done on a picture's arrival would go untested.
        FaithIconTable::store({faithEntry(media.url("/faith.png"), 40, 20)});
    }
    void TearDown() override {
        FaithIconTable::clear();
        PlayerFixture::TearDown();
    }

    static ptc::faith_icon_entity faithEntry(const std::string& url, int width, int height) {
        ptc::faith_icon_entity entry;
        entry.set_faith_icon(url);
        entry.set_width(width);
        entry.set_height(height);
        return entry;
    }

    // Faith::None gets the known badge's address too. With a picture at hand, it is the faith
    // level of 0 that must keep the badge hidden.
    std::string faithUrl(Faith faith) const {
        return media.url(faith == Faith::Late ? "/late.png" : "/faith.png");
    }

    // The score follows from the id, so fighter 11 shows 1011 and fighter 22 shows 1022, and a
    // mix-up of the sides is noticed. A badge has level 5, which the panel's digits must repeat.
    // No motto is set, so the panel falls back to its standard text.
    ptc::fight_account_entity fighter(int id, const Player& p) const {
        ptc::fight_account_entity player;
        player.set_account_id(id);
        player.set_nickname("p" + std::to_string(id));
        player.set_score(1000 + id);
        player.set_vip_level(p.vip);
        player.set_svip_level(p.svip);
        player.set_faith_level(p.faith == Faith::None ? 0 : 5);
        player.set_faith_icon(faithUrl(p.faith));
        return player;
    }

    // Adds the widget to the page and waits until a late badge is sized.
    bool showAndSettle(cocos2d::Node* node, const std::vector<AnyImageView*>& lateIcons) {
        // A node that already has a parent is left where it is, since a cocos2d node may have one
        // parent at a time.
        if (node && !node->getParent()) page->addChild(node);
        pump.frames(1);
        // An icon counts as sized once it is as wide as the served picture, 40. With an empty list
        // the condition holds at once, so cases without a late badge don't wait. The result tells
        // the caller whether the size came in time, and the callers assert it.
        return pumpUntil([&] {
            for (AnyImageView* icon : lateIcons) {
                if (icon->getContentSize().width != 40) return false;
            }
            return true;
        });
    }
};

const char* frameOf(ImageView* view) { return view->getFileName().c_str(); }

}  // namespace

// Both fighters are given the same player, so one row checks the two mirrored halves. On the left,
// text and badges grow leftwards from 516, on the right they grow rightwards from 931. A badge
// without VIP ends at 516 and pushes the name to 516 - 48 = 468, or 931 + 48 = 979 on the right.
// VIP alone puts the names at 471 and 977, which is 45 and 46 from the plain places and not the 48
// used when a badge follows.
TEST_F(Panels, ArenaEndPanelDrawsEachFighterByHisMembershipAndFaith) {
    const struct {
        const char* name;
        Player player;
        const char* frame;
        bool vipShown;
        const char* vipIcon;
        Color4B nameColour;
        float leftNameRight;   // the left nickname's right edge
        float rightNameLeft;   // the right nickname's left edge
        float leftFaithRight;  // the left faith icon's right edge (when shown)
    } cases[] = {
        {"plain", {0, 0, Faith::None}, "user_general_headimage_background.png", false, "", Color4B::WHITE, 516, 931, 0},
        {"SVIP without VIP counts as none", {0, 2, Faith::None}, "user_general_headimage_background.png", false, "",
         Color4B::WHITE, 516, 931, 0},
        {"VIP", {1, 0, Faith::None}, "vip_headimage_background.png", true, "vip_icon.png", Color4B(255, 244, 66, 255),
         471, 977, 0},
        {"SVIP", {1, 1, Faith::None}, "svip_headimage_background.png", true, "svip_icon.png",
         Color4B(255, 244, 66, 255), 471, 977, 0},
        {"faith known, no VIP", {0, 0, Faith::Known}, "user_general_headimage_background.png", false, "",
         Color4B::WHITE, 468, 979, 516},
        {"faith late, no VIP", {0, 0, Faith::Late}, "user_general_headimage_background.png", false, "",
         Color4B::WHITE, 468, 979, 516},
        {"faith known, VIP", {1, 0, Faith::Known}, "vip_headimage_background.png", true, "vip_icon.png",
         Color4B(255, 244, 66, 255), 516 - kVipGap - 48, 931 + kVipGap + 48, 516 - kVipGap},
    };
    // The expected positions are computed with kVipWidth. If the sheet's icon had another width,
    // the test stops here with a clear cause instead of failing in the position checks below.
    ASSERT_EQ(ImageView::create(video_widgets::kVipIcon, cocos2d::ui::Widget::TextureResType::PLIST)
                  ->getContentSize()
                  .width,
              kVipWidth);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::arena_video_entity video = fightVideo(3, "");
        video.set_p1_account_info(fighter(11, c.player));
        video.set_p2_account_info(fighter(22, c.player));
        ArenaVideoEndLayout* panel = ArenaVideoEndLayout::create(video);
        ASSERT_NE(panel, nullptr);
        std::vector<AnyImageView*> late;
        // The nickname's final place depends on the badge's width, so for a late badge both sides'
        // icons must be waited for before positions are read.
        if (c.player.faith == Faith::Late) late = {panel->left().faith.icon, panel->right().faith.icon};
        ASSERT_TRUE(showAndSettle(panel, late));
        for (const ArenaVideoEndLayout::Side* side : {&panel->left(), &panel->right()}) {
            EXPECT_STREQ(frameOf(side->avatar.frame), c.frame);
            EXPECT_EQ(side->vipIcon->isVisible(), c.vipShown);
            // A hidden icon's picture is left unchecked; its row holds an empty name as a filler.
            if (c.vipShown) {
                EXPECT_STREQ(frameOf(side->vipIcon), c.vipIcon);
            }
            EXPECT_EQ(side->nickname->getTextColor(), c.nameColour);
            EXPECT_EQ(side->faith.icon->isVisible(), c.player.faith != Faith::None);
            EXPECT_EQ(side->faith.digits->isVisible(), c.player.faith != Faith::None);
            EXPECT_FLOAT_EQ(side->nickname->getPositionY(), 331);
        }
        EXPECT_FLOAT_EQ(panel->left().nickname->getPositionX(), c.leftNameRight);
        EXPECT_FLOAT_EQ(panel->right().nickname->getPositionX(), c.rightNameLeft);
        // Rows without a badge carry 0 as the badge's edge, which is a filler and no expected
        // place.
        if (c.player.faith != Faith::None) {
            EXPECT_FLOAT_EQ(panel->left().faith.icon->getPositionX(), c.leftFaithRight);
            EXPECT_EQ(panel->left().faith.digits->getString(), "5");
            // (20, 10) is the middle of the 40 x 20 badge, so the digits are centred on it. For a
            // late badge this holds after the arriving picture has given the icon its size.
            EXPECT_EQ(panel->left().faith.digits->getPosition(), cocos2d::Vec2(20, 10));
        }
        EXPECT_EQ(panel->left().score->getString(), "1011");
        EXPECT_EQ(panel->left().motto->getString(), Utils::getString("gamevideo_end_master_no_motoo_tips"));
        panel->removeFromParent();
    }
}

// The left side wins when the winner's id is that of the left fighter, 11. An id of neither
// fighter and -1 take the same path as a win of the right side, with the icon still shown.
TEST_F(Panels, ArenaEndPanelMarksTheWinnerAndFillsOnce) {
    const struct {
        const char* name;
        int winner;
        bool leftWon;
    } cases[] = {{"left", 11, true}, {"right", 22, false}, {"neither", 99, false}, {"none named", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::arena_video_entity video = fightVideo(3, "");
        video.set_win_id(c.winner);
        ArenaVideoEndLayout* panel = ArenaVideoEndLayout::create(video);
        // The place is set before the panel enters the page, so the slide that starts on entering
        // has to end exactly there. The check after half a second relies on this.
        panel->setPosition(cocos2d::Vec2(89, 122));
        ASSERT_TRUE(showAndSettle(panel, {}));
        EXPECT_TRUE(panel->getWinnerIcon()->isVisible());
        const auto& left = panel->left();
        const auto& right = panel->right();
        if (c.leftWon) {
            EXPECT_EQ(panel->getBoard()->getFileName(), ArenaVideoEndLayout::kBoardPicture);
            EXPECT_EQ(panel->getWinnerIcon()->getAnchorPoint(), cocos2d::Vec2(1, 0.5f));
            // With the anchor at its right edge, the icon ends 21 left of the score, whose text
            // reaches leftwards from 471. A score 60 wide would put it at 471 - 60 - 21 = 390. The
            // width is read from the label, so the check does not depend on the font.
            EXPECT_FLOAT_EQ(panel->getWinnerIcon()->getPositionX(),
                            471 - left.score->getContentSize().width - 21);
        } else {
            EXPECT_EQ(panel->getBoard()->getFileName(), ArenaVideoEndLayout::kRightWonBoardPicture);
            EXPECT_EQ(panel->getWinnerIcon()->getAnchorPoint(), cocos2d::Vec2(0, 0.5f));
            // Here the anchor is the icon's left edge and the sum is mirrored: a score 60 wide
            // would give 977 + 60 + 21 = 1058.
            EXPECT_FLOAT_EQ(panel->getWinnerIcon()->getPositionX(),
                            977 + right.score->getContentSize().width + 21);
        }
        EXPECT_FLOAT_EQ(panel->getWinnerIcon()->getPositionY(), 286);
        pump.advance(0.5);
        EXPECT_EQ(panel->getPosition(), cocos2d::Vec2(89, 122));
        // Back from a profile page its button opened: no second fill, no slide.
        left.profileButton->getClickEventListener()(left.profileButton);
        pump.frames(1);
        EXPECT_NE(dynamic_cast<UserProfileScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()),
                  nullptr);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
        EXPECT_EQ(panel->getPosition(), cocos2d::Vec2(89, 122));
        // The position alone would not show a slide that had been started again and had already
        // come to rest, or one not yet moved. No running action rules out both once the panel has
        // entered for the second time.
        EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
        panel->removeFromParent();
    }
}

// The name's left edge is checked here, and the badges stand before it. Without VIP a faith badge
// starts at 546 and the name at 546 + 48 = 594. With VIP the badge starts at 40 + 562 = 602 and
// the name at 40 + 40 + 565 = 645, which leaves 3 after the badge and not 8. The plain row has
// SVIP level 2 without VIP, which must count as no membership.
TEST_F(Panels, AuthorPanelPlacesTheNameAfterItsBadgesAndCountsBothKinds) {
    const struct {
        const char* name;
        Player player;
        const char* frame;
        float nameX;
        float faithX;
    } cases[] = {
        {"plain", {0, 2, Faith::None}, "user_general_headimage_background.png", 546, 0},
        {"SVIP", {1, 1, Faith::None}, "svip_headimage_background.png", kVipWidth + 554, 0},
        {"VIP, faith known", {1, 0, Faith::Known}, "vip_headimage_background.png", 40 + kVipWidth + 565,
         kVipWidth + 562},
        {"no VIP, faith known", {0, 0, Faith::Known}, "user_general_headimage_background.png", 594, 546},
        {"no VIP, faith late", {0, 0, Faith::Late}, "user_general_headimage_background.png", 594, 546},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is created from the video's address, so the video is declared inside the loop
        // and lives until the panel is off the page.
        ptc::short_video_entity video = shortVideo(5, "");
        video.set_vip_level(c.player.vip);
        video.set_svip_level(c.player.svip);
        video.set_faith_level(c.player.faith == Faith::None ? 0 : 5);
        video.set_faith_icon(faithUrl(c.player.faith));
        // The counts differ from one another, so a total can't be met by one kind alone: 3 + 4
        // gives 7 thumbs and 10 + 20 gives 30 plays.
        video.set_inner_thumb_up(3);
        video.set_outer_thumb_up(4);
        video.set_inner_played_time(10);
        video.set_outer_played_time(20);
        video.set_level(12);
        video.set_video_upload_time(1700000000);
        GameShortVideoMasterInfoLayout* panel = GameShortVideoMasterInfoLayout::create(&video);
        ASSERT_NE(panel, nullptr);
        std::vector<AnyImageView*> late;
        if (c.player.faith == Faith::Late) late = {panel->getFaith().icon};
        ASSERT_TRUE(showAndSettle(panel, late));
        EXPECT_STREQ(frameOf(panel->getAvatar().frame), c.frame);
        EXPECT_EQ(panel->getVipIcon()->isVisible(), c.player.vip > 0);
        EXPECT_FLOAT_EQ(panel->getNickname()->getPositionX(), c.nameX);
        EXPECT_FLOAT_EQ(panel->getNickname()->getPositionY(), 705);
        if (c.player.faith != Faith::None) {
            EXPECT_FLOAT_EQ(panel->getFaith().icon->getPositionX(), c.faithX);
        }
        EXPECT_EQ(panel->getThumbs()->getString(), Utils::formatLocalized("support_d_lab", 7));
        EXPECT_EQ(panel->getPlays()->getString(), Utils::formatLocalized("playcount_d_lab", 30));
        EXPECT_EQ(panel->getLevel()->getString(), Utils::formatLocalized("userlevel_lab", 12));
        // The expected date goes through Utils::formatDate as well, so no fixed date is written
        // here that would tie the test to a time zone.
        EXPECT_EQ(panel->getUploadDate()->getString(),
                  Utils::formatLocalized("videomade_s_lab", Utils::formatDate(1700000000).c_str()));
        panel->removeFromParent();
    }
}

TEST_F(Panels, AuthorPanelShowsTheChosenContactWayOnly) {
    // The title is made from the kind, so "wx" with the value "abc" must read "t-wx:abc". The text
    // thus shows which entry was taken, and that title and value are joined by a colon.
    const auto way = [](const char* params, const char* value) {
        ptc::contact_way_entity entry;
        entry.set_params(params);
        entry.set_title(std::string("t-") + params);
        entry.set_value(value);
        entry.set_url("");
        return entry;
    };
    // The kind asked for is "wx" in all rows, and the list is searched for an entry with those
    // params. The first match wins, even where a second one follows. The line stays hidden when
    // the switch is 0, when the match has an empty value, or when nothing matches.
    const struct {
        const char* name;
        std::vector<ptc::contact_way_entity> ways;
        int swich;
        std::string shown;  // empty: no contact line
    } cases[] = {
        {"the chosen one", {way("qq", "123"), way("wx", "abc")}, 1, "t-wx:abc"},
        {"the first of two of a kind", {way("wx", "first"), way("wx", "second")}, 1, "t-wx:first"},
        {"switched off", {way("wx", "abc")}, 0, ""},
        {"an empty value", {way("wx", "")}, 1, ""},
        {"not in the list", {way("qq", "123")}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::short_video_entity video = shortVideo(5, "");
        video.set_contact_way(c.ways);
        video.set_show_contact_way("wx");
        video.set_swich(c.swich);
        GameShortVideoMasterInfoLayout* panel = GameShortVideoMasterInfoLayout::create(&video);
        ASSERT_TRUE(showAndSettle(panel, {}));
        // Text and icon must appear and vanish together. What a hidden text contains is left open,
        // so the string is compared just for the rows that show one.
        EXPECT_EQ(panel->getContact()->isVisible(), !c.shown.empty());
        EXPECT_EQ(panel->getContactIcon()->isVisible(), !c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(panel->getContact()->getString(), c.shown);
        }
        panel->removeFromParent();
    }
}

TEST_F(Panels, AuthorPanelButtonsOpenTheGameAndTheAuthor) {
    ptc::short_video_entity video = shortVideo(5, "");
    GameShortVideoMasterInfoLayout* panel = GameShortVideoMasterInfoLayout::create(&video);
    ASSERT_TRUE(showAndSettle(panel, {}));
    pump.advance(0.5);  // the slide-in
    EXPECT_EQ(panel->getGameButton()->getPosition(), cocos2d::Vec2(330, 71));
    EXPECT_EQ(panel->getProfileButton()->getPosition(), cocos2d::Vec2(832, 71));
    panel->getProfileButton()->getClickEventListener()(panel->getProfileButton());
    pump.frames(1);
    EXPECT_NE(dynamic_cast<UserProfileScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    // Coming back from the profile page makes the panel enter again, and the slide-in must not be
    // repeated then.
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u) << "no second slide";
}

// ----- the VS overlay -----

namespace {

// A place is a text of the form "x,y" and not a pair of numbers, so the tests can also pass empty
// or malformed ones. The order is avatar, nickname, score; all three are strings, so a swap would
// compile.
ptc::fight_player_entity places(const std::string& avatar, const std::string& nickname, const std::string& score) {
    ptc::fight_player_entity entry;
    entry.set_avatar(avatar);
    entry.set_nickname(nickname);
    entry.set_score(score);
    return entry;
}

// A VS screen: the mark's place ("" for none) and the two players' places.
ptc::fight_screen_pos_entity screenOf(const std::string& vs, const ptc::fight_player_entity& p1,
                                      const ptc::fight_player_entity& p2 = ptc::fight_player_entity()) {
    ptc::fight_screen_pos_entity screen;
    // With "" the field is not set at all, so the case covers a screen that carries no mark.
    if (!vs.empty()) screen.set_vs(vs);
    screen.set_p1(p1);
    screen.set_p2(p2);
    return screen;
}

}  // namespace

// Badges and name line up from the nickname's place, 600 on the left and 800 on the right. The VIP
// icon stands at that place, the faith badge follows 40 further without a gap, and the name 48
// after the badge. So the left side has 600, 560 and 512, the right side 800, 840 and 888. Without
// VIP the badge moves up to 600 and the name ends at 552. The hidden VIP icon is still expected at
// the place itself. A 0 for the badge is a filler.
TEST_F(Panels, VsOverlayPutsEachSideAtItsPlaces) {
    const struct {
        const char* name;
        Player player;
        float leftVipRight, leftFaithRight, leftNameRight;
        float rightVipLeft, rightFaithLeft, rightNameLeft;
    } cases[] = {
        {"VIP, faith known", {1, 0, Faith::Known}, 600, 560, 512, 800, 840, 888},
        {"VIP, faith late", {1, 0, Faith::Late}, 600, 560, 512, 800, 840, 888},
        {"no VIP, no faith", {0, 0, Faith::None}, 600, 0, 600, 800, 0, 800},
        {"no VIP, faith known", {0, 0, Faith::Known}, 600, 600, 552, 800, 800, 848},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* surface = cocos2d::ui::Layout::create();
        ArenaVsOverlay overlay;
        // The widgets have to be built into the surface before refresh can place them. The surface
        // joins the page later, in showAndSettle, so the overlay is filled while still off the
        // page.
        overlay.build(surface);
        ptc::arena_video_entity video = fightVideo(3, "");
        video.set_p1_account_info(fighter(11, c.player));
        video.set_p2_account_info(fighter(22, c.player));
        // Both sides get the same score place on purpose. The texts then show the mirrored offset
        // directly: 300 - 43 = 257 on the left and 300 + 43 = 343 on the right.
        video.set_fight_screen_pos(
            screenOf("960,540", places("100,100", "600,700", "300,650"), places("1300,100", "800,700", "300,650")));
        overlay.refresh(video, 0);
        std::vector<AnyImageView*> late;
        if (c.player.faith == Faith::Late) late = {overlay.left().faith.icon, overlay.right().faith.icon};
        ASSERT_TRUE(showAndSettle(surface, late));
        EXPECT_EQ(overlay.getVsMark()->getPosition(), cocos2d::Vec2(960, 540));
        EXPECT_EQ(overlay.left().avatar.frame->getPosition(), cocos2d::Vec2(100, 100));
        EXPECT_EQ(overlay.left().avatar.clip->getPosition(), cocos2d::Vec2(100, 100));
        EXPECT_FLOAT_EQ(overlay.left().vipIcon->getPositionX(), c.leftVipRight);
        EXPECT_FLOAT_EQ(overlay.left().nickname->getPositionX(), c.leftNameRight);
        EXPECT_FLOAT_EQ(overlay.right().vipIcon->getPositionX(), c.rightVipLeft);
        EXPECT_FLOAT_EQ(overlay.right().nickname->getPositionX(), c.rightNameLeft);
        if (c.player.faith != Faith::None) {
            EXPECT_FLOAT_EQ(overlay.left().faith.icon->getPositionX(), c.leftFaithRight);
            // The badge's height is the nickname place's 700 plus 16.
            EXPECT_FLOAT_EQ(overlay.left().faith.icon->getPositionY(), 716);
            EXPECT_FLOAT_EQ(overlay.right().faith.icon->getPositionX(), c.rightFaithLeft);
        }
        // Score (300, 650): the icon's corner there, the text 43 beside it.
        EXPECT_EQ(overlay.left().scoreIcon->getPosition(), cocos2d::Vec2(300, 650));
        EXPECT_FLOAT_EQ(overlay.left().score->getPositionX(), 257);
        EXPECT_FLOAT_EQ(overlay.right().score->getPositionX(), 343);
        surface->removeFromParent();
    }
}

TEST_F(Panels, VsOverlayKeepsWhatAPlaceDoesNotSay) {
    auto* surface = cocos2d::ui::Layout::create();
    page->addChild(surface);
    ArenaVsOverlay overlay;
    overlay.build(surface);
    ptc::arena_video_entity video = fightVideo(3, "");
    video.set_fight_screen_pos(
        screenOf("960,540", places("100,100", "600,700", "300,650"), places("1300,100", "800,700", "1500,650")));
    overlay.refresh(video, 0);

    // The overlay is not rebuilt between the rows, so their order matters. The left places
    // (150,150) and (650,700) of the last two rows stem from the first row, and the mark's
    // (900,500) in the last row stems from the second. Moving or inserting a row changes what the
    // later ones must expect.
    const struct {
        const char* name;
        ptc::fight_screen_pos_entity screen;
        cocos2d::Vec2 vs, leftAvatar, leftName;
        std::string leftNickname;
    } cases[] = {
        {"no VS mark: the mark stays, the players are refreshed",
         screenOf("", places("150,150", "650,700", "300,650"), places("1300,100", "800,700", "1500,650")),
         {960, 540}, {150, 150}, {650, 700}, "renamed"},
        {"no left avatar place: only the mark moves", screenOf("900,500", places("", "1,1", "1,1")),
         {900, 500}, {150, 150}, {650, 700}, "not shown"},
        {"places that are no points leave their widgets",
         screenOf("x,y", places("200", "7,8,9", "1e3,4"), places("1300,100", "800,700", "1500,650")),
         {900, 500}, {150, 150}, {650, 700}, "again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::arena_video_entity next = video;
        // The row's screen replaces the whole set of places, while the fighters still come from
        // the first video. What a row leaves out therefore can't be supplied by the entity and
        // must come from the widgets' earlier state.
        next.set_fight_screen_pos(c.screen);
        ptc::fight_account_entity one = next.p1_account_info();
        one.set_nickname(c.leftNickname);
        next.set_p1_account_info(one);
        overlay.refresh(next, 0);
        EXPECT_EQ(overlay.getVsMark()->getPosition(), c.vs);
        EXPECT_EQ(overlay.left().avatar.frame->getPosition(), c.leftAvatar);
        // The VIP icon stands for the nickname's place because it sits right on it, while the name
        // itself may be moved aside by badges.
        EXPECT_EQ(overlay.left().vipIcon->getPosition(), c.leftName);
        // An empty avatar place skips the whole side: its "1,1" for the name is ignored and the
        // name stays "renamed". A place that is present but malformed, such as "200", does not
        // skip the side. The avatar stays where it was, and the nickname still changes to "again".
        if (c.screen.p1().avatar().empty()) {
            EXPECT_NE(overlay.left().nickname->getString(), c.leftNickname) << "the side keeps the last video's";
        } else {
            EXPECT_EQ(overlay.left().nickname->getString(), c.leftNickname);
        }
    }
    cocos2d::Vec2 point;
    // A point is two whole numbers with one comma between them, and a minus sign is allowed. A
    // missing or third number, letters, and a space before the comma are refused. The return value
    // tells the two apart, and what the point holds after a refusal is not checked.
    EXPECT_TRUE(ArenaVsOverlay::parsePoint("-5,12", point));
    EXPECT_EQ(point, cocos2d::Vec2(-5, 12));
    for (const char* notAPoint : {"5,", ",5", "5", "5,6,7", "a,b", "5 ,6", ""}) {
        EXPECT_FALSE(ArenaVsOverlay::parsePoint(notAPoint, point)) << notAPoint;
    }
}

TEST_F(Panels, VsOverlayTagsTheOwnerAndStacksTheNinjaStars) {
    auto* surface = cocos2d::ui::Layout::create();
    page->addChild(surface);
    ArenaVsOverlay overlay;
    overlay.build(surface);
    ptc::arena_video_entity video = fightVideo(3, "");
    video.set_fight_screen_pos(
        screenOf("", places("100,100", "600,700", "300,650"), places("1300,100", "800,700", "1500,650")));
    // The owner's id is that of the right fighter, so the tag belongs to the right name and the
    // left one must stay bare.
    video.set_video_owner(22);
    ptc::fight_account_entity two = video.p2_account_info();
    two.set_star_level(3);
    two.set_use_token(0);
    video.set_p2_account_info(two);
    const std::string tag = Utils::getString("my_arena_video_author");

    overlay.refresh(video, ArenaVsOverlay::kOwnVideos);
    EXPECT_EQ(overlay.right().nickname->getString(), "two" + tag);
    EXPECT_EQ(overlay.left().nickname->getString(), "one");
    // A second refresh without the flag must take the tag off again. This shows that the name is
    // set afresh from the video and not added to what the label held.
    overlay.refresh(video, 0);
    EXPECT_EQ(overlay.right().nickname->getString(), "two");

    cocos2d::ui::Layout* column = overlay.right().ninjaColumn;
    EXPECT_EQ(column->getContentSize(), cocos2d::Size(78, 97.5f));
    EXPECT_EQ(column->getPosition(), cocos2d::Vec2(1356, 790));
    // One token and three stars make four children. Two refreshes came before, so a column that
    // was not emptied in between would hold more. The hidden token still counts and keeps the
    // first position, which is why the stars start at index 1.
    ASSERT_EQ(column->getChildrenCount(), 4);
    EXPECT_FALSE(column->getChildren().at(0)->isVisible()) << "no token in use";
    // The stars are 28 apart going down: 39.5, 11.5, -16.5. The third one's position lies below
    // the column's lower edge.
    const float tops[] = {39.5f, 11.5f, -16.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(column->getChildren().at(static_cast<size_t>(i + 1))->getPositionY(), tops[i]);
        EXPECT_FLOAT_EQ(column->getChildren().at(static_cast<size_t>(i + 1))->getScale(), 0.734f);
    }
    EXPECT_EQ(overlay.left().ninjaColumn->getChildrenCount(), 0) << "no stars, an empty column";
}

// This test runs without the Panels fixture, so it clears the static table itself at both ends. An
// unknown size reads as -1 in width and height, while the address asked for is still returned in
// the entry.
TEST(FaithIconTable, AnUnknownAddressReadsWithoutASizeAndStoringReplacesByAddress) {
    FaithIconTable::clear();
    const ptc::faith_icon_entity unknown = FaithIconTable::lookup("http://pic/a.png");
    EXPECT_EQ(unknown.width(), -1);
    EXPECT_EQ(unknown.height(), -1);
    EXPECT_EQ(unknown.faith_icon(), "http://pic/a.png");
    EXPECT_EQ(FaithIconTable::size(), 0u) << "a lookup adds nothing";

    const auto entry = [](const char* url, int width, int height) {
        ptc::faith_icon_entity icon;
        icon.set_faith_icon(url);
        icon.set_width(width);
        icon.set_height(height);
        return icon;
    };
    FaithIconTable::store({entry("http://pic/a.png", 40, 20), entry("http://pic/b.png", 30, 30)});
    FaithIconTable::store({entry("http://pic/b.png", 32, 16)});
    // Two entries prove both halves of the rule. Had the second store replaced the table there
    // would be one, and had it appended without comparing addresses there would be three. The
    // entry for b now reads 32 x 16, and a keeps its 40.
    EXPECT_EQ(FaithIconTable::size(), 2u);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/a.png").width(), 40);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/b.png").width(), 32);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/b.png").height(), 16);
    FaithIconTable::clear();
    EXPECT_EQ(FaithIconTable::lookup("http://pic/a.png").width(), -1);
}
