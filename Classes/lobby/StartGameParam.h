#pragma once

#include <string>
#include <vector>

#include "lobby/GLS.h"
#include "tarnix/lobby/GlsRecords.h"

// What one start asks of the lobby, in the order of its queue join after
// the server list. The numbers the caller does not fill stay -1, the texts
// empty.
struct GLS::StartGameParam {
    int serverId = -1;  // the region to queue on; -1: none chosen
    int gameId = -1;
    int singlePackId = 0;
    Tarnix::Game_Mode gameMode = Tarnix::Game_Mode(2);
    Tarnix::Game_Payment gamePayment = Tarnix::Game_Payment(1);
    Tarnix::Input_Device inputDevice = Tarnix::Input_Device(0);  // 0 gamepad, 1 mouse
    int saveId = -1;
    int serialId = -1;
    bool extraFlag = false;
    std::string text1;  // a room's name
    std::string text2;  // a room's password
    int fightGameId = -1;
    std::string text3;
    int number = -1;
    int modId = -1;
};

// What one queue join sends: the regions to queue on, then fields 2 to 15
// of StartGameParam in the same order. The arena scenes fill it directly
// with their chosen arena servers.
struct GLS::JoinQueueParam {
    std::vector<int> serverIds;
    int gameId = 0;
    int singlePackId = 0;
    Tarnix::Game_Mode gameMode = Tarnix::Game_Mode(2);
    Tarnix::Game_Payment gamePayment = Tarnix::Game_Payment(0);
    Tarnix::Input_Device inputDevice = Tarnix::Input_Device(0);
    int saveId = 0;
    int serialId = 0;
    bool extraFlag = false;
    std::string text1;
    std::string text2;
    int fightGameId = 0;
    std::string text3;
    int number = 0;
    int modId = 0;

    // The join of a start: its server when one is chosen (0 or more).
    static JoinQueueParam fromStart(const StartGameParam& start);
    // The start that gives this join again on another server (the speed
    // test's restart).
    StartGameParam toStart(int serverId) const;
};
