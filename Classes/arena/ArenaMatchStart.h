// What happens between an arena hall's start button and the lobby's queue:
// the operator-mode prompt, the play-time check, the region list and stored
// server choice checks, the refresh of the stored choice, the few-servers
// prompt, the join on the chosen servers, and the wait dialog once the lobby
// accepted it; and the reselect button, which offers to leave a queue the
// account is in or otherwise lets the user choose the servers again. Both
// halls and the ninja selections run it on their own game record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/catalogue.h"
#include "core/LivenessToken.h"
#include "lobby/StartGameParam.h"

namespace cocos2d {
class Node;
}
class Dialog;

class ArenaMatchStart {
public:
    static constexpr int kServerChoiceAction = 116;
    // A region list this short counts as too few tested servers.
    static constexpr size_t kFewRegions = 3;

    struct Options {
        // The room type the join carries (0 the arena hall, 1 the card hall).
        int roomType = 0;
        // Whether opening the server choice reports its statistic.
        bool reportsServerChoice = true;
    };

    // hall: the node the prompts go on and that the start belongs to; game:
    // its game record, read at every step (an answer may replace it). Both
    // outlive this object.
    ArenaMatchStart(cocos2d::Node* hall, const ptc::game_entity* game, Options options);

    // The fight-team text the join carries (empty for the arena hall).
    void setFightTeam(std::string text) { fightTeam = std::move(text); }
    const std::string& getFightTeam() const { return fightTeam; }
    // What buying play time does (the hall's purchase prompts).
    void setBuyPlayTime(std::function<void()> buy) { buyPlayTime = std::move(buy); }
    // What the owner does once the join has been sent (a selection page
    // leaves for the hall).
    void setAfterJoin(std::function<void()> leave) { afterJoin = std::move(leave); }

    // The start button: the operator-mode prompt when no controller is
    // connected, whose "common_sure" runs `proceed` with the prompt (which
    // `proceed` closes); else `proceed` at once with no prompt.
    void askOperatorMode(std::function<void(Dialog* prompt)> proceed);
    // The arena hall's start: the operator prompt, then the match checks.
    void onStartClicked();
    void checkAndStart(Dialog* prompt);
    void joinSelectedServers(Dialog* toClose);
    void showServerDialog(bool startAfterChoice);
    void onServersChosen(std::vector<int> ids, bool startAfterChoice);
    void testServers();
    void onReselectClicked();
    void onJoinResult(int result);

    // The join as the arena sends it, on these servers.
    static GLS::JoinQueueParam joinParam(const ptc::game_entity& game, std::vector<int> serverIds, int roomType,
                                         const std::string& fightTeam);
    static bool isAccepted(int result) { return result == 0 || result == -777 || result == -888; }

private:
    // The play-time prompt when the game has none left; true when it opened.
    bool askForPlayTime();
    // The no-region prompt when the list is empty; true when it opened.
    bool askForRegions(size_t regionCount);
    void join(std::vector<int> ids);

    cocos2d::Node* hall;
    const ptc::game_entity* game;
    Options options;
    std::string fightTeam;
    std::function<void()> buyPlayTime;
    std::function<void()> afterJoin;
    LivenessToken alive;
};
