#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/records/gameinfo.h"
#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class GameSceneParam;
namespace Tarnix {
struct GsIntList;
}

// Which cheat item groups the game server lets the user use now: the answer
// to the business status query (game-server notification 23). Its list holds
// a category id and an enabled flag in turn; a category missing from it is
// not usable.
struct GameBusinessStatus {
    int first = 0;
    int second = 0;
    int status = -1;  // 0 when the query succeeded
    std::vector<std::pair<int, bool>> categories;

    bool usable(int categoryId) const;
    static GameBusinessStatus fromList(const Tarnix::GsIntList& list);
};

// One item group in the left list: 0 normal, 1 selected (it has the focus),
// 2 active (the focus went into its items or elsewhere). Selecting it from
// normal fills the right list with its items.
class GameHackMagicFirstMenu : public cocos2d::ui::Layout {
public:
    enum State { kNormal = 0, kSelected = 1, kActive = 2 };

    static GameHackMagicFirstMenu* create(ptc::cheat_menu_entity group);
    ~GameHackMagicFirstMenu() override;
    bool init() override;

    void setStatus(const GameBusinessStatus& status);
    void setState(int state);
    int getState() const { return state; }
    bool isUsable() const { return status.usable(group.game_cate_id()); }
    const ptc::cheat_menu_entity& getGroup() const { return group; }
    const GameBusinessStatus& getStatus() const { return status; }

protected:
    void onFocusChange(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) override;

private:
    friend struct ::CreateNodeAccess;
    explicit GameHackMagicFirstMenu(ptc::cheat_menu_entity group) : group(std::move(group)) {}
    void showBackground(int which);

    ptc::cheat_menu_entity group;
    GameBusinessStatus status;
    int state = kNormal;
    cocos2d::ui::Widget* backgrounds[3] = {};
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::ImageView* inactiveMark = nullptr;
};

// One item of the selected group in the right list: 0 normal, 1 focused,
// 2 not usable. A click hands a usable item to the dialog.
class GameHackMagicSecondMenu : public cocos2d::ui::Layout {
public:
    enum State { kNormal = 0, kFocused = 1, kUnusable = 2 };

    static GameHackMagicSecondMenu* create(int categoryId, ptc::cheat_item_entity item);
    ~GameHackMagicSecondMenu() override;
    bool init() override;

    void setStatus(const GameBusinessStatus& status);
    void setState(int state);
    int getState() const { return state; }
    int getCategoryId() const { return categoryId; }
    const ptc::cheat_item_entity& getItem() const { return item; }

protected:
    void onFocusChange(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) override;

private:
    friend struct ::CreateNodeAccess;
    GameHackMagicSecondMenu(int categoryId, ptc::cheat_item_entity item)
        : categoryId(categoryId), item(std::move(item)) {}

    int categoryId;
    ptc::cheat_item_entity item;
    int state = kNormal;
    GameBusinessStatus status;
    cocos2d::ui::Widget* backgrounds[3] = {};
    cocos2d::ui::Text* name = nullptr;
};

// The item the user used last, ready to use again with a click or the
// gamepad's Y wherever the focus is.
class GameHackMagicLast : public cocos2d::ui::Layout {
public:
    static GameHackMagicLast* create();
    ~GameHackMagicLast() override;
    bool init() override;

    void setItem(int categoryId, ptc::cheat_item_entity item, const GameBusinessStatus& status);
    const ptc::cheat_item_entity& getItem() const { return item; }
    // The item's label once one is set: its nickname, else its name.
    std::string shownName() const;
    // Clicks and Y: a toast for no item or an unusable one, else the item goes to the dialog.
    void useItem();

protected:
    void onFocusStateChanged(bool focused) override;
    void onFocusChange(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) override;

private:
    friend struct ::CreateNodeAccess;
    GameHackMagicLast();

    int categoryId = 0;
    ptc::cheat_item_entity item;
    GameBusinessStatus status;
    cocos2d::ui::Widget* normalBackground = nullptr;
    cocos2d::ui::Widget* focusedBackground = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Widget* price = nullptr;
};

// The switch that turns the confirmation before each use off and on; each
// flip is reported to the web API.
class GameHackMagicNoConfim : public cocos2d::ui::Layout {
public:
    static GameHackMagicNoConfim* create(GameSceneParam* param);
    ~GameHackMagicNoConfim() override;
    bool init() override;
    // The picture now shown.
    std::string shownPicture() const;

protected:
    void onFocusStateChanged(bool focused) override;
    void onFocusChange(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) override;

private:
    friend struct ::CreateNodeAccess;
    explicit GameHackMagicNoConfim(GameSceneParam* param);
    // The game's record while it lives: a focused switch can outlive its
    // scene in the focus manager's hands.
    GameSceneParam* liveParam() const { return paramAlive && *paramAlive ? param : nullptr; }

    GameSceneParam* param;
    LivenessToken::Share paramAlive;
    cocos2d::ui::ImageView* picture = nullptr;
    cocos2d::ui::Text* label = nullptr;
};
