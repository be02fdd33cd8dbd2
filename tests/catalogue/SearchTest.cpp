// The search page: the matching rule and order, typing with the keypad, the
// catalogue downloaded once (also when it comes late or not at all), the
// search reports and the back key.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/HotSearchNPlayList.h"
#include "catalogue/SearchResultList.h"
#include "catalogue/SearchScene.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/SoftPad.h"
#include "ui/SoftPadKey.h"
#include "ui/TextInput.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace catalogue_test;
using webapitest::WebApiReply;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// Builds a decoded entry directly, so the matching rule can be tested without a page or a web
// request. Left-out arguments mean no English name, level 1 and no tags.
ptc::game_entity record(int id, const std::string& name, const std::string& english = "", int level = 1,
                        std::vector<std::string> tags = {}) {
    ptc::game_entity game;
    game.set_game_id(id);
    game.set_game_name(name);
    game.set_game_name_en(english);
    game.set_level(level);
    game.set_tags(tags);
    return game;
}

// Keeps the order and any duplicates, so comparing two id lists checks the sorting as well as the
// choice of games.
std::vector<int> idsOf(const std::vector<ptc::game_entity>& games) {
    std::vector<int> ids;
    for (const ptc::game_entity& game : games) ids.push_back(game.game_id());
    return ids;
}

// The filter is static and takes the catalogue and the search parameters as JSON text, so this
// test needs neither scene nor fixture. Keywords match as substrings of the Chinese name, the
// English name or a tag.
TEST(SearchMatching, NamesTagsAndLevelsInAsciiLowerCase) {
    const std::vector<ptc::game_entity> catalogue = {
        record(1, "星际突击", "Star Raid", 10, {"动作"}),
        record(2, "山道漂移", "Drift", 11, {"赛车", "Racing Cup"}),
        record(3, "武道大会", "", 20),
        record(4, "消消乐", "", 21),
    };
    // The levels 10, 11, 20 and 21 sit on both edges of the range 10 to 20. Games 2 and 3 are
    // found, so the start is exclusive and the end inclusive. A start of 0 finds nothing although
    // three levels lie below or at 20: a level search needs a start above zero. An empty keyword
    // and text that is no JSON also give an empty list, not the whole catalogue.
    const struct {
        const char* json;
        std::vector<int> found;
    } cases[] = {
        {R"({"keyword":"STAR"})", {1}},
        {R"({"keyword":"raid"})", {1}},
        {R"({"keyword":"星际"})", {1}},
        {R"({"keyword":"cup"})", {2}},
        {R"({"keyword":"动作"})", {1}},
        {R"({"keyword":"道"})", {3, 2}},
        {R"({"startlevel":10,"endlevel":20})", {3, 2}},
        {R"({"startlevel":0,"endlevel":20})", {}},
        {R"({"keyword":""})", {}},
        {"not json", {}},
    };
    // The JSON text is added to the message because a failure inside the loop would not otherwise
    // tell which case it was.
    for (const auto& c : cases) EXPECT_EQ(idsOf(SearchResultList::filter(catalogue, c.json)), c.found) << c.json;
}

// Ids 5 and 800 form the low group and 2000 and 3000 the other; within both the larger id leads,
// which gives 800, 5, 3000, 2000. The input mixes the groups, so keeping the catalogue's order
// would fail.
TEST(SearchMatching, LowIdsComeFirstThenEachGroupByDescendingId) {
    const std::vector<ptc::game_entity> catalogue = {record(5, "a"), record(2000, "a"), record(800, "a"),
                                                     record(3000, "a")};
    EXPECT_EQ(idsOf(SearchResultList::filter(catalogue, R"({"keyword":"a"})")),
              (std::vector<int>{800, 5, 3000, 2000}));
}

// Runs the whole page against prepared web answers. A test sets the catalogue's answer first, then
// opens the page, then types or hands over parameters, and waits with resultsAre before it looks
// at the results.
class SearchPageTest : public CatalogueFixture {
protected:
    // The names are chosen so that short keywords separate the games: "f" is only in Drift, "st"
    // only in Star Raid. Levels 12 and 15 serve the range search. The third game is created with a
    // 2, which the arcade test meets again as its game mode.
    static Json::Value catalogue() {
        Json::Value list(Json::arrayValue);
        Json::Value star = game(1001, "星际突击");
        star["game_name_en"] = "Star Raid";
        star["level"] = 12;
        list.append(star);
        Json::Value drift = game(1002, "山道漂移");
        drift["game_name_en"] = "Drift";
        drift["tags"].append("赛车");
        drift["level"] = 15;
        list.append(drift);
        list.append(game(1003, "街机拳王", 2));
        return list;
    }
    void answerCatalogue() { api.answer("GameSearch", "data", listAnswer(catalogue(), "data")); }
    // For tests that need the catalogue loaded; those about a late or failing download push the
    // scene themselves. It uses EXPECT because an ASSERT cannot stand in a function that returns a
    // value.
    SearchScene* openSearch() {
        SearchScene* scene = push(SearchScene::create());
        pump.advance(0.8);
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return scene;
    }
    // Sends what the keypad would send for a character. The event's data pointer is the code
    // itself and not an address, so it must never be dereferenced; the cast through intptr_t also
    // carries negative codes.
    void padCharacter(int code) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            SearchScene::kInputEvent, reinterpret_cast<void*>(static_cast<intptr_t>(code)));
        pump.frames(1);
    }
    // Polls for at most five seconds. The isSearching check comes first because the list may be
    // empty or hold older results while a search runs; without it, waiting for an empty list could
    // succeed too early.
    bool resultsAre(SearchScene* scene, std::vector<int> ids) {
        return pumpUntil([&] { return !scene->getResultList()->isSearching() && idsOf(scene->getResultList()->getResults()) == ids; },
                         std::chrono::seconds(5));
    }
    // Goes through focus and the Enter key instead of calling a listener, so the tile's key
    // handling is covered too. Call it after resultsAre has succeeded, so that the cell exists. A
    // failed ASSERT here leaves this helper but does not end the calling test.
    void openResult(SearchScene* scene, size_t index) {
        GridView* grid = scene->getResultList()->getGrid();
        auto* tile = dynamic_cast<GameListItemLayout*>(grid->cellAtIndex(static_cast<ssize_t>(index))->getChildByTag(
            SearchResultList::kTileTag));
        ASSERT_NE(tile, nullptr);
        FocusManager::setFocus(tile);
        stroke(KeyCode::KEY_ENTER);
        pump.frames(2);
    }
};

// The page swaps its two lists by the content of the field: hot searches while it is empty,
// results once something is typed. Visibility is checked on both lists at each change, so that
// they never show together or vanish together.
TEST_F(SearchPageTest, OneCharacterShowsResultsAndDeletingItShowsTheHotSearches) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    EXPECT_EQ(scene->getVirtualSceneFlag(), 1);
    EXPECT_TRUE(scene->getHotList()->isVisible());
    EXPECT_FALSE(scene->getResultList()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getSoftPad()->getKey(7)) << "the keypad's 5 has the focus";
    EXPECT_EQ(scene->getTextInput()->getPlaceHolder(), "") << "no hint beside the highlighted keypad";

    padCharacter('f');
    EXPECT_EQ(scene->getTextInput()->getString(), "f");
    EXPECT_TRUE(scene->getResultList()->isVisible());
    EXPECT_FALSE(scene->getHotList()->isVisible());
    EXPECT_TRUE(resultsAre(scene, {1002}));
    padCharacter('t');
    EXPECT_TRUE(resultsAre(scene, {1002}));
    // Two strokes turn "ft" into an empty field, so the strokes after them already meet an empty
    // one and must change nothing.
    padCharacter(8);
    padCharacter(8);

    padCharacter(8);
    EXPECT_EQ(scene->getTextInput()->getString(), "");
    EXPECT_TRUE(scene->getHotList()->isVisible());
    EXPECT_FALSE(scene->getResultList()->isVisible());
    padCharacter(8);
    EXPECT_EQ(scene->getTextInput()->getString(), "") << "backspace on an empty field";
    EXPECT_TRUE(scene->getHotList()->isVisible());
    EXPECT_EQ(requestsOf("GameSearch", "data").size(), 1u) << "one download, searched locally";
}

// The static dispatch calls name no field and the focus lies on a keypad key, so the text has to
// find the page's field by another way than focus.
TEST_F(SearchPageTest, TypedLettersReachTheFieldWithoutAClickOnIt) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    ASSERT_NE(FocusManager::getFocusedWidget(), nullptr);
    EXPECT_NE(FocusManager::getFocusedWidget(), scene->getTextInput()) << "the keypad keeps the focus";
    // What the window's text input delivers for a typed "f".
    EXPECT_TRUE(cocos2d::ui::TextField::dispatchInsertText("f"));
    pump.frames(1);
    EXPECT_EQ(scene->getTextInput()->getString(), "f");
    EXPECT_TRUE(resultsAre(scene, {1002}));
    EXPECT_TRUE(cocos2d::ui::TextField::dispatchDeleteBackward());
    pump.frames(1);
    EXPECT_EQ(scene->getTextInput()->getString(), "");
    EXPECT_TRUE(scene->getHotList()->isVisible());
}

TEST_F(SearchPageTest, TheFieldShowsItsHintOnlyWhenTheKeypadEntersWithoutFocus) {
    answerCatalogue();
    // Must be set before openSearch, since the page is created there. Under the mode the other
    // tests run with, the keypad takes the focus and the hint stays empty.
    FocusInputState::inputMode = 0;
    SearchScene* scene = openSearch();
    EXPECT_EQ(scene->getTextInput()->getPlaceHolder(), Utils::getString("search_textinput_hint"));
}

TEST_F(SearchPageTest, TheKeypadAppendsPrintableAsciiAndBackspaceTakesAWholeCharacter) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    // The two characters are six bytes in UTF-8. Removing one byte would leave a broken sequence,
    // so one backspace has to take three.
    scene->getTextInput()->setString("星际");
    padCharacter(8);
    EXPECT_EQ(scene->getTextInput()->getString(), "星") << "one UTF-16 unit, not one byte";
    // Two control codes, delete and a negative code lie outside the printable range and must leave
    // the text alone. The space (32) and the tilde (126) typed next are the two ends of that
    // range.
    for (int code : {1, 27, 127, -23}) padCharacter(code);
    EXPECT_EQ(scene->getTextInput()->getString(), "星");
    padCharacter(' ');
    padCharacter('~');
    EXPECT_EQ(scene->getTextInput()->getString(), "星 ~");

    // The pad itself: A opens the five characters of the focused key, A again
    // types its centre.
    scene->getTextInput()->setString("");
    plugPad();
    SoftPad* pad = scene->getSoftPad();
    FocusManager::setFocus(pad->getKey(7));
    // 1004 is the pad's A button and 1005 its B button. The same button does two things here, so
    // the check between the strokes proves that the first one opened the pop-up and typed nothing
    // final.
    padStroke(1004);
    ASSERT_TRUE(pad->isChar5PadShown());
    padStroke(1004);
    // The expected character is read from the pad at position 0, the centre, so the test does not
    // depend on the key's layout.
    EXPECT_EQ(scene->getTextInput()->getString(), std::string(1, pad->getKeyChar(7, 0)));
    EXPECT_TRUE(scene->getResultList()->isVisible());
}

// The first B is used up by the pop-up and the search page stays on top; the second reaches the
// page. If both acted on one press, a user closing the pop-up would lose the page.
TEST_F(SearchPageTest, BClosesTheKeypadsPopUpBeforeItLeaves) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    plugPad();
    FocusManager::setFocus(scene->getSoftPad()->getKey(7));
    padStroke(1004);
    ASSERT_TRUE(scene->getSoftPad()->isChar5PadShown());
    padStroke(1005);
    EXPECT_FALSE(scene->getSoftPad()->isChar5PadShown());
    EXPECT_EQ(top(), scene);
    padStroke(1005);
    pump.frames(2);
    EXPECT_EQ(top(), root);
}

TEST_F(SearchPageTest, ASearchTypedBeforeTheCatalogueCameShowsItsResults) {
    // The answer is held back by 600 milliseconds and the page is pushed without openSearch, which
    // would wait for the download. Both characters are therefore typed while there is no
    // catalogue.
    api.answer("GameSearch", "data", WebApiReply::json(listAnswer(catalogue(), "data")).delayed(600));
    SearchScene* scene = push(SearchScene::create());
    padCharacter('s');
    padCharacter('t');
    // An empty list has two meanings: nothing could be searched yet, or nothing matched. The tip
    // tells them apart: it stays hidden here and appears below for "stx", which no game contains.
    EXPECT_TRUE(scene->getResultList()->getResults().empty());
    EXPECT_FALSE(scene->getResultList()->getChildByTag(SearchResultList::kEmptyTipsTag)->isVisible())
        << "no tip while nothing could be searched";
    pump.advance(0.8);
    EXPECT_TRUE(resultsAre(scene, {1001}));
    EXPECT_FALSE(scene->getResultList()->getChildByTag(SearchResultList::kEmptyTipsTag)->isVisible());
    padCharacter('x');
    EXPECT_TRUE(resultsAre(scene, {}));
    EXPECT_TRUE(scene->getResultList()->getChildByTag(SearchResultList::kEmptyImageTag)->isVisible());
    EXPECT_TRUE(scene->getResultList()->getChildByTag(SearchResultList::kEmptyTipsTag)->isVisible());
}

TEST_F(SearchPageTest, ParametersFromOutsideSearchBeforeOrAfterThePush) {
    answerCatalogue();
    // Nothing to search for: the page stays on the hot searches.
    SearchScene* idle = SearchScene::create();
    idle->searchByActionParams(R"({"keyword":"","startlevel":0,"endlevel":0})");
    push(idle);
    EXPECT_TRUE(idle->getHotList()->isVisible());
    EXPECT_FALSE(idle->getResultList()->isVisible());
    cocos2d::Director::getInstance()->popScene();
    // The director changes scenes in its next loop, so frames must run before the next page is
    // pushed.
    pump.frames(2);

    // A level range without keyword, handed over before the push.
    SearchScene* levels = SearchScene::create();
    // The field stays empty, yet the results show: a level search is the exception to the rule
    // that an empty field means hot searches. Level 15 equals the end of the range and is found;
    // 1002 precedes 1001 by descending id.
    levels->searchByActionParams(R"({"startlevel":11,"endlevel":15})");
    push(levels);
    EXPECT_TRUE(levels->getResultList()->isVisible());
    EXPECT_EQ(levels->getTextInput()->getString(), "");
    pump.advance(0.8);
    EXPECT_TRUE(resultsAre(levels, {1002, 1001}));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // The catalogue is in: a keyword handed over after the push finds at once.
    SearchScene* after = push(SearchScene::create());
    after->searchByActionParams(R"({"keyword":"DRIFT"})");
    // The field keeps the capitals as handed over; only the comparison ignores case.
    EXPECT_EQ(after->getTextInput()->getString(), "DRIFT");
    EXPECT_TRUE(resultsAre(after, {1002}));
    EXPECT_EQ(requestsOf("GameSearch", "data").size(), 1u) << "one catalogue for the process";
}

// The waits follow the page's retry delays: the second request is looked for after 1.1 more
// seconds, the third after another 2.1. The clock is stepped by advance, while pumpUntil waits for
// requests and answers that arrive in their own time.
TEST_F(SearchPageTest, OfflineTheCatalogueIsTriedThreeTimesAndBLeaves) {
    api.answer("GameSearch", "data", WebApiReply::dropped());
    SearchScene* scene = push(SearchScene::create());
    padCharacter('a');
    pump.advance(0.8);
    EXPECT_FALSE(dialogsOf<DialogWaiting>().empty()) << "the first try waits behind the dialog";
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.advance(1.1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("GameSearch", "data").size() == 2; }));
    EXPECT_TRUE(dialogsOf<DialogWaiting>().empty()) << "a retry leaves the page free";
    pump.advance(0.5);
    // The second failure has to be counted before the clock moves on; otherwise the step of 2.1
    // seconds could pass before the next delay has begun.
    ASSERT_TRUE(pumpUntil([&] { return scene->getResultList()->getDownloadTries() == 2; }));
    pump.advance(2.1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("GameSearch", "data").size() == 3; }));
    // Ten seconds are far longer than the earlier delays, so a fourth request would have shown up
    // by now.
    pump.advance(10.0);
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsOf("GameSearch", "data").size(), 3u) << "then no more tries";
    EXPECT_TRUE(scene->getResultList()->getResults().empty());

    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(top(), root);
}

// Choosing a hot word switches the reports off for the rest of the page's life, even for keywords
// that come in afterwards. The test opens a result three times: before the hot word, with it, and
// after it with a new keyword.
TEST_F(SearchPageTest, OpenedResultsAreReportedUntilAHotWordWasChosen) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    scene->searchByActionParams(R"({"keyword":"star"})");
    ASSERT_TRUE(resultsAre(scene, {1001}));
    openResult(scene, 0);
    auto* detail = dynamic_cast<GameDetailScene*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getGameId(), 1001);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("GameSearch", "report_search").size() == 1; }));
    const webapitest::WebApiRequest report = requestsOf("GameSearch", "report_search")[0];
    EXPECT_EQ(report.param("gameid"), "1001");
    EXPECT_EQ(report.param("keyword"), "star");
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // The word is a tag of game 1002 and not part of its names, so this also shows that a hot word
    // fills the field and searches the tags.
    scene->getHotList()->searchByTag("赛车");
    EXPECT_EQ(scene->getTextInput()->getString(), "赛车");
    ASSERT_TRUE(resultsAre(scene, {1002}));
    openResult(scene, 0);
    ASSERT_NE(dynamic_cast<GameDetailScene*>(top()), nullptr);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    scene->searchByActionParams(R"({"keyword":"drift"})");
    ASSERT_TRUE(resultsAre(scene, {1002}));
    openResult(scene, 0);
    ASSERT_NE(dynamic_cast<GameDetailScene*>(top()), nullptr);
    // Waits until pending requests are answered before counting, so that an unwanted report would
    // be seen. A count taken at once could pass too early.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsOf("GameSearch", "report_search").size(), 1u) << "none after the hot word, typed or not";
}

// An arcade game opens a dialog over the search page instead of a detail scene, so the top scene
// stays the same. The start is recorded with the mode from the catalogue.
TEST_F(SearchPageTest, AnArcadeResultOffersItsStartAndIsNotReported) {
    answerCatalogue();
    SearchScene* scene = openSearch();
    scene->searchByActionParams(R"({"keyword":"街机"})");
    ASSERT_TRUE(resultsAre(scene, {1003}));
    openResult(scene, 0);
    std::vector<ArcadeGameDialog*> choices = dialogsOf<ArcadeGameDialog>();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(top(), scene);
    choices[0]->getSingleButton()->getClickEventListener()(choices[0]->getSingleButton());
    pump.frames(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].gameId, 1003);
    EXPECT_EQ(static_cast<int>(starts[0].gameMode), 2);
    EXPECT_TRUE(requestsOf("GameSearch", "report_search").empty());
}

}  // namespace
