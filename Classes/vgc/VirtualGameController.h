#pragma once

#include "core/CreateNode.h"
#include "math/CCGeometry.h"
#include "ui/UIImageView.h"
#include "vgc/GameControllerDef.h"
#include "vgc/GameControllerInput.h"
#include "vgc/VirtualGameControllerLayout.h"
#include "vgc/VirtualGameControllerSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FuncationalControl;

namespace cocos2d {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;

namespace ui {

class GameControlWidgetState;
class GameControllerButton;
class GameControllerDpad;
class GameControllerImage;
class GameControllerJoystick;
class GameControllerSwitch;
class GameControllerTrigger;
class Text;

// The on-screen controller: the controls of one layout over the game, their
// touches turned into the gamepad events of the default controller. The
// same object is the layout editor's model: in edit mode the user picks a
// control, moves it and pinches it through the edit frame, drops it on the
// rubbish to hide it, opens the tools with the pencil and saves or throws
// away the changes.
//
// Edit mode is a conversation of named events (the names below). Every
// control listens for itself and decides from its own state whether an
// event concerns it; payload pointers live only during the dispatch.
//
// Mode 0 is the editor page's controller: entering the screen starts
// editing. Mode 1 is the in-game controller, with a shade behind it while
// it is edited.
class VirtualGameController : public ImageView {
public:
    static constexpr const char* kEventWaitingEdit = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_WAITING_EDIT";
    static constexpr const char* kEventEdit = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_EDIT";  // GameControlWidgetState*
    static constexpr const char* kEventVisibleNormal = "VIRTUAL_GAME_CONTROLLER_NO_EDIT_TO_VISIBLE_NORMAL";
    static constexpr const char* kEventPosition = "VIRTUAL_GAME_CONTROLLER_POSITION";          // Vec2*
    static constexpr const char* kEventPositionIn = "VIRTUAL_GAME_CONTROLLER_POSITION_IN";     // Vec2*
    static constexpr const char* kEventScale = "VIRTUAL_GAME_CONTROLLER_SIZE_MSCALE";          // double*
    static constexpr const char* kEventSizeIn = "VIRTUAL_GAME_CONTROLLER_SIZE_IN";             // Size*
    static constexpr const char* kEventLastTouchUp = "VIRTUAL_GAME_CONTROLLER_LAST_TOUCH_UP";
    static constexpr const char* kEventNormal = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_NORMAL";
    static constexpr const char* kEventOpacity = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_OPACITY";  // float*
    static constexpr const char* kEventSensitivity = "VIRTUAL_GAME_CONTROLLER_SENSITIVITY";   // float*
    static constexpr const char* kEventJoystickMode = "VIRTUAL_GAME_CONTROLLER_JOYSTICK_MODE";  // int[2]*
    static constexpr const char* kEventDirty = "VIRTUAL_GAME_CONTROLLER_DIRTY";
    static constexpr const char* kEventPrevious = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_PREVIOUS";
    static constexpr const char* kEventDefault = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_DEFAULT";
    static constexpr const char* kEventSave = "VIRTUAL_GAME_CONTROLLER_SAVE";
    static constexpr const char* kEventGameScene = "GAMESCENE_EVENTCUSCOMNAME";  // ZervaEventData*
    static constexpr const char* kGameSceneSettings = "GAME_SCENE_CONTROLLER_SETTING";

    static constexpr int kShadeTag = 666;
    // The user action a save reports with the left stick's mode.
    static constexpr int kLeftStickModeAction = 185;
    static constexpr int kToolOpacity = 178;
    // Scale steps keep a control's layout scale strictly inside (0.5, 2.0).
    static constexpr double kMinimumScale = 0.5;
    static constexpr double kMaximumScale = 2.0;
    // Touches that stand for a lifted finger of the two screen-wide listeners.
    static constexpr int kMovableReleaseId = 666;
    static constexpr int kTouchModeReleaseId = 6666;

    using HiddenMap = std::map<std::string, Widget*>;

    static VirtualGameController* create(int mode);

    ~VirtualGameController() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    // Builds the controls from a layout text; false when already built or
    // the text is empty, not JSON or refused, or the size is below 1.
    bool loadConfig(const std::string& layout, int width, int height);
    // Writes the live layout into the store's record in use and uploads it.
    void saveConfig();
    void removeAllControls();

    void onControlEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event, float value);
    void onStickEvent(GameControllerDef::OBJECT object1, GameControllerDef::EVENT event1, float value1,
                      GameControllerDef::OBJECT object2, GameControllerDef::EVENT event2, float value2);
    void onSwitchEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event, float value);
    void onTriggerEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event, float value);

    void setCloseCallback(std::function<void()> callback) { input.setCloseCallback(std::move(callback)); }
    // The layout to load instead of the one in use; before the build only.
    void setConfigName(const std::string& name) { configName = name; }

    int getMode() const { return mode; }
    const VirtualGameControllerSettings& getSettings() const { return settings; }
    HiddenMap& getHiddenMap() { return hiddenMap; }
    FuncationalControl* getEditFrame() const { return editFrame; }
    Text* getTip() const { return tip; }
    const std::vector<GameControllerButton*>& getEditTools() const { return editTools; }
    const std::vector<GameControllerButton*>& getButtons() const { return buttons; }
    const std::vector<GameControllerJoystick*>& getSticks() const { return sticks; }
    const std::vector<GameControllerDpad*>& getPads() const { return pads; }
    const std::vector<GameControllerTrigger*>& getTriggers() const { return triggers; }
    const std::vector<GameControllerSwitch*>& getSwitches() const { return switches; }
    const Rect& getSelectedRect() const { return selectedRect; }
    // The named button, stick or pad; null when the layout has none.
    Widget* findControl(const std::string& name) const;
    // Brings the named hidden control back: visible in the middle of the
    // screen at the default layout's size, unscaled, a stick with a fixed
    // base, and picked for editing. False (and it stays hidden) when it is
    // not hidden or the default layout does not read.
    bool restoreHidden(const std::string& name);

private:
    friend struct ::CreateNodeAccess;
    explicit VirtualGameController(int mode);

    // One button, stick or pad as edit mode sees it: the handlers are
    // shared and ask the element for what differs between the kinds.
    struct EditElement;
    friend struct EditElement;

    void buildTools(const VirtualGameControllerLayout& layout);
    void buildControls(const VirtualGameControllerLayout& layout);
    GameControllerButton* buildButton(const VirtualGameControllerLayout::Element& item);
    GameControllerJoystick* buildStick(const VirtualGameControllerLayout::Element& item);
    GameControllerDpad* buildPad(const VirtualGameControllerLayout::Element& item);
    void listenForEdits(const std::shared_ptr<EditElement>& element);
    void listenForEditStates(const std::shared_ptr<EditElement>& element);
    void listenForChanges(const std::shared_ptr<EditElement>& element);
    void listenToTool(GameControllerButton* tool);
    void listenForRestores(const std::shared_ptr<EditElement>& element);
    void restoreSaved(const EditElement& element);
    void restoreDefault(const EditElement& element);
    void placeFromEntry(const EditElement& element, const VirtualGameControllerLayout::Element& item,
                        unsigned char opacity) const;
    static std::string savedLayoutText();
    void listenToSettings();
    void listenForStickModes(Widget* control);
    void addScreenTouchListeners();
    void restoreLeftStickFromDefault(GameControllerJoystick* stick);
    void onKeyReleased(int key);
    void confirmCancel();
    void openToolMenu(int menuMode);
    void openSettingsDialog();
    void showFirstUseGuide();
    void openFirstUseGuide();
    void updateTools(bool dragging);
    bool hitsControl(const Vec2& point, bool includeRightStick, bool includeLeftStick) const;
    void recordTouch(GameControlWidgetState* state) { touchedWhileEditing.push_back(state); }
    // The listener and the left sticks already take the touches as their states ask.
    bool sticksFollowed() const;
    void listenCustom(Node* node, const char* name, std::function<void(void*)> fn);

    std::mutex buildLock;
    GameControllerInput input;
    int mode;
    int width = 0;
    int height = 0;
    std::string configName;
    Text* tip = nullptr;
    FuncationalControl* editFrame = nullptr;
    std::vector<GameControllerButton*> editTools;
    std::vector<GameControllerButton*> buttons;
    std::vector<GameControllerJoystick*> sticks;
    std::vector<GameControllerDpad*> pads;
    std::vector<GameControllerTrigger*> triggers;
    std::vector<GameControllerImage*> images;
    std::vector<GameControllerSwitch*> switches;
    std::vector<GameControlWidgetState*> touchedWhileEditing;
    HiddenMap hiddenMap;
    EventListenerTouchOneByOne* movableListener = nullptr;
    EventListenerKeyboard* keyboardListener = nullptr;
    VirtualGameControllerSettings settings;
    Rect selectedRect;
    // The layout as built, and which of its controls each live widget is:
    // the writer rebuilds the text from these.
    std::optional<VirtualGameControllerLayout> builtLayout;
    std::vector<std::pair<size_t, Widget*>> controlOfItem;
};

} // namespace ui
} // namespace cocos2d
