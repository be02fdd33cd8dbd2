// The arena server choice for one game: one row per region handed over,
// highest measured bandwidth first, each with a check box. Finish stores the
// ticked and unticked regions and hands the ticked ones to the caller; test
// all replaces the dialog by the speed test of every region hosting the
// game, which opens a fresh choice when it ends. With no region handed over
// only the test-all button, an empty picture and a tip show.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "api/records/catalogue.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class DialogArenaServerItem;

class ArenaServerDialog : public Dialog {
public:
    using Callback = std::function<void(std::vector<int>)>;

    // Region id to true for each region offered. Not shown yet.
    static ArenaServerDialog* create(const std::map<int, bool>& regions, const ptc::game_entity& game);
    ~ArenaServerDialog() override;
    bool init() override;

    // Runs once, only on a successful finish, with the ticked ids in row
    // order; the dialog closes after it returns.
    void setCallback(Callback onChosen) { callback = std::move(onChosen); }

    void onFinish();
    void onTestAll();

    const std::map<int, bool>& getRegions() const { return regions; }
    const ptc::game_entity& getGame() const { return game; }
    std::vector<DialogArenaServerItem*> getRows() const;
    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getFinishButton() const { return finishButton; }
    cocos2d::ui::Button* getTestAllButton() const { return testAllButton; }

protected:
    friend struct CreateNodeAccess;
    ArenaServerDialog(std::map<int, bool> offered, ptc::game_entity forGame)
        : Dialog(nullptr), game(std::move(forGame)), regions(std::move(offered)) {}

private:
    ptc::game_entity game;
    Callback callback;
    std::map<int, bool> regions;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* finishButton = nullptr;
    cocos2d::ui::Button* testAllButton = nullptr;
};
