#include "net/localserver/PageActionServices.h"

#include <glog/logging.h>

#include <mutex>

#include "core/LobbyLink.h"
#include "platform/System.h"
#include "ui/PageRegistry.h"

namespace {

struct Hooks {
    PageActionServices::Router router;
    PageActionServices::GameInfoRequest gameInfo;
    PageActionServices::PriceRequest price;
    PageActionServices::VRModeCheck vrCheck;
    PageActionServices::UrlHandler urlOpener;
    PageActionServices::Command runningGame;
};

std::mutex& hooksMutex() {
    static std::mutex mutex;
    return mutex;
}

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

// A copy, so a hook never runs under the lock (it may register another).
Hooks snapshot() {
    std::lock_guard<std::mutex> lock(hooksMutex());
    return hooks();
}

template <class Member, class Value>
void assign(Member Hooks::*member, Value value) {
    std::lock_guard<std::mutex> lock(hooksMutex());
    hooks().*member = std::move(value);
}

} // namespace

void PageActionServices::setRouter(Router router) { assign(&Hooks::router, std::move(router)); }
void PageActionServices::setGameInfoRequest(GameInfoRequest request) { assign(&Hooks::gameInfo, std::move(request)); }
void PageActionServices::setPriceRequest(PriceRequest request) { assign(&Hooks::price, std::move(request)); }
void PageActionServices::setVRModeCheck(VRModeCheck check) { assign(&Hooks::vrCheck, std::move(check)); }
void PageActionServices::setUrlOpener(UrlHandler opener) { assign(&Hooks::urlOpener, std::move(opener)); }
void PageActionServices::setRunningGameRequest(Command request) { assign(&Hooks::runningGame, std::move(request)); }

void PageActionServices::resetAll() {
    std::lock_guard<std::mutex> lock(hooksMutex());
    hooks() = Hooks{};
}

void PageActionServices::goAnyWhere(int action, const std::string& json) {
    const Hooks current = snapshot();
    if (current.router) {
        current.router(action, json);
        return;
    }
    LOG(INFO) << "GoAnyWhere[" << action << "] " << json << " (no router registered)";
}

void PageActionServices::requestGameInfoWithPoint(int gameId, cocos2d::Node* parent, GameInfoCallback done) {
    const Hooks current = snapshot();
    if (current.gameInfo) {
        current.gameInfo(gameId, parent, std::move(done));
        return;
    }
    LOG(INFO) << "game record request for game " << gameId << " is not available yet";
}

void PageActionServices::requestChargepointRmb(int chargepointId, PriceCallback done) {
    const Hooks current = snapshot();
    if (current.price) {
        current.price(chargepointId, std::move(done));
        return;
    }
    LOG(INFO) << "price request for charge point " << chargepointId << " is not available yet";
}

void PageActionServices::quitVRModeBeforeJump(Continuation next) {
    const Hooks current = snapshot();
    if (current.vrCheck) {
        current.vrCheck(std::move(next));
        return;
    }
    if (next) next();
}

void PageActionServices::openUrl(const std::string& url) {
    const Hooks current = snapshot();
    if (current.urlOpener) {
        current.urlOpener(url);
        return;
    }
    // The one opener of the program: http and https only, no shell.
    System::openUrl(url);
}

void PageActionServices::requestRunningGame() {
    const Hooks current = snapshot();
    if (current.runningGame) {
        current.runningGame();
        return;
    }
    LobbyLink::requestRunningGame();
}

namespace {

void openOrLog(int action, const PageParams& page) {
    if (!openPage(action, page)) LOG(WARNING) << "page action " << action << ": no page opened";
}

}  // namespace

void PageActionServices::openWithGameRecord(int action, int gameId, cocos2d::Node* parent) {
    requestGameInfoWithPoint(gameId, parent, [action](int ret, const ptc::gameinfo_entity& game) {
        if (ret != 0) return;
        ptc::action_params_entity params;
        params.set_game_id(game.game_id());
        PageParams page = PageParams::fromRecord(params);
        page.game = game;
        openOrLog(action, page);
    });
}

void PageActionServices::openAtChargepoint(int action, int chargepointId, int payTypeId, int goldMethod) {
    requestChargepointRmb(chargepointId, [action, chargepointId, payTypeId, goldMethod](int rmb, const std::string& name) {
        ptc::action_params_entity params;
        params.set_chargepoint_id(chargepointId);
        params.set_paytype_id(payTypeId);
        params.set_rmb(rmb);
        params.set_gold_method(goldMethod);
        PageParams page = PageParams::fromRecord(params);
        page.chargepointName = name;
        openOrLog(action, page);
    });
}
