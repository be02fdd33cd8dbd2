#pragma once

#include <functional>
#include <vector>

// Opens the hidden debug menu after a secret sequence of keyboard keys,
// gamepad keys or screen-corner touches.
struct HiddenMenuGate {
    static std::vector<int> keyboardSequence;
    static std::vector<int> keyboardRecent;
    static std::vector<int> gamepadSequence;
    static std::vector<int> gamepadRecent;
    static std::vector<int> cornerSequence;
    static std::vector<int> cornerRecent;

    // Preference keys of the three sequences (comma-separated codes); a value
    // that is absent or not of the right kind and length keeps the default.
    static const char* const KeyboardSequenceKey;
    static const char* const GamepadSequenceKey;
    static const char* const CornerSequenceKey;

    static std::vector<int> defaultKeyboardSequence();
    static std::vector<int> defaultGamepadSequence();
    static std::vector<int> defaultCornerSequence();
    // Reads the sequences from the preferences (FocusManager::start does).
    static void loadSequences();
    static void clearRecent();

    // Adds a released code; true when it completed the sequence, whose last
    // key then belongs to the menu alone.
    static bool feed(const std::vector<int>& stored, std::vector<int>& recent, int code);
    // True when the code, released next, would complete the sequence: its
    // press is the menu's too.
    static bool completes(const std::vector<int>& stored, const std::vector<int>& recent, int code);
    static void onCornerTouch(float x, float y);
    static int cornerCode(float x, float y);

    // The settings pages install the function that shows the debug menu; it
    // runs from the UI thread's queue after the completing event.
    static void setMenuOpener(std::function<void()> opener);
    // Shows the menu at once through that function (the action router's
    // entry); nothing happens before it is installed.
    static void openMenu();
};
