// What a node hears and counts while a page covers its scene. A page pushed
// over a running game takes the game's scene off the screen, and the engine
// pauses the covered scene's scene-graph listeners and timers then (an event
// that reaches them is dropped, not kept); the game goes on under the page
// all the same, and so does the news that ends or changes it (a kick, the
// game server's end, the lobby's news and the waits that follow them). The
// owner holds one of these as a member: its listeners and timers are fixed
// to the director, act only while the owner stands in a scene on the
// director's stack (shown or covered), and go with the member.
//
// UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/CCRefPtr.h"

namespace cocos2d {
class EventCustom;
class EventDispatcher;
class EventListener;
class Node;
class Scheduler;
}  // namespace cocos2d

class WhileOnStack {
public:
    explicit WhileOnStack(cocos2d::Node* owner);
    ~WhileOnStack();
    WhileOnStack(const WhileOnStack&) = delete;
    WhileOnStack& operator=(const WhileOnStack&) = delete;

    void listen(const char* eventName, std::function<void(cocos2d::EventCustom*)> handler);
    // A timer of the owner's that runs on under a page: once after `delay`
    // seconds, or every `interval` seconds; a key scheduled again replaces
    // its timer.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);

    // Whether the owner stands in a scene on the director's stack. A scene
    // off the stack is only waiting to be freed, its game over; a node taken
    // out of its scene hears no more.
    bool isOnStack() const;

private:
    cocos2d::Node* owner;
    // The director's, held: they outlive the owner's own end.
    cocos2d::RefPtr<cocos2d::EventDispatcher> dispatcher;
    cocos2d::RefPtr<cocos2d::Scheduler> scheduler;
    // Held too, so that the removal finds them even when another hand took
    // the dispatcher's.
    std::vector<cocos2d::EventListener*> listeners;
};
