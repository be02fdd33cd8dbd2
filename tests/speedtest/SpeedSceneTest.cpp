// The region page against the test web API and lobby: the order of its
// rows, what each row shows and how it follows tests, the lobby and the
// chosen region, and the row's pop-up with its keys, touches and actions.
#include "speedtest/SpeedScene.h"
#include "testing/Patience.h"

#include <json/json.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "SpeedDialogSupport.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/ReddotManager.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedLayer.h"
#include "speedtest/SpeedRegionItem.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "speedtest/SpeedTestEvents.h"
#include "speedtest/SpeedTestSelectDialog.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace speedtest_test;
using namespace std::chrono_literals;
using Item = SpeedRegionItem;

// One region as the service would list it. In kbps, -1 is a failed test and -2 an unreachable
// region; status 0 is maintenance. The defaults make a region that is open and, without kbps and
// ping, has never been tested.
struct Listed {
    int id;
    std::string name;
    std::optional<int> kbps;  // the last test's; none: no last test
    int status = 1;
    std::optional<int> ping = std::nullopt;
};

Json::Value regionJson(const Listed& listed) {
    Json::Value region;
    region["id"] = listed.id;
    // An empty name becomes 区 and the id, for example 区4. The order of unmeasured rows depends on
    // names, so cases that test it give their own.
    region["name"] = listed.name.empty() ? "区" + std::to_string(listed.id) : listed.name;
    region["status"] = listed.status;
    region["speed_test_addr"] = "127.0.0.1";
    region["speed_test_ws_port"] = "1";
    // last_speed_test is left out altogether for an untested region, since an empty object would
    // already count as a last test. A kbps without a ping gets 20, which is why so many rows below
    // expect "20".
    if (listed.kbps || listed.ping) {
        Json::Value last;
        last["region_id"] = listed.id;
        if (listed.kbps) last["kbps"] = *listed.kbps;
        last["ping"] = listed.ping.value_or(20);
        region["last_speed_test"] = last;
    }
    return region;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put the whole answer on one line.
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

std::string regionList(const std::vector<Listed>& regions) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    // Set as an array up front: with no regions the loop never runs, and the key would otherwise
    // be missing instead of empty.
    answer["regions"] = Json::Value(Json::arrayValue);
    for (const Listed& listed : regions) answer["regions"].append(regionJson(listed));
    return compact(answer);
}

std::string redDots(const std::vector<int>& ids) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    // An explicit array, so that no ids give an empty list and not a null.
    Json::Value type2(Json::arrayValue);
    for (int id : ids) {
        Json::Value entry;
        entry["id"] = id;
        type2.append(entry);
    }
    answer["red_dot_list"]["type2"] = type2;
    return compact(answer);
}

// Tests of the region page. open() sets the service's answers and pushes the page, leave() takes
// it away so that one test can go through several cases, and the helpers below read the rows by
// the tags of their children.
class RegionPage : public SpeedDialogFixture {
protected:
    void TearDown() override {
        // The red dot flags live in a singleton and would carry over into the next test, so it is
        // destroyed while the rest of the fixture still stands.
        ReddotManager::destroyInstance();
        SpeedDialogFixture::TearDown();
    }

    // Pushes the page with the service's answers and waits until it has
    // loaded; null when it did not.
    SpeedLayer* open(const std::vector<Listed>& regions, const std::vector<int>& dots = {}) {
        // The answers have to be in place before the page is pushed, because loading the page is
        // what asks for them.
        api.answer("Client", "region_list", regionList(regions));
        api.answer("Banner", "get_reddot_list", redDots(dots));
        return push();
    }
    // For tests that set the answers themselves, such as failing ones, which open() would
    // overwrite. It also fills in scene.
    SpeedLayer* push() { return pushRegionPage(&scene); }
    void leave() {
        cocos2d::Director::getInstance()->popScene();
        // The page goes away over the next frames. Pointers to its layer and rows must not be used
        // after this.
        pump.frames(2);
        scene = nullptr;
    }
    std::vector<Item*> rows(SpeedLayer* layer) const { return regionRows(layer); }
    // The ids from the top of the list to its bottom, so comparing them checks the order.
    std::vector<int> ids(SpeedLayer* layer) const {
        std::vector<int> listed;
        for (Item* row : rows(layer)) listed.push_back(row->getRegion().id());
        return listed;
    }
    // The pointer is good until the rows are listed again, which builds new ones; after an update
    // the row has to be looked up anew. A missing row is recorded as a failure and gives null.
    Item* row(SpeedLayer* layer, int id) const {
        for (Item* item : rows(layer)) {
            if (item->getRegion().id() == id) return item;
        }
        ADD_FAILURE() << "no row of region " << id;
        return nullptr;
    }
    static std::string text(Item* row, int tag) {
        auto* label = dynamic_cast<cocos2d::ui::Text*>(row->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    // A child that does not exist counts as not visible, so a row may leave out a sign or hide it.
    static bool visible(Item* row, int tag) {
        cocos2d::Node* child = row->getChildByTag(tag);
        return child && child->isVisible();
    }
    // The one visible sign of the condition slot.
    static std::string condition(Item* row) {
        // The names of all visible signs are strung together, so two at once give a text like
        // "actionsunreachable" and fail the comparison.
        std::string item;
        if (visible(row, Item::kTagActions)) item += "actions";
        if (visible(row, Item::kTagUnreachable)) item += "unreachable";
        if (visible(row, Item::kTagMaintenance)) item += "maintenance";
        return item;
    }
    // Tells three states apart: no picture at all, a hidden one, and the file name of a visible
    // one.
    static std::string quality(Item* row) {
        auto* picture = dynamic_cast<cocos2d::ui::ImageView*>(row->getChildByTag(Item::kTagQuality));
        if (!picture) return "<none>";
        return picture->isVisible() ? picture->getFileName() : "hidden";
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (Toast* toast : shown<Toast>()) texts.push_back(textOf(toast));
        return texts;
    }
    // Called between the cases of a loop, so that toasts() lists just the notices of the current
    // case.
    void clearToasts() {
        for (Toast* toast : shown<Toast>()) toast->removeFromParent();
        ToastManager::destroyInstance();
    }
    Item::Popup* openPopup(Item* row) {
        tap(row);
        // 0.2 seconds let the pop-up finish sliding in. The result is null when the row opened
        // none, as in maintenance.
        pump.advance(0.2);
        return row->getPopup();
    }
    // The statistic 64's text, decoded; "<none>" when none went out.
    std::string chosenStatistic() const {
        std::string found = "<none>";
        for (const auto& request : api.requests()) {
            if (request.intParam("action_id", -1) == 64) {
                // Later requests overwrite earlier ones, so this ends with the last statistic 64.
                // Its text arrives URL-encoded twice.
                found = UrlCodec::urlDecode(UrlCodec::urlDecode(request.param("action_content")));
            }
        }
        return found;
    }
    // Plugs in a controller, presses and releases one key, and unplugs it. Press and release get a
    // frame each, so that they are handled as separate events, and no controller stays connected
    // for the next check.
    void pad(int key) {
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
        pump.frames(1);
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
        pump.frames(1);
        cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
    }
    static constexpr const char* kPad = "region page pad";
    static constexpr int kPadId = 12;

    // Filled by push() and null again once the page has been left; tests compare it with the
    // running scene to see whether the page is still there.
    SpeedScene* scene = nullptr;
};

// ----------------------------------------------------------------- order

TEST_F(RegionPage, RowsListRedDotsFirstThenFallingBandwidthNamesDescendingAndUnreachableLast) {
    struct Case {
        const char* what;
        std::vector<Listed> regions;
        std::vector<int> dots;
        std::vector<int> order;
    };
    // A failed test (-1) still stands above an unreachable region (-2), and a red dot beats any
    // speed: region 2 with -1 goes before region 1 with 10000. Between equal speeds the name
    // decides, descending, so "south" stands before "north".
    const Case cases[] = {
        {"by bandwidth", {{1, "", 2048}, {2, "", -1}, {3, "", 5000}}, {}, {3, 1, 2}},
        {"unmeasured by name", {{1, "A", std::nullopt}, {2, "B", std::nullopt}}, {}, {2, 1}},
        {"equal bandwidths by name", {{1, "north", 3000}, {2, "south", 3000}}, {}, {2, 1}},
        {"unreachable last", {{1, "", -2}, {2, "", -1}, {3, "", 100}, {4, "", std::nullopt}}, {}, {3, 4, 2, 1}},
        {"a red dot first", {{1, "", 10000}, {2, "", -1}}, {2}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeedLayer* layer = open(c.regions, c.dots);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(ids(layer), c.order);
        // The page is left after every case, so that the next one loads its own list and red dots.
        leave();
    }
    // Both requests carry what the service needs: the network, the kind of red dots.
    const auto lists = requestsOf("Client", "region_list");
    // Ends the test here if nothing was sent, as lists[0] would otherwise read past the end.
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].param("logintoken"), webapi_test::kToken);
    EXPECT_TRUE(lists[0].has("province_id"));
    EXPECT_TRUE(lists[0].has("isp_id"));
    const auto dots = requestsOf("Banner", "get_reddot_list");
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots[0].param("type"), "2");
    EXPECT_TRUE(pumpUntilStatistic(38));
}

TEST_F(RegionPage, RowsStandBetweenTwoSpacersAndEveryRowButTheLastHasItsLine) {
    struct Case {
        std::vector<Listed> regions;
        std::vector<bool> lines;
    };
    const Case cases[] = {
        {{}, {}},
        {{{1, "", 3000}}, {false}},
        {{{1, "", 3000}, {2, "", 2000}}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regions.size());
        SpeedLayer* layer = open(c.regions);
        ASSERT_NE(layer, nullptr);
        const auto& items = layer->getList()->getItems();
        // The two spacers stand in the list even without a region, so an index into the items is
        // one higher than the row's.
        ASSERT_EQ(items.size(), c.regions.size() + 2);
        for (cocos2d::ui::Widget* end : {items.front(), items.back()}) {
            EXPECT_NE(dynamic_cast<cocos2d::ui::ImageView*>(end), nullptr);
            EXPECT_EQ(end->getContentSize(), cocos2d::Size(5, 5));
        }
        std::vector<bool> lines;
        // The line is a child that the last row does not have at all, so its presence is checked
        // and not its visibility.
        for (Item* item : rows(layer)) lines.push_back(item->getChildByTag(Item::kTagSeparator) != nullptr);
        EXPECT_EQ(lines, c.lines);
        leave();
    }
}

TEST_F(RegionPage, AStoredResultAndTheUpdateEventListTheRowsAgainInTheNewOrder) {
    SpeedLayer* layer = open({{1, "", 2000}, {2, "", 3000}});
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(ids(layer), (std::vector<int>{2, 1}));
    RegionManager::getInstance()->storeLastSpeedTest(1, 15, 9000);
    // Storing a result does not reorder the page by itself here; the event does, and it works at
    // once, without a frame in between.
    dispatchSpeedListUpdate();
    EXPECT_EQ(ids(layer), (std::vector<int>{1, 2}));
    // 9000 / 1024 = 8.789, shown as 8.79. The row is looked up again because the event has
    // replaced the rows.
    EXPECT_EQ(text(row(layer, 1), Item::kTagBandwidth), "8.79");
}

TEST_F(RegionPage, OpensWithTheOneKeyButtonInFocusWhichOpensTheTestChoice) {
    SpeedLayer* layer = open({{1, "", 2000}});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getOneKeyButton());
    // Enter works without a tap because the button already has the focus.
    pressEnter();
    EXPECT_EQ(shown<SpeedTestSelectDialog>().size(), 1u);
}

// --------------------------------------------------------------- the rows

TEST_F(RegionPage, ARowShowsItsLastTestItsConditionAndTheChosenMark) {
    struct Case {
        Listed region;
        const char* bandwidth;
        const char* ping;
        const char* quality;
        const char* condition;
    };
    // The quality follows the measured kbps and not the rounded text: 10239 / 1024 = 9.999 also
    // reads "10.00" but gets the second picture, and 1023 reads "1.00" but gets the last. A failed
    // test keeps its ping, and maintenance wins over unreachable.
    const Case cases[] = {
        {{1, "", 10240}, "10.00", "20", "server_quality_0.jpg", "actions"},
        {{2, "", 10239}, "10.00", "20", "server_quality_1.jpg", "actions"},
        {{3, "", 1024}, "1.00", "20", "server_quality_2.jpg", "actions"},
        {{4, "", 1023}, "1.00", "20", "server_quality_3.jpg", "actions"},
        {{5, "", -1, 1, 35}, "-", "35", "hidden", "actions"},
        {{6, "", -2}, "-", "20", "hidden", "unreachable"},
        {{7, "", -2, 0}, "-", "20", "hidden", "maintenance"},
        {{8, "", std::nullopt}, "", "", "hidden", "actions"},
    };
    std::vector<Listed> regions;
    for (const Case& c : cases) regions.push_back(c.region);
    // Set before the page opens, so this checks that a new row takes the mark from the profile;
    // the change on an open page has its own test.
    UserProfile::getInstance()->setAccountSelectServer(3, false);
    SpeedLayer* layer = open(regions);
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region.id);
        // Looked up by id, since the page sorts the rows and does not keep the order of the cases.
        Item* item = row(layer, c.region.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(text(item, Item::kTagBandwidth), c.bandwidth);
        EXPECT_EQ(text(item, Item::kTagPing), c.ping);
        EXPECT_EQ(quality(item), c.quality);
        EXPECT_EQ(condition(item), c.condition);
        // No lobby is connected in this fixture, so the queue keeps its placeholder.
        EXPECT_EQ(text(item, Item::kTagQueue), "-") << "until the lobby tells";
        EXPECT_EQ(visible(item, Item::kTagChosenMark), c.region.id == 3);
        EXPECT_EQ(item->getContentSize(), cocos2d::Size(Item::kWidth, Item::kHeight));
    }
    // The quality picture follows the name.
    Item* first = row(layer, 1);
    // The picture starts 150 past the width of the name at size 36, so a longer name pushes it to
    // the right.
    EXPECT_FLOAT_EQ(first->getChildByTag(Item::kTagQuality)->getPositionX(), Utils::getTextWidth("区1", 36) + 150);
}

// A row's units show once: on their pictures, with no label over them.
TEST_F(RegionPage, ARowsUnitsShowOnceOnTheirPictures) {
    SpeedLayer* layer = open({{1, "", 10240}, {2, "", -2}});
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(rows(layer).size(), 2u);
    for (Item* item : rows(layer)) {
        EXPECT_EQ(unitWords(item), (std::vector<std::string>{"speed_mbps.png: Mbps /", "speed_ms.png: ms /"}));
    }
}

TEST_F(RegionPage, ATestNotificationChangesOnlyItsRowAndKeepsTheMaintenanceSign) {
    SpeedLayer* layer = open({{1, "", 3000}, {2, "", 2000}, {3, "", 5000, 0}});
    ASSERT_NE(layer, nullptr);
    // The notification gives region, ping and kbps. With -1 the row reads "-" but shows the lowest
    // quality picture, unlike a row built from a stored -1, which hides it.
    dispatchRegionSpeed(1, 31, -1);
    EXPECT_EQ(text(row(layer, 1), Item::kTagBandwidth), "-");
    EXPECT_EQ(text(row(layer, 1), Item::kTagPing), "31");
    EXPECT_EQ(quality(row(layer, 1)), "server_quality_3.jpg") << "item even for a failure";
    dispatchRegionSpeed(1, 12, -2);
    EXPECT_EQ(condition(row(layer, 1)), "unreachable");
    // Region 2 was not named and keeps its stored 2000 / 1024 = 1.953, shown as 1.95.
    EXPECT_EQ(text(row(layer, 2), Item::kTagBandwidth), "1.95");
    EXPECT_EQ(condition(row(layer, 2)), "actions");
    // Region 3 has status 0, so even an unreachable result must not replace its maintenance sign.
    dispatchRegionSpeed(3, 12, -2);
    EXPECT_EQ(condition(row(layer, 3)), "maintenance");
    EXPECT_EQ(row(layer, 1)->getRegion().last_speed_test().kbps(), 3000) << "the stored region stays";
}

TEST_F(RegionPage, AChoiceMovesTheChosenMarkOnEveryRow) {
    SpeedLayer* layer = open({{1, "", 3000}, {2, "", 2000}});
    ASSERT_NE(layer, nullptr);
    // The marks are read right after the change, with no frame between, so the rows have to follow
    // the profile at once. The mark must also leave the old row, which is why both are checked.
    UserProfile::getInstance()->setAccountSelectServer(2, false);
    EXPECT_FALSE(visible(row(layer, 1), Item::kTagChosenMark));
    EXPECT_TRUE(visible(row(layer, 2), Item::kTagChosenMark));
    UserProfile::getInstance()->setAccountSelectServer(1, false);
    EXPECT_TRUE(visible(row(layer, 1), Item::kTagChosenMark));
    EXPECT_FALSE(visible(row(layer, 2), Item::kTagChosenMark));
}

TEST_F(RegionPage, AMaintainedRegionOnlyTellsSo) {
    SpeedLayer* layer = open({{1, "", 3000, 0}}, {1});
    ASSERT_NE(layer, nullptr);
    Item* item = row(layer, 1);
    EXPECT_EQ(openPopup(item), nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"该区正在维护，请选择其他区"});
    // The click was refused, so the region's red dot flag has to survive it.
    EXPECT_EQ(ReddotManager::getInstance()->getRegionStatus(1), 1);
}

TEST_F(RegionPage, AVisibleRedDotGoesForGoodAtTheFirstClick) {
    // A dot needs two things: the service has to name the region, and it must not have a measured
    // speed. Region 1 meets both, region 2 lacks the first and region 3 the second.
    SpeedLayer* layer = open({{1, "", -1}, {2, "", std::nullopt}, {3, "", 4000}}, {1, 3});
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(visible(row(layer, 1), Item::kTagRedDot));
    EXPECT_FALSE(visible(row(layer, 2), Item::kTagRedDot)) << "not named by the service";
    EXPECT_FALSE(visible(row(layer, 3), Item::kTagRedDot)) << "measured already";
    ASSERT_NE(openPopup(row(layer, 1)), nullptr);
    EXPECT_FALSE(visible(row(layer, 1), Item::kTagRedDot));
    EXPECT_EQ(ReddotManager::getInstance()->getRegionStatus(1), 0);
    ASSERT_NE(openPopup(row(layer, 3)), nullptr);
    EXPECT_EQ(ReddotManager::getInstance()->getRegionStatus(3), 1) << "a row without a dot leaves the flag";
    // The rows are built anew from the flags, so the dot stays away only if the click cleared the
    // flag and not just the picture.
    dispatchSpeedListUpdate();
    EXPECT_FALSE(visible(row(layer, 1), Item::kTagRedDot));
}

TEST_F(RegionPage, AFailedRedDotAnswerListsNothingUntilATestDialogAsks) {
    api.answer("Client", "region_list", regionList({{1, "", -1}}));
    api.answer("Banner", "get_reddot_list", webapitest::WebApiReply::failure(3, "busy"));
    // push() and not open(), which would replace the failing red dot answer with a good one.
    SpeedLayer* layer = push();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(rows(layer).empty());
    dispatchSpeedListUpdate();
    // The region list itself did arrive and was kept, so the update event can list the row,
    // without a dot.
    ASSERT_EQ(ids(layer), std::vector<int>{1});
    EXPECT_FALSE(visible(row(layer, 1), Item::kTagRedDot));
}

// ---------------------------------------------------------------- pop-up

TEST_F(RegionPage, APopupSlidesInFocusedOnItsTestButtonAndOnlyOnce) {
    SpeedLayer* layer = open({{1, "", 3000}});
    ASSERT_NE(layer, nullptr);
    Item* item = row(layer, 1);
    Item::Popup* popup = openPopup(item);
    ASSERT_NE(popup, nullptr);
    // The resting place, with the pop-up's right edge 35 inside the row's, reached once the slide
    // is over.
    EXPECT_FLOAT_EQ(popup->getPositionX(), Item::kWidth - Item::Popup::kWidth - 35);
    EXPECT_EQ(FocusManager::getFocusedWidget(), popup->getChildByTag(Item::Popup::kTagTest));
    // A touch on the pop-up's own face keeps it and opens no second one.
    const cocos2d::Vec2 face = popup->convertToWorldSpace(cocos2d::Vec2(100, 59));
    cocos2d::InputInjector::getInstance()->tap(face);
    pump.frames(2);
    EXPECT_EQ(item->getPopup(), popup);
    size_t popups = 0;
    // The children are counted because getPopup() names one pop-up and would not reveal a second.
    for (cocos2d::Node* child : item->getChildren()) popups += dynamic_cast<Item::Popup*>(child) ? 1 : 0;
    EXPECT_EQ(popups, 1u);
    // A touch anywhere else closes it.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(960, 1040));
    pump.frames(2);
    EXPECT_EQ(item->getPopup(), nullptr);
    // The focus goes back to the row, so that the keys carry on from where the pop-up was opened.
    EXPECT_EQ(FocusManager::getFocusedWidget(), item);
}

TEST_F(RegionPage, EscapeAndBCloseThePopupWithoutLeavingThePage) {
    SpeedLayer* layer = open({{1, "", 3000}});
    ASSERT_NE(layer, nullptr);
    Item* item = row(layer, 1);
    ASSERT_NE(openPopup(item), nullptr);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(item->getPopup(), nullptr);
    // The pop-up has to use up the key: if it went on to the page, the same stroke would also
    // leave the scene.
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningVirtualScene(), scene);
    EXPECT_EQ(FocusManager::getFocusedWidget(), item);

    ASSERT_NE(openPopup(item), nullptr);
    pad(1005);
    EXPECT_EQ(item->getPopup(), nullptr);
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningVirtualScene(), scene);

    // Without a pop-up the back key leaves.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_NE(cocos2d::Director::getInstance()->getRunningVirtualScene(), scene);
    // The page is gone, so the pointer is cleared; above it served for a comparison alone.
    scene = nullptr;
}

TEST_F(RegionPage, ChoosingNeedsAMeasuredMegabit) {
    struct Case {
        int kbps;
        const char* notice;
        int stored;
    };
    // 1024 kbps is the lowest speed that can be chosen and 1023 is refused as too slow. A failed
    // test (-1) gets a different notice, which asks for a test first.
    const Case cases[] = {
        {1024, "已选择服务器区", 1},
        {1023, "该区网络太差，无法选择", -1},
        {-1, "请先测速再选择该区", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kbps);
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        SpeedLayer* layer = open({{1, "", c.kbps}});
        ASSERT_NE(layer, nullptr);
        Item* item = row(layer, 1);
        Item::Popup* popup = openPopup(item);
        ASSERT_NE(popup, nullptr);
        tap(buttonTitled(popup, "选择"));
        // The pop-up closes after the press whether the region was accepted or refused.
        EXPECT_EQ(item->getPopup(), nullptr);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.notice});
        EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), c.stored);
        EXPECT_EQ(visible(item, Item::kTagChosenMark), c.stored == 1);
        clearToasts();
        leave();
    }
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf("Anony", "accept_select_area").empty(); }));
    // Three cases pressed the button, but one request went out, for the region that was accepted.
    EXPECT_EQ(requestsOf("Anony", "accept_select_area").size(), 1u);
    EXPECT_EQ(requestsOf("Anony", "accept_select_area")[0].param("region_ids"), "1");
    ASSERT_TRUE(pumpUntilStatistic(64));
    EXPECT_EQ(chosenStatistic(), "ServerId=1_Speed=1024");
}

TEST_F(RegionPage, TheTestButtonRunsTheSingleTestWhoseFirstButtonSetsTheRegion) {
    struct Case {
        int kbps;
        int stored;
        std::vector<std::string> notices;
    };
    // Both regions are listed as untested (-1), so whether they can be chosen depends on the new
    // measurement. Success is silent here, unlike the choice in the pop-up, while the refusal
    // gives the same notice.
    const Case cases[] = {
        {5000, 1, {}},
        {900, -1, {"该区网络太差，无法选择"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kbps);
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        script.bandwidth(1, {25, c.kbps});
        SpeedLayer* layer = open({{1, "", -1}});
        ASSERT_NE(layer, nullptr);
        Item* item = row(layer, 1);
        Item::Popup* popup = openPopup(item);
        ASSERT_NE(popup, nullptr);
        // The measurement waits until the dialog has been looked at: a test
        // that ends lists the rows again, and the row above goes with them.
        script.holdBandwidthAgain(1);
        // The pop-up opens with its test button in focus, so Enter starts the single test.
        pressEnter();
        EXPECT_EQ(item->getPopup(), nullptr);
        ASSERT_EQ(shown<SpeedSingleTestDialog>().size(), 1u);
        EXPECT_EQ(shown<SpeedSingleTestDialog>()[0]->getFirstButtonTitle(), "设为默认");
        EXPECT_EQ(shown<SpeedSingleTestDialog>()[0]->getSecondButtonTitle(), "完成");
        script.release();
        ASSERT_TRUE(pumpUntilTestEnds());
        // One more frame after the end of the test, before the result dialog is looked for.
        pump.frames(1);
        ASSERT_EQ(dialogsWith<SpeedTestDialogSuccess>().size(), 1u);
        tap(buttonTitled(dialogsWith<SpeedTestDialogSuccess>()[0], "设为默认"));
        EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), c.stored);
        EXPECT_EQ(toasts(), c.notices);
        clearToasts();
        leave();
    }
    ASSERT_TRUE(pumpUntilStatistic(64));
    // The slow case ran last, yet the last statistic is still that of the 5000 one.
    EXPECT_EQ(chosenStatistic(), "ServerId=1_Speed=5000");
}

// ----------------------------------------------------------- with a lobby

class RegionPageWithLobby : public RegionPage {
protected:
    void SetUp() override {
        RegionPage::SetUp();
        // A fatal failure in the base SetUp() ends that function alone, so it is checked here
        // before the lobby is opened.
        if (HasFatalFailure()) return;
        // The session gets pumpUntil as its way to wait, so that frames go on running while it
        // connects.
        ASSERT_TRUE(lobby.open([this](const std::function<bool()>& done) { return pumpUntil(done); }));
    }
    void TearDown() override {
        // Closed before the base takes down the rest, the reverse of SetUp(). GoogleTest runs
        // TearDown() even after a failed SetUp(), so this can also meet a session that never
        // opened.
        lobby.close();
        RegionPage::TearDown();
    }

    LobbySession lobby;
};

TEST_F(RegionPageWithLobby, QueueNumbersFollowTheLobbyAndARegionItDoesNotListShowsNone) {
    SpeedLayer* layer = open({{1, "", 3000}, {2, "", 2000}});
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(lobby.server.waitForRequests("RequestAllRegionStatus", 1, cocos2d::testing::kPatience)) << "asked at once";
    Tarnix::GlsRegionStatus first;
    first.regionId = 1;
    first.counter3 = 12;
    // A different number in another counter, so that a row reading the wrong field would show 99
    // and not 12.
    first.counter1 = 99;
    // The page asks again every second, and the lobby's answer holds its own
    // regions: it lists this one with the same count, so an answer landing in
    // the same frame as the push cannot put the row back to none.
    lobby.server.addRegion(first);
    lobby.server.setRegionCounts(1, 12, 0, 0);
    ASSERT_TRUE(lobby.server.pushRecord(LobbySession::kAccount, Tarnix::GlsEvent_AllRegionStatus,
                                        std::vector<Tarnix::GlsRegionStatus>{first}));
    ASSERT_TRUE(pumpUntil([&] { return text(row(layer, 1), Item::kTagQueue) == "12"; }));
    // Once the lobby has answered, a region it does not list reads "0" and no longer the "-" from
    // before.
    EXPECT_EQ(text(row(layer, 2), Item::kTagQueue), "0");
}

TEST_F(RegionPageWithLobby, AFailedRegionListShowsNothingWhileTheLobbyIsAskedEverySecond) {
    api.answer("Client", "region_list", webapitest::WebApiReply::withStatus(500));
    SpeedLayer* layer = push();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(rows(layer).empty());
    EXPECT_TRUE(shown<DialogMessage>().empty());
    // The red dots are asked for after a good region list, so a failed one must not lead to that
    // request. It gives no message either.
    EXPECT_TRUE(requestsOf("Banner", "get_reddot_list").empty());
    ASSERT_TRUE(lobby.server.waitForRequests("RequestAllRegionStatus", 1, cocos2d::testing::kPatience));
    // Counted first, because the page may have asked more than once by now; the next checks go up
    // from this number.
    const size_t asked = lobby.statusRequests();
    // A little over a second, so that one more question is surely due.
    pump.advance(1.05);
    ASSERT_TRUE(lobby.server.waitForRequests("RequestAllRegionStatus", asked + 1, cocos2d::testing::kPatience));
    pump.advance(1.05);
    ASSERT_TRUE(lobby.server.waitForRequests("RequestAllRegionStatus", asked + 2, cocos2d::testing::kPatience));
    leave();
    const size_t left = lobby.statusRequests();
    // Long enough for two more questions if the polling had gone on.
    pump.advance(2.5);
    EXPECT_EQ(lobby.statusRequests(), left) << "the polling ends with the page";
}

}  // namespace
