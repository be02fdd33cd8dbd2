// The gate of the hidden debug menu: the focus manager feeds it every
// released key, released gamepad key and touch in a screen corner; the
// stored sequence, met in full, opens the menu.
#include "ui/HiddenMenuGate.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "core/UiThread.h"
#include "ui/GamepadKeyList.h"

using cocos2d::Director;

namespace {

// The function-local static is built on first use, so an opener can be installed whatever the
// initialisation order of other files.
std::function<void()>& menuOpener() {
    static std::function<void()> opener;
    return opener;
}

} // namespace
// Each input kind has a stored sequence and the codes entered so far. The defaults apply until
// loadSequences() runs.
std::vector<int> HiddenMenuGate::keyboardSequence = HiddenMenuGate::defaultKeyboardSequence();
std::vector<int> HiddenMenuGate::keyboardRecent;
std::vector<int> HiddenMenuGate::gamepadSequence = HiddenMenuGate::defaultGamepadSequence();
std::vector<int> HiddenMenuGate::gamepadRecent;
std::vector<int> HiddenMenuGate::cornerSequence = HiddenMenuGate::defaultCornerSequence();
std::vector<int> HiddenMenuGate::cornerRecent;

const char* const HiddenMenuGate::KeyboardSequenceKey = "UserProfile_HiddenMenuKeyboardSequence";
const char* const HiddenMenuGate::GamepadSequenceKey = "UserProfile_HiddenMenuGamepadSequence";
const char* const HiddenMenuGate::CornerSequenceKey = "UserProfile_HiddenMenuCornerSequence";

// The length of each default is also the length a stored sequence must have: 11 codes here, 11 for
// the gamepad and 20 for the corners.
std::vector<int> HiddenMenuGate::defaultKeyboardSequence() {
    using K = cocos2d::EventKeyboard::KeyCode;
    const K keys[] = {K::KEY_UP_ARROW,   K::KEY_UP_ARROW,    K::KEY_DOWN_ARROW, K::KEY_DOWN_ARROW,
                      K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW, K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW,
                      K::KEY_B,          K::KEY_A,           K::KEY_ENTER};
    std::vector<int> codes;
    for (K key : keys) {
        codes.push_back(static_cast<int>(key));
    }
    return codes;
}

std::vector<int> HiddenMenuGate::defaultGamepadSequence() {
    return {1010, 1010, 1011, 1011, 1012, 1013, 1012, 1013, 1005, 1004, 1021};
}

// The codes are those returned by cornerCode(); 0, its result for no corner, must not appear here.
std::vector<int> HiddenMenuGate::defaultCornerSequence() {
    return {1, 3, 7, 9, 1, 3, 7, 9, 1, 1, 3, 3, 7, 7, 9, 9, 1, 9, 3, 7};
}

namespace {

// A sequence from the preferences replaces the default only when it is
// complete: a broken value must not lock the menu away or open it by chance.
std::vector<int> readSequence(const char* key, const std::vector<int>& fallback, bool (*valid)(int)) {
    const std::string text = cocos2d::UserDefault::getInstance()->getStringForKey(key);
    if (text.empty()) {
        return fallback;
    }
    std::vector<int> codes;
    std::stringstream stream(text);
    std::string item;
    // An empty item, as in "1,,3", makes stoi throw and so selects the fallback, while a single
    // trailing comma adds no item.
    while (std::getline(stream, item, ',')) {
        try {
            size_t used = 0;
            const int code = std::stoi(item, &used);
            // stoi stops at the first character that is no digit, so "10x" would pass as 10
            // without the comparison of lengths.
            if (used != item.size() || !valid(code)) {
                return fallback;
            }
            codes.push_back(code);
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return codes.size() == fallback.size() ? codes : fallback;
}

// Zero is KEY_NONE and is refused; KEY_PLAY is the highest code accepted.
bool validKeyboardCode(int code) { return code > 0 && code <= static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_PLAY); }
bool validGamepadCode(int code) { return GamepadKeyList::isGamepadKey(code); }
bool validCornerCode(int code) { return code == 1 || code == 3 || code == 7 || code == 9; }

} // namespace

void HiddenMenuGate::loadSequences() {
    keyboardSequence = readSequence(KeyboardSequenceKey, defaultKeyboardSequence(), validKeyboardCode);
    gamepadSequence = readSequence(GamepadSequenceKey, defaultGamepadSequence(), validGamepadCode);
    cornerSequence = readSequence(CornerSequenceKey, defaultCornerSequence(), validCornerCode);
}

void HiddenMenuGate::clearRecent() {
    keyboardRecent.clear();
    gamepadRecent.clear();
    cornerRecent.clear();
}

// Compares all entered codes with the start of the stored sequence. For 1, 3, 7, 9 the entries 1,
// 3, 1 fail at the third place and leave just the last 1, from which a following 3 carries on. An
// empty stored sequence never completes.
bool HiddenMenuGate::feed(const std::vector<int>& stored, std::vector<int>& recent, int code) {
    recent.push_back(code);
    for (size_t i = 0; i < recent.size(); ++i) {
        if (i >= stored.size() || recent[i] != stored[i]) {
            recent.clear();
            recent.push_back(code);
            return false;
        }
    }
    if (recent.size() != stored.size()) return false;
    // Cleared before the menu opens, so the next entry starts from nothing.
    recent.clear();
    ui_thread::post([] { openMenu(); });
    return true;
}

// Changes no state, so it can be asked on a press before feed() gets the release. The size
// comparison must precede std::equal, which reads as many stored codes as there are recent ones.
bool HiddenMenuGate::completes(const std::vector<int>& stored, const std::vector<int>& recent, int code) {
    return !stored.empty() && recent.size() + 1 == stored.size() && stored.back() == code &&
           std::equal(recent.begin(), recent.end(), stored.begin());
}

// Corners are squares of 100 units in a space of 1920 by 1080, with the edges left out: (50, 1000)
// gives 1, but (100, 1000) gives 0.
int HiddenMenuGate::cornerCode(float x, float y) {
    if (x < 100 && y > 980) return 1;
    if (x > 1820 && y > 980) return 3;
    if (x < 100 && y < 100) return 7;
    if (x > 1820 && y < 100) return 9;
    return 0;
}

void HiddenMenuGate::onCornerTouch(float x, float y) {
    const int code = cornerCode(x, y);
    if (code != 0) {
        feed(cornerSequence, cornerRecent, code);
    }
    // A touch anywhere breaks off keyboard and gamepad entry, while one outside the corners leaves
    // the corner progress as it is.
    keyboardRecent.clear();
    gamepadRecent.clear();
}

void HiddenMenuGate::setMenuOpener(std::function<void()> opener) { menuOpener() = std::move(opener); }

void HiddenMenuGate::openMenu() {
    // Calling an empty std::function would throw, hence the test; installing an empty one turns
    // the menu off again.
    if (menuOpener()) menuOpener()();
}
