#pragma once

#include <string>

#include "ui/UIImageView.h"
#include "ui/UILayout.h"

// The on-screen keyboard's top bar: the mode buttons, the button that moves
// the panel between the bottom and the top of the screen, and the LB and RB
// indicators. Each follows "GAME_KEYBOARD_CHANGE_MODE" (payload: the new
// mode as int) or "GAME_KEYBOARD_CHANGE_POSITION" (payload: bool at top).

// Selects one mode: 0 little letters, 1 capital letters, anything else
// symbols.
class GameKeyboardMode : public cocos2d::ui::ImageView {
public:
    static constexpr int kFocusImageTag = 101;
    static constexpr int kSelectedImageTag = 102;
    static constexpr int kOtherImageTag = 103;
    static constexpr int kTextTag = 205;

    static GameKeyboardMode* create(int mode);
    ~GameKeyboardMode() override;
    bool init() override;
    int getMode() const { return mode; }
    int getCurrentMode() const { return currentMode; }

protected:
    void onFocusStateChanged(bool focused) override;

private:
    friend struct CreateNodeAccess;
    explicit GameKeyboardMode(int mode) : mode(mode) {}
    int mode;
    int currentMode = 0;
};

class GameKeyboardMove : public cocos2d::ui::Layout {
public:
    static constexpr int kFocusImageTag = 101;
    static constexpr int kAtBottomImageTag = 102;
    static constexpr int kAtTopImageTag = 103;

    static GameKeyboardMove* create();
    ~GameKeyboardMove() override;
    bool init() override;
    bool isAtTop() const { return atTop; }

protected:
    void onFocusStateChanged(bool focused) override;

private:
    friend struct CreateNodeAccess;
    GameKeyboardMove() = default;
    bool atTop = false;
};

// Shows whether LB (edge mode 0) or RB (edge mode 2) can still change the
// mode: grey at its edge, highlighted elsewhere.
class GameKeyboardLBRB : public cocos2d::ui::Layout {
public:
    static constexpr int kImageTag = 101;

    static GameKeyboardLBRB* create(int edgeMode, const std::string& highlightImage, const std::string& grayImage);
    ~GameKeyboardLBRB() override;
    bool init() override;
    // The picture now shown.
    const std::string& shownImage() const;

private:
    friend struct CreateNodeAccess;
    GameKeyboardLBRB(int edgeMode, std::string highlightImage, std::string grayImage)
        : edgeMode(edgeMode), highlightImage(std::move(highlightImage)), grayImage(std::move(grayImage)) {}
    void showMode(int mode);
    int edgeMode;
    std::string highlightImage;
    std::string grayImage;
};
