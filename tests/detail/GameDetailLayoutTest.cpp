// What a game's record makes of the detail page: the title and VIP hint, the
// left column, the locks, the intro text, the right-hand entries with their
// tag lists, the notices, the pages and how the intro page is laid out.
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "api_support/PictureWords.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameDetailSteamBtn.h"
#include "detail/GameDetailTipsBtn.h"
#include "2d/CCLabel.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "video/GameDetailVideoGridView.h"

namespace {

using namespace detail_test;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;

// Most cases feed records straight into a page, without a request; those that need a page opened
// as a scene use openPage instead.
class GameDetailLayout : public DetailFixture {
protected:
    // A page that never loads by itself (game id 0): the cases hand it records.
    GameDetailLayer* freshLayer() {
        GameDetailLayer* layer = GameDetailLayer::create(0);
        root->addChild(layer);
        pump.frames(1);
        return layer;
    }
    // Applies the record directly and pumps one frame before the page is measured. The page stays
    // under root, so cases that loop over many records remove each one themselves.
    GameDetailLayer* layerWith(const Json::Value& game) {
        GameDetailLayer* layer = freshLayer();
        layer->updateGameInfo(recordOf(game));
        pump.frames(1);
        return layer;
    }
    // Tags are recognised by their background picture, not by their type, since an entry holds
    // other pictures too. Changing that picture's name would make every tag list look empty here.
    static std::vector<ImageView*> tagsOf(cocos2d::Node* entry) {
        std::vector<ImageView*> tags;
        for (ImageView* picture : descendantsOf<ImageView>(entry)) {
            if (picture->getFileName() == "gamedetail_right_info_tv_bk.png") tags.push_back(picture);
        }
        return tags;
    }
};

TEST_F(GameDetailLayout, VipGamesMarkTheTitleAndExplainTheMark) {
    struct Case {
        int vip, svip;
        bool marked;
        const char* mark;
        std::string tips;
    };
    // The marks depend on vip_level: with 0 or -1 nothing is marked, even when svip_level is 1.
    // The hint is still filled with the VIP text then, though its question button is hidden.
    const Case cases[] = {
        {2, 1, true, "svip_icon.png", "开通SVIP会员即可畅玩此游戏"},
        {1, 0, true, "vip_icon.png", "开通VIP会员即可畅玩此游戏"},
        {0, 1, false, "", "开通VIP会员即可畅玩此游戏"},
        {-1, -1, false, "", "开通VIP会员即可畅玩此游戏"},
    };
    for (const Case& c : cases) {
        // Packs both levels into one number for the failure message: 2 and 1 read as 21, -1 and -1
        // as -11.
        SCOPED_TRACE(c.vip * 10 + c.svip);
        Json::Value game = baseGame();
        game["vip_level"] = c.vip;
        game["svip_level"] = c.svip;
        GameDetailLayer* layer = layerWith(game);
        cocos2d::ui::Text* title = layer->getTitleText();
        EXPECT_EQ(layer->getQuestionBtn()->isVisible(), c.marked);
        EXPECT_EQ(layer->getVipMark()->isVisible(), c.marked);
        // The title moves 48 to the right to make room for the mark.
        EXPECT_EQ(title->getPositionX(), c.marked ? 170 : 122);
        EXPECT_EQ(layer->getVipTips()->getLabel()->getString(), c.tips);
        if (c.marked) {
            EXPECT_EQ(layer->getVipMark()->getFileName(), c.mark);
            // The hint and its button follow the end of the title text. A title 300 wide ends at
            // 170 + 300 = 470, which puts the hint at x 468 and the button at 480.
            const float end = title->getPositionX() + title->getContentSize().width;
            EXPECT_EQ(layer->getVipTips()->getPosition(), Vec2(end - 2, 948.5f));
            EXPECT_EQ(layer->getQuestionBtn()->getPosition(), Vec2(end + 10, 987.5f));
        }
        layer->removeFromParent();
    }
}

TEST_F(GameDetailLayout, LeftColumnStacksOnlyTheButtonsTheGameHas) {
    struct Case {
        const char* name;
        int maxPlayer, lan, saves;
        bool multi, save;
        float multiY, saveY, favouritesY;
    };
    // The column has slots at y 387, 263 and 139, each 124 below the last. Visible buttons take
    // them from the top, with favourites after the others, so a hidden button leaves no gap. A
    // position of 0 belongs to a hidden button and is not compared.
    const Case cases[] = {
        {"together with saves", 2, 0, 1, true, true, 387, 263, 139},
        {"together without saves", 4, 0, 0, true, false, 387, 0, 263},
        {"over the network, no saves", 1, 1, 0, true, false, 387, 0, 263},
        {"single player with saves", 1, 0, 1, false, true, 0, 387, 263},
        {"single player without saves", 1, 0, 0, false, false, 0, 0, 387},
        {"nothing known", -1, -1, -1, false, false, 0, 0, 387},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value game = baseGame();
        game["max_player"] = c.maxPlayer;
        game["support_lan_online"] = c.lan;
        game["save_enabled"] = c.saves;
        GameDetailLayer* layer = layerWith(game);
        EXPECT_EQ(layer->getMultiPlayBtn()->isVisible(), c.multi);
        EXPECT_EQ(layer->getSaveBtn()->isVisible(), c.save);
        if (c.multi) {
            EXPECT_EQ(layer->getMultiPlayBtn()->getPosition(), Vec2(100, c.multiY));
        }
        if (c.save) {
            EXPECT_EQ(layer->getSaveBtn()->getPosition(), Vec2(100, c.saveY));
        }
        EXPECT_EQ(layer->getFavoritesBtn()->getPosition(), Vec2(100, c.favouritesY));
        // The texts are checked for hidden buttons too. Only network play chooses the wording: a
        // game for one player with network play reads as a network game and names no number of
        // players.
        if (c.lan == 1) {
            EXPECT_EQ(layer->getMultiPlayBtn()->getTitleLabel()->getString(), "联机游戏");
            EXPECT_EQ(layer->getMultiPlayBtn()->getSubText(), "与好友联网一起玩");
        } else {
            EXPECT_EQ(layer->getMultiPlayBtn()->getTitleLabel()->getString(), "多人游戏");
            EXPECT_EQ(layer->getMultiPlayBtn()->getSubText(), "最多支持" + std::to_string(c.maxPlayer) + "人同时游戏");
        }
        layer->removeFromParent();
    }
}

TEST_F(GameDetailLayout, ButtonTextsFollowTheRecord) {
    Json::Value game = baseGame();
    game["is_favorites"] = 1;
    game["default_serial"] = "第一章";
    game["onsale_save_count"] = 3;
    GameDetailLayer* layer = layerWith(game);
    EXPECT_EQ(layer->getFavoritesBtn()->getSubText(), "已收藏，点击取消收藏");
    EXPECT_EQ(layer->getFavoritesBtn()->getIconView()->getFileName(), "gamd_favorites_select.png");
    EXPECT_EQ(layer->getSaveBtn()->getTitleLabel()->getString(), "存档市场");
    EXPECT_EQ(layer->getSaveBtn()->getSubText(), "第一章");
    EXPECT_EQ(layer->getBuyTimeBtn()->getSubText(), "剩余12小时");

    // The same page gets a second record, so each text and picture has to be replaced and not
    // merely set once.
    game["is_favorites"] = 0;
    game["onsale_save_count"] = 0;
    layer->updateGameInfo(recordOf(game));
    EXPECT_EQ(layer->getFavoritesBtn()->getSubText(), "收藏后可在我的游戏中找到");
    EXPECT_EQ(layer->getFavoritesBtn()->getIconView()->getFileName(), "gamd_favorites_normal.png");
    EXPECT_EQ(layer->getSaveBtn()->getTitleLabel()->getString(), "我的存档");
    // The record still has its default_serial, but without saves on sale the button goes back to
    // its general hint.
    EXPECT_EQ(layer->getSaveBtn()->getSubText(), "点击查看存档列表");
}

TEST_F(GameDetailLayout, HtmlOfTheIntroBecomesPlainText) {
    // An opening p becomes four spaces, nbsp one space and the curly quotes straight ones; a
    // closing p and br vanish without a line break, so "a<br />b<p>c</p>" gives "ab", four spaces
    // and "c". Tags are matched by case, which is why a capital P stays.
    const std::pair<std::string, std::string> cases[] = {
        {"<p>Hello&nbsp;world</p><br />", "    Hello world"},
        {"&ldquo;星海&rdquo;", "\"星海\""},
        {"a<br />b<p>c</p>", "ab    c"},
        {"", ""},
        {"<P>kept</P>", "<P>kept</P>"},
    };
    for (const auto& [html, shown] : cases) EXPECT_EQ(GameDetailLayer::cleanHtml(html), shown) << html;

    Json::Value game = baseGame();
    game["desc"] = "<p>Hello&nbsp;world</p><br />";
    GameDetailLayer* layer = layerWith(game);
    EXPECT_EQ(layer->getIntroLabel()->getString(), "    Hello world");
    EXPECT_EQ(layer->getIntroLabel()->getPosition(), Vec2(17, 574)) << "a short text sits at the top of its view";
}

TEST_F(GameDetailLayout, TheCoverIsTheHostsBlurredCopy) {
    // The picture options are joined with "?" or, when the address already has a query, with "&".
    // An empty address stays empty, so a game without a cover does not ask for a bare query.
    const std::pair<std::string, std::string> cases[] = {
        {"http://pic.test/c.jpg", "http://pic.test/c.jpg?x-oss-process=image/resize,w_1920/blur,r_9,s_5"},
        {"http://pic.test/c.jpg?v=3", "http://pic.test/c.jpg?v=3&x-oss-process=image/resize,w_1920/blur,r_9,s_5"},
        {"", ""},
    };
    for (const auto& [cover, asked] : cases) EXPECT_EQ(GameDetailLayer::blurredCoverAddress(cover), asked) << cover;
    GameDetailLayer* layer = layerWith(baseGame());
    // Compares with what the view was asked to load, so the picture itself does not have to
    // arrive.
    EXPECT_TRUE(pumpUntil([&] {
        return layer->getCoverView()->getPendingUrl() == GameDetailLayer::blurredCoverAddress(pictures.url("/cover.png"));
    }));
}

TEST_F(GameDetailLayout, MarksArePackedIntoRowsTenApart) {
    Json::Value game = baseGame();
    game["game_style"] = "动作 冒险 科幻";
    GameDetailLayer* layer = layerWith(game);
    std::vector<ImageView*> tags = tagsOf(layer->getMarksBtn());
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0]->getPositionX(), 9);
    // Each tag starts 10 after the right edge of the one before it, so the positions follow the
    // measured text widths and no fixed grid.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_EQ(tags[i]->getPositionX(), tags[i - 1]->getPositionX() + tags[i - 1]->getContentSize().width + 10);
    }
    cocos2d::Node* list = tags[0]->getParent();
    EXPECT_EQ(list->getContentSize().height, 42);
    EXPECT_EQ(tags[0]->getPositionY(), 54) << "one row: the tags stand 12 above their area";
    EXPECT_EQ(layer->getMarksBtn()->getContentSize().height, 138);

    // Marks wider than one row move on to the next rows, each starting at x 9.
    game["game_style"] = "角色扮演类游戏 开放世界冒险 多人在线竞技 科幻题材作品";
    GameDetailLayer* wide = layerWith(game);
    tags = tagsOf(wide->getMarksBtn());
    ASSERT_EQ(tags.size(), 4u);
    const float height = tags[0]->getParent()->getContentSize().height;
    EXPECT_GT(height, 42);
    // The entry is always 96 higher than its tag area: 42 + 96 = 138 for one row.
    EXPECT_EQ(wide->getMarksBtn()->getContentSize().height, height + 96);
    // Every row starts at x 9, so counting the tags there counts the rows without knowing how wide
    // the font makes each mark.
    int rowsStartingAt9 = 0;
    for (ImageView* tag : tags) {
        if (tag->getPositionX() == 9) ++rowsStartingAt9;
        EXPECT_LE(tag->getPositionX() + tag->getContentSize().width, 389) << "every tag fits its row";
    }
    // Rows are 42 high with 12 between them, hence 54 for each row less the gap missing after the
    // last: two rows give 96, three give 150.
    EXPECT_EQ(height, 54 * rowsStartingAt9 - 12);

    game["game_style"] = "";
    GameDetailLayer* none = layerWith(game);
    EXPECT_TRUE(tagsOf(none->getMarksBtn()).empty());
    // Without marks the entry keeps the height it has with one row, so it does not collapse.
    EXPECT_EQ(none->getMarksBtn()->getContentSize().height, 138);
}

TEST_F(GameDetailLayout, DlcNamesStackIntoTheirEntry) {
    Json::Value game = baseGame();
    for (const char* name : {"黄金版", "季票", "原声音乐"}) game["gamesave_shortnames"].append(name);
    GameDetailLayer* layer = layerWith(game);
    ASSERT_NE(layer->getDlcBtn(), nullptr);
    std::vector<ImageView*> tags = tagsOf(layer->getDlcBtn());
    ASSERT_EQ(tags.size(), 3u);
    // Unlike the marks, each name takes a row of its own: 3 * 54 - 12 = 150.
    EXPECT_EQ(tags[0]->getParent()->getContentSize().height, 150);
    EXPECT_EQ(tags[0]->getParent()->getPosition(), Vec2(2, 15));
    for (size_t i = 0; i < tags.size(); ++i) {
        // The y runs down from the top of the area, giving 150, 96 and 42 for the three names.
        EXPECT_EQ(tags[i]->getPosition(), Vec2(7, 150 - 54 * static_cast<float>(i)));
        EXPECT_EQ(tags[i]->getContentSize().height, 42);
    }
    EXPECT_EQ(layer->getDlcBtn()->getContentSize().height, 246);

    GameDetailLayer* without = layerWith(baseGame());
    // The entry is not created at all without names, so code using it has to allow for null.
    EXPECT_EQ(without->getDlcBtn(), nullptr);
}

TEST_F(GameDetailLayout, LocksFollowLevelPermissionAndExpiry) {
    struct Case {
        const char* name;
        int userLevel, gameLevel, permission, expired;
        bool start, buy, multi, saves;  // locked
    };
    // Starting, multiplayer and saves are locked together, and only when the time has run out for
    // a user whose level is too low or whose permission is 1. Buying time is open only with
    // permission 3 and a sufficient level. An allowed user with time left is not in the table,
    // since the result then depends on the earlier locks.
    const Case cases[] = {
        {"allowed, expired", 10, 5, 3, 1, false, false, false, false},
        {"group member", 10, 5, 2, 0, false, true, false, false},
        {"group member, expired", 10, 5, 2, 1, false, true, false, false},
        {"no permission, expired", 10, 5, 1, 1, true, true, true, true},
        {"no permission", 10, 5, 1, 0, false, true, false, false},
        {"level too low, expired", 3, 5, 3, 1, true, true, true, true},
        {"level too low", 3, 5, 3, 0, false, true, false, false},
        {"nothing known", 10, -1, -1, -1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is global and is read while the record is applied, so it has to be set before
        // the page is made.
        MyUser::setLevel(c.userLevel);
        Json::Value game = baseGame();
        game["level"] = c.gameLevel;
        game["action"] = c.permission;
        game["expired"] = c.expired;
        GameDetailLayer* layer = layerWith(game);
        EXPECT_EQ(layer->getStartBtn()->isMasked(), c.start);
        EXPECT_EQ(layer->getBuyTimeBtn()->isLocked(), c.buy);
        EXPECT_EQ(layer->getMultiPlayBtn()->isLocked(), c.multi);
        EXPECT_EQ(layer->getSaveBtn()->isLocked(), c.saves);
        // The flag and the picture drawn over the button are separate things, so both are checked.
        EXPECT_EQ(layer->getBuyTimeBtn()->getLockMask()->isVisible(), c.buy);
        EXPECT_EQ(layer->getStartBtn()->getShade()->isVisible(), c.start);
        layer->removeFromParent();
    }

    // A user allowed to play whose time has not run out sees the locks as
    // they were: open on a new page, the earlier ones after a reload.
    MyUser::setLevel(10);
    Json::Value game = baseGame();
    game["level"] = 5;
    game["action"] = 3;
    game["expired"] = 0;
    GameDetailLayer* fresh = layerWith(game);
    EXPECT_FALSE(fresh->getStartBtn()->isMasked());
    EXPECT_FALSE(fresh->getBuyTimeBtn()->isLocked());
    // This is the table's case of no permission and expired. It closes all four locks, so that the
    // record after it has something to leave in place.
    game["action"] = 1;
    game["expired"] = 1;
    fresh->updateGameInfo(recordOf(game));
    game["action"] = 3;
    game["expired"] = 0;
    fresh->updateGameInfo(recordOf(game));
    EXPECT_TRUE(fresh->getStartBtn()->isMasked());
    EXPECT_TRUE(fresh->getBuyTimeBtn()->isLocked());
    EXPECT_TRUE(fresh->getMultiPlayBtn()->isLocked());
    EXPECT_TRUE(fresh->getSaveBtn()->isLocked());
}

TEST_F(GameDetailLayout, TheFreeGameEntryNeedsAnOpenTimeWindowAndAStartableGame) {
    struct Case {
        int free, window, permission, expired;
        bool entry;
    };
    // The first row meets every condition, and each other row breaks one: the time window, the
    // free flag, and last the start button, which permission 1 with an expired time locks.
    const Case cases[] = {{1, 1, 3, 0, true}, {1, 0, 3, 0, false}, {0, 1, 3, 0, false}, {1, 1, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free * 1000 + c.window * 100 + c.permission * 10 + c.expired);
        Json::Value game = baseGame();
        game["is_free"] = c.free;
        game["is_in_time_interval"] = c.window;
        game["action"] = c.permission;
        game["expired"] = c.expired;
        GameDetailLayer* layer = layerWith(game);
        EXPECT_EQ(layer->getIdleBtn() != nullptr, c.entry);
        layer->removeFromParent();
    }
}

TEST_F(GameDetailLayout, ASecondLayoutMakesNoSecondNoticeOrListAndStillCountsThem) {
    Json::Value game = baseGame();
    // The text has to be longer than 55 characters once its tags are gone, or the cut checked at
    // the end would not happen.
    game["special_desc"] = "<p>本游戏&nbsp;需要在手柄模式下游玩，键盘玩家请在设置中切换按键布局，否则部分操作无法完成，存档也可能丢失，请务必注意</p>";
    game["steam_bind_level"] = 2;
    game["is_bind_steam"] = 0;
    game["xiaoge_url"] = "http://help.test/plugin";
    for (const char* name : {"黄金版", "季票", "原声音乐"}) game["gamesave_shortnames"].append(name);
    GameDetailLayer* layer = layerWith(game);
    cocos2d::ui::ScrollView* page = layer->getIntroPage();

    // Right: DLC 246, controller 140, marks 138, plug-in 140, last players 140, each and 11.
    const int right = 257 + 151 + 149 + 151 + 151;
    // Left: intro 646, carousel 553 and 24, the notice 154 and 11, the Steam notice 135 and 22.
    const int left = 646 + 553 + 24 + 154 + 11 + 135 + 22;
    // The first pass checks the first layout, then the same record is applied again and the second
    // pass expects identical numbers. Anything created anew on each layout would show as a second
    // notice, extra tags or a taller page.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(descendantsOf<GameDetailTipsBtn>(page).size(), 1u);
        EXPECT_EQ(descendantsOf<GameDetailSteamBtn>(page).size(), 1u);
        EXPECT_EQ(tagsOf(layer->getDlcBtn()).size(), 3u);
        EXPECT_EQ(tagsOf(layer->getMarksBtn()).size(), 3u);
        EXPECT_EQ(layer->getRightColumnHeight(), right);
        // The left column comes to 1545 and the right one to 859, so the taller left column sets
        // the height of the page.
        EXPECT_EQ(page->getInnerContainerSize().height, left);
        // Both columns are laid out downwards from the page height. On the left the carousel
        // stands at 1545, the notice at 1545 - 564 = 981, the Steam notice at 816 and the intro at
        // 670; the intro is 646 high, which leaves 24 below it.
        EXPECT_EQ(layer->getCarousel()->getPosition(), Vec2(16, left));
        EXPECT_EQ(layer->getSpecialTipsBtn()->getPosition(), Vec2(16, left - 564));
        EXPECT_EQ(layer->getSteamBtn()->getPosition(), Vec2(16, left - 564 - 165));
        EXPECT_EQ(layer->getIntroPanel()->getPosition(), Vec2(16, left - 564 - 165 - 146));
        EXPECT_TRUE(layer->getIntroPanel()->isVisible());
        // On the right the entries follow at 1545, 1288, 1137, 988 and 837, each step being the
        // height of the entry above plus 11.
        EXPECT_EQ(layer->getDlcBtn()->getPosition(), Vec2(1287, left));
        EXPECT_EQ(layer->getControllerBtn()->getPosition(), Vec2(1287, left - 257));
        EXPECT_EQ(layer->getLastPlayBtn()->getPosition(), Vec2(1287, left - 257 - 151 - 149 - 151));
        layer->updateGameInfo(recordOf(game));
    }
    auto* body = layer->getSpecialTipsBtn()->getBody();
    const std::string& shown = body->getString();
    // Guards the subtraction below: with a shorter text the unsigned size would wrap round.
    ASSERT_GT(shown.size(), 3u);
    // The last three bytes can be compared directly because the dots are single-byte characters,
    // even though the text before them is not.
    EXPECT_EQ(shown.substr(shown.size() - 3), "...") << "the notice is cut to 55 characters";
}

// The Steam binding notice's framed box is Steam's sign: its pictures, at
// rest and under the focus, carry the word, inside the notice, and the
// notice writes nothing else over it than its two lines.
TEST_F(GameDetailLayout, TheSteamNoticesBoxSaysSteamAtRestAndUnderTheFocus) {
    Json::Value game = baseGame();
    game["steam_bind_level"] = 2;
    game["is_bind_steam"] = 0;
    game["steam_bind_url"] = "https://www.zerva.test/steam/bind";
    GameDetailLayer* layer = openPage(game);
    GameDetailSteamBtn* notice = layer->getSteamBtn();
    ASSERT_NE(notice, nullptr);
    ImageView* box = notice->getStoreIcon();
    // The state at rest has to come first, as nothing takes the focus away from the notice again.
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "at rest");
        if (focused) FocusManager::setFocus(notice);
        // One frame passes before the picture is read, so a change made by the focus has time to
        // show.
        pump.frames(1);
        EXPECT_EQ(webapi_test::describedPicture(box->getFileName()).words(), std::vector<std::string>{"Steam"})
            << box->getFileName();
        EXPECT_TRUE(webapi_test::standsInside(box, notice));
    }
    // The extra parentheses keep the commas of the list from being taken as separate macro
    // arguments.
    EXPECT_EQ(webapi_test::wordsWrittenOn(notice),
              (std::vector<std::string>{Utils::getString("gameinfo_steam_tips"),
                                        Utils::getString("gameinfo_steam_tips2")}));
}

TEST_F(GameDetailLayout, WithoutAVideoPageTheCommentTabLeadsToPageOne) {
    struct Case {
        int record;
        float commentX;
        int commentPage;
    };
    // Without recordings the comment tab moves left from 1080 to 800, into the place next to the
    // intro, and its page index drops from 2 to 1. The index is thus not fixed, and code that
    // opens the comments has to follow can_record.
    for (const Case& c : {Case{0, 800, 1}, Case{1, 1080, 2}}) {
        SCOPED_TRACE(c.record);
        Json::Value game = baseGame();
        game["can_record"] = c.record;
        GameDetailLayer* layer = openPage(game);
        EXPECT_EQ(layer->getVideoTab()->isVisible(), c.record == 1);
        EXPECT_EQ(layer->getCommentTab()->getPosition(), Vec2(c.commentX, 848));
        ASSERT_NE(layer->getCommentList(), nullptr);
        // Pages count from 0 with the comments last, so the number of pages is the comment index
        // plus one: 2 without videos, 3 with them.
        EXPECT_EQ(layer->getPageView()->getItems().size(), static_cast<size_t>(c.commentPage + 1));
        EXPECT_EQ(layer->getCommentList()->getGameId(), -1) << "the list asks for nothing by itself";

        // Calls the tab's click listener directly, which tests the page change without depending
        // on touch positions or the focus.
        layer->getCommentTab()->getClickEventListener()(layer->getCommentTab());
        settle();
        EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), c.commentPage);
        EXPECT_TRUE(layer->getCommentLine()->isVisible());
        EXPECT_FALSE(layer->getIntroLine()->isVisible());
        // The list got its game id, which was -1 until now, from the opening of its tab; this is
        // what lets it ask for comments.
        EXPECT_EQ(layer->getCommentList()->getGameId(), kGameId);
        // The start button's right neighbour belongs to the intro page. It is cleared on leaving
        // that page, so the focus cannot go to a carousel that is out of view, and set again on
        // return.
        EXPECT_EQ(layer->getStartBtn()->getRightFocusWidget(), nullptr);
        if (c.record == 1) {
            layer->getVideoTab()->getClickEventListener()(layer->getVideoTab());
            settle();
            EXPECT_TRUE(layer->getVideoLine()->isVisible());
            EXPECT_EQ(layer->getVideoGrid()->getGameId(), kGameId);
        }
        layer->getIntroTab()->getClickEventListener()(layer->getIntroTab());
        settle();
        EXPECT_TRUE(layer->getIntroLine()->isVisible());
        EXPECT_EQ(layer->getStartBtn()->getRightFocusWidget(), layer->getCarousel()->getFrameButton());
        // openPage put the page up as a scene, so it is popped here instead of being removed from
        // root like the pages of layerWith.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }

    Json::Value game = baseGame();
    // With comments switched off the tab is hidden and the list is never created, so
    // getCommentList() can be null on a loaded page.
    game["is_comment"] = 0;
    GameDetailLayer* layer = layerWith(game);
    EXPECT_FALSE(layer->getCommentTab()->isVisible());
    EXPECT_EQ(layer->getCommentList(), nullptr);
}

}  // namespace
