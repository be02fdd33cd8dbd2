#pragma once

#include "api/records/gameinfo.h"
#include "ui/ZervaScene.h"

class SaveMarketLayer;

// The save serials of one game that the service sells, and the ones the user
// owns: a list on the left, the selected serial on the right, with buy, try,
// make default, manage and give to a friend.
class SaveMarketScene : public ZervaScene {
public:
    // A game known only by its id: the serial sold by `chargepointId` (0 or
    // less: none) is selected when the list first arrives.
    static SaveMarketScene* create(int gameId, int chargepointId);
    static SaveMarketScene* create(ptc::gameinfo_entity game);
    ~SaveMarketScene() override;

    bool init() override;

    const ptc::gameinfo_entity& getGameInfo() const { return gameInfo; }
    int getGameId() const { return gameInfo.game_id(); }
    int getChargepointId() const { return gameInfo.chargepoint_id(); }
    SaveMarketLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    explicit SaveMarketScene(ptc::gameinfo_entity game) : gameInfo(std::move(game)) {}

    ptc::gameinfo_entity gameInfo;
    SaveMarketLayer* layer = nullptr;
};
