// The operation pop-up of a device row: rename or unbind. It slides in over
// the row's right end, takes the focus, and closes on B, Escape, up, down or
// a touch elsewhere, handing the focus back to the row.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "api/records/calls_pages.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace MyDevice {

class Popup : public cocos2d::ui::Layout {
public:
    static constexpr int kRenameTag = 1;
    static constexpr int kUnbindTag = 2;

    // Keeps copies of the device's id and name: handlers that run after a
    // refresh rebuilt the rows never read a freed record.
    static Popup* create(const ptc::devices_entity* device);
    bool init() override;
    void onEnter() override;
    ~Popup() override;

    cocos2d::ui::Button* getRenameButton() const { return renameButton; }
    cocos2d::ui::Button* getUnbindButton() const { return unbindButton; }
    // Focus back to the row, then the pop-up leaves it (at the end of the frame).
    void close();
    // Run as the pop-up closes.
    void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }

    // The confirmation's wording for the device (its own or another).
    static std::string unbindQuestion(int deviceId);
    static void unbind(int deviceId);

private:
    friend struct ::CreateNodeAccess;
    Popup(int deviceId, std::string name) : deviceId(deviceId), deviceName(std::move(name)) {}
    void onRename();
    void onUnbind();

    int deviceId;
    std::string deviceName;
    bool closing = false;
    std::function<void()> closeCallback;
    cocos2d::ui::Button* renameButton = nullptr;
    cocos2d::ui::Button* unbindButton = nullptr;
};

}  // namespace MyDevice
