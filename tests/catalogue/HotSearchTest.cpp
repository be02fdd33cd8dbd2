// The hot searches and hot plays of the search page.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/HotSearchNPlayList.h"
#include "catalogue/SearchResultList.h"
#include "catalogue/SearchScene.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailScene.h"
#include "detail/GameMarkDialog.h"
#include "api_support/LayoutChecks.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

namespace {

using namespace catalogue_test;
using cocos2d::Vec2;
using webapitest::WebApiReply;

// Tests the panel of hot searches and hot plays that the search page shows. A test first queues
// the answers for tags and plays, then openPanel() pushes the page, waits for both requests and
// for the section the test needs, and returns the panel. The tests check the layout of tags and
// tiles, then follow a click to the search field, the dialog of all tags, the detail page or the
// arcade start. The last tests count requests to tell when a return to the page asks the service
// again.
class HotSearchTest : public CatalogueFixture {
protected:
    // The first list becomes the buttons on the panel, the second the full list behind the
    // all-tags button. Both are created as arrays beforehand, so an empty list is sent as an empty
    // array and not as a missing value.
    void answerTags(const std::vector<std::string>& shown, const std::vector<std::string>& all) {
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        answer["tags"]["auto_tags"] = Json::Value(Json::arrayValue);
        answer["tags"]["all_tags"] = Json::Value(Json::arrayValue);
        for (const std::string& tag : shown) answer["tags"]["auto_tags"].append(tag);
        for (const std::string& tag : all) answer["tags"]["all_tags"].append(tag);
        api.answer("GameSearch", "tag_searched", compact(answer));
    }
    // The plays get the ids 1230, 1231 and so on. Category 2 makes them arcade games, which open a
    // dialog instead of the detail page.
    void answerPlays(int count, int category = 1) {
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < count; ++i) list.append(game(1230 + i, "热门游戏", category));
        api.answer("GameSearch", "people_played", listAnswer(list));
    }
    // Opens the search page and waits until `filled` holds for its panel
    // (default: the tags are in).
    HotSearchNPlayList* openPanel(std::function<bool(HotSearchNPlayList*)> filled = nullptr) {
        // Counted before the push, because the request log keeps the requests of earlier visits. A
        // test that opens the page twice waits for the second request, not for the first one
        // already in the log.
        const size_t tagsAsked = requestsOf("GameSearch", "tag_searched").size();
        const size_t playsAsked = requestsOf("GameSearch", "people_played").size();
        SearchScene* scene = push(SearchScene::create());
        EXPECT_TRUE(pumpUntil([&] {
            return requestsOf("GameSearch", "tag_searched").size() == tagsAsked + 1 &&
                   requestsOf("GameSearch", "people_played").size() == playsAsked + 1;
        }));
        HotSearchNPlayList* panel = scene->getHotList();
        // The default waits for tag buttons and would time out where the tags fail. Tests about
        // the plays pass their own condition, since the two answers can arrive in either order.
        if (!filled) filled = [](HotSearchNPlayList* p) { return !p->getHotSearchLayout()->getChildren().empty(); };
        EXPECT_TRUE(pumpUntil([&] { return filled(panel); }));
        pump.frames(2);
        // Kept for checks on the page around the panel. The pointer belongs to the latest page
        // opened and is of no use once that page is popped.
        search = scene;
        return panel;
    }
    // Relies on the layout holding nothing but buttons, since the cast is unchecked. They come in
    // the order they were added, so index 0 is the first tag.
    static std::vector<cocos2d::ui::Button*> tagButtons(HotSearchNPlayList* panel) {
        std::vector<cocos2d::ui::Button*> buttons;
        for (cocos2d::Node* child : panel->getHotSearchLayout()->getChildren()) {
            buttons.push_back(static_cast<cocos2d::ui::Button*>(child));
        }
        return buttons;
    }
    SearchScene* search = nullptr;
};

TEST_F(HotSearchTest, TagsFillAtMostTwoRowsAndTheRestStaysOut) {
    std::vector<std::string> tags;
    for (int i = 0; i < 30; ++i) tags.push_back("标签" + std::to_string(i));
    answerTags(tags, {"全部"});
    answerPlays(0);
    HotSearchNPlayList* panel = openPanel();
    const std::vector<cocos2d::ui::Button*> buttons = tagButtons(panel);
    ASSERT_GT(buttons.size(), 2u);
    ASSERT_LT(buttons.size(), tags.size()) << "thirty tags never fit in two rows";
    // Buttons of one row must have exactly the same height value, because the set compares floats
    // without tolerance. Two distinct values mean two rows.
    std::set<float> rows;
    for (cocos2d::ui::Button* button : buttons) {
        rows.insert(button->getPositionY());
        EXPECT_NE(button->getTitleText(), Utils::getString("search_all_tag_lab")) << "it would open a third row";
        // A button's position is its centre, so half its width is added to get the right edge. The
        // edge may pass 1264 by the overlap, as the outer strip of a button is margin.
        EXPECT_LE(button->getPositionX() + button->getContentSize().width / 2, 1264 + HotSearchNPlayList::kTagOverlap);
    }
    EXPECT_EQ(rows.size(), 2u);
    const float height = buttons[0]->getContentSize().height;
    EXPECT_EQ(panel->getHotSearchLayout()->getContentSize().height, 2 * height);
    // The first row at the top, its first button at the left edge; neighbours
    // overlap by their margins.
    EXPECT_EQ(buttons[0]->getPositionY(), height * 1.5f);
    EXPECT_EQ(buttons[0]->getPositionX(), buttons[0]->getContentSize().width / 2);
    // The left edge of the second button, compared with the right edge of the first less the
    // overlap. A button 200 wide with an overlap of 20 would put its neighbour's left edge at 180.
    EXPECT_EQ(buttons[1]->getPositionX() - buttons[1]->getContentSize().width / 2,
              buttons[0]->getContentSize().width - HotSearchNPlayList::kTagOverlap);
}

TEST_F(HotSearchTest, TheAllTagsButtonComesOnlyWithAFullListAndOpensIt) {
    answerTags({"赛车", "格斗"}, {});
    answerPlays(0);
    HotSearchNPlayList* panel = openPanel();
    // Failed EXPECTs inside openPanel() do not end the test, so it stops here rather than go on
    // with a panel that was not filled.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(tagButtons(panel).size(), 2u) << "no full list, no button for it";
    // The Director changes scenes at its next frame, so frames have to run before the page is
    // opened anew.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    answerTags({"赛车", "格斗"}, {"赛车", "格斗", "休闲", "角色扮演"});
    panel = openPanel();
    std::vector<cocos2d::ui::Button*> buttons = tagButtons(panel);
    ASSERT_EQ(buttons.size(), 3u);
    // The extra button comes after the two tags, which is why index 2 is used for it.
    ASSERT_EQ(buttons[2]->getTitleText(), Utils::getString("search_all_tag_lab"));
    // Calls the listener with the button as its sender, as a touch would, but without depending on
    // where the button stands.
    buttons[2]->getClickEventListener()(buttons[2]);
    pump.frames(1);
    std::vector<GameMarkDialog*> dialogs = dialogsOf<GameMarkDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getMarkList()->getItems().size(), 4u) << "every tag, not only the shown ones";
    // Row 2 of the full list is 休闲, which is not among the two tags on the panel. The search text
    // can therefore come from nowhere but the dialog.
    cocos2d::ui::Widget* row = dialogs[0]->getMarkList()->getItem(2);
    row->getClickEventListener()(row);
    pump.frames(2);
    EXPECT_TRUE(dialogsOf<GameMarkDialog>().empty());
    EXPECT_EQ(search->getTextInput()->getString(), "休闲") << "the chosen tag is searched";
    EXPECT_TRUE(search->getResultList()->isVisible());

    // A plain tag searches for itself.
    search->getTextInput()->setString("");
    // The field was emptied first, so the text found afterwards comes from this click and not from
    // the dialog's choice.
    buttons[0]->getClickEventListener()(buttons[0]);
    pump.frames(1);
    EXPECT_EQ(search->getTextInput()->getString(), "赛车");
}

// The tiles have centred anchors and are counted from the top, while y grows upwards. With a tile
// height of 300 and a gap of 20, the layout is 640 high: the first row's centres are at 640 - 20 -
// 150 = 470, the second row's at 640 - 40 - 300 - 150 = 150, so the second row ends exactly at the
// bottom.
TEST_F(HotSearchTest, SixHotPlaysMakeTwoRowsOfThree) {
    answerTags({"赛车"}, {});
    answerPlays(6);
    HotSearchNPlayList* panel = openPanel([](HotSearchNPlayList* p) { return !p->getHotPlayLayout()->getChildren().empty(); });
    cocos2d::ui::Layout* plays = panel->getHotPlayLayout();
    ASSERT_EQ(plays->getChildrenCount(), 6u);
    const float w = GameListItemLayout::kWidth;
    const float h = GameListItemLayout::kHeight;
    const float gap = HotSearchNPlayList::kTileGap;
    const float height = 2 * (h + gap);
    EXPECT_EQ(plays->getContentSize().height, height);
    const std::vector<Vec2> expected = {
        {w / 2, height - gap - h / 2},           {w + gap + w / 2, height - gap - h / 2},
        {2 * (w + gap) + w / 2, height - gap - h / 2}, {w / 2, height - 2 * gap - h - h / 2},
        {w + gap + w / 2, height - 2 * gap - h - h / 2}, {2 * (w + gap) + w / 2, height - 2 * gap - h - h / 2},
    };
    // The expected places are listed row by row from the left, so this also fixes the order of the
    // children, by which other tests pick their tiles.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plays->getChildren().at(i)->getPosition(), expected[i]) << i;
    }
}

// The second row of hot plays reaches under the panel's lower edge, where
// the key hints stand: the panel shows none of it there, and a tile the
// keys reach stands whole in the panel, clear of the hints.
TEST_F(HotSearchTest, TheSecondRowStaysInThePanelAndOffTheKeyHints) {
    // Thirty tags fill both tag rows, which pushes the plays as far down as the tags can. With
    // fewer tags the second row of tiles might not reach past the panel.
    std::vector<std::string> tags;
    for (int i = 0; i < 30; ++i) tags.push_back("标签" + std::to_string(i));
    answerTags(tags, {"全部"});
    answerPlays(6);
    HotSearchNPlayList* panel = openPanel([](HotSearchNPlayList* p) { return !p->getHotPlayLayout()->getChildren().empty(); });
    // Without an overflow the checks below would pass without any scrolling, so the test insists
    // on one first.
    ASSERT_GT(panel->getInnerContainerSize().height, panel->getContentSize().height) << "the rows reach past the panel";
    JoystickTipsWidget* hints = nullptr;
    for (cocos2d::Node* child : search->getChildren()) {
        if (auto* found = dynamic_cast<JoystickTipsWidget*>(child)) hints = found;
    }
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(panel->isClippingEnabled()) << "nothing of the rows shows past the panel";
    EXPECT_TRUE(webapi_test::standApart(panel, hints));
    cocos2d::ui::Layout* plays = panel->getHotPlayLayout();
    // Indexes 3 to 5 are the second row of the six tiles.
    for (size_t i : {3u, 4u, 5u}) {
        auto* tile = static_cast<cocos2d::ui::Widget*>(plays->getChildren().at(i));
        // Giving a tile the focus has to scroll the panel until the tile is wholly inside it; the
        // frame lets that happen before its place is measured.
        FocusManager::setFocus(tile);
        pump.frames(1);
        EXPECT_TRUE(webapi_test::standsInside(tile, panel)) << i;
        EXPECT_TRUE(webapi_test::standApart(tile, hints)) << i;
    }
}

// One click has two effects: the page changes and a report goes to the service. The report is
// waited for, since its request may be sent after the new page is already on top.
TEST_F(HotSearchTest, AHotPlayIsReportedThenOpensItsDetailPage) {
    answerTags({"赛车"}, {});
    answerPlays(1);
    HotSearchNPlayList* panel = openPanel([](HotSearchNPlayList* p) { return !p->getHotPlayLayout()->getChildren().empty(); });
    auto* tile = dynamic_cast<GameListItemLayout*>(panel->getHotPlayLayout()->getChildren().at(0));
    ASSERT_NE(tile, nullptr);
    tile->getClickEventListener()(tile);
    pump.frames(2);
    auto* detail = dynamic_cast<GameDetailScene*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getGameId(), 1230);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("GameSearch", "report_search").size() == 1; }));
    EXPECT_EQ(requestsOf("GameSearch", "report_search")[0].param("gameid"), "1230");

    // Back from the detail page nothing is asked for again.
    cocos2d::Director::getInstance()->popScene();
    // Both sections were filled on the first visit, so coming back leaves the count at one request
    // each. The test of failed tags shows the opposite case.
    pump.frames(3);
    EXPECT_EQ(requestsOf("GameSearch", "tag_searched").size(), 1u);
    EXPECT_EQ(requestsOf("GameSearch", "people_played").size(), 1u);
}

TEST_F(HotSearchTest, AnArcadeHotPlayOffersItsStart) {
    answerTags({"赛车"}, {});
    answerPlays(1, 2);
    HotSearchNPlayList* panel = openPanel([](HotSearchNPlayList* p) { return !p->getHotPlayLayout()->getChildren().empty(); });
    auto* tile = dynamic_cast<GameListItemLayout*>(panel->getHotPlayLayout()->getChildren().at(0));
    // The category decides what a click does: the same listener that opens the detail page for
    // category 1 shows the start dialog here and leaves the search page on top.
    tile->getClickEventListener()(tile);
    pump.frames(2);
    ASSERT_EQ(dialogsOf<ArcadeGameDialog>().size(), 1u);
    EXPECT_EQ(top(), search);
}

TEST_F(HotSearchTest, FailedTagsAreAskedForAgainOnTheNextEntry) {
    api.answer("GameSearch", "tag_searched", WebApiReply::failure(1, "busy"));
    answerPlays(1);
    // Waits for the plays, because the refused tags leave their section without children and the
    // default condition would not be met.
    HotSearchNPlayList* panel =
        openPanel([](HotSearchNPlayList* p) { return !p->getHotPlayLayout()->getChildren().empty(); });
    EXPECT_TRUE(panel->getHotSearchLayout()->getChildren().empty());
    EXPECT_EQ(panel->getHotPlayLayout()->getChildrenCount(), 1u) << "the other section stands on its own";
    // Any page on top will do; what counts is that the search page is left and entered again.
    push(GameDetailScene::create(5));
    cocos2d::Director::getInstance()->popScene();
    // The plays had arrived the first time and are still requested a second time. One failed
    // section is enough to repeat both requests.
    EXPECT_TRUE(pumpUntil([&] {
        return requestsOf("GameSearch", "tag_searched").size() == 2 &&
               requestsOf("GameSearch", "people_played").size() == 2;
    })) << "both sections are asked for again";
}

}  // namespace
