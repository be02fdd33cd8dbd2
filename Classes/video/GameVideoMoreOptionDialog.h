#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class GameVieoMoreOptionDilaogItem;

// The player's "more" menu: one row an action for the video on screen (the
// author's or the two fighters' profiles, the game, the bullet comments,
// reporting) handing its option id to the player, and last the bullet
// comments' on/off choice, stored at once as the user's preference.
class GameVideoMoreOptionDialog : public Dialog {
public:
    static constexpr int kTagList = 1001;
    static constexpr const char* kShowHideEvent = "show_hide_danmuview_action";

    // kind: 0 short video, 1 compete video, 2 fight video.
    static GameVideoMoreOptionDialog* create(std::function<void(int)> onOption, int kind);

    bool init() override;
    void onEnter() override;

    // The option id of row i of a kind; -1 for the switch row (the last).
    static int optionOf(int kind, int row, int rows);
    // The row titles' keys of a kind, top to bottom.
    static std::vector<std::string> rowKeys(int kind);
    void chooseRow(int row);

    cocos2d::ui::ListView* getList() const { return list; }
    GameVieoMoreOptionDilaogItem* getRow(int row) const;
    cocos2d::ui::Button* getSureButton() const { return sureButton; }

private:
    friend struct CreateNodeAccess;
    GameVideoMoreOptionDialog(std::function<void(int)> option, int kind)
        : Dialog(nullptr), videoKind(kind), onOption(std::move(option)) {}

    int videoKind;
    std::function<void(int)> onOption;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* sureButton = nullptr;
    int rowCount = 0;
    bool chosen = false;
};
