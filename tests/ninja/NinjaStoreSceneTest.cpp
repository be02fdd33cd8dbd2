// The ninja store as a user meets it: the categories the server sends, the
// draw's pictures loaded before the build, the column's selection by touch,
// keys and a resting gamepad focus, the failures, and the first-visit guide.
#include "NinjaTestSupport.h"
#include "testing/Patience.h"

#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/FirestEnterNinjaStoreDialog.h"
#include "ninja/NinjaStoreCategorySeries.h"
#include "ninja/NinjaStoreDailyLucky.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStoreScene.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include "api_support/PictureWords.h"

#include <set>

namespace ninja_test {
namespace {

using cocos2d::EventKeyboard;

// `info` is a string that itself holds JSON text, so a page's data is encoded twice: once by the
// caller, and again when serveStore writes the whole answer. `reddot` defaults to 0, with which
// the entry's dot stays hidden.
Json::Value category(int id, const std::string& name, int type, const std::string& info, int reddot = 0) {
    Json::Value entry;
    entry["id"] = id;
    entry["name"] = name;
    entry["type"] = type;
    entry["info"] = info;
    entry["reddot"] = reddot;
    return entry;
}

// The ids run from 100, so a count of 3 gives 100, 101 and 102. The picture addresses are empty,
// so these scrolls name nothing on the picture server.
std::string scrollsInfo(int count) {
    Json::Value page;
    // Making the array first keeps a count of 0 as `[]`. Without this line the key would be
    // missing then, because only append would create it.
    page["scroll"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value scroll;
        scroll["id"] = 100 + i;
        scroll["name"] = "卷轴" + std::to_string(i);
        scroll["pic"] = "";
        page["scroll"].append(scroll);
    }
    return jsonText(page);
}

// The fixture scripts the server's answers, opens a real store scene on the director and reads the
// result back from its nodes. Answers have to be set before openStore, which pushes the scene and
// already waits for the market call.
class NinjaStoreSceneTest : public NinjaFixture {
protected:
    void SetUp() override {
        NinjaFixture::SetUp();
        // The profile is a singleton, so the flag could otherwise keep what an earlier test left
        // in it. False keeps the guide from opening over the store; the guide's tests set it to
        // true before they open one.
        UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(false);
        // The first entry is selected as part of the build, and that selection can already send
        // clear_reddot, so the answer has to be ready before a store opens.
        api.answer("G16", "clear_reddot", webapitest::WebApiReply::ok());
    }

    // Wraps the categories in a successful answer, `ret` 0 with the list under `data`. The list's
    // order becomes the column's order, leaving out types the store does not show.
    void serveStore(const Json::Value& categories) {
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        answer["data"] = categories;
        api.answer("G16", "market", webapitest::WebApiReply::json(jsonText(answer)));
    }
    // A daily draw whose pictures wait at the gate "draw" on the picture server.
    std::string drawInfo(std::vector<std::string>* paths) {
        Json::Value draw;
        // Sets up one gated reply, records its path for waitForHits and gives back its full
        // address for the JSON. Paths are recorded in the order of the calls, which makes the
        // first one "/draw/middle.png". A test that wants the replies held must close the gate
        // before it opens the store.
        auto picture = [&](const std::string& name) {
            const std::string path = "/draw/" + name + ".png";
            testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, webapi_test::solidPng(40, 40, 90, 90, 90));
            reply.gate = "draw";
            pictures.setReply(path, reply);
            paths->push_back(path);
            return pictures.url(path);
        };
        for (const char* key : {"middle", "background", "foreground", "flash_bg_one", "flash_bg_two", "dart"}) {
            draw[key] = picture(key);
        }
        // Each button is an object with two addresses, where the keys above hold a plain string.
        // Six single pictures, six for the buttons and three for the prizes make the 15 paths the
        // first test counts.
        for (const char* key : {"one_times", "ten_times", "freshen"}) {
            draw[key]["focus"] = picture(std::string(key) + "_focus");
            draw[key]["normal"] = picture(std::string(key) + "_normal");
        }
        draw["prize"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < 2; ++i) {
            Json::Value prize;
            prize["pic"] = picture("prize" + std::to_string(i));
            prize["frame"] = i == 0 ? picture("frame0") : "";  // an empty address is skipped
            draw["prize"].append(prize);
        }
        return jsonText(draw);
    }

    // The checks are EXPECT because gtest's ASSERT macros do not compile in a function that
    // returns a value, so the store is handed back even after a timeout. On return the build may
    // still be waiting for pictures; a test that needs entries calls pumpUntilBuilt next.
    NinjaStoreScene* openStore() {
        NinjaStoreScene* store = NinjaStoreScene::create();
        director()->pushScene(store);
        EXPECT_TRUE(pumpUntil([&] { return callsOf("G16", "market").size() > 0; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return store;
    }
    // My scrolls (that many), the souls and the mystery scrolls, none with news.
    NinjaStoreScene* openThreeCategories(int scrolls) {
        Json::Value categories(Json::arrayValue);
        categories.append(category(1, "我的卷轴", 4, scrollsInfo(scrolls)));
        categories.append(category(2, "每日忍魂", 2, R"({"ninja_infos":[]})"));
        categories.append(category(3, "神秘卷轴", 3, R"({"scroll":[]})"));
        serveStore(categories);
        return openStore();
    }
    // The ProcessWidget is a condition of its own, since it can still be shown after
    // pumpUntilNoWaiting has returned. `entries` counts the categories shown, not those sent:
    // three sent with one unknown type make 2.
    bool pumpUntilBuilt(NinjaStoreScene* store, size_t entries) {
        return pumpUntil([&] { return entriesOf(store).size() == entries && !shown<ProcessWidget>(); });
    }
    static std::vector<NinjaStoreCategorySeries*> entriesOf(NinjaStoreScene* store) {
        return webapi_test::childrenOf<NinjaStoreCategorySeries>(store->getCategoryContainer());
    }
    // Stops at the first index without a page, so it relies on pages being numbered from 0 without
    // gaps. Comparing the whole list checks in one step that the expected page is visible and the
    // others are hidden.
    static std::vector<int> visiblePages(NinjaStoreScene* store) {
        std::vector<int> visible;
        for (int i = 0; store->getPage(i); ++i) {
            if (store->getPage(i)->isVisible()) visible.push_back(i);
        }
        return visible;
    }
    // Counts the sends of a store event while the case runs.
    struct EventCount {
        explicit EventCount(const char* name) {
            // The callback holds `this`, so a counter must stay where it was built. A copy would
            // count nothing, and its destructor would take the listener away from the original.
            listener = cocos2d::EventListenerCustom::create(name, [this](cocos2d::EventCustom*) { ++count; });
            cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        }
        // A listener with a fixed priority belongs to no node, so no scene removes it on leaving.
        // Without this call a later event would write to a counter that is gone.
        ~EventCount() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
        cocos2d::EventListenerCustom* listener;
        int count = 0;
    };
};

TEST_F(NinjaStoreSceneTest, ShownTypesGetAnEntryAndAPageEachAfterTheDrawPicturesLoaded) {
    std::vector<std::string> drawPictures;
    // The gate is closed before the store opens, otherwise the pictures could arrive before the
    // checks on the unbuilt store.
    pictures.closeGate("draw");
    Json::Value categories(Json::arrayValue);
    categories.append(category(1, "我的卷轴", 4, scrollsInfo(2), 1));
    // The type the store does not show stands between two it does, so a gap in the numbering would
    // be noticed: the draw has to get index 1 and not 2.
    categories.append(category(2, "限时礼包", 9, "{}", 1));
    categories.append(category(3, "每日抽奖", 1, drawInfo(&drawPictures), 1));
    serveStore(categories);
    NinjaStoreScene* store = openStore();

    const auto market = callsOf("G16", "market");
    ASSERT_EQ(1u, market.size());
    EXPECT_EQ(UserProfile::getInstance()->getDeviceId(), market[0].param("deviceid"));
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), market[0].param("logintoken"));
    EXPECT_TRUE(market[0].has("version"));
    EXPECT_TRUE(market[0].has("pid"));
    ASSERT_EQ(15u, drawPictures.size());
    for (const std::string& path : drawPictures) {
        if (path == "/draw/prize1.png" || path.empty()) continue;
        EXPECT_TRUE(pictures.waitForHits(path, 1, cocos2d::testing::kPatience)) << path << " is loaded before the build";
    }
    // The requests have arrived but no reply has left, so these frames give a build that starts
    // too early the chance to show itself.
    pump.frames(3);
    EXPECT_TRUE(entriesOf(store).empty()) << "nothing is built while the draw's pictures load";
    EXPECT_NE(nullptr, shown<ProcessWidget>());

    pictures.openGate("draw");
    ASSERT_TRUE(pumpUntilBuilt(store, 2));
    const auto entries = entriesOf(store);
    EXPECT_EQ(0, entries[0]->getIndex());
    EXPECT_EQ(4, entries[0]->getCategory().type());
    // Entries stand 88 apart, going down: 890 for index 0 and 890 - 88 = 802 for index 1. An index
    // spent on the skipped type would put the draw at 714.
    EXPECT_EQ(cocos2d::Vec2(230, 890), entries[0]->getPosition());
    EXPECT_EQ(1, entries[1]->getIndex());
    EXPECT_EQ(1, entries[1]->getCategory().type()) << "the unknown type takes no index";
    EXPECT_EQ(cocos2d::Vec2(230, 802), entries[1]->getPosition());
    // A page's tag is 5000 plus its index, not its id or type, so the category with id 3 is found
    // at 5001.
    EXPECT_NE(nullptr, dynamic_cast<NinjaStoreMyScroll*>(store->getChildByTag(5000)));
    EXPECT_NE(nullptr, dynamic_cast<NinjaStoreDailyLucky*>(store->getChildByTag(5001)));
    EXPECT_EQ(nullptr, store->getChildByTag(5002));
    EXPECT_EQ(cocos2d::Vec2(460, 0), store->getPage(1)->getPosition());
    EXPECT_EQ(std::vector<int>{0}, visiblePages(store));

    EXPECT_TRUE(entries[0]->isSelected());
    EXPECT_FALSE(entries[1]->isSelected());
    EXPECT_EQ(entries[0], FocusManager::getFocusedWidget());
    EXPECT_FALSE(entries[0]->getRedDot()->isVisible()) << "the first selection is a click";
    EXPECT_TRUE(entries[1]->getRedDot()->isVisible());
    // The request is answered over later frames, hence the wait. Two shown categories have news,
    // yet one call is expected, because one entry has been selected.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "clear_reddot").size() == 1; }));
    EXPECT_EQ("scroll", callsOf("G16", "clear_reddot")[0].param("dot"));
    const std::vector<std::pair<int, std::string>> opened = {{112, ""}};
    EXPECT_EQ(opened, reports());
    EXPECT_EQ(nullptr, shown<FirestEnterNinjaStoreDialog>()) << "the guide was seen before";
}

TEST_F(NinjaStoreSceneTest, ReturningFromAScenePushedOverTheStoreNeitherAsksNorRebuilds) {
    Json::Value categories(Json::arrayValue);
    categories.append(category(1, "我的卷轴", 4, scrollsInfo(1)));
    categories.append(category(2, "神秘卷轴", 3, R"({"scroll":[]})"));
    serveStore(categories);
    NinjaStoreScene* store = openStore();
    ASSERT_TRUE(pumpUntilBuilt(store, 2)) << "without a draw the store is built at once";
    cocos2d::Node* page = store->getPage(0);

    // When the upper scene is popped, cocos2d calls the store's onEnter a second time. A store
    // that asked on each entering would send another market call here, and one that rebuilt would
    // have a different page at index 0.
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    director()->popScene();
    pump.frames(3);
    EXPECT_EQ(1u, callsOf("G16", "market").size());
    EXPECT_EQ(page, store->getPage(0));
    EXPECT_EQ(2u, entriesOf(store).size());
}

// Toast and message are separate fields because a refusal words them differently: code 7 with
// "busy" gives a localized toast but the message "busy(7)". An unreadable answer gives the same
// text in both places, with code -5.
struct FailureCase {
    const char* name;
    webapitest::WebApiReply reply;
    std::string toast;
    std::string message;
};

TEST_F(NinjaStoreSceneTest, AFailedAnswerShowsAToastAndAMessageAndLeavesTheStoreEmpty) {
    const FailureCase cases[] = {
        {"refused", webapitest::WebApiReply::failure(7, "busy"), Utils::formatLocalized("common_web_error", 7, "busy"),
         "busy(7)"},
        {"not JSON", webapitest::WebApiReply::malformed(), Utils::formatLocalized("common_http_error", -5),
         Utils::formatLocalized("common_http_error", -5)},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        api.answer("G16", "market", c.reply);
        // Both cases run in one fixture, so the first case's toast could still be listed in the
        // second and break the exact comparison below.
        clearToasts();
        NinjaStoreScene* store = openStore();
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(std::vector<std::string>{c.toast}, toasts());
        EXPECT_EQ(c.message, webapi_test::messageOf(messages()[0]));
        EXPECT_EQ(1u, messages()[0]->getButtonCount());
        EXPECT_TRUE(entriesOf(store).empty());
        EXPECT_EQ(nullptr, store->getPage(0));
        EXPECT_EQ(nullptr, shown<ProcessWidget>());
        // The director changes scenes at the next frame, so the frames after this call are needed
        // for the failed store to go before the next case waits for its own message.
        director()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(NinjaStoreSceneTest, ClickingAnotherEntryShowsItsPageAndClearsOnlyItsDot) {
    Json::Value categories(Json::arrayValue);
    categories.append(category(1, "我的卷轴", 4, scrollsInfo(1), 1));
    categories.append(category(2, "每日忍魂", 2, R"({"ninja_infos":[]})", 1));
    categories.append(category(3, "神秘卷轴", 3, R"({"scroll":[]})", 0));
    serveStore(categories);
    NinjaStoreScene* store = openStore();
    ASSERT_TRUE(pumpUntilBuilt(store, 3));
    // Waiting for the call of the first selection fixes the count at 1. Otherwise it could arrive
    // late and be taken for a result of the clicks below.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "clear_reddot").size() == 1; }));
    auto entries = entriesOf(store);
    EXPECT_FALSE(entries[2]->getRedDot()->isVisible()) << "no news, no dot";

    {
        SCOPED_TRACE("the selected entry");
        // A click on the entry already selected sends the focus event once, but no update and no
        // further clear_reddot. The counters live in this block, so they stop listening before
        // another entry is clicked.
        EventCount right(kNinjaStoreFocusToRight);
        EventCount update(kNinjaStoreUpdate);
        click(entries[0]);
        pump.frames(3);
        EXPECT_EQ(1, right.count);
        EXPECT_EQ(0, update.count);
        EXPECT_EQ(1u, callsOf("G16", "clear_reddot").size());
    }
    click(entries[1]);
    EXPECT_EQ(std::vector<int>{1}, visiblePages(store));
    EXPECT_TRUE(entries[1]->isSelected());
    EXPECT_FALSE(entries[0]->isSelected());
    EXPECT_EQ(cocos2d::Color4B(188, 188, 188, 255), entries[0]->getNameText()->getTextColor());
    EXPECT_FALSE(entries[1]->getRedDot()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "clear_reddot").size() == 2; }));
    // The parameter is "scroll" for this type 2 category just as it was for type 4 in the first
    // test, so it does not tell the two apart.
    EXPECT_EQ("scroll", callsOf("G16", "clear_reddot")[1].param("dot"));
}

TEST_F(NinjaStoreSceneTest, AGamepadFocusSelectsAnEntryOnlyAfterRestingOnIt) {
    NinjaStoreScene* store = openThreeCategories(1);
    ASSERT_TRUE(pumpUntilBuilt(store, 3));
    const auto entries = entriesOf(store);
    ASSERT_EQ(entries[0], FocusManager::getFocusedWidget());

    padStroke(cocos2d::Controller::Key::BUTTON_DPAD_DOWN);
    ASSERT_EQ(entries[1], FocusManager::getFocusedWidget());
    EXPECT_TRUE(entries[1]->getHighlight()->isVisible());
    EXPECT_FALSE(entries[0]->getHighlight()->isVisible());
    pump.advance(0.5);
    padStroke(cocos2d::Controller::Key::BUTTON_DPAD_DOWN);
    ASSERT_EQ(entries[2], FocusManager::getFocusedWidget());
    // This makes 1.0 s since the first stroke, but no more than 0.5 s on either entry. A timer
    // that was not started afresh by the second stroke could have selected something by now.
    pump.advance(0.5);
    EXPECT_TRUE(entries[0]->isSelected()) << "passing over entry 1 and 0.5 s on entry 2 select nothing";
    EXPECT_EQ(std::vector<int>{0}, visiblePages(store));
    // Entry 2 has now held the focus for 0.5 + 0.4 = 0.9 s, which is enough. The test therefore
    // accepts a resting time above 0.5 s and up to 0.9 s.
    pump.advance(0.4);
    EXPECT_TRUE(entries[2]->isSelected());
    EXPECT_FALSE(entries[1]->isSelected());
    EXPECT_EQ(std::vector<int>{2}, visiblePages(store));

    SCOPED_TRACE("touch and mouse mode: the highlight without a timer");
    FocusInputState::inputMode = 0;
    FocusManager::setFocus(entries[1]);
    pump.frames(1);
    EXPECT_TRUE(entries[1]->getHighlight()->isVisible());
    // 1.5 s is well past the 0.9 s that was enough with the gamepad, so entry 2 staying selected
    // shows that no timer ran for entry 1.
    pump.advance(1.5);
    EXPECT_TRUE(entries[2]->isSelected());
}

TEST_F(NinjaStoreSceneTest, MovingLeftFromAPageLandsOnTheSelectedEntry) {
    NinjaStoreScene* store = openThreeCategories(3);
    ASSERT_TRUE(pumpUntilBuilt(store, 3));
    auto* page = dynamic_cast<NinjaStoreMyScroll*>(store->getPage(0));
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->getList());
    // A list view places its items when it is laid out. The move to the left depends on where the
    // widgets stand, so the layout is forced before the focus is set.
    page->getList()->forceDoLayout();
    pump.frames(2);
    auto* row = static_cast<NinjaStoreMyScrollListItem*>(page->getList()->getItems().at(0));
    FocusManager::setFocus(row->itemAt(1));
    pump.frames(1);
    ASSERT_EQ(row->itemAt(1), FocusManager::getFocusedWidget());

    stroke(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(entriesOf(store)[0], FocusManager::getFocusedWidget())
        << "the row stands nearer to entries 1 and 2, the selected entry takes the focus";
}

TEST_F(NinjaStoreSceneTest, TheGuideShowsOnceAndClosesWithBOrTwoClicks) {
    for (const bool withBack : {true, false}) {
        SCOPED_TRACE(withBack ? "B" : "two clicks");
        // Closing the guide sets the flag to false, so each round has to set it again.
        UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(true);
        serveStore(Json::Value(Json::arrayValue));
        NinjaStoreScene* store = openStore();
        ASSERT_TRUE(pumpUntil([&] { return shown<FirestEnterNinjaStoreDialog>() != nullptr; }))
            << "an empty store shows the guide too";
        EXPECT_TRUE(entriesOf(store).empty());
        FirestEnterNinjaStoreDialog* guide = shown<FirestEnterNinjaStoreDialog>();
        if (withBack) {
            padStroke(cocos2d::Controller::Key::BUTTON_B);
        } else {
            // The first click turns from page 0 to page 1, and the second, on page 1, closes the
            // guide.
            pressFocused(guide->getPage(0));
            ASSERT_TRUE(guide->getPage(1)->isVisible());
            EXPECT_FALSE(guide->getPage(0)->isVisible());
            pressFocused(guide->getPage(1));
        }
        ASSERT_TRUE(pumpUntil([&] { return shown<FirestEnterNinjaStoreDialog>() == nullptr; }));
        EXPECT_EQ(store, runningPage()) << "B closed the guide, not the store";
        EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterNinjaStoreDialog());
        director()->popToRootScene();
        pump.frames(2);

        // A second store in the same round, with the flag now false, shows that the closing was
        // remembered. The frames give a guide opened by mistake time to appear.
        NinjaStoreScene* again = openStore();
        pump.frames(3);
        EXPECT_EQ(again, runningPage());
        EXPECT_EQ(nullptr, shown<FirestEnterNinjaStoreDialog>());
        director()->popToRootScene();
        pump.frames(2);
    }
}

// The guide tells in what the store's prices are paid: every currency a
// price line of its pages shows is named on its pictures.
TEST_F(NinjaStoreSceneTest, TheGuideNamesEveryCurrencyTheStoresPricesAreIn) {
    UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(true);
    Json::Value scrolls;
    scrolls["scroll"].append(scrollJson(301, 80, 100));
    Json::Value categories(Json::arrayValue);
    // The zeros of the two offers are opposite, 20 and 0 against 0 and 50, so each price also
    // occurs without the other.
    categories.append(category(1, "每日忍魂", 2, soulPage({offerJson(1, 20, 0), offerJson(2, 0, 50)})));
    categories.append(category(2, "神秘卷轴", 3, jsonText(scrolls)));
    serveStore(categories);
    NinjaStoreScene* store = openStore();
    ASSERT_TRUE(pumpUntilBuilt(store, 2));
    ASSERT_TRUE(pumpUntil([&] { return shown<FirestEnterNinjaStoreDialog>() != nullptr; }));

    std::set<std::string> currencies;
    for (NinjaStroeCoinLayout* line : webapi_test::descendantsOf<NinjaStroeCoinLayout>(store)) {
        // In cocos2d isVisible reads the node's own flag and not its parents', so lines on the
        // page that is not selected count too.
        if (!line->isVisible()) continue;
        if (line->getChildByTag(NinjaStroeCoinLayout::kGoldIcon)->isVisible()) currencies.insert("金币");
        if (line->getChildByTag(NinjaStroeCoinLayout::kCoinIcon)->isVisible()) currencies.insert("Z币");
    }
    // The last loop runs over this set, so an empty one would let the test pass without looking
    // for a single name.
    ASSERT_EQ(currencies, (std::set<std::string>{"Z币", "金币"})) << "the pages show both";
    FirestEnterNinjaStoreDialog* guide = shown<FirestEnterNinjaStoreDialog>();
    std::string words;
    for (int page : {0, 1}) {
        for (const std::string& caption : webapi_test::describedPicture(guide->getPage(page)->getFileName()).captions) {
            // The space keeps the end of one caption and the start of the next from joining into a
            // currency's name.
            words += caption + " ";
        }
    }
    for (const std::string& currency : currencies) {
        EXPECT_NE(words.find(currency), std::string::npos) << "the guide never names " << currency << ": " << words;
    }
}

TEST_F(NinjaStoreSceneTest, AStoreLeftBeforeItsPicturesArriveBuildsNothing) {
    std::vector<std::string> drawPictures;
    pictures.closeGate("draw");
    Json::Value categories(Json::arrayValue);
    categories.append(category(3, "每日抽奖", 1, drawInfo(&drawPictures)));
    serveStore(categories);
    openStore();
    // A request at the server proves that loading has begun. Without this wait the store could be
    // left before it asked for a picture, and the late arrival would not be tested.
    ASSERT_TRUE(pictures.waitForHits(drawPictures[0], 1, cocos2d::testing::kPatience));
    director()->popToRootScene();
    pump.frames(3);
    pictures.openGate("draw");
    // The replies are released after the store has left the stack, and these frames let them come
    // in with no store to build.
    pump.frames(10);
    EXPECT_EQ(root, runningPage());
}

}  // namespace
}  // namespace ninja_test
