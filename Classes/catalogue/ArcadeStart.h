#pragma once

#include <functional>
#include <string>

#include "lobby/StartGameParam.h"

namespace cocos2d {
class Node;
}
class ArcadeGameDialog;

// An arcade game starts straight from the lists, without its detail page:
// the arcade dialog offers to play alone or in a room, and the start goes to
// the lobby with the region the user chose for playing.
class ArcadeStart {
public:
    static constexpr int kModeAlone = 2;
    static constexpr int kModeRoom = 4;

    // The start record of a game played alone.
    static GLS::StartGameParam alone(int gameId);
    // The start record of a room; its name and password go to the lobby only
    // for SVIP members, the others create a room without them.
    static GLS::StartGameParam room(int gameId, std::string name, std::string password);

    // Shows the arcade dialog over `parent` (null: the running scene). Alone
    // starts at once; a room is prepared in the room dialog first. Each
    // choice is recorded (72 alone, 73 room) and closes the dialog.
    static ArcadeGameDialog* showChoice(int gameId, cocos2d::Node* parent);

    // Hands the record to the lobby (GLS::startGame).
    static void start(const GLS::StartGameParam& param);
    // Replaces where start() hands its records (tests); an empty function
    // puts the lobby back.
    using Starter = std::function<void(const GLS::StartGameParam&)>;
    static void setStarter(Starter starter);
};
