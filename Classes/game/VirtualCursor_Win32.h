#pragma once

#include "core/CreateNode.h"
#include "ui/UIImageView.h"

#include <memory>

class DirectInput;
namespace cocos2d {
class EventListener;
}

// The streamed game's own mouse. While the game runs and no menu or dialog
// is open over it, it captures the mouse (confined, hidden, relative), keeps
// the game's mouse position in the pixels of the game's picture, draws its
// image there and sends the game layer the running motion totals and the
// position as each motion comes (the view tells it), not at the next frame. A menu or dialog, an interrupted game or a window that lost the
// keyboard lets the mouse go; F12 cycles the image between auto (the game
// server decides), shown and hidden.
//
// The launch makes one per game scene entry (System's cursor factory) and
// the platform services remove it when the scene is left. UI thread only.
class VirtualCursor_Win32 : public cocos2d::ui::ImageView {
public:
    enum Mode { kModeAuto = 0, kModeShow = 1, kModeHide = 2 };
    static constexpr const char* kImage = "image/virtualcursor-win32.png";

    static VirtualCursor_Win32* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;

    // The game's picture size, before the cursor enters the scene.
    void setGameResolution(int width, int height);

    // What the game and the tests read back.
    float getGamePositionX() const { return positionX; }
    float getGamePositionY() const { return positionY; }
    int getOpenMenus() const { return openMenus; }
    int getMode() const { return mode; }
    bool isCaptured() const;
    bool isServerCursorVisible() const { return serverCursorVisible; }

protected:
    friend struct ::CreateNodeAccess;
    VirtualCursor_Win32();
    ~VirtualCursor_Win32() override;

private:
    void capture();
    void letGo();
    void apply();
    void menuOpened(bool open);
    void nextMode();
    void placeImage();
    // Reads the device and sends what moved, as the motion comes and once a
    // frame.
    void followMouse();
    void watchFocus();
    void onServerCursor(int x, int y, int flag, int value);
    void sendMouse(const char* key, float x, float y);
    void sendListenerEnable(bool enable);

    int gameWidth = 0;
    int gameHeight = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    int serverValue = 0;
    bool centred = false;
    bool serverCursorVisible = true;
    int openMenus = 0;
    int mode = kModeAuto;
    // Let go because the window lost the keyboard: its return captures again.
    bool lostFocus = false;
    bool hadFocus = true;
    std::unique_ptr<DirectInput> mouse;
    cocos2d::EventListener* notifyListener = nullptr;
    cocos2d::EventListener* menuListener = nullptr;
    cocos2d::EventListener* keyboardListener = nullptr;
    bool observeListening = false;
};
