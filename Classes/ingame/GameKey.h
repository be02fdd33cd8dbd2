#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/CCEvent.h"
#include "ui/UIImageView.h"

// One key of the on-screen text keyboard. It shows the label of the
// keyboard's mode (little, capital, symbol) and, pressed, dispatches the
// engine keyboard events of that label tagged "ZERVAKEYBOARD_DEFAULTNAME",
// which the game layer forwards to the game server like physical keys.
//
// A label is plain text ("q", ".com"), a special name after a colon
// (":Enter" shows "Enter", "::" shows ":"), or a sprite-sheet picture (any
// label containing ".png").
class GameKey : public cocos2d::ui::ImageView {
public:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;
    using KeyTable = std::map<std::string, std::vector<KeyCode>>;

    static constexpr int kSelectBackgroundTag = 201;
    static constexpr int kConstBackgroundTag = 202;
    static constexpr int kModeBackgroundTag = 203;
    static constexpr int kTextTag = 100;
    static constexpr int kIconTag = 101;
    static constexpr float kSide = 95;

    // A key whose label changes with the mode; empty labels fall back to
    // the little one.
    static GameKey* create(const std::string& little, const std::string& capital, const std::string& symbol);
    // A key with one label in every mode.
    static GameKey* create(const std::string& label);

    ~GameKey() override;
    bool init() override;

    // What one press of each label sends, in order: the United States layout.
    // Built once, the first time a key initialises.
    static const KeyTable& keyTable();
    static void buildKeyTable();

    void setFocusLabel(int mode, const std::string& label) { focusLabels.at(mode) = label; }
    int getMode() const { return mode; }
    std::string getLabel() const;
    std::string getFocusLabel() const;
    void showLabel(const std::string& label);

    // Sends the label's key-downs in table order while this key holds the
    // focus; the key-ups go out in reverse order for exactly the codes that
    // went down, so a mode change or a focus move during a press still lets
    // every key up.
    void pressKeys(const std::string& label);
    void releaseKeys(const std::string& label);
    // Lets up whatever this key holds down (the keyboard closing mid-press).
    void releaseHeld();
    bool isHolding() const { return !held.empty(); }
    // The click: labels outside the table are typed character by character.
    void typeLabel();

protected:
    void onFocusStateChanged(bool focused) override;

private:
    friend struct CreateNodeAccess;
    GameKey() = default;
    static GameKey* make(std::array<std::string, 3> labels);
    void installHandlers();
    void dispatchKey(KeyCode code, bool down);

    std::array<std::string, 3> labels;
    int mode = 0;
    std::array<std::string, 3> focusLabels;
    bool pressed = false;
    // Codes this key has sent down and not yet up, in the order sent.
    std::vector<KeyCode> held;
};
