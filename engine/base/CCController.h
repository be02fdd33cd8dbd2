#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class EventController;
class ControllerBackend;

// A gamepad. Devices come and go through the backend (the window layer) or
// through the static trigger functions, which the program uses to pose as a
// gamepad (on-screen controller, phones). Every event is dispatched
// synchronously, before the call returns.
class Controller {
public:
    enum Key {
        KEY_NONE = 0,
        JOYSTICK_LEFT_X = 1000,
        JOYSTICK_LEFT_Y,
        JOYSTICK_RIGHT_X,
        JOYSTICK_RIGHT_Y,
        BUTTON_A,
        BUTTON_B,
        BUTTON_C,
        BUTTON_X,
        BUTTON_Y,
        BUTTON_Z,
        BUTTON_DPAD_UP,
        BUTTON_DPAD_DOWN,
        BUTTON_DPAD_LEFT,
        BUTTON_DPAD_RIGHT,
        BUTTON_DPAD_CENTER,
        BUTTON_LEFT_SHOULDER,
        BUTTON_RIGHT_SHOULDER,
        AXIS_LEFT_TRIGGER,
        AXIS_RIGHT_TRIGGER,
        BUTTON_LEFT_THUMBSTICK,
        BUTTON_RIGHT_THUMBSTICK,
        BUTTON_START,
        BUTTON_SELECT,
        BUTTON_PAUSE,
        KEY_MAX
    };

    struct KeyStatus {
        bool isPressed = false;
        float value = 0.0f;
        bool isAnalog = true;
    };

    static const int TAG_UNSET = -1;

    // Raised and lowered by pages that want the d-pad left to themselves;
    // the engine only keeps the count.
    static int s_joystickMapDpadFlagRef;

    static const std::vector<Controller*>& getAllController();
    static Controller* getControllerByTag(int tag);
    static Controller* getControllerByDeviceId(int deviceId);
    static void startDiscoveryController();
    static void stopDiscoveryController();
    static bool isDiscovering();

    // A device is its name and id together: the program's own pads post as
    // device 0, which is also the first real pad's id, and must not reach it.
    static void triggerConnectEvent(const std::string& deviceName, int deviceId, const std::string& fingerprint);
    static void triggerDisconnectEvent(const std::string& deviceName, int deviceId, const std::string& fingerprint);
    static void triggerButtonEvent(const std::string& deviceName, int deviceId, int key, bool pressed,
                                   const std::string& fingerprint);
    static void triggerAxisEvent(const std::string& deviceName, int deviceId, int key, float value,
                                 const std::string& fingerprint);

    // The window layer installs one; rumble requests go to it.
    static void setBackend(ControllerBackend* backend);
    static ControllerBackend* getBackend();
    // Drops every controller without events (tests, shutdown).
    static void removeAllControllers();

    virtual ~Controller();

    const std::string& getDeviceName() const { return deviceName_; }
    int getDeviceId() const { return deviceId_; }
    bool isConnected() const { return connected_; }
    const std::string& getFingerprint() const { return fingerprint_; }
    const KeyStatus& getKeyStatus(int keyCode);
    const KeyStatus& getPreviousKeyStatus(int keyCode);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void receiveExternalKeyEvent(int externalKeyCode, bool receive);
    // Motor strengths 0..65535.
    void shock(int leftMotor, int rightMotor);

    // Used by the event dispatcher and by program-made controllers.
    void setKeyStatus(int keyCode, bool isPressed, float value, bool isAnalog);
    void setPreviousKeyStatus(int keyCode, bool isPressed, float value, bool isAnalog);

    // Per-gamepad translation of physical inputs to engine keys, kept in a
    // file per fingerprint under the writable folder.
    class KeyCodeMap {
    public:
        explicit KeyCodeMap(const std::string& fingerprint);

        // From now on the physical input that produced eventKey produces key.
        // -1: eventKey is not an engine key; 0: nothing changed; otherwise the
        // key the assignment was exchanged with.
        int setControllerKeyMap(int key, int eventKey);
        // Engine key produced by a physical input (the identity by default).
        int translate(int physicalKey) const;
        bool save() const;
        bool setKeyCodeMapFromFile();
        void setDefault();
        const std::string& getFingerprint() const { return fingerprint_; }
        std::string getFilePath() const;

    private:
        std::string fingerprint_;
        std::map<int, int> physicalToKey_;
    };

    class KeyCodeMapManager {
    public:
        static KeyCodeMapManager* getInstance();
        // The live map of that gamepad, loaded from its file on first use.
        KeyCodeMap* loadKeyCodeMap(const std::string& fingerprint);
        void clear();

        bool isConfiguring = false;

    private:
        std::unordered_map<std::string, std::unique_ptr<KeyCodeMap>> maps_;
    };

protected:
    Controller();

    void onConnected();
    void onDisconnected();
    void onButtonEvent(int keyCode, bool isPressed, float value, bool isAnalog);
    void onAxisEvent(int axisCode, float value, bool isAnalog);

    std::unordered_map<int, KeyStatus> _allKeyStatus;
    std::unordered_map<int, KeyStatus> _allKeyPrevStatus;
    // The engine key each held physical button produced when it went down:
    // its release must end that key even if the key map changed meanwhile.
    std::unordered_map<int, int> _heldButtonKeys;
    std::string deviceName_;
    int deviceId_ = 0;
    std::string fingerprint_;
    int tag_ = TAG_UNSET;
    bool connected_ = false;

private:
    static Controller* findDevice(const std::string& deviceName, int deviceId);
    static Controller* connect(const std::string& deviceName, int deviceId, const std::string& fingerprint);
};

// What the window layer implements for real gamepads.
class ControllerBackend {
public:
    virtual ~ControllerBackend() = default;
    virtual void startDiscovery() {}
    virtual void stopDiscovery() {}
    virtual void rumble(int deviceId, int leftMotor, int rightMotor) = 0;
};

} // namespace cocos2d
