#pragma once

#include <set>
#include <string>

#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
class EventCustom;
class Label;
class Sprite;
} // namespace cocos2d

class ControllerTestLayer;
class Dialog;
class JoystickTipsWidget;

// Every widget and handler of the advanced settings page: the menu (key
// check, key repair, restore default) over the dimmed test view, and the
// handlers that move between the behaviour modes and decide when the pad's
// key map is saved, reloaded from its file or reset.
class ControllerManagementAdvancedSettingsLayer : public cocos2d::Layer {
public:
    static ControllerManagementAdvancedSettingsLayer* create(int position);

    ~ControllerManagementAdvancedSettingsLayer() override;
    bool init() override;
    void onExit() override;
    void cleanup() override;

    // `first` always, then each further value while it lies in 1000..1023;
    // end the list with 0.
    void setKeyCheckExitKeys(int first, ...);
    const std::set<int>& getKeyCheckExitKeys() const { return exitKeys; }

    ControllerTestLayer* getTestLayer() const { return testLayer; }
    cocos2d::ui::Button* getKeyCheckButton() const { return keyCheckButton; }
    cocos2d::ui::Button* getKeyConfigButton() const { return keyConfigButton; }
    cocos2d::ui::Button* getRestoreButton() const { return restoreButton; }
    cocos2d::ui::Button* getFinishButton() const { return finishButton; }
    cocos2d::Label* getCheckingLabel() const { return checkingLabel; }
    cocos2d::Label* getTitleLabel() const { return titleLabel; }
    JoystickTipsWidget* getKeyTips() const { return keyTips; }
    // The dialog this page opened last, while it is shown.
    Dialog* getShownDialog() const;

private:
    friend struct CreateNodeAccess;
    explicit ControllerManagementAdvancedSettingsLayer(int position) : position(position) {}

    void addWidgets();
    void addListeners();
    cocos2d::ui::Button* makeMenuButton(const std::string& titleKey);

    void showMenu();
    void hideMenu();
    void onModeChanged(cocos2d::EventCustom* event);
    void onKeyCheck();
    void endKeyCheck(int source);
    void onEscape();
    void onPadKeyUp(int key);
    void onDisconnect(cocos2d::Controller* controller);
    void openWholeConfigWarning();
    // Both variants end on the same screen: mode 1 shows the menu again.
    void openSaveDialog();
    void openRepairDialog();
    void openRestoreDialog();
    void finishCustomConfig();
    void track(Dialog* dialog);

    int mode() const;
    cocos2d::Controller* controller() const;
    void reloadMap();
    // Shows the success toast only when the map reached its file.
    void saveMap(const char* successKey);

    int position = -1;
    std::set<int> exitKeys;

    ControllerTestLayer* testLayer = nullptr;
    cocos2d::ui::ImageView* shade = nullptr;
    cocos2d::Label* titleLabel = nullptr;
    cocos2d::Label* checkingLabel = nullptr;
    JoystickTipsWidget* keyTips = nullptr;
    cocos2d::Sprite* testBottom = nullptr;
    cocos2d::ui::Button* keyCheckButton = nullptr;
    cocos2d::ui::Button* keyConfigButton = nullptr;
    cocos2d::ui::Button* restoreButton = nullptr;
    cocos2d::ui::Button* finishButton = nullptr;
    Dialog* shownDialog = nullptr; // retained
};
