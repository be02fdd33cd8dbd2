#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"

namespace cocos2d {
class Sprite;
}

// The switch row of the direct game-server dialog. Its tick shows whether
// the direct connection is valid (switch on and the values complete), and a
// click stores the opposite of that at once.
class DirectConnectGSEnableItem : public cocos2d::ui::Layout {
public:
    static DirectConnectGSEnableItem* create();
    bool init() override;

    cocos2d::Sprite* getCheckedIcon() const { return checked; }
    cocos2d::Sprite* getUncheckedIcon() const { return unchecked; }

protected:
    friend struct ::CreateNodeAccess;
    DirectConnectGSEnableItem() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    cocos2d::Sprite* checked = nullptr;
    cocos2d::Sprite* unchecked = nullptr;
};

// The testers' direct connection to one game server: the switch and the
// eight values (game id, IP, TCP and UDP ports, bitrate, width, height, op
// token). The switch is stored when clicked, the values together by sure.
class DirectConnectGSDialog : public Dialog {
public:
    static DirectConnectGSDialog* create();
    bool init() override;

    cocos2d::Node* getList() const { return list; }

private:
    friend struct ::CreateNodeAccess;
    DirectConnectGSDialog() : Dialog(nullptr) {}

    cocos2d::Node* list = nullptr;
};
