#pragma once

#include <memory>

#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class GameHackMagicLast;
class GameSceneParam;
struct GameBusinessStatus;

// The cheat item menu over a running game: the item groups of the game
// record at the left, the selected group's items at the right, the item
// used last on top, and the switch that turns confirmations off. On entry
// it asks the game server which groups are usable now and fills its lists
// from the answer (notification 23). Choosing an item hands its id to the
// game scene ("GAME_STANDARD_USE_GAMEBUSINESS") and closes; the scene checks
// the gold and asks for a confirmation.
class GameHackMagicDialog : public Dialog {
public:
    static GameHackMagicDialog* create(GameSceneParam* param);
    ~GameHackMagicDialog() override;
    bool init() override;
    void onEnter() override;

    GameSceneParam* getParam() const { return param; }
    cocos2d::ui::ListView* getGroupList() const { return groupList; }
    cocos2d::ui::ListView* getItemList() const { return itemList; }
    GameHackMagicLast* getLastItem() const { return lastItem; }

private:
    friend struct ::CreateNodeAccess;
    explicit GameHackMagicDialog(GameSceneParam* param);
    // The pieces that init builds.
    void addLists(cocos2d::ui::ImageView* panel);
    void addBottomLine(cocos2d::ui::ImageView* panel);
    void listenForItems();
    void onStatus(const GameBusinessStatus& status);
    void fillItems(class GameHackMagicFirstMenu* group);

    GameSceneParam* param;
    LivenessToken::Share paramAlive;
    GameHackMagicLast* lastItem = nullptr;
    cocos2d::ui::ListView* groupList = nullptr;
    cocos2d::ui::ListView* itemList = nullptr;
    bool closing = false;
};
