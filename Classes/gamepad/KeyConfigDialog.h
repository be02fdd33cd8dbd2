#pragma once

#include <string>
#include <vector>

#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
class EventListenerController;
class Label;
class Node;
} // namespace cocos2d

class DialogMessage;

namespace KeyConfig {

// A trigger (0..255) or stick axis (-32767..32767) this far from rest is
// held: one movement past it counts once, until it comes back.
constexpr int kTriggerHeld = 100;
constexpr int kStickHeld = 20000;

inline bool isTrigger(int key) { return key == 1017 || key == 1018; } // LT, RT
inline bool isStick(int key) { return key >= 1000 && key <= 1003; }   // left X .. right Y

// Lets the physical input that now produces rawKey produce cocosKey on that
// pad from now on (in memory only), and tells of the map's answer: a log line
// for a refused or unchanged key, a toast naming the key of an exchange.
// Returns that answer.
int remap(cocos2d::Controller* controller, int cocosKey, int rawKey);

} // namespace KeyConfig

// The "press the key you want" dialog of one test widget. The widget owns it
// and closes it when it leaves the stage or its pad disconnects, since the
// dialog sits on the screen's own scene and would outlive the page.
class KeyConfigDialog {
public:
    KeyConfigDialog() = default;
    KeyConfigDialog(const KeyConfigDialog&) = delete;
    KeyConfigDialog& operator=(const KeyConfigDialog&) = delete;
    ~KeyConfigDialog() { close(); }

    // Shows the picture centred at (960, 620), the tip of text number
    // `tipsIndex` below it, and hands the pad's events to `listener`. While
    // it is open the key maps are being configured.
    void open(cocos2d::Node* picture, int tipsIndex, cocos2d::EventListenerController* listener);
    // Ends it after an answer, from inside its own pad callbacks.
    void finish();
    // Closes it without a choice from outside (nothing when none is open);
    // what it still hears goes nowhere.
    void close();

    bool isOpen() const { return dialog != nullptr; }
    DialogMessage* getDialog() const { return dialog; }
    cocos2d::Label* getLabel() const { return label; }
    cocos2d::Node* getPicture() const { return picture; }

private:
    void forget();

    DialogMessage* dialog = nullptr; // retained while open
    cocos2d::Label* label = nullptr;
    cocos2d::Node* picture = nullptr;
};

namespace KeyConfig {

// The listeners every test widget shares, registered on `owner`: the pad
// under test ("CONTROLLER_SELECTED") into `selected`; the buttons focusable
// in the custom configuration mode only; and a disconnect of the selected
// pad, which closes the open dialog and forgets the pad.
void listenAsTestWidget(cocos2d::ui::Widget* owner, cocos2d::Controller** selected, KeyConfigDialog* dialog,
                        const std::vector<cocos2d::ui::Button*>& buttons);

// Writes the pad's key map to its file; when that fails, says so with a
// toast (the map stays in memory as it is). Returns whether it was written.
bool save(cocos2d::Controller* controller);

// The text of the configuration run's tip number n.
std::string tipText(int n);

} // namespace KeyConfig
