#pragma once

#include <functional>
#include <new>
#include <string>
#include <utility>

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "core/CreateNode.h"

// The keys of a pre-start chain: the run's start and end, and one per item
// class (its class name), with which the item asks for its input and
// reports its result.
namespace precede {
constexpr const char* kStart = "PRECEDELIST_START";
constexpr const char* kEnd = "PRECEDELIST_END";
constexpr const char* kRunningGames = "GamePrecedeRunningGamesItem";
constexpr const char* kRequestObserver = "GamePrecedeRequestObseverItem";
constexpr const char* kBuyGame = "GamePrecedeBuyGameItem";
constexpr const char* kDefaultServer = "GamePrecedeDefaultServerItem";
constexpr const char* kServerSpeed = "GamePrecedeServerSpeedItem";
constexpr const char* kJoinGamePasswd = "GamePrecedeJoinGamePasswdItem";
constexpr const char* kJoinGameTips = "GamePrecedeJoinGameTipsItem";
constexpr const char* kObserveGameTips = "GamePrecedeObserveGameTipsItem";
constexpr const char* kJoinRoomGame = "GamePrecedeJoinRoomGameItem";
constexpr const char* kGameInfo = "GamePrecedeGameInfoItem";
constexpr const char* kGameSave = "GamePrecedeGameSaveItem";
constexpr const char* kGameControlImage = "GamePrecedeGameControlImageItem";
constexpr const char* kRoomControlImage = "GamePrecedeRoomControlImageItem";
constexpr const char* kBattlePlayerPosition = "GamePrecedeBattlePlayerPositionItem";
constexpr const char* kCPUScoreTest = "GamePrecedeCPUScoreTestItem";
constexpr const char* kStartupGame = "GamePrecedeStartupGameItem";
constexpr const char* kCheckGameController = "GamePrecedeCheckGameController";
constexpr const char* kWin32CheckGameController = "GamePrecedeWin32CheckGameController";
}  // namespace precede

// What the items of a pre-start chain read and where their results go.
// `get(key)` answers an item's input; `set(key, data)` takes the run's start
// and end (data null) and each item's success. `data` lives only during the
// call: a setter copies what it keeps.
//
// Threads: `get` on the thread that runs the item (the chain's worker),
// `set` on the thread the item reports from. The chain runs one item at a
// time, so the two never meet.
class PrecedeParam : public cocos2d::Ref {
public:
    ~PrecedeParam() override = default;
    virtual cocos2d::Value get(std::string key) = 0;
    virtual void set(std::string key, void* data) = 0;
};

// A parameter object over one T (a GameSceneParam for every game start)
// with the chain builder's getter and setter. Without a getter every `get`
// answers a null value; without a setter every `set` is ignored.
template <class T>
class PrecedeParamHelper : public PrecedeParam {
public:
    using Getter = std::function<cocos2d::Value(T* value, std::string key)>;
    using Setter = std::function<void(T* value, std::string key, void* data)>;

    static PrecedeParamHelper* create(Getter getter, Setter setter) {
        // Nothing to initialise: the getter and setter are all it holds.
        return createNodeWith<PrecedeParamHelper>([](PrecedeParamHelper*) { return true; }, std::move(getter),
                                                  std::move(setter));
    }

    cocos2d::Value get(std::string key) override {
        return getter ? getter(&value, std::move(key)) : cocos2d::Value();
    }
    void set(std::string key, void* data) override {
        if (setter) setter(&value, std::move(key), data);
    }

    // The builder fills it before the chain starts.
    T& getValue() { return value; }

protected:
    friend struct CreateNodeAccess;
    PrecedeParamHelper(Getter g, Setter s) : getter(std::move(g)), setter(std::move(s)) {}

    Getter getter;
    Setter setter;
    T value{};
};
