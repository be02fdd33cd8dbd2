// Pre-start chains on a pumped director with a signed-in user, the lobby
// glue connected to the scripted lobby and the test web API: a recording
// parameter object, the dialogs on screen, and running a chain to its end.
#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCScene.h"
#include "LobbyTestSupport.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeList.h"
#include "start/PrecedeListItem.h"

class DialogWaiting;

namespace lobby_test {

// What a chain's setter heard, in order. Thread-safe: the setter runs on
// the reporting thread.
class ChainLog {
public:
    struct Entry {
        std::string key;
        bool withData = false;
        std::thread::id thread;
    };
    void add(const std::string& key, void* data);
    std::vector<Entry> entries() const;
    std::vector<std::string> keys() const;
    bool ended() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// A chain whose setter logs every key and stores the results the way the
// game-start builders do (storeGameStartResult), into the record of the
// parameter object.
class GameStartFixture : public LobbyFixture {
protected:
    using Getter = PrecedeParamHelper<GameSceneParam>::Getter;
    using Setter = PrecedeParamHelper<GameSceneParam>::Setter;

    void SetUp() override;
    void TearDown() override;

    // Builds the chain over a fresh parameter object; `extra` runs in the
    // setter after the log (for "PRECEDELIST_START", say).
    PrecedeList* makeChain(std::initializer_list<PrecedeListItem*> items, Getter getter, Setter extra = nullptr);
    // Starts it with its waiting dialog and pumps until "PRECEDELIST_END".
    bool runToEnd(PrecedeList* list);
    // Starts it and pumps until the condition holds (a dialog is up, say).
    bool runUntil(PrecedeList* list, const std::function<bool()>& condition);
    bool pumpUntilEnded() { return pumpUntil([&] { return log.ended(); }); }
    // The record the chain filled; valid while the chain's parameter lives.
    GameSceneParam* record() const { return &param->getValue(); }

    // The dialogs of a kind over the running scene.
    template <class T>
    std::vector<T*> shown() const {
        std::vector<T*> found;
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) found.push_back(dialog);
        }
        return found;
    }
    DialogWaiting* waitingDialog() const;
    // A touch on the middle of the widget, as a finger presses a button.
    void tap(cocos2d::Node* widget);
    // The first button below the node with that title; null when none.
    static cocos2d::Node* findButton(cocos2d::Node* root, const std::string& title);
    // Whether a text below the node shows exactly that.
    static bool hasText(cocos2d::Node* root, const std::string& text);

    ChainLog log;
    PrecedeParamHelper<GameSceneParam>* param = nullptr;
};

// Reaches the game server the description names, once: started, then
// stopped again; the start's result.
Tarnix::ResultMessage connectOnce(const Tarnix::GsConnect::Description& desc);

// A getter answering the same value for one key and nothing for the others.
PrecedeParamHelper<GameSceneParam>::Getter answer(const std::string& key, cocos2d::Value value);

}  // namespace lobby_test
