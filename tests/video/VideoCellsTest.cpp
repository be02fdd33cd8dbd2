// The video centre's cells: each layout filled from a record, as a table.
#include <string>
#include <vector>

#include "VideoListTestSupport.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "core/Utils.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameVideoListItemLayout.h"

namespace {

using video_test::VideoListFixture;

// Title and user name are LabelFadeout lines, whose words sit in an inner label; cornerText and
// rightText are read directly with getString().
std::string textOf(LabelFadeout* line) { return line->getLabel()->getString(); }

// Cells are filled by hand from records built in the test, with no grid or tab column around them,
// so a failure here points at GameVideoListItemLayout::fill or at the cell's own refresh.
class VideoCellTest : public VideoListFixture {
protected:
    // The cell hangs under `root`, which keeps it alive after create() and makes it part of the
    // node tree; a case that is done with it calls removeFromParent().
    GameVideoListItemLayout* cell() {
        GameVideoListItemLayout* made = GameVideoListItemLayout::create();
        root->addChild(made);
        return made;
    }
    // Only the type is set, because the type is what the cases vary to choose a layout.
    static ptc::tab_entity tab(const std::string& type) {
        ptc::tab_entity t;
        t.set_type(type);
        return t;
    }
};

// Each case starts from the same base record, applies its own edits, fills a new cell and checks
// it straight away, with no frames pumped between. Whatever a check reads must therefore be set by
// fill() itself.
TEST_F(VideoCellTest, EachTabTypeLaysTheCellOut) {
    // The table is static and shared by the whole process, so it is emptied before the known badge
    // goes in and again at the end, to keep entries from leaking between tests.
    FaithIconTable::clear();
    ptc::faith_icon_entity known;
    known.set_faith_icon("http://127.0.0.1:1/faith.png");
    known.set_width(40);
    known.set_height(20);
    FaithIconTable::store({known});

    // Builds 08:05 of the current local day whatever the hour of the run, by replacing only the
    // clock fields of now. Three days earlier is 3 * 86400 = 259200 seconds; a daylight saving
    // change between the two moves that by an hour at most, which at 08:05 cannot reach another
    // date.
    const int32_t now = Utils::getTime();
    struct tm local {};
    const time_t seconds = now;
    localtime_r(&seconds, &local);
    local.tm_hour = 8;
    local.tm_min = 5;
    local.tm_sec = 0;
    const int32_t morning = static_cast<int32_t>(mktime(&local));
    const int32_t otherDay = morning - 3 * 86400;

    // `record` edits the parsed base record before fill() and `check` looks at the cell after it.
    // Some of these lambdas capture the times above by reference, so the table must not outlive
    // this function.
    struct Case {
        const char* name;
        std::string type;
        std::function<void(ptc::short_video_entity&)> record;
        std::function<void(GameVideoListItemLayout*)> check;
    };
    const std::vector<Case> cases = {
        {"a hot video counts its thumbs", "hot", [](ptc::short_video_entity&) {},
         [](GameVideoListItemLayout* c) {
             // The case edits nothing, so the 7 comes from the base record.
             EXPECT_EQ(c->getParts().rightText->getString(), "7");
             EXPECT_TRUE(c->getParts().thumbsIcon->isVisible());
             EXPECT_LT(c->getParts().thumbsIcon->getPositionX(), c->getParts().rightText->getPositionX());
         }},
        {"a new video of today shows its time", "new", [&](ptc::short_video_entity& v) { v.set_convert_time(morning); },
         [](GameVideoListItemLayout* c) { EXPECT_EQ(c->getParts().rightText->getString(), "08:05"); }},
        {"a new video of another day shows its date", "new",
         [&](ptc::short_video_entity& v) { v.set_convert_time(otherDay); },
         [&](GameVideoListItemLayout* c) {
             // The expected text comes from the same formatter, so this checks that a date is
             // chosen instead of a time, not how the date is written.
             EXPECT_EQ(c->getParts().rightText->getString(), Utils::formatMonthDay(otherDay));
         }},
        {"a member's name is yellow after the SVIP badge", "hot",
         [](ptc::short_video_entity& v) {
             v.set_vip_level(2);
             v.set_svip_level(1);
         },
         [](GameVideoListItemLayout* c) {
             EXPECT_TRUE(c->getParts().userVipIcon->isVisible());
             EXPECT_FLOAT_EQ(c->getParts().userLabel->getPositionX(), 35);
         }},
        {"a known faith badge moves the name at once", "hot",
         [](ptc::short_video_entity& v) {
             // The address matches the stored entry, whose width of 40 is known without fetching
             // the picture. The name's place reflects it: 5 for the badge's x, plus 40, plus 8
             // gives 53.
             v.set_faith_level(3);
             v.set_faith_icon("http://127.0.0.1:1/faith.png");
         },
         [](GameVideoListItemLayout* c) {
             EXPECT_TRUE(c->getParts().faith.icon->isVisible());
             EXPECT_FLOAT_EQ(c->getParts().faith.icon->getPositionX(), 5);
             EXPECT_FLOAT_EQ(c->getParts().userLabel->getPositionX(), 53);
             EXPECT_FLOAT_EQ(c->getParts().userLabel->getContentSize().width, 236);
         }},
        {"an advert shows its label, headline and second line", "hot",
         [](ptc::short_video_entity& v) {
             // Id 0 is what turns the record into an advert. The short game name then becomes the
             // headline and the video name takes the line that otherwise holds the user.
             v.set_id(0);
             v.set_short_game_name("标题");
             v.set_video_name("第二行");
         },
         [](GameVideoListItemLayout* c) {
             EXPECT_EQ(c->getParts().cornerText->getString(), Utils::getString("ad_lab_vip_not_at_tips"));
             EXPECT_EQ(textOf(c->getParts().title), "标题");
             EXPECT_EQ(textOf(c->getParts().userLabel), "第二行");
             EXPECT_FALSE(c->getParts().rightText->isVisible());
         }},
        {"a member's long game name is cut at eleven", "bygame",
         [](ptc::short_video_entity& v) {
             // The name has fourteen characters, three over the limit of 11 that the check passes
             // to the same truncating helper.
             v.set_vip_level(1);
             v.set_game_name("一二三四五六七八九十十一十二");
         },
         [](GameVideoListItemLayout* c) {
             EXPECT_EQ(textOf(c->getParts().title), Utils::truncateWithEllipsis("一二三四五六七八九十十一十二", 11));
             EXPECT_TRUE(c->getTitleVipIcon()->isVisible());
             EXPECT_FALSE(c->getParts().cornerText->isVisible());
         }},
        {"a new challenge stage is flagged", "rayman_challenge", [](ptc::short_video_entity& v) { v.set_new_flag(1); },
         [](GameVideoListItemLayout* c) {
             // The title is the base record's own, as the case sets only the flag. The height is
             // checked too because the layout also decides the cell's size.
             EXPECT_TRUE(c->getNewFlag()->isVisible());
             EXPECT_EQ(textOf(c->getParts().title), "第三关");
             EXPECT_FLOAT_EQ(c->getContentSize().height, 317);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::short_video_entity record;
        // Parsing comes before the case's edits, so that they override the base values.
        ASSERT_TRUE(record.parse(catalogue_test::CatalogueFixture::compact(video(9, "录像"))));
        c.record(record);
        GameVideoListItemLayout* shown = cell();
        // A short video goes in the first argument and an arena video in the second; the one not
        // used is null.
        shown->fill(&record, nullptr, tab(c.type));
        c.check(shown);
        // The cell leaves the tree before its record, which is local to this pass, goes out of
        // scope.
        shown->removeFromParent();
    }
    FaithIconTable::clear();
}

TEST_F(VideoCellTest, AnArenaCellShowsItsOwnerAndAReturnRefreshesTheThumbs) {
    ptc::arena_video_entity arena;
    arena.set_game_id(5);
    // The owner is matched by account id: 8 is the second player, so the cell must show his name
    // and not simply the first one's.
    arena.set_video_owner(8);
    arena.set_video_name("对决");
    arena.set_short_game_name("擂台");
    ptc::fight_account_entity first;
    first.set_account_id(7);
    first.set_nickname("一号");
    ptc::fight_account_entity second;
    second.set_account_id(8);
    second.set_nickname("二号");
    arena.set_p1_account_info(first);
    arena.set_p2_account_info(second);
    // The count shown is the sum of both thumb fields: 1 + 1 = 2 here, and 5 + 1 = 6 after the
    // change below.
    arena.set_inner_thumb_up(1);
    arena.set_outer_thumb_up(1);
    GameVideoListItemLayout* shown = cell();
    shown->fill(nullptr, &arena, tab("custom_made"));
    EXPECT_EQ(textOf(shown->getParts().userLabel), "二号");
    EXPECT_EQ(shown->getParts().cornerText->getString(), "擂台");
    EXPECT_EQ(shown->getParts().rightText->getString(), "2");

    // The player thumbed the video while the grid was covered.
    shown->retain();
    // Without the retain above, leaving the parent could destroy the cell. Adding it back makes
    // `root` its owner again, so the extra reference is then given up.
    shown->removeFromParent();
    // The entity changed is the one the cell was filled with, and fill() is not called again. The
    // new count shows that the cell reads the entity afresh on its return, so the entity must live
    // as long as the cell is in use.
    arena.set_inner_thumb_up(5);
    root->addChild(shown);
    shown->release();
    EXPECT_EQ(shown->getParts().rightText->getString(), "6");
}

}  // namespace
