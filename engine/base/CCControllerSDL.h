#pragma once

#include <map>
#include <string>

#include "base/CCController.h"

union SDL_Event;
struct _SDL_GameController;

namespace cocos2d {

// Real gamepads through SDL's game-controller API. Each pad becomes an
// engine Controller with SDL's name for it, its joystick instance id as
// device id and SDL's GUID text as fingerprint (which selects its key map);
// plugging and unplugging connect and disconnect it. Values keep the raw
// ranges the program expects: sticks -32767..32767 with up and right
// positive, triggers 0..255. shock() rumbles the pad until changed.
class SDLControllerBackend : public ControllerBackend {
public:
    static SDLControllerBackend* getInstance();
    // Installs the backend into Controller (the window does this).
    static void install();
    static void uninstall();

    void startDiscovery() override;
    void stopDiscovery() override;
    void rumble(int deviceId, int leftMotor, int rightMotor) override;

    // True when it took the event (a controller event).
    bool handleEvent(const SDL_Event& event);
    // Opens the pads that are plugged in now (SDL also reports them as
    // added events; opening twice is harmless).
    void openPresentPads();
    size_t getOpenCount() const { return pads_.size(); }

    static int engineButton(int sdlButton);
    static int engineAxis(int sdlAxis);
    // Raw SDL axis value to the engine's range for that engine axis key.
    static float engineAxisValue(int engineKey, int sdlValue);

private:
    SDLControllerBackend() = default;
    void open(int deviceIndex);
    void close(int instanceId);

    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::string name;
        std::string fingerprint;
    };
    std::map<int, Pad> pads_;
    bool initialised_ = false;
};

} // namespace cocos2d
