#include "start/StartPages.h"

#include <memory>
#include <utility>

#include "game/GameHooks.h"
#include "lobby/BuyTokenDialog.h"
#include "lobby/GameFindObserveGame.h"
#include "ninja/NinjaHooks.h"

namespace {

void fillGameHooks() {
    GameHooks& hooks = gameHooks();
    hooks.makeObserveFinder = [] { return std::make_shared<GameFindObserveGame>(); };
    hooks.findObservedGame = [](GameFindObserveGame& finder, std::vector<int> regionIds, ObservedGameFound found) {
        // Any game of the regions (-1).
        finder.find(std::move(regionIds), -1, std::move(found));
    };
}

void fillNinjaHooks() {
    ninjaHooks().makeTokenOffer = [](cocos2d::Node* parent, TokenPack one, TokenPack ten) -> Dialog* {
        BuyTokenDialog* offer = BuyTokenDialog::create(parent);
        if (!offer) return nullptr;
        offer->setOneToken([offer, buy = std::move(one.buy)](cocos2d::Ref*) { buy(offer); }, one.price);
        offer->setTenToken([offer, buy = std::move(ten.buy)](cocos2d::Ref*) { buy(offer); }, ten.price);
        return offer;
    };
}

}  // namespace

void registerStartPages() {
    fillGameHooks();
    fillNinjaHooks();
}
