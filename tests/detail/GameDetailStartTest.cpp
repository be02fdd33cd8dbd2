// The detail page's way to a game start as the user meets it: the page on a
// pumped director against the test web API, the lobby glue signed in to the
// scripted lobby, and the queue join the lobby logs at the end of each path.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "battle/MultGameDialog.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCUserDefault.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "detail/SaveUploadFaileDialog.h"
#include "detail/StartGameTipsDialog.h"
#include "gamepad/JoystickManager.h"
#include "purchase/BuyGameScene.h"
#include "recharge/MyPointCardManagerScene.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedTest.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

constexpr int kAccount = 10001;
constexpr int kRegion = 2;
constexpr int kOtherRegion = 4;
constexpr char kJoinPad[] = "start test pad";
constexpr int kJoinPadId = 21;

// What the lobby's join log must show for one start.
struct Join {
    Join(int gameMode, int gamePayment, int inputDevice, int save = -1, int serial = -1, int mod = -1)
        : mode(gameMode), payment(gamePayment), device(inputDevice), saveId(save), serialId(serial), modId(mod) {}
    int mode;
    int payment;
    int device;
    int saveId;
    int serialId;
    int modId;
    std::string roomName;
    std::string roomPassword;
};

// The last-save answer: the serial and its save.
std::string lastSave(int serialId, int saveId, long long uploadTime, int saveType = 1, int modId = 0) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["serial"]["id"] = serialId;
    answer["serial"]["save"]["id"] = saveId;
    answer["serial"]["save"]["serial_id"] = serialId;
    answer["serial"]["save"]["upload_time"] = static_cast<Json::Int64>(uploadTime);
    answer["serial"]["save"]["save_type"] = saveType;
    answer["serial"]["save"]["mod_id"] = modId;
    return jsonText(answer);
}

ptc::Region regionOf(int id, int kbps) {
    ptc::Region region;
    region.set_id(id);
    region.set_name("region " + std::to_string(id));
    region.mutable_last_speed_test().set_kbps(kbps);
    return region;
}

// Every region answers the speed test at once, at the bandwidth the map
// gives it; the map is shared with the test's workers.
void measureRegions(std::shared_ptr<const std::map<int, int>> kbps) {
    SpeedTest::setMeasurement(
        [kbps](SpeedTest&, const ptc::Region& region, int mode, const std::function<void(float)>& progress) {
            SpeedTest::SpeedTestResult result;
            result.ping = 20;
            const auto found = kbps->find(region.id());
            result.kbps = mode == SpeedTest::kPingOnly ? -1 : found == kbps->end() ? -2 : found->second;
            if (mode != SpeedTest::kPingOnly) progress(1.0f);
            return result;
        });
}

class StartFixture : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        if (HasFatalFailure()) return;
        JoystickManager::destroyInstance();
        MyUser::setAccountId(kAccount);
        MyUser::setNickname("演示玩家");
        connectLobby();
        if (HasFatalFailure()) return;
        for (int id : {kRegion, kOtherRegion}) {
            Tarnix::GlsRegionStatus status;
            status.regionId = id;
            status.name = "region " + std::to_string(id);
            lobby.addRegion(status);
        }
        lobby.addGame(kGameId, "星际远征", "star");
        RegionManager::getInstance()->setRegions({regionOf(kRegion, 20000), regionOf(kOtherRegion, 20000)});
        UserProfile::getInstance()->setOptionDisplaySize(3);
        UserProfile::getInstance()->setAccountSelectServer(kRegion, false);
        api.answer("GameSave", "last_save", lastSave(5, 8, 1700000000, 1, 12));
    }
    void TearDown() override {
        Director::getInstance()->popToRootScene();
        pump.frames(2);
        if (padConnected) {
            cocos2d::Controller::triggerDisconnectEvent(kJoinPad, kJoinPadId, kJoinPad);
            pump.frames(1);
        }
        JoystickManager::destroyInstance();
        SpeedTest::setMeasurement({});
        RegionManager::getInstance()->setRegions({});
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        MyUser::setSvip(false);
        MyUser::setAccountId(-1);
        GameDetailScene::s_pendingStartWithSave = true;
        GameDetailScene::s_pendingSerialId = -1;
        GameDetailScene::s_pendingSaveId = -1;
        GameDetailScene::s_pendingModId = -1;
        DetailFixture::TearDown();
    }

    // A game the page and the lobby's bandwidth check both read; one input.
    Json::Value game(int saveEnabled, int controller) const {
        Json::Value record = baseGame();
        record["save_enabled"] = saveEnabled;
        record["controller"] = controller;
        record["single_pack_id"] = 31;
        return record;
    }
    // Opens the page with the record answered for every later request too
    // (the lobby's start asks for it again).
    GameDetailLayer* open(const Json::Value& record) {
        api.answer(kModule, kAction, answerOf(record));
        return openPage(record);
    }
    void connectPad() {
        JoystickManager::getInstance()->startListening();
        cocos2d::Controller::triggerConnectEvent(kJoinPad, kJoinPadId, kJoinPad);
        padConnected = true;
        pump.frames(1);
    }

    size_t joins() const { return lobby.requests("JoinQueue").size(); }
    // Pumps until the lobby has had a join; its arguments.
    Json::Value awaitJoin() {
        EXPECT_TRUE(pumpUntil([&] { return joins() > 0; })) << "no queue join reached the lobby";
        const auto logged = lobby.requests("JoinQueue");
        return logged.empty() ? Json::Value() : logged.back().args;
    }
    // Every field of the start, in the order the lobby gets them.
    static void expectJoin(const Json::Value& args, const Join& want, int serverId = kRegion) {
        Json::Value servers(Json::arrayValue);
        servers.append(serverId);
        EXPECT_EQ(args["serverIds"], servers);
        const std::vector<std::pair<const char*, Json::Value>> fields{
            {"gameId", kGameId},          {"singlePackId", 31},          {"gameMode", want.mode},
            {"gamePayment", want.payment}, {"inputDevice", want.device}, {"saveId", want.saveId},
            {"serialId", want.serialId},  {"extraFlag", false},          {"text1", want.roomName},
            {"text2", want.roomPassword}, {"fightGameId", -1},           {"text3", ""},
            {"number", -1},               {"modId", want.modId}};
        for (const auto& [name, value] : fields) EXPECT_EQ(args[name], value) << name;
    }
    // Nothing reaches the lobby while the page settles.
    void expectNoJoin() {
        pump.frames(5);
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(5);
        EXPECT_EQ(joins(), 0u);
    }

    std::vector<DialogMessage*> boxes() const {
        return descendantsOf<DialogMessage>(Director::getInstance()->getRunningScene());
    }
    DialogMessage* awaitBox(const std::string& key) {
        const std::string text = Utils::getString(key);
        DialogMessage* found = nullptr;
        pumpUntil([&] {
            for (DialogMessage* box : boxes()) {
                if (webapi_test::messageOf(box) == text) found = box;
            }
            return found != nullptr;
        });
        EXPECT_NE(found, nullptr) << "no box saying " << key;
        return found;
    }
    void pressTitled(DialogMessage* box, const std::string& key) {
        ASSERT_NE(box, nullptr);
        const std::string title = Utils::getString(key);
        for (size_t i = 0; i < box->getButtonCount(); ++i) {
            cocos2d::ui::Button* button = box->getButton(static_cast<int>(i));
            if (button->getTitleText() != title) continue;
            pressWidget(button);
            pump.frames(2);
            return;
        }
        ADD_FAILURE() << "no button " << key;
    }
    template <class T>
    T* awaitShown() {
        T* found = nullptr;
        pumpUntil([&] {
            const auto all = descendantsOf<T>(Director::getInstance()->getRunningScene());
            found = all.empty() ? nullptr : all.front();
            return found != nullptr;
        });
        return found;
    }
    template <class Page>
    int stacked() const {
        int count = 0;
        for (auto* scene : Director::getInstance()->getSceneStack()) count += dynamic_cast<Page*>(scene) ? 1 : 0;
        return count;
    }
    // Pops the page and lets the director free it.
    void popPage(GameDetailLayer* layer) {
        const size_t depth = Director::getInstance()->getSceneStack().size();
        layer->retain();
        Director::getInstance()->popScene();
        pump.frames(2);
        ASSERT_EQ(Director::getInstance()->getSceneStack().size(), depth - 1);
        EXPECT_EQ(layer->getReferenceCount(), 1u) << "nothing but the test holds the page";
        layer->release();
        pump.frames(1);
    }

    bool padConnected = false;
};

// ----- the paths of a start --------------------------------------------------

struct PathCase {
    const char* name;
    std::function<void(Json::Value&)> record;
    enum Press { kStartButton, kRoom, kPendingSave } press;
    Join want;
};

class StartPaths : public StartFixture, public ::testing::WithParamInterface<PathCase> {
public:
    void pressStart(GameDetailLayer* layer) { pressWidget(layer->getStartBtn()); }
    void pressRoom(GameDetailLayer* layer) {
        connectPad();
        pressWidget(layer->getMultiPlayBtn());
        MultGameDialog* rooms = nullptr;
        pumpUntil([&] {
            const auto shown = descendantsOf<MultGameDialog>(Director::getInstance()->getRunningScene());
            rooms = shown.empty() ? nullptr : shown.front();
            return rooms != nullptr;
        });
        ASSERT_NE(rooms, nullptr) << "no create-room dialog";
        pressWidget(rooms->getCreateButton());
        pump.frames(2);
    }
    // The save page chose a save to start with and went back to the page.
    void returnWithPendingSave(GameDetailLayer*) {
        Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
        pump.frames(1);
        GameDetailScene::s_pendingStartWithSave = true;
        GameDetailScene::s_pendingSerialId = 3;
        GameDetailScene::s_pendingSaveId = 4;
        GameDetailScene::s_pendingModId = 5;
        Director::getInstance()->popScene();
        pump.frames(2);
    }
};

TEST_P(StartPaths, ReachTheLobbyWithEveryFieldOfTheirRow) {
    const PathCase& path = GetParam();
    Json::Value record = game(0, 2);
    path.record(record);
    GameDetailLayer* layer = open(record);
    ASSERT_NE(layer, nullptr);
    switch (path.press) {
        case PathCase::kStartButton: pressStart(layer); break;
        case PathCase::kRoom: pressRoom(layer); break;
        case PathCase::kPendingSave: returnWithPendingSave(layer); break;
    }
    expectJoin(awaitJoin(), path.want);
    pump.frames(5);
    EXPECT_EQ(joins(), 1u) << "one start, one join";
    EXPECT_EQ(GameDetailScene::s_pendingSerialId, -1) << "a made start leaves nothing pending";
    EXPECT_EQ(GameDetailScene::s_pendingSaveId, -1);
    EXPECT_EQ(GameDetailScene::s_pendingModId, -1);
}

const PathCase kPaths[] = {
    {"WithoutCloudSaves", [](Json::Value&) {}, PathCase::kStartButton, {2, 4, 1}},
    {"WithCloudSavesFromTheLastSave", [](Json::Value& g) { g["save_enabled"] = 1; }, PathCase::kStartButton, {1, 4, 1, 8, 5, 12}},
    {"SaveEnabledTwoWithoutTheLastSave", [](Json::Value& g) { g["save_enabled"] = 2; }, PathCase::kStartButton, {1, 4, 1}},
    {"OnTrialOfMoreThanFiveMinutes",
     [](Json::Value& g) {
         g["expired"] = 1;
         g["left_trial_time"] = 301;
     },
     PathCase::kStartButton,
     {2, 0, 1}},
    {"RoomWithoutSavesOnTheGamepad", [](Json::Value&) {}, PathCase::kRoom, {4, 4, 0}},
    {"RoomWithSavesFromTheLastSave", [](Json::Value& g) { g["save_enabled"] = 1; }, PathCase::kRoom,
     {3, 4, 0, 8, 5, 12}},
    {"PendingStartOnReturn", [](Json::Value&) {}, PathCase::kPendingSave, {1, 4, 1, 4, 3, 5}},
    {"PendingStartOnTrial",
     [](Json::Value& g) {
         g["expired"] = 1;
         g["left_trial_time"] = 900;
     },
     PathCase::kPendingSave,
     {1, 0, 1, 4, 3, 5}},
};

INSTANTIATE_TEST_SUITE_P(GameDetailStart, StartPaths, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// ----- what stops a start or asks first --------------------------------------

class GameDetailStart : public StartFixture {};

TEST_F(GameDetailStart, ASaveWithoutUploadIdStartsWithTheSerialAlone) {
    api.answer("GameSave", "last_save", lastSave(6, -1, 0, 1, 0));
    GameDetailLayer* layer = open(game(1, 2));
    pressWidget(layer->getStartBtn());
    expectJoin(awaitJoin(), {1, 4, 1, -1, 6, -1});
}

TEST_F(GameDetailStart, NoTimeLeftOffersThePointCardOrThePurchaseAndJoinsNothing) {
    Json::Value record = game(0, 2);
    record["expired"] = 1;
    record["left_trial_time"] = 300;
    record["have_point_card"] = 1;
    GameDetailLayer* layer = open(record);
    pressWidget(layer->getStartBtn());
    pressTitled(awaitBox("gameinfo_no_time_but_have_point_card_tips"), "gameinfo_use_point_card_lab");
    ASSERT_TRUE(pumpUntil([&] { return stacked<MyPointCardManagerScene>() == 1; }));
    Director::getInstance()->popScene();
    pump.frames(2);

    record["have_point_card"] = 0;
    Director::getInstance()->popToRootScene();
    pump.frames(2);
    layer = open(record);
    pressWidget(layer->getStartBtn());
    pressTitled(awaitBox("gameinfo_time_less_tips"), "room_no_time_buy");
    ASSERT_TRUE(pumpUntil([&] { return stacked<BuyGameScene>() == 1; }));
    expectNoJoin();
}

// What the game's input and the gamepads make of a start without saves.
struct InputCase {
    const char* name;
    int controller;
    int category;
    bool pad;
    const char* askKey;   // the box that asks first, else none
    const char* goOnKey;  // its button that starts
    bool modeChoice;      // the gamepad-or-mouse dialog decides
    int device;           // the device of the join; -1: no join
};

class InputRules : public StartFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputRules, StartAskOrRefuse) {
    const InputCase& c = GetParam();
    if (c.pad) connectPad();
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount() > 0, c.pad);
    Json::Value record = game(0, c.controller);
    record["category"] = c.category;
    GameDetailLayer* layer = open(record);
    pressWidget(layer->getStartBtn());
    if (c.askKey) {
        DialogMessage* box = awaitBox(c.askKey);
        EXPECT_EQ(joins(), 0u) << "asked first";
        pressTitled(box, c.goOnKey);
    }
    if (c.modeChoice) {
        auto* choice = awaitShown<GameSelectOperatorModeDialog>();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(joins(), 0u) << "the choice comes first";
        pressWidget(choice->getGamepadButton());
    }
    if (c.device < 0) {
        expectNoJoin();
        EXPECT_TRUE(boxes().empty()) << "nothing asks either";
        return;
    }
    expectJoin(awaitJoin(), {2, 4, c.device});
}

const InputCase kInputs[] = {
    {"NoInputNamed", 0, 0, false, nullptr, nullptr, false, -1},
    {"AnUnknownInput", 4, 0, true, nullptr, nullptr, false, -1},
    {"BothWithoutAPadPlaysOnTheMouse", 3, 0, false, nullptr, nullptr, false, 1},
    {"BothWithAPadAsks", 3, 0, true, nullptr, nullptr, true, 0},
    {"GamepadOnlyWithoutAPadAsks", 1, 0, false, "game_select_operator_only_controller",
     "game_select_operator_start_game", false, 0},
    {"GamepadOnlyWithAPad", 1, 0, true, nullptr, nullptr, false, 0},
    {"ArcadeWithoutAPadAsks", 2, 2, false, "game_select_operator_mode_only_dpad", "common_sure", false, 0},
    {"ArcadeWithAPad", 2, 2, true, nullptr, nullptr, false, 0},
};

INSTANTIATE_TEST_SUITE_P(GameDetailStart, InputRules, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(GameDetailStart, ASaveNotUploadedYetBlocksTheStart) {
    api.answer("GameSave", "last_save", lastSave(5, 8, 0, 1));
    GameDetailLayer* layer = open(game(1, 2));
    pressWidget(layer->getStartBtn());
    DialogMessage* box = awaitBox("gameinfo_save_uploading_tips");
    EXPECT_EQ(webapi_test::buttonTitles(box),
              (std::vector<std::string>{Utils::getString("save_scene_title"), Utils::getString("common_sure")}));
    pressTitled(box, "common_sure");

    Director::getInstance()->popToRootScene();
    pump.frames(2);
    api.answer("GameSave", "last_save", lastSave(5, 8, 0, 11));
    layer = open(game(1, 2));
    pressWidget(layer->getStartBtn());
    auto* failure = awaitShown<SaveUploadFaileDialog>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->getSave().id(), 8);
    EXPECT_EQ(failure->getGame().game_id(), kGameId);
    padStroke(1005);
    pump.frames(3);
    expectNoJoin();
}

TEST_F(GameDetailStart, APendingStartWhoseInputDialogWasCancelledComesBackOnTheNextEntryAndOnTheEvent) {
    GameDetailLayer* layer = open(game(0, 1));  // gamepad only, and no pad
    ASSERT_NE(layer, nullptr);
    auto comeBack = [&] {
        Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
        pump.frames(1);
        GameDetailScene::s_pendingStartWithSave = false;
        GameDetailScene::s_pendingSerialId = 3;
        GameDetailScene::s_pendingSaveId = 4;
        GameDetailScene::s_pendingModId = 0;
        Director::getInstance()->popScene();
        pump.frames(2);
    };
    comeBack();
    pressTitled(awaitBox("game_select_operator_only_controller"), "common_cancel");
    EXPECT_EQ(GameDetailScene::s_pendingSerialId, 3) << "a cancelled dialog leaves the start pending";

    Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(1);
    Director::getInstance()->popScene();
    pump.frames(2);
    pressTitled(awaitBox("game_select_operator_only_controller"), "common_cancel");
    EXPECT_EQ(joins(), 0u);

    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("upload_save_faile_use_tmp_action");
    pressTitled(awaitBox("game_select_operator_only_controller"), "game_select_operator_start_game");
    expectJoin(awaitJoin(), {2, 4, 0, 4, 3, -1});
    EXPECT_EQ(GameDetailScene::s_pendingSerialId, -1);
    EXPECT_FALSE(GameDetailScene::s_pendingStartWithSave) << "the flag keeps its value";
}

TEST_F(GameDetailStart, APendingStartWithoutTimeOrTrialSaysTheGameIsNotBought) {
    Json::Value record = game(0, 2);
    record["expired"] = 1;
    record["left_trial_time"] = 300;
    open(record);
    Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(1);
    GameDetailScene::s_pendingSerialId = 3;
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{Utils::getString("gameinfo_unbuy_tips")});
    expectNoJoin();
}

// ----- the speed test before a start ------------------------------------------

class SpeedTestStart : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
    }
    Json::Value withRegions() const {
        Json::Value record = game(0, 2);
        for (int id : {kRegion, kOtherRegion}) {
            Json::Value region;
            region["id"] = id;
            region["name"] = "region " + std::to_string(id);
            region["ip"] = "127.0.0.1";
            record["region_list"].append(region);
        }
        return record;
    }
    // Runs the test from the start button and picks the card of the region.
    void pickAfterTest(GameDetailLayer* layer, int regionId, int kbps) {
        measureRegions(std::make_shared<const std::map<int, int>>(std::map<int, int>{{kRegion, 9000}, {kOtherRegion, kbps}}));
        pressWidget(layer->getStartBtn());
        auto* choice = awaitShown<SpeedBestRegionSelectDialog>();
        ASSERT_NE(choice, nullptr) << "the best-region choice";
        for (size_t i = 0; i < choice->getRegions().size(); ++i) {
            if (choice->getRegions()[i].id() == regionId) {
                pressWidget(choice->getCards()[i]);
                pump.frames(2);
                return;
            }
        }
        FAIL() << "no card for region " << regionId;
    }
};

TEST_F(SpeedTestStart, ARegionBelow3072KbpsStartsNothingAnd3072Starts) {
    GameDetailLayer* layer = open(withRegions());
    pickAfterTest(layer, kOtherRegion, 3071);
    expectNoJoin();
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), kRegion) << "the choice is not kept";

    Director::getInstance()->popToRootScene();
    pump.frames(2);
    layer = open(withRegions());
    pickAfterTest(layer, kOtherRegion, 3072);
    expectJoin(awaitJoin(), {2, 4, 1}, kOtherRegion);
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), kOtherRegion);
}

// ----- dialogs answered after the page has gone --------------------------------
// Under AddressSanitizer these show that nothing freed is touched.

TEST_F(GameDetailStart, AModeChoiceAnsweredAfterThePageWasPoppedStillStarts) {
    connectPad();
    GameDetailLayer* layer = open(game(0, 3));
    pressWidget(layer->getStartBtn());
    auto* choice = awaitShown<GameSelectOperatorModeDialog>();
    ASSERT_NE(choice, nullptr);
    choice->retain();
    popPage(layer);
    pressWidget(choice->getMouseButton());
    choice->release();
    expectJoin(awaitJoin(), {2, 4, 1});
}

TEST_F(GameDetailStart, HintsAnsweredAfterThePageWasPoppedStillStart) {
    Json::Value record = game(0, 2);
    Json::Value hint;
    hint["id"] = 801;
    hint["content"] = "<p>first</p>";
    record["hint"].append(hint);
    hint["id"] = 802;
    hint["content"] = "second";
    record["hint"].append(hint);
    UserProfile::getInstance()->setStartGameTipsSwitch(801, 1);
    UserProfile::getInstance()->setStartGameTipsSwitch(802, 1);
    GameDetailLayer* layer = open(record);
    pressWidget(layer->getStartBtn());
    auto* last = awaitShown<StartGameTipsDialog>();
    ASSERT_NE(last, nullptr);
    popPage(layer);
    // The second hint's sure button shows the first, whose button starts.
    pressWidget(last->getButtons().at(0));
    pump.frames(2);
    auto* first = awaitShown<StartGameTipsDialog>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, last);
    pressWidget(first->getButtons().at(0));
    expectJoin(awaitJoin(), {2, 4, 1});
}

TEST_F(GameDetailStart, APurchaseBoxAnsweredAfterThePageWasPoppedStillOpensThePurchase) {
    Json::Value record = game(0, 2);
    record["expired"] = 1;
    record["left_trial_time"] = 0;
    GameDetailLayer* layer = open(record);
    pressWidget(layer->getStartBtn());
    DialogMessage* box = awaitBox("gameinfo_time_less_tips");
    popPage(layer);
    pressTitled(box, "room_no_time_buy");
    ASSERT_TRUE(pumpUntil([&] { return stacked<BuyGameScene>() == 1; }));
}

TEST_F(GameDetailStart, ASpeedTestAnsweredAfterThePageWasPoppedStillStarts) {
    measureRegions(std::make_shared<const std::map<int, int>>(std::map<int, int>{{kOtherRegion, 9000}}));
    Json::Value record = game(0, 2);
    Json::Value region;
    region["id"] = kOtherRegion;
    region["name"] = "region 4";
    record["region_list"].append(region);
    GameDetailLayer* layer = open(record);
    pressWidget(layer->getStartBtn());
    auto* choice = awaitShown<SpeedBestRegionSelectDialog>();
    ASSERT_NE(choice, nullptr);
    choice->retain();
    popPage(layer);
    pressWidget(choice->getCards().at(0));
    choice->release();
    expectJoin(awaitJoin(), {2, 4, 1}, kOtherRegion);
}

}  // namespace

// ----- the save-upload failure and the recovery of the temporary save ----------

namespace {

std::string recovery(int ret, const std::string& msg) {
    Json::Value answer;
    answer["ret"] = ret;
    answer["msg"] = msg;
    answer["save_info"]["serial_id"] = 61;
    answer["save_info"]["save_id"] = 62;
    answer["save_info"]["mod_id"] = 63;
    return jsonText(answer);
}

class SaveRecovery : public StartFixture {
protected:
    // The start of a game whose last save failed to upload.
    SaveUploadFaileDialog* openFailure() {
        api.answer("GameSave", "last_save", lastSave(5, 8, 0, 11));
        GameDetailLayer* layer = open(game(1, 2));
        pressWidget(layer->getStartBtn());
        auto* failure = awaitShown<SaveUploadFaileDialog>();
        EXPECT_NE(failure, nullptr);
        return failure;
    }
    // Presses the recovery button and pumps until the answer has been
    // handled: the dialog gone or a toast up.
    void recover(SaveUploadFaileDialog* failure, int ret, const std::string& msg) {
        ASSERT_NE(failure, nullptr);
        api.answerOnce("GameSave", "recovery_tmp_to_save", recovery(ret, msg));
        const size_t before = callsOf("GameSave", "recovery_tmp_to_save").size();
        pressWidget(failure->getRecoveryButton());
        ASSERT_TRUE(pumpUntil([&] { return callsOf("GameSave", "recovery_tmp_to_save").size() > before; }));
        ASSERT_TRUE(pumpUntil([&] {
            const auto shown = descendantsOf<SaveUploadFaileDialog>(Director::getInstance()->getRunningScene());
            return std::find(shown.begin(), shown.end(), failure) == shown.end() || !toastTexts().empty();
        }));
        pump.frames(2);
    }
    size_t failuresShown() const {
        return descendantsOf<SaveUploadFaileDialog>(Director::getInstance()->getRunningScene()).size();
    }
};

}  // namespace

TEST_F(SaveRecovery, ARecoveredSaveStartsWithTheIdsTheServerNamesAndSaysSo) {
    SaveUploadFaileDialog* failure = openFailure();
    clearToasts();
    recover(failure, 0, "已恢复");
    EXPECT_EQ(callsOf("GameSave", "recovery_tmp_to_save").back().query.rfind(
                  "m=GameSave&a=recovery_tmp_to_save&deviceid=dev-1&logintoken=tok-1&gameid=7&saveid=8", 0),
              0u)
        << callsOf("GameSave", "recovery_tmp_to_save").back().query;
    const std::vector<std::string> said = toastTexts();
    EXPECT_NE(std::find(said.begin(), said.end(), "已恢复"), said.end());
    EXPECT_EQ(failuresShown(), 0u);
    expectJoin(awaitJoin(), {1, 4, 1, 62, 61, 63});
}

TEST_F(SaveRecovery, AQuietRecoveryStartsTheSameWayWithoutAToast) {
    SaveUploadFaileDialog* failure = openFailure();
    clearToasts();
    recover(failure, 102301009, "已恢复");
    const std::vector<std::string> said = toastTexts();
    EXPECT_EQ(std::find(said.begin(), said.end(), "已恢复"), said.end());
    EXPECT_EQ(failuresShown(), 0u);
    expectJoin(awaitJoin(), {1, 4, 1, 62, 61, 63});
}

TEST_F(SaveRecovery, AFailedRecoveryOffersTheDialogAgainOrARestart) {
    SaveUploadFaileDialog* failure = openFailure();
    recover(failure, 102301008, "失败");
    DialogMessage* box = awaitBox("gameinfo_save_upload_faile_recovery_faile_tips");
    EXPECT_EQ(failuresShown(), 0u) << "the message takes the dialog's place";
    pressTitled(box, "common_cancel");
    ASSERT_TRUE(pumpUntil([&] { return failuresShown() == 1; }));
    SaveUploadFaileDialog* again = awaitShown<SaveUploadFaileDialog>();
    EXPECT_EQ(again->getSave().id(), 8);
    EXPECT_EQ(again->getSave().serial_id(), 5);
    EXPECT_EQ(again->getGame().game_id(), kGameId);
    EXPECT_EQ(joins(), 0u);

    recover(again, 102301008, "失败");
    pressTitled(awaitBox("gameinfo_save_upload_faile_recovery_faile_tips"), "restart_lab");
    expectJoin(awaitJoin(), {1, 4, 1, 62, 61, 63});
}

TEST_F(SaveRecovery, AnotherRefusalSaysWhyAndKeepsTheDialogAndBStartsNothing) {
    SaveUploadFaileDialog* failure = openFailure();
    clearToasts();
    recover(failure, 5, "稍后再试");
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"稍后再试"});
    EXPECT_EQ(failuresShown(), 1u);
    // The request's waiting dialog closes after the answer's toast; a key
    // pressed while it stands is its own.
    ASSERT_TRUE(pumpUntilNoWaiting());
    padStroke(1005);
    pump.frames(3);
    EXPECT_EQ(failuresShown(), 0u) << "B closes it";
    expectNoJoin();
    EXPECT_EQ(GameDetailScene::s_pendingSerialId, -1);
}

// ----- the start hints ------------------------------------------------------------

namespace {

class StartHints : public StartFixture {
protected:
    void TearDown() override {
        for (int id : kHints) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
        StartFixture::TearDown();
    }
    Json::Value hinted() const {
        Json::Value record = game(0, 2);
        for (int id : kHints) {
            Json::Value hint;
            hint["id"] = id;
            hint["content"] = "hint " + std::to_string(id);
            record["hint"].append(hint);
        }
        return record;
    }
    std::vector<StartGameTipsDialog*> hints() const {
        return descendantsOf<StartGameTipsDialog>(Director::getInstance()->getRunningScene());
    }
    // The next launch reads the preferences from their file again.
    static void restart() { cocos2d::UserDefault::destroyInstance(); }

    static constexpr int kHints[] = {901, 902, 903};
};

}  // namespace

TEST_F(StartHints, ThreeDialogsTheLastFirstAndOnlyTheFirstHintsButtonStarts) {
    for (int id : kHints) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
    GameDetailLayer* layer = open(hinted());
    pressWidget(layer->getStartBtn());
    std::vector<int> order;
    for (int round = 0; round < 3; ++round) {
        std::vector<StartGameTipsDialog*> now = hints();
        ASSERT_EQ(now.size(), 1u) << "one hint at a time";
        const size_t joinsBefore = joins();
        const std::string text =
            static_cast<cocos2d::ui::Text*>(now[0]->getContentLayout()->getChildByTag(2))->getString();
        order.push_back(std::stoi(text.substr(text.find(' ') + 1)));
        if (order.back() == 902) {
            CheckBoxItem* box = now[0]->getCheckBox();
            box->getClickEventListener()(box);
        }
        EXPECT_EQ(joinsBefore, 0u) << "no start before the first hint's button";
        pressWidget(now[0]->getButtons().at(0));
        pump.frames(2);
    }
    EXPECT_EQ(order, (std::vector<int>{903, 902, 901}));
    expectJoin(awaitJoin(), {2, 4, 1});
    EXPECT_TRUE(hints().empty());

    restart();
    EXPECT_FALSE(UserProfile::getInstance()->getStartGameTipsSwitch(902)) << "the ticked hint stays off";
    EXPECT_TRUE(UserProfile::getInstance()->getStartGameTipsSwitch(901));
    EXPECT_TRUE(UserProfile::getInstance()->getStartGameTipsSwitch(903));
}

// B on a hint ends the hints: the ones still to come go with it, none is
// left over, and nothing starts.
TEST_F(StartHints, AHintClosedWithBTakesTheHintsStillToComeWithIt) {
    for (int id : kHints) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
    GameDetailLayer* layer = open(hinted());
    pressWidget(layer->getStartBtn());
    ASSERT_EQ(hints().size(), 1u);
    ASSERT_EQ(layer->getStartHintDialogs().size(), 3u);
    // The first hint, shown last, waits behind the other two.
    cocos2d::RefPtr<Dialog> waiting(layer->getStartHintDialogs().front());
    ASSERT_EQ(waiting->getParent(), nullptr);
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([&] { return hints().empty(); }));
    EXPECT_TRUE(pumpUntil([&] { return waiting->getReferenceCount() == 1; })) << "only the test holds it";
    EXPECT_TRUE(layer->getStartHintDialogs().empty());
    pump.frames(3);
    EXPECT_TRUE(hints().empty());
    EXPECT_EQ(joins(), 0u);
}

TEST_F(StartHints, WithEveryHintSwitchedOffTheGameStartsAtOnce) {
    for (int id : kHints) UserProfile::getInstance()->setStartGameTipsSwitch(id, 0);
    restart();
    GameDetailLayer* layer = open(hinted());
    pressWidget(layer->getStartBtn());
    expectJoin(awaitJoin(), {2, 4, 1});
    EXPECT_TRUE(hints().empty());
}

TEST_F(StartHints, TheBuyButtonShowsTheHintsBeforeTheRefusalOfAGameNotForSale) {
    for (int id : kHints) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
    Json::Value record = hinted();
    record["action"] = 2;
    GameDetailLayer* layer = open(record);
    layer->getBuyTimeBtn()->setLocked(false);
    clearToasts();
    pressWidget(layer->getBuyTimeBtn());
    for (int round = 0; round < 3; ++round) {
        std::vector<StartGameTipsDialog*> now = hints();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_TRUE(toastTexts().empty()) << "the hints come first";
        pressWidget(now[0]->getButtons().at(0));
        pump.frames(2);
    }
    EXPECT_EQ(toastTexts(), std::vector<std::string>{Utils::format(
                                Utils::getString("can_not_buy_game_tips").c_str(), "星际远征")});
    EXPECT_EQ(stacked<BuyGameScene>(), 0);
    EXPECT_EQ(joins(), 0u);
}
