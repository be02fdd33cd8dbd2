#pragma once

#include <functional>
#include <string>

#include "api/records/gameinfo.h"

namespace cocos2d {
class Node;
}

// What the page actions need of other subsystems, reached through hooks so
// the local server does not depend on pages and flows that are built later.
// The subsystem that owns an operation registers it at start-up; until then
// the defaults below stand in (they log and open nothing, except where noted).
// Every hook is called on the UI thread.
class PageActionServices {
public:
    using Router = std::function<void(int action, const std::string& json)>;
    using GameInfoCallback = std::function<void(int ret, const ptc::gameinfo_entity& game)>;
    using GameInfoRequest = std::function<void(int gameId, cocos2d::Node* parent, GameInfoCallback done)>;
    using PriceCallback = std::function<void(int rmb, const std::string& name)>;
    using PriceRequest = std::function<void(int chargepointId, PriceCallback done)>;
    using Continuation = std::function<void()>;
    using VRModeCheck = std::function<void(Continuation next)>;
    using UrlHandler = std::function<void(const std::string& url)>;
    using Command = std::function<void()>;

    // The action router, GoAnyWhere(action, json).
    static void setRouter(Router router);
    // requestGameInfoWithPoint: the game record with its price points.
    static void setGameInfoRequest(GameInfoRequest request);
    // requestChargepointRmb: the price and name of a charge point.
    static void setPriceRequest(PriceRequest request);
    // Utils::quitVRModeBeforeJump; the default runs the continuation at once.
    static void setVRModeCheck(VRModeCheck check);
    // System::openUrl; the default calls it too (tests register their own).
    static void setUrlOpener(UrlHandler opener);
    // GLS::requestRunningGame; the default asks the lobby through LobbyLink.
    static void setRunningGameRequest(Command request);
    // Restores every default (tests).
    static void resetAll();

    static void goAnyWhere(int action, const std::string& json);
    static void requestGameInfoWithPoint(int gameId, cocos2d::Node* parent, GameInfoCallback done);
    static void requestChargepointRmb(int chargepointId, PriceCallback done);
    static void quitVRModeBeforeJump(Continuation next);
    static void openUrl(const std::string& url);
    static void requestRunningGame();

    // The action's page for a game, once the game's record with its price
    // points is in (PageParams::game); a refused record opens nothing.
    static void openWithGameRecord(int action, int gameId, cocos2d::Node* parent);
    // The action's recharge page at a charge point, once its price
    // (params.rmb) and name (PageParams::chargepointName) are in.
    static void openAtChargepoint(int action, int chargepointId, int payTypeId, int goldMethod);
};
