// What the pages that change the account's bindings and security question
// share: their frame (background, back icon, title, gamepad hints), the
// labels, inputs and buttons of their steps, the toasts of a failed answer,
// the listeners each step adds for itself, and the test of a typed new
// phone number or e-mail address. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"
#include "ui/ToastManager.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class Dialog;
class TextInput;
namespace cocos2d {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace cocos2d

namespace security_parts {

// Keyboard input types of the fields: digits (codes, phone numbers) and e-mail.
constexpr int kDigitsInput = 1;
constexpr int kEmailInput = 2;
// Every text field of these steps is 800 (or 400 for a code) by 76.
constexpr float kInputHeight = 76;
// The longest part of a failed answer's body a toast shows.
constexpr size_t kBodyToastBytes = 200;

// The page's picture, back icon, title (returned) and the hints of A, B and RB.
cocos2d::ui::Text* addPageFrame(cocos2d::Node* page, const std::string& title);

// A step of a page: kept by the page for its whole life (released in the
// page's destructor), sized to the page, off the screen until shown.
template <class Step>
Step* keepStep(Step* step, const cocos2d::Size& size) {
    if (!step) return nullptr;
    step->retain();
    step->ignoreContentAdaptWithSize(false);
    step->setContentSize(size);
    return step;
}

// A 30-point label centred on the point.
cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, const cocos2d::Vec2& centre);
// A framed input with 36-point left-aligned text, placed by its lower left
// corner; input type 0 sets none.
TextInput* addInput(cocos2d::Node* parent, const cocos2d::Size& size, int inputType, const std::string& placeholder,
                    const cocos2d::Vec2& lowerLeft);
// The sheet's standard button with a 36-point title, centred on the point.
cocos2d::ui::Button* addButton(cocos2d::Node* parent, const std::string& title, const cocos2d::Vec2& centre);
// The appeal button, which opens the appeal notice over the step.
cocos2d::ui::Button* addAppealButton(cocos2d::Node* step, const cocos2d::Vec2& centre);

// What a failed transfer shows: the body as it came, cut to 200 bytes at a
// character boundary; for an empty body the transfer's failure text with
// the code (an untrusted certificate named as such).
std::string transportFailureText(int code, const std::string& body);

// True for an answer the server accepted (ret 0); otherwise shows its
// failure as a toast (the transfer's failure text, or the answer's msg).
template <class Response>
bool acceptedOrToast(int code, const std::string& body, const Response* response) {
    if (code != 0 || !response) {
        ToastManager::showText(transportFailureText(code, body), EmptyToast::Skip);
        return false;
    }
    if (response->ret() != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return false;
    }
    return true;
}

// Dismisses the dialog on the next pass, so that a button's handler never
// frees the dialog it belongs to; then runs `then`, if given.
void closeLater(Dialog* dialog, std::function<void()> then = {});
// Signs the account out on this device: no login token stays stored (the
// next start does not sign in), the user record, chat data, messaging and
// contact ways are cleared, and the welcome scene replaces the running page
// with its sign-in choices.
void signOut();

// The listeners one node adds while it is on the screen; it removes these
// and no other node's listeners of the same names.
class OwnListeners {
public:
    OwnListeners() = default;
    OwnListeners(const OwnListeners&) = delete;
    OwnListeners& operator=(const OwnListeners&) = delete;
    ~OwnListeners() { removeAll(); }

    void add(const std::string& name, std::function<void(cocos2d::EventCustom*)> handler);
    void removeAll();

private:
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

// The text with every space (0x20) removed.
std::string withoutSpaces(std::string text);
// Non-empty and nothing but ASCII digits.
bool onlyDigits(const std::string& text);

// The test of a new account typed for a binding of the kind (1 phone:
// digits only; 2 e-mail: an "@" somewhere; any other kind: none). The key of
// the refusal's toast, or null.
const char* newAccountFormatRefusal(int bindKind, const std::string& account);

}  // namespace security_parts
