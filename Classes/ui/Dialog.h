#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "base/CCRefPtr.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Action;
class EventListenerController;
class EventListenerKeyboard;
namespace ui {
class Button;
class Layout;
class Widget;
}
} // namespace cocos2d

// Base of every dialog: a layer over a scene with a full-screen shade,
// modal for touch, mouse, keyboard and gamepad input. It closes on Escape,
// on its back-key chord (a question with a keeping answer gives that answer
// instead) and on a touch that begins and ends outside its content, and
// announces its arrival and departure.
class Dialog : public cocos2d::Layer {
public:
    enum ShadeType { kShadeNone = 0, kShadeBlur = 1, kShadePicture = 2, kShadeBackground = 3 };
    // Announced with the dialog as user data when it enters the stage.
    static constexpr const char* kEnterEvent = "DIALOG_ENTER_EVENT";
    // How long a guarded button stands before a touch presses it: less than
    // a player takes to see a new question and aim at it.
    static constexpr float kSettleSeconds = 0.5f;

    // A bare dialog (shade, modality, back keys) for callers that fill in
    // the content themselves.
    static Dialog* create(cocos2d::Node* parent);

    explicit Dialog(cocos2d::Node* parent);
    ~Dialog() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void show();
    void show(cocos2d::Action* entryAction);
    void dismiss();
    bool isShowing() const { return showing; }

    cocos2d::Node* getContent() const { return content; }
    void setContent(cocos2d::Node* node);
    void setContent(cocos2d::Node* node, const cocos2d::Size& area);
    cocos2d::Node* getDialogParent() const { return parent; }

    void setShadeType(int type) { shadeType = type; }
    int getShadeType() const { return shadeType; }
    void setShadePicture(const std::string& picture) { shadePicture = picture; }
    void setDismissOnBack(bool on) { dismissOnBack = on; }
    void setDismissOnTouchOutside(bool on) { dismissOnTouchOutside = on; }
    // `first` always, then each further argument while it lies in
    // 1000..1023; callers end the list with 0.
    void setBackKeys(int first, ...);
    void setBackKeys(std::initializer_list<int> keys);
    void setBackKeys(std::set<int> keys) { backKeys = std::move(keys); }
    const std::set<int>& getBackKeys() const { return backKeys; }
    void setDismissAction(cocos2d::Action* action);
    void setDismissCallback(std::function<bool(Dialog*)> callback) { dismissCallback = std::move(callback); }
    std::function<bool(Dialog*)> getDismissCallback() const { return dismissCallback; }
    void setShowCallback(std::function<bool(Dialog*)> callback) { showCallback = std::move(callback); }
    // Not registered with the dispatcher: the dialog hands them every
    // keyboard or gamepad callback it receives.
    void setKeyboardListener(cocos2d::EventListenerKeyboard* listener);
    void setControllerListener(cocos2d::EventListenerController* listener);

    cocos2d::ui::Layout* getShadeLayer() const { return shadeLayer; }

    // False while the dialog or a parent of it is hidden (setVisible(false)):
    // touches, mouse, keys and gamepad input then pass it by to what lies
    // below, and it is no focus context.
    bool takesInput();

    // For a button that comes up under the player's hand by itself (an offer
    // the lobby makes, a notice or a page of a box that stands where another
    // stood): it takes only what is meant for it, a touch, key or pad press
    // that begins once it has stood kSettleSeconds (a key or pad button held
    // from before, or pressed sooner, presses nothing as it comes up). The
    // time runs from the dialog's entry on the stage and starts again with
    // each button guarded, so the buttons of one page settle together. Till
    // then the dialog takes no key or pad input at all, the arrows included,
    // and afterwards none whose key went down before.
    void guardButton(cocos2d::ui::Button* button);
    // Guarded buttons are still settling.
    bool isSettling() const { return !settling.empty(); }
    // A keyboard key or pad button goes down (`repeat`: one the key repeat
    // makes of a held one): whether the dialog takes it. A guarded dialog
    // takes a key only once it has settled, and its repeats only when it took
    // the key itself. The focus manager asks first, the dialog's own
    // listeners after it; asking twice changes nothing.
    bool notePress(int key, bool repeat);
    // Whether the dialog takes a key's release: a guarded one only when it
    // took the key's press.
    bool takesRelease(int key) const;

    // For a question opened with nothing lit: the answer that keeps what the
    // question would delete or give up (返回, 取消). The first arrow lights
    // it, whatever its direction, while nothing of the dialog is lit, and
    // Escape and the back keys answer it where they would close the dialog.
    void setKeepingAnswer(cocos2d::ui::Button* answer);
    // Null when none was set or it has left the dialog.
    cocos2d::ui::Button* getKeepingAnswer() const;

protected:
    void buildShade();
    void removeNow(bool stopContentActions);
    void onBackKeyReleased(int key);
    // Escape or the back keys: the keeping answer, else the dialog closes.
    void goBack();
    // takesRelease, the key then up (unless the release is a repeat's).
    bool heardRelease(int key, bool repeat);

    cocos2d::Action* dismissAction = nullptr;
    cocos2d::Node* parent = nullptr;
    cocos2d::ui::Layout* shadeLayer = nullptr;
    cocos2d::Node* content = nullptr;
    int shadeType = kShadeNone;
    std::string shadePicture;
    bool touchBeganOutside = false;
    bool dismissOnBack = true;
    std::set<int> backKeys;
    bool dismissOnTouchOutside = true;
    std::function<bool(Dialog*)> dismissCallback;
    std::function<bool(Dialog*)> showCallback;
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    cocos2d::EventListenerController* controllerListener = nullptr;
    bool showing = false;
    // Gamepad keys held while the dialog listened, for the back-key chord.
    std::set<int> heldKeys;

private:
    // The input listeners that init installs.
    void listenForTouches();
    void listenForKeys();
    void listenForPads();
    void swallowMouse();

    // The guarded buttons whose touch waits for their page to settle.
    std::vector<cocos2d::RefPtr<cocos2d::ui::Button>> settling;
    // Some button was guarded: keys are taken only as notePress says.
    bool guarded = false;
    // The keyboard keys and pad buttons (their codes never meet) that went
    // down while the settled dialog stood on the stage, not yet up.
    std::set<int> settledPresses;
    cocos2d::RefPtr<cocos2d::ui::Button> keepingAnswer;
};
