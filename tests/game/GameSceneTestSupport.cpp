/*
 * Drives a game scene inside a test by pushing it on the director's stack, dispatching events to
 * it and pumping frames until an expected state appears. A case builds a start record first, opens
 * a scene from it, then waits for the stream before issuing commands or checking toasts, dialogs
 * and pictures. A listener installed in SetUp copies the scene's outgoing commands into one list,
 * which the checks read later. Process-wide clocks, preferences and the chat switch are changed
 * along the way, so TearDown puts a number of them back. The outage helpers work as a pair: the
 * service must go away before it can come back.
 */
#include "GameSceneTestSupport.h"

#include "battle/GameBattleLayer.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameBitrateChange.h"
#include "game/GameCommands.h"
#include "game/GameLayer.h"
#include "game/TarnixVideoPlayer.h"
#include "profile/UserProfileScene.h"
#include "renderer/CCTexture2D.h"
#include "tarnix/gs/GsClock.h"
#include "ui/AnyImageView.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

#include "2d/CCScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"

#include <json/json.h>

#include <chrono>
#include <memory>
#include <set>

namespace game_test {

void GameSceneFixture::SetUp() {
    GameFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here. TearDown still runs after this early return, with the listener and the scene both
    // null.
    if (HasFatalFailure()) return;
    // The clock reads a member of this fixture, so TearDown must unset it before the fixture is
    // destroyed. Time stands at 1000 seconds until outageLasts moves it.
    GameScene::setClock([this] { return clockSeconds.load(); });
    GameBattleLayer::s_resultShown = false;
    MyUser::setLevel(10);
    // Preferences other suites of this process may have changed.
    auto* profile = UserProfile::getInstance();
    profile->setCustomSaveVideoTime(0);
    profile->setCustomHackTestBitrate(-1);
    profile->setOptionAutoDropRate(true);
    profile->setOptionVideoQuality(0);
    MyUser::setGold(1000);
    commandListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameEvents::kCommandEvent, [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            if (!data) return;
            // The event's plain value is the default; a payload of one of the known types replaces
            // it below. A coin request for seat 3 is therefore recorded with value 3 and
            // hasPayload true, while an unknown payload type keeps the plain value.
            SentCommand command{data->key, static_cast<int>(data->value), data->hasPayload()};
            if (data->holds<int>()) {
                command.value = *data->payload<int>();
            } else if (data->holds<GameCoinRequest>()) {
                command.value = data->payload<GameCoinRequest>()->seat;
            } else if (data->holds<GameBusinessUse>()) {
                command.value = data->payload<GameBusinessUse>()->itemId;
            }
            sent.push_back(command);
        });
    // The fixture holds its own reference, so the pointer stays valid until TearDown has
    // unregistered the listener and released it.
    commandListener->retain();
    answerPlayerProfiles();
}

void GameSceneFixture::answerPlayerProfiles() {
    // The players' panel completes the room's profiles before it shows: the
    // names the cases give their seats, a picture address nobody serves.
    api.handle("User", "get_users_info", [](const webapitest::WebApiRequest& request) {
        std::string users;
        // The added comma ends the last id like the others: "20,30" becomes "20,30," and yields 20
        // and 30. An empty parameter becomes ",", whose single empty id is skipped, so the reply
        // carries an empty list.
        std::string ids = request.param("account_ids") + ",";
        for (size_t comma = ids.find(','); comma != std::string::npos; comma = ids.find(',')) {
            const std::string id = ids.substr(0, comma);
            ids.erase(0, comma + 1);
            if (id.empty()) continue;
            const int account = std::stoi(id);
            const std::string name = account == lobby_test::kAccount ? "Ann" : account == 20 ? "Bob" : "player" + id;
            if (!users.empty()) users += ",";
            users += "{\"id\":" + id + ",\"nickname\":\"" + name + "\",\"avatar\":\"http://127.0.0.1:1/" + id +
                     ".png\"}";
        }
        return webapitest::WebApiReply::ok("\"users_info\":[" + users + "]");
    });
}

void GameSceneFixture::TearDown() {
    // A case may have closed the scene already, or the scene may have left the stack by itself, so
    // it is removed only if it is still there.
    if (shown && sceneOnStack()) cocos2d::Director::getInstance()->removeScene(shown);
    shown = nullptr;
    // These frames run while the test clock and the listener are still installed, so a scene
    // winding down keeps seeing the time it was run with.
    pump.frames(3);
    if (commandListener) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(commandListener);
        commandListener->release();
        commandListener = nullptr;
    }
    GameScene::setClock(nullptr);
    Tarnix::gs::resetDeadlineClock();
    UserProfile::getInstance()->setCustomHackTestBitrate(-1);
    GameFixture::TearDown();
    // The value -1 means no case step opened the chat and nothing needs restoring. Otherwise 0 or
    // 1 is the switch as it was found.
    if (chatWasDisabled >= 0) {
        ChatStore::get().clear();
        Utils::setChatDisabled(chatWasDisabled != 0);
        chatWasDisabled = -1;
    }
}

GameSceneParam GameSceneFixture::record(int mode, bool watching, const std::string& gameJson) {
    // The port is written into the record below, so the server has to be running first. Later
    // records of the same case reuse it.
    if (!gameServer) startGameServer();
    GameSceneParam start;
    // gameJson is spliced in as the last members of the inner game object, so it must be bare
    // members without braces or a leading comma: "category":2 becomes ,"category":2 ahead of the
    // two closing braces.
    const std::string text = R"({"ret":0,"game":{"game_id":1001,"game_name":"太空","def_video_width":1280,
        "def_video_height":720,"low_bitrate":2000,"mid_bitrate":4000,"high_bitrate":8000,
        "hevc_low_bitrate":1000,"hevc_mid_bitrate":2000,"hevc_high_bitrate":4000,"controller":3,"category":1,
        "control_pic":"http://127.0.0.1:1/control.png","room_pic":"http://127.0.0.1:1/room.png")" +
                             (gameJson.empty() ? std::string() : "," + gameJson) + "}}";
    Json::Value json;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // ASSERT macros cannot be used in a function that returns a value. Malformed gameJson is thus
    // reported as a failure, but the record is still built and returned.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &json, &errors)) << errors;
    ptc::get_gameinfo::response info;
    EXPECT_TRUE(info.decode(json));
    start.setGameInfo(info);
    if (watching) {
        Tarnix::GlsObservableGameList::ObservableGame game;
        game.id = kWatchedId;
        game.game.gameId = kGameId;
        game.regionId = kRegion;
        game.gameMode = mode;
        Tarnix::GlsObserveGameResult::ObserveGsInfo where;
        where.id = kWatchedId;
        where.gsAddress = "127.0.0.1";
        where.tcpPort = gameServer->port();
        start.setObservableGame(game);
        start.setObserveGsInfo(where);
    } else {
        Tarnix::GlsConnectGSInfo assignment;
        assignment.regionId = kRegion;
        assignment.roomId = kRoomId;
        assignment.gsAddress = "127.0.0.1";
        assignment.tcpPort = gameServer->port();
        assignment.gameId = kGameId;
        assignment.gameMode = Tarnix::Game_Mode(mode);
        start.setGsInfo(assignment);
    }
    start.buildStartInfo();
    return start;
}

GameScene* GameSceneFixture::open(const GameSceneParam& start) {
    // Only the latest scene is remembered for TearDown; a case that opens a second one has to
    // close the first itself.
    shown = GameScene::create(start);
    if (!shown) return nullptr;
    cocos2d::Director::getInstance()->pushScene(shown);
    pump.frames(2);
    return shown;
}

GameScene* GameSceneFixture::openMembersGame(int mode) {
    // The membership and the display size hold only while the scene is created and shown for its
    // first two frames. Afterwards they are set to fixed values, not to what they were before.
    MyUser::setVip(true);
    UserProfile::getInstance()->setOptionDisplaySize(3);
    GameScene* scene = open(record(mode));
    MyUser::setVip(false);
    UserProfile::getInstance()->setOptionDisplaySize(2);
    return scene;
}

bool GameSceneFixture::playing() {
    // A played game and a watched one report through different states, so reaching 2 in either is
    // enough. close, in contrast, needs both back at 0.
    const bool running = pumpUntil([] { return Global::getGameState() == 2 || Global::getOvserveState() == 2; });
    clearScreen();
    return running;
}

bool GameSceneFixture::playersSettled() {
    if (!pumpUntil([&] { return notifiedCount(3) >= 1; })) return false;
    pump.frames(2);
    // The scene hears "running" only once shown; a start faster than the
    // first frame leaves it unasked.
    if (sentOf(GameEvents::kPlayerStatusInfo).empty()) return true;
    return pumpUntil([&] { return notifiedCount(6) >= 1; });
}

bool GameSceneFixture::close(GameScene* scene) {
    cocos2d::Director::getInstance()->removeScene(scene);
    // Forgotten before the frames are pumped, so TearDown will not look for a scene that is
    // already gone.
    if (scene == shown) shown = nullptr;
    pump.frames(3);
    return pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; });
}

bool GameSceneFixture::sceneOnStack() const {
    // Only addresses are compared and the scene is never dereferenced, so this works even if it
    // has been destroyed.
    for (cocos2d::ZervaVirtualScene* onStack : cocos2d::Director::getInstance()->getSceneStack()) {
        if (onStack == shown) return true;
    }
    return false;
}

void GameSceneFixture::sceneCommand(const char* key, intptr_t value) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kSceneEvent,
                                                                               ZervaEventData::create(key, value));
}

void GameSceneFixture::pushNotify(int code, std::vector<int> ints, std::vector<std::string> texts) {
    Json::Value notify(Json::objectValue);
    notify["code"] = code;
    notify["ints"] = Json::Value(Json::arrayValue);
    for (int v : ints) notify["ints"].append(v);
    notify["texts"] = Json::Value(Json::arrayValue);
    for (const auto& t : texts) notify["texts"].append(t);
    // Counted before the push, so that earlier notifications with the same code do not satisfy the
    // wait: with two already received, it waits for a third.
    const int before = notifiedCount(code);
    gameServer->pushNotification(notify);
    EXPECT_TRUE(pumpUntil([&] { return notifiedCount(code) > before; })) << "notification " << code;
}

std::vector<std::string> GameSceneFixture::allToasts() const {
    std::vector<std::string> texts = toasts();
    for (Toast* queued : ToastManager::getInstance()->getQueue()) texts.push_back(webapi_test::textOf(queued));
    return texts;
}

bool GameSceneFixture::toastShows(const std::string& text) {
    // The text must match exactly. The screen is cleared whether or not the toast was found, so
    // two toasts expected together should be checked through allToasts.
    const bool seen = pumpUntil([&] {
        for (const auto& shownText : allToasts()) {
            if (shownText == text) return true;
        }
        return false;
    }, std::chrono::seconds(5));
    clearScreen();
    return seen;
}

void GameSceneFixture::expectNoToast(const std::string& why) {
    pump.frames(3);
    for (const std::string& text : allToasts()) ADD_FAILURE() << why << ": " << text;
    clearScreen();
}

std::vector<SentCommand> GameSceneFixture::sentOf(const std::string& key) const {
    std::vector<SentCommand> found;
    for (const auto& command : sent) {
        if (command.key == key) found.push_back(command);
    }
    return found;
}

void GameSceneFixture::serviceGoesAway() {
    // The port is read while the server still runs, because the scene's record names it and
    // serviceComesBack must listen there again.
    gamePort = gameServer->port();
    server.stop();
    gameServer->stop();
}

bool GameSceneFixture::reconnectKeepsTrying(GameScene* scene) {
    // The reconnecting flag alone could be seen before an attempt has failed, so the log line is
    // required as well.
    return pumpUntil([&] { return scene->isReconnecting() && logged("not reached"); });
}

void GameSceneFixture::serviceComesBack() {
    std::string error;
    // A failed assertion leaves only this function; the calling case goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(server.start(&error)) << error;
    ASSERT_TRUE(gameServer->start(&error, gamePort)) << error;
}

void GameSceneFixture::outageLasts(double seconds) {
    // Both clocks move by the same amount, otherwise the scene's window and the connection's
    // time-out would disagree about how long the outage has lasted.
    clockSeconds = clockSeconds + seconds;
    Tarnix::gs::advanceDeadlineClock(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

TarnixVideoPlayer* GameSceneFixture::videoOf(GameScene* scene) {
    GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    return layer ? dynamic_cast<TarnixVideoPlayer*>(layer->getChildByName(GameLayer::kVideoRenderName)) : nullptr;
}

bool GameSceneFixture::pictureMoves(GameScene* scene) {
    // This local hides the fixture's member of the same name; here it is the video player, not the
    // scene.
    const TarnixVideoPlayer* shown = nullptr;
    // The stream's size is needed to pick the reference digests, so a first rendered frame is
    // awaited.
    if (!pumpUntil([&] { return (shown = videoOf(scene)) && shown->getFramesRendered() > 0; })) return false;
    const auto digests = digestsOf(zerva_test::VideoCodec::H264, shown->getStreamWidth(), shown->getStreamHeight());
    const std::set<std::string> frames(digests.begin(), digests.end());
    if (frames.empty()) return false;
    // Looks the player up anew on each call and returns the digest only if it belongs to the clip.
    // An empty string stands for no player, no texture or a foreign picture.
    auto shownNow = [&] {
        const TarnixVideoPlayer* video = videoOf(scene);
        if (!video || !video->getTexture()) return std::string();
        const auto& pixels = video->getTexture()->getPixels();
        const std::string digest = zerva_test::md5Hex(pixels.data(), pixels.size());
        return frames.count(digest) ? digest : std::string();
    };
    std::string first;
    if (!pumpUntil([&] { return !(first = shownNow()).empty(); })) return false;
    // Digests are compared, not frame counts, so a stream that keeps rendering one identical
    // picture does not count as moving.
    return pumpUntil([&] {
        const std::string now = shownNow();
        return !now.empty() && now != first;
    });
}

DialogMessage* GameSceneFixture::onlyMessage() {
    DialogMessage* found = nullptr;
    // The result is reassigned on each try, so no message, or two at once, gives null after five
    // seconds instead of a stale pointer.
    pumpUntil([&] {
        const auto shownNow = messages();
        found = shownNow.size() == 1 ? shownNow.front() : nullptr;
        return found != nullptr;
    }, std::chrono::seconds(5));
    return found;
}

namespace {

template <class T>
T* failedWith(const std::string& why) {
    ADD_FAILURE() << why;
    return nullptr;
}

UserProfileScene* failed(const std::string& why) { return failedWith<UserProfileScene>(why); }

} // namespace

bool GameSceneFixture::touchWhenStill(cocos2d::Node* widget) {
    // In a window the frames take their time: a dialog slides in and a list
    // scrolls to its newest line over several of them.
    WorldFrame last = NodeUtils::getWorldFrame(widget);
    int still = 0;
    if (!pumpUntil([&] {
            const WorldFrame now = NodeUtils::getWorldFrame(widget);
            // Three unchanged comparisons in a row are needed, and any movement starts over: after
            // 10, centres of 12, 12, 12, 12 count 0, 1, 2, 3.
            still = now.centerX == last.centerX && now.centerY == last.centerY ? still + 1 : 0;
            last = now;
            return still >= 3;
        })) {
        return false;
    }
    webapi_test::touchCentre(pump, widget);
    return true;
}

ChatMessageListDialogItem* GameSceneFixture::chatOverTheGame(int partnerAccount, ChatMessageDialog** shownChat) {
    // Only the first call in a case saves the switch. A second call would otherwise save the
    // enabled state set here and lose the original.
    if (chatWasDisabled < 0) {
        chatWasDisabled = Utils::isChatDisabled() ? 1 : 0;
        ChatStore::get().clear();
        Utils::setChatDisabled(false);
    }
    ptc::userinfo partner;
    partner.set_id(partnerAccount);
    partner.set_nickname("队友");
    ptc::chat_message_entity line;
    line.set_from(partnerAccount);
    line.set_to(MyUser::getAccountId());
    line.set_text("听得见吗");
    line.set_type("Text");
    line.set_timestamp(1700000000);
    line.set_isSelf(0);
    // The partner list is replaced as a whole, while messages are stored per account, so an
    // earlier partner's lines stay in the store.
    ChatStore::get().partners = {partner};
    ChatStore::get().partnerMessages[partnerAccount] = {line};
    // The chat reads the friends' list too; the conversation is enough here.
    api.handle("Friend", "my_friend",
               [](const webapitest::WebApiRequest&) { return webapitest::WebApiReply::ok("\"content\":[]"); });

    // Dialogs stand over every page, on the running scene.
    cocos2d::Node* screen = cocos2d::Director::getInstance()->getRunningScene();
    sceneCommand("GAMESCENE_STARNARD_OPEN_CHATMESSAGE_DIALOG");
    ChatMessageDialog* chat = nullptr;
    if (!pumpUntil([&] { return (chat = childOf<ChatMessageDialog>(screen)) && chat->getColumnItem(1); })) {
        return failedWith<ChatMessageListDialogItem>("no chat over the game with the partner's conversation");
    }
    if (!touchWhenStill(chat->getColumnItem(1))) {
        return failedWith<ChatMessageListDialogItem>("the chat never stood still");
    }
    ChatMessageListDialogItem* row = nullptr;
    // Rows count only once the chat has switched to this partner. The last matching row wins, and
    // its avatar must exist because profileFromTheChat touches it.
    const bool rowShown = pumpUntil([&] {
        row = nullptr;
        if (chat->getPeerId() != partnerAccount) return false;
        for (cocos2d::ui::Widget* item : chat->getMessageList()->getItems()) {
            if (auto* found = dynamic_cast<ChatMessageListDialogItem*>(item)) row = found;
        }
        return row && row->isBuilt() && row->getAvatar().avatar;
    });
    if (!rowShown) return failedWith<ChatMessageListDialogItem>("no line of the partner's in his conversation");
    // Written only on success; on failure the caller's pointer keeps its old value.
    if (shownChat) *shownChat = chat;
    return row;
}

UserProfileScene* GameSceneFixture::profileFromTheChat(int partnerAccount) {
    ChatMessageListDialogItem* row = chatOverTheGame(partnerAccount);
    if (!row) return nullptr;
    auto* director = cocos2d::Director::getInstance();
    if (!touchWhenStill(row->getAvatar().avatar)) return failed("the partner's line never stood still");
    DialogMessage* question = onlyMessage();
    if (!question || webapi_test::messageOf(question) != Utils::getString("chat_dialog_gameing_to_userprofile_tips")) {
        return failed("no question that the game goes on under the page, but: " +
                      (question ? webapi_test::messageOf(question) : std::string("nothing")));
    }
    // The answer must be in place before the button is touched, since the page that opens then
    // reads the relation.
    api.answer("Friend", "relation", webapitest::WebApiReply::ok("\"content\":{\"rel\":1}"));
    if (question->getButtonCount() != 2 || question->getButton(1)->getTitleText() != Utils::getString("common_sure")) {
        return failed("the question's second button is not 确定");
    }
    if (!touchWhenStill(question->getButton(1))) return failed("the question never stood still");
    UserProfileScene* profile = nullptr;
    if (!pumpUntil([&] {
            profile = dynamic_cast<UserProfileScene*>(director->getShownVirtualScene());
            return profile && profile->getAccountId() == partnerAccount;
        }) ||
        !pumpUntilAnswered()) {
        return failed("no profile page of the partner's after 确定");
    }
    // The chat hangs on the running scene while other dialogs may hang on the page itself, so both
    // parents must be free of dialogs.
    const bool settled = pumpUntil([&] {
        return !childOf<Dialog>(profile) && !childOf<Dialog>(director->getRunningScene());
    });
    return settled ? profile : failed("the chat, the question or a waiting dialog stayed");
}

} // namespace game_test
