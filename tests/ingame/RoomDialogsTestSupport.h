// The room dialogs' fixtures: a room game playing from the test game server
// with the scripted lobby and the test web API, and a room record of its own
// for the room management, spectators' and player card dialogs.
#pragma once

#include "GameSceneTestSupport.h"

#include "2d/CCScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "gamepad/JoystickManager.h"
#include "ingame/AudioSelectLayout.h"
#include "ingame/GameAudioSettingDialog.h"
#include "ingame/GameChatInputDialog.h"
#include "ingame/GameRoomChatDialog.h"
#include "ingame/GameRoomChatListItem.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GameRoomObserveManageDialog.h"
#include "ingame/GameUserHeaderImage.h"
#include "ingame/GameUserInfoDialog.h"
#include "ingame/GameVoiceSettingDialog.h"
#include "ingame/SettingBtn.h"
#include "platform/System.h"
#include "purchase/GameBuySVIPDialog.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/ProgressBar.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include <gtest/gtest.h>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace room_test {

using namespace game_test;
using webapi_test::descendantsOf;

inline const cocos2d::Color3B kGreen(49, 237, 77);
// Web API reply with two ready phrases for game 1001, given to each request for the chat content.
inline constexpr char kPhrases[] = R"({"ret":0,"msg":"ok","data":[
    {"id":1,"game_id":1001,"content":"加油","weight":1,"create_time":1},
    {"id":2,"game_id":1001,"content":"我的","weight":2,"create_time":2}]})";

// Fixture for dialogs over a running room game. It starts each case from the same voice, message
// and volume settings, records the microphone and speaker events, and offers helpers that wait
// until a dialog has come to rest before it is touched.
class RoomDialogsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        UserProfile* profile = UserProfile::getInstance();
        // The profile is one object shared by all cases, so each setting that the dialogs change
        // is put back to a known value.
        profile->setCustomDefaultOpenMic(true);
        profile->setCustomDefaultOpenSpeaker(true);
        profile->setCustomDefaultReceiveMsgType(0);
        profile->setCustomFriendMsgPermission("");
        profile->setCustomGameRoomChatName({});
        profile->setCustomGameVolume(100);
        profile->setCustomVoiceVolume(100);
        System::setGameVolume(100);
        System::setVoiceVolume(100);
        api.answer("Chatroom", "get_chat_content", kPhrases);
        for (const char* name : {GameEvents::kSceneEvent}) {
            auto* listener = cocos2d::EventListenerCustom::create(name, [this](cocos2d::EventCustom* event) {
                auto* data = static_cast<ZervaEventData*>(event->getUserData());
                // Scene events carry payloads of several types. The type is checked first, so that
                // the payload is read as a bool only when it is one.
                if (!data || !data->holds<bool>()) return;
                if (data->key != "GAME_SCENE_MICROPHONE" && data->key != "GAME_SCENE_GVOICE_SPEAKER") return;
                // Stored as key and state, for example "GAME_SCENE_MICROPHONE=on".
                voiceEvents.push_back(data->key + (*data->payload<bool>() ? "=on" : "=off"));
            });
            cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            listeners.push_back(listener);
        }
    }
    void TearDown() override {
        // Listeners go before the game is closed, so that events sent while it ends no longer
        // reach the fixture.
        for (auto* listener : listeners) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listeners.clear();
        if (shown) {
            EXPECT_TRUE(close(shown)) << "the game ends before the case does";
        }
        System::setGameVolume(100);
        System::setVoiceVolume(100);
        GameSceneFixture::TearDown();
    }

    // A room game (mode 3) playing, room 40 of game 1001.
    GameScene* playRoom() {
        GameScene* scene = open(record(3));
        // Null when the scene did not open or the game did not start playing; a case has to check
        // the result before using it.
        if (!scene || !playing()) return nullptr;
        return scene;
    }

    // The dialog of that class on the running scene (over it, or over the
    // game scene that it holds).
    template <class D>
    D* dialog() const {
        // Returns in the first pass of the loop, so it gives the first dialog of the class found,
        // or null when there is none.
        for (D* found : descendantsOf<D>(cocos2d::Director::getInstance()->getRunningScene())) return found;
        return nullptr;
    }
    // Running, and its entry animation over: touches land where a user sees it.
    static bool settled(Dialog* shownDialog) {
        // The entry animation may run on the dialog or on its content, so both must be without
        // actions. A touch during the animation would aim at a place the button has not reached.
        return shownDialog && shownDialog->isRunning() && shownDialog->getContent() &&
               shownDialog->getContent()->getNumberOfRunningActions() == 0 &&
               shownDialog->getNumberOfRunningActions() == 0;
    }
    bool messageSettled() const { return !messages().empty() && settled(messages().front()); }
    template <class D>
    D* openDialog(D* created) {
        // A non-fatal check with a return of its own, because the fatal assertions of gtest can
        // only be used in functions returning void.
        EXPECT_NE(created, nullptr);
        if (!created) return nullptr;
        created->show();
        pumpUntil([&] { return settled(created); });
        return created;
    }
    cocos2d::ui::Button* buttonTitled(cocos2d::Node* root, const char* key) const {
        // Compares the translated title, so a case names the string key and holds for whichever
        // string table is loaded.
        const std::string title = Utils::getString(key);
        for (auto* button : descendantsOf<cocos2d::ui::Button>(root)) {
            if (button->getTitleText() == title) return button;
        }
        ADD_FAILURE() << "no button " << key;
        return nullptr;
    }
    void click(cocos2d::Node* widget) {
        ASSERT_NE(widget, nullptr);
        // The touch lands at the widget's centre on the screen and goes through the normal
        // dispatch, so a widget covered by another does not get it. The frame after it lets the
        // effects of the click run.
        webapi_test::touchCentre(pump, widget);
        pump.frames(1);
    }
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const {
        std::vector<webapitest::WebApiRequest> found;
        for (const auto& request : api.requests()) {
            if (request.module() == module && request.action() == action) found.push_back(request);
        }
        return found;
    }
    // The volume commands the game server received, as "microphone,speaker".
    std::vector<std::string> volumeCommands() const {
        std::vector<std::string> seen;
        for (const Json::Value& command : gameServer->commands()) {
            if (command["op"].asString() != "volume") continue;
            // The arguments may stand in an object of their own or directly in the command; both
            // forms are read.
            const Json::Value& args = command.isMember("args") ? command["args"] : command;
            // Each entry is the command's kind, a comma and its volume: kind 1 with volume 100
            // reads "1,100".
            seen.push_back(std::to_string(args["kind"].asInt()) + "," + std::to_string(args["volume"].asInt()));
        }
        return seen;
    }
    bool volumeCommandsReach(size_t count) {
        // Commands arrive over the connection some frames after the click. At least the given
        // number is enough, so a case that wants an exact count compares the list afterwards.
        return pumpUntil([&] { return volumeCommands().size() >= count; });
    }

    std::vector<std::string> voiceEvents;
    // Everything registered here is removed by TearDown(); a derived fixture adds its listeners to
    // the same list and needs no clean-up of its own.
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

// Room 40 with a record of its own that the cases set seat by seat.
class RoomManageTest : public RoomDialogsTest {
protected:
    void SetUp() override {
        RoomDialogsTest::SetUp();
        if (HasFatalFailure()) return;
        freshRoom();
        auto* listener = cocos2d::EventListenerCustom::create(GameEvents::kSceneEvent, [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            // Keeps only events without a payload, so the voice events, which carry a bool, never
            // appear in this list.
            if (data && !data->hasPayload()) sceneKeys.push_back(data->key);
        });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        listeners.push_back(listener);
        // The cases run as an SVIP member by default; TearDown() takes it back, as the flag
        // outlives the case.
        MyUser::setSvip(true);
    }
    void TearDown() override {
        MyUser::setSvip(false);
        RoomDialogsTest::TearDown();
    }

    // Room 40 as the game started: Ann (the user) holds seat 0, Bob seat 2;
    // seats 1 and 3 are free.
    void freshRoom() {
        // Replaces the former record, so a dialog opened on that one must be closed before this is
        // called again: dialogs are handed only its address.
        roomRecord = std::make_unique<GameSceneParam>(record(3, false, R"("max_player":4)"));
        room().updateRoomPlayers({{0, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 0, 1, 0, 0},
                                  {2, "Bob", 31, 1, 7, 0, 1, 0, 0}});
    }
    GameRoomManageDialog* openManage(bool canEdit) {
        return openDialog(GameRoomManageDialog::create(&room(), canEdit, nullptr));
    }
    size_t queries() const { return server.requests("QueryRoomInfo").size(); }
    // The room as the lobby answers a query.
    bool answerRoom(const std::string& password, bool locked, int result = 0, int roomId = kRoomId,
                    const std::string& roomName = "") {
        Tarnix::GlsRoomInfo info;
        info.result = result;
        // The outer id can differ from the room's own, which stays 40, so a case can send an
        // answer that belongs to another room.
        info.roomId = roomId;
        info.password = password;
        info.room.roomId = kRoomId;
        info.room.roomName = roomName;
        info.room.hasPassword = locked;
        info.room.playSeconds = 3725;
        info.room.regionName = "East";
        if (!push(Tarnix::GlsEvent_RoomInfo, info)) return false;
        // An answer with an error or for another room must leave the record as it is. No change
        // can be awaited, so a few frames pass and the case then checks that nothing happened.
        if (result != 0 || roomId != kRoomId) {
            pump.frames(5);  // ignored: nothing to wait for
            return true;
        }
        // The dialog writes the room into the game's record as it takes it.
        return pumpUntil([&] { return room().getRoomInfo().playSeconds == 3725; });
    }
    std::string letters(GameRoomManageDialog* manage) const {
        // Spells the password pictures as text in the order of the nodes: A and B followed by two
        // empty places read "AB--". Other images add nothing.
        std::string shown;
        for (auto* image : descendantsOf<cocos2d::ui::ImageView>(manage)) {
            const std::string& frame = image->getFileName();
            if (frame == "room_null_passwd.png") shown += "-";
            for (const char* letter : {"a", "b", "x", "y"}) {
                if (frame == std::string("game_room_") + letter + ".png") shown += static_cast<char>(std::toupper(*letter));
            }
        }
        return shown;
    }
    bool passwordShown(GameRoomManageDialog* manage) const {
        for (auto* text : descendantsOf<cocos2d::ui::Text>(manage)) {
            // Judged by the text that says there is no password: hidden means that a password is
            // shown. False also when the text is not found at all.
            if (text->getString() == Utils::getString("game_menu_room_manage_room_no_passwd")) return !text->isVisible();
        }
        return false;
    }
    std::vector<std::string> argsOf(const char* op, const char* field) const {
        std::vector<std::string> seen;
        // One value for each request of that kind, in the order they were received, so repeated
        // requests stay visible.
        for (const auto& entry : server.requests(op)) seen.push_back(entry.args[field].asString());
        return seen;
    }

    // Needs a record, which freshRoom() creates during SetUp().
    GameSceneParam& room() { return *roomRecord; }

    std::unique_ptr<GameSceneParam> roomRecord;
    std::vector<std::string> sceneKeys;
};

} // namespace room_test
