// The special-ninja selection before a card-arena game: the server lends
// its special ninjas for the game, the user lines up a main ninja, two
// helpers and their skins from them (the same line-up as the role
// selection), and starts the arena game, which costs a token; with no token
// left the start button buys tokens instead. Play time, regions and the
// arena servers are checked as the arena halls check them; once the join
// has gone out the scene and the role selection under it leave.
#pragma once

#include <string>
#include <vector>

#include "api/records/calls_shop.h"
#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "api/records/ninja.h"
#include "arena/ArenaMatchStart.h"
#include "arena/ArenaPlayTimePurchase.h"
#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "ninja/NinjaLineUp.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class GameDetailMaskBtn;
class GLSEventData;

class SelectSpecialNinjaScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kCardTag = NinjaLineUp::kCardTag;
    static constexpr int kOpenedAction = 113;
    static constexpr int kNotEnoughMoney = -108;
    static constexpr int kRefusedWithVipOffer = 100000003;
    // The token text the join carries: every match of this scene spends one.
    static constexpr int kUsesToken = 1;

    static SelectSpecialNinjaScene* create(ptc::game_entity game, ptc::ninja_playground_entity playground);

    bool init() override;
    void onEnter() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    void requestSpecialNinjaList();
    void onSpecialNinjaListResult(int code, const std::string& body, ptc::getSpecialNinjaList::response* response);

    // The start button: nothing while greyed, the token offer without a
    // token, else the arena start.
    void onStartClicked();
    void startArenaGame();
    // The team text of the join: the line-up spending one token.
    std::string buildFightTeamJson() const;

    // Tokens.
    void showBuyTokenDialog();
    void buyToken(ptc::chargepoint_entity chargepoint, int count);
    void onTokenPurchased(int code, bool ok, const std::string& msg, int count);

    const ptc::game_entity& getGame() const { return gameInfo; }
    const ptc::ninja_playground_entity& getPlayground() const { return playgroundSetting; }
    int getTokenNum() const { return tokenNum; }
    const ptc::chargepoint_entity& getOneTokenPrice() const { return oneTokenPrice; }
    const ptc::chargepoint_entity& getTenTokenPrice() const { return tenTokenPrice; }
    NinjaLineUp& getLineUp() { return lineUp; }
    const NinjaLineUp& getLineUp() const { return lineUp; }
    ArenaMatchStart& getMatchStart() { return matchStart; }
    ArenaPlayTimePurchase& getPurchase() { return purchase; }

    GameDetailMaskBtn* getReselectButton() const { return reselectButton; }
    GameDetailMaskBtn* getStartButton() const { return startButton; }
    cocos2d::ui::Text* getTokenLabel() const { return tokenLabel; }

private:
    friend struct ::CreateNodeAccess;
    SelectSpecialNinjaScene(ptc::game_entity game, ptc::ninja_playground_entity playground);

    void buildButtons();
    void onLobbyEvent(GLSEventData* data);
    void leave();

    ptc::ninja_playground_entity playgroundSetting;
    ptc::game_entity gameInfo;
    int tokenNum = 0;
    ptc::chargepoint_entity oneTokenPrice;
    ptc::chargepoint_entity tenTokenPrice;

    NinjaLineUp lineUp;
    GameDetailMaskBtn* reselectButton = nullptr;
    GameDetailMaskBtn* startButton = nullptr;
    cocos2d::ui::Text* tokenLabel = nullptr;

    ArenaMatchStart matchStart;
    ArenaPlayTimePurchase purchase;
    LivenessToken alive;
};
