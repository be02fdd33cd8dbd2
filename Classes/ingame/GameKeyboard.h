#pragma once

#include <memory>
#include <vector>

#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class GameKey;
class GameKeyboardMode;
class GameKeyboardMove;
class GameSceneParam;

// The on-screen text keyboard a gamepad user opens over a running game: 45
// keys in three rows, three mode buttons, the LB and RB indicators, a button
// that moves the panel between the bottom and the top of the screen, a close
// button and a tip line. Its keys type into the game through the engine's
// keyboard events; B closes it, X holds Backspace, Y moves it, LB and RB
// change the mode. Neither Escape nor the ":Esc" key closes it.
class GameKeyboard : public Dialog {
public:
    static constexpr int kKeyCount = 45;
    static constexpr int kColumns = 15;
    static constexpr int kTipTag = 4002;

    static GameKeyboard* create(cocos2d::Node* parent, GameSceneParam* param);
    ~GameKeyboard() override;
    bool init() override;
    void onEnter() override;

    GameSceneParam* getParam() const { return param; }
    void switchPosition();
    bool isAtTop() const { return atTop; }
    int getMode() const { return *mode; }

    // In the order of the rows, left to right.
    const std::vector<GameKey*>& getKeys() const { return keys; }
    GameKey* keyAt(int row, int column) const { return keys.at(row * kColumns + column); }
    GameKeyboardMode* getModeButton(int mode) const { return modeButtons.at(mode); }
    GameKeyboardMove* getMoveButton() const { return moveButton; }
    cocos2d::ui::Button* getCloseButton() const { return closeButton; }

private:
    friend struct ::CreateNodeAccess;
    GameKeyboard(cocos2d::Node* parent, GameSceneParam* param);
    void buildKeys(cocos2d::Node* panel);
    void linkFocus();
    void stepMode(int by);
    void sendBackspace(bool down);
    // Lets up every key still held, so nothing stays down in the game.
    void releaseEverything();

    // The game's record while it lives (the keyboard may be let go after its scene).
    GameSceneParam* liveParam() const { return paramAlive && *paramAlive ? param : nullptr; }

    GameSceneParam* param;
    LivenessToken::Share paramAlive;
    bool atTop = false;
    // The mode the clicks, LB and RB share.
    std::shared_ptr<int> mode = std::make_shared<int>(0);
    bool backspaceHeld = false;
    std::vector<GameKey*> keys;
    std::vector<GameKeyboardMode*> modeButtons;
    GameKeyboardMove* moveButton = nullptr;
    cocos2d::ui::Button* closeButton = nullptr;
};
