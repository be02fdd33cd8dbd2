#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The password of a multiplayer room typed with the four face buttons: up
// to five of the symbols A, B, X and Y, so that a gamepad user needs no
// on-screen keyboard. The dialog knows nothing of rooms: its opener gives the
// initial text and the confirm button's title and hears the result once.
class RoomPasswdInputDialog : public Dialog {
public:
    using ResultCallback = std::function<void(bool confirmed, std::string password)>;

    static constexpr size_t kMaxSymbols = 5;
    static constexpr int kTagField = 0;
    static constexpr int kTagFirstSlot = 11;

    static RoomPasswdInputDialog* create(std::string passwd, std::string confirmTitle);
    bool init() override;
    void onEnter() override;

    // Called exactly once: (true, password) from the confirm button, (false,
    // the text so far) for any other way out.
    void setResultCallback(ResultCallback callback) { resultCallback = std::move(callback); }
    void setCallback(ResultCallback callback) { setResultCallback(std::move(callback)); }

    const std::string& getPassword() const { return passwd; }
    const std::string& getConfirmTitle() const { return confirmTitle; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getClearButton() const { return clearButton; }
    cocos2d::ui::Widget* getPasswordField() const;
    // The clickable key of 'A', 'B', 'X' or 'Y'; null for any other byte.
    cocos2d::ui::ImageView* getKey(char symbol) const;

    // The user's answer as if he had typed `entered`: confirmed through the
    // confirm button, or the dialog left another way.
    void answer(bool ok, const std::string& entered);

    // The sheet frames of a symbol in a slot and on its key.
    static const char* slotFrame(char symbol);
    static const char* keyFrame(char symbol);

private:
    friend struct CreateNodeAccess;
    RoomPasswdInputDialog(std::string initial, std::string title)
        : Dialog(nullptr), passwd(std::move(initial)), confirmTitle(std::move(title)) {}

    void buildContent();
    void append(char symbol);
    void clear();
    void confirm();
    void refresh();
    bool fieldHasFocus() const;

    std::string passwd;
    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Button* clearButton = nullptr;
    ResultCallback resultCallback;
    std::string confirmTitle;
    cocos2d::ui::ImageView* keys[4] = {};
};
