// What the profile pages open of the subsystems above them: the chat
// dialog, the video players and lists, the ninja store's recharge prompt and
// the start chain of a player's room (the checked pick of his room and the
// watch of his game are the lobby's hooks). Each of them fills its part from
// its register function at launch; an empty hook does nothing. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d

struct ProfileHooks {
    // The conversation with the player, over the running scene.
    std::function<void(const ptc::userinfo& player)> showChat;

    // The player of a list of short videos at one, read in place, and of
    // arena videos at one, under the game's name.
    std::function<cocos2d::ZervaVirtualScene*(std::vector<ptc::short_video_entity>* list, int index)>
        makeShortVideoPlayer;
    std::function<cocos2d::ZervaVirtualScene*(std::vector<ptc::arena_video_entity> list, int index,
                                              std::string name)>
        makeArenaVideoPlayer;
    // The grid of a player's short videos, read in place, under a title.
    std::function<cocos2d::ZervaVirtualScene*(std::vector<ptc::short_video_entity>* list, std::string title)>
        makeVideoList;

    // The ninja store's word that the balance is too low, with its recharge.
    std::function<void()> showRechargePrompt;

    // Joining a player's room: the chain itself.
    std::function<void(const Tarnix::GlsRoomRecord& room, int hostAccountId)> startJoinRoomChain;
};

ProfileHooks& profileHooks();
