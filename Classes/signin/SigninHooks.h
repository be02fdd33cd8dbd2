// What the sign-in and home pages open of the start chain above them: the
// account-status overlay and the games the router watches. Filled at launch
// by registerStartPages; an empty hook leaves its step out. UI thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace cocos2d {
class Node;
}
class GameFindObserveGame;

struct SigninHooks {
    // Puts the account-status overlay on the window unless it is there.
    std::function<void(cocos2d::Node* window)> attachAccountStatus;
    // The router's search for a running game of one of the regions: the
    // found one is watched full screen, a failure said in a toast.
    std::function<void(GameFindObserveGame& finder, const std::vector<int>& regionIds)> watchGameIn;
};

SigninHooks& signinHooks();
