// The multi-player invitation list on a pumped director against the local
// Zerva service: its web API (the accounts offered for a game, the save
// purchase), its lobby (the accounts' status) and its IM server (the
// invitation), signed in as the demo player.
#pragma once

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "core/WorkThread.h"

class GLS;
class GameLanPlayListItem;
class GameLanPlayListScene;
class LanPlayPopup;
namespace webapitest {
struct WebApiRequest;
}

namespace lan_play_test {

using chat_test::kDemoPlayer;
using chat_test::kFriend;
constexpr int kGame = 1003;          // the demo game whose list offers accounts
constexpr int kOtherGame = 1002;     // offers nobody
constexpr int kSavePoint = 9101;     // the save bought for an invitee
constexpr int kStar = 20001;         // SVIP with faith level 3
constexpr int kSunset = 20004;       // VIP with faith level 1
constexpr int kAssistant = 10000;

class LanPlayFixture : public chat_test::ChatFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the list and waits until its first answer has been handled.
    GameLanPlayListScene* openList(int gameId = kGame);
    // Every entry asks again: a page pushed over the list and popped.
    void leaveAndReturn(GameLanPlayListScene* list);
    // The web API requests of GameList/select_online_accounts so far.
    std::vector<webapitest::WebApiRequest> listCalls() const;
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    // Changes the game's offer as the service keeps it.
    void editOffer(const std::function<void(Json::Value& offer)>& edit, int gameId = kGame);

    // The row widgets of the table, in cell order (the spacer left out).
    std::vector<GameLanPlayListItem*> rows(GameLanPlayListScene* list);
    GameLanPlayListItem* rowOf(GameLanPlayListScene* list, int accountId);
    // Touches the row and waits until its pop-up has slid in.
    LanPlayPopup* openPopup(GameLanPlayListItem* row);

    void touchAt(const cocos2d::Vec2& point);
    void click(cocos2d::Node* widget);
    void padKey(int key);
    bool settle();
    bool toastShows(const std::string& text);
    // The real scene (toasts and message boxes stand on it) and the page on top.
    cocos2d::Scene* running() const;
    cocos2d::ZervaVirtualScene* page() const;

    std::unique_ptr<WorkThread> lobbyWorker;
    GLS* gls = nullptr;
};

}  // namespace lan_play_test
