// A game scene on the pumped director over the scripted lobby and the test
// game server: records of each kind of game, what the scene sends the game
// layer, and a clock for the reconnection and exit waits.
#pragma once

#include "GameTestSupport.h"
#include "game/GameScene.h"

class ChatMessageDialog;
class ChatMessageListDialogItem;
class TarnixVideoPlayer;
class UserProfileScene;

#include <atomic>
#include <string>
#include <vector>

namespace game_test {

// The first child of that class, and how many there are.
template <class T>
T* childOf(cocos2d::Node* parent) {
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

template <class T>
int countOf(cocos2d::Node* parent) {
    int count = 0;
    for (cocos2d::Node* child : parent->getChildren()) count += dynamic_cast<T*>(child) ? 1 : 0;
    return count;
}

// One command the scene sent the game layer, with its int payload or value.
struct SentCommand {
    std::string key;
    int value = 0;
    bool hasPayload = false;
};

class GameSceneFixture : public GameFixture {
protected:
    static constexpr int kGameId = 1001;
    static constexpr int kRoomId = 40;
    static constexpr int kWatchedId = 55;

    void SetUp() override;
    void TearDown() override;

    // A start record for the running game server: mode 1 or 2 single
    // player, 3 or 4 a room, 5 a battle; `watching` through the spectator's
    // route. `gameJson` adds members to the game record.
    GameSceneParam record(int mode, bool watching = false, const std::string& gameJson = "");
    // Creates the scene for the record and pushes it; null on failure.
    GameScene* open(const GameSceneParam& start);
    // A member's game of that mode: its picture 1280 x 720.
    GameScene* openMembersGame(int mode);
    // Pumps until the scene's stream runs and the start's toasts are gone.
    bool playing();
    bool sceneOnStack() const;
    // Takes the scene off the stack and waits until its game has stopped.
    bool close(GameScene* scene);
    // A room asks the game server for its players once the game runs: true
    // once that answer is in (the slots a test sets must come after it).
    bool playersSettled();
    // Dispatches a scene command, by value or with a payload by address.
    void sceneCommand(const char* key, intptr_t value = 0);
    template <class T>
    void sceneWith(const char* key, T payload);
    void pushNotify(int code, std::vector<int> ints, std::vector<std::string> texts = {});
    // The toast on screen and those queued behind it.
    std::vector<std::string> allToasts() const;
    // Pumps until the toast is on screen or queued, then clears the screen.
    bool toastShows(const std::string& text);
    std::vector<SentCommand> sentOf(const std::string& key) const;
    // Pumps a few frames and fails for every toast on screen or queued.
    void expectNoToast(const std::string& why);
    DialogMessage* onlyMessage();
    // The chat over the game, opened as the player opens it: 聊天消息 of the
    // in-game menu, then the partner's conversation in its column. His line
    // in it (null unless it is shown), and the chat in `chat` where asked.
    ChatMessageListDialogItem* chatOverTheGame(int partnerAccount, ChatMessageDialog** chat = nullptr);
    // The partner's profile page over the game, opened as the player opens
    // it: 聊天消息 of the in-game menu, the partner's conversation, a click
    // on his head by his line, and 确定 on the question that the game goes
    // on under the page. Null unless the page is on screen with its record
    // and relation read, the chat and the question gone.
    UserProfileScene* profileFromTheChat(int partnerAccount);
    // Touches the widget's centre once it has stood still for a few frames.
    bool touchWhenStill(cocos2d::Node* widget);

    // The whole service goes away while the game streams: the lobby and the
    // game server stop listening and drop their connections.
    void serviceGoesAway();
    // Pumps until the scene reconnects and its restart has found nobody at
    // the game server and is trying again.
    bool reconnectKeepsTrying(GameScene* scene);
    // Both listen again where they were.
    void serviceComesBack();
    // So many seconds of an outage go by on the reconnection's clocks: the
    // scene's window and the connection's time-out.
    void outageLasts(double seconds);
    // The picture of the scene's game, and its digests as the clip has them.
    static TarnixVideoPlayer* videoOf(GameScene* scene);
    // Pumps until the picture on screen is one of the clip's frames, then
    // until another one is: the stream moves.
    bool pictureMoves(GameScene* scene);

    std::vector<SentCommand> sent;
    GameScene* shown = nullptr;
    std::atomic<double> clockSeconds{1000.0};

private:
    void answerPlayerProfiles();
    int gamePort = 0;
    // The chat's switch as the case found it, once a case opened the chat.
    int chatWasDisabled = -1;
    cocos2d::EventListenerCustom* commandListener = nullptr;
};

template <class T>
void GameSceneFixture::sceneWith(const char* key, T payload) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "GAMESCENE_EVENTCUSCOMNAME", ZervaEventData::createWithPayload(key, payload));
}

} // namespace game_test
