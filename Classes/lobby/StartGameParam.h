#pragma once

#include <string>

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
