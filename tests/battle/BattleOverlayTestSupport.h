// A battle game's record as the pre-start chain hands it over (mode 5, the
// battle position record, the group flag), its two seats completed from the
// test web API, and the lobby's and game server's events injected as the
// game scene receives them.
#pragma once

#include <string>
#include <vector>

#include "MenuTestSupport.h"

#include "api/records/media.h"
#include "ui/DialogMessage.h"

class GameBattleLayer;
class GameBattleHeadInfo;
class Toast;

namespace battle_test {

constexpr int kOpponent = 10002;

// The record's layout of the two panels and the countdown.
constexpr float kPortraitX[2] = {200, 1720};
constexpr float kPortraitY = 975;
constexpr float kNameX[2] = {300, 1620};  // right of the left portrait, left of the right one
constexpr float kCountdownX = 960;
constexpr float kCountdownY = 900;

class BattleTest : public ingame_test::MenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A battle record with the group flag; `withPlaces` false leaves the
    // battle position record empty.
    void battleGame(int groupFlag, bool withPlaces = true);
    // Both seats taken and completed from the web API (user and battle
    // information); the first an SVIP and VIP without faith badge, the
    // second without membership, with a faith badge, a token, the lead's stars and
    // two helpers by attack type (-1: none).
    void seatBothAndComplete(int opponentStars = 3, int firstHelper = 0, int secondHelper = -1);
    // The second player's faith badge (level 12); nobody serves it.
    std::string faithIcon() const;
    // The size sign-in gave for the second player's faith badge.
    void knowFaithIconSize(int width, int height);
    // The overlay on the page, as the game scene adds it.
    GameBattleLayer* addLayer();
    GameBattleHeadInfo* head(int position) const;

    static void lobby(int code, void* payload);
    static void lobbyInt(int code, int value);
    static void pushResult(const std::string& json);
    static void endNotice(int kind, int code, const std::string& text);
    static void sceneKey(const std::string& key);
    // A result record as the lobby pushes it.
    static std::string resultJson(int outcome, int items = 0, int fightId = 77);

    // Pumps until the condition holds (10 s of wall time at most).
    bool waitFor(const std::function<bool()>& condition);
    // Waits until no waiting dialog's task is still running.
    bool settled();
    std::vector<std::string> toasts() const;
    void clearToasts();
    void click(cocos2d::Node* widget);
    template <class D>
    D* only() const {
        auto found = shownOf<D>();
        return found.size() == 1 ? found.front() : nullptr;
    }

    GameBattleLayer* layer = nullptr;
};

}  // namespace battle_test
