#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"

namespace cocos2d::ui {
class ListView;
}

// The hidden tester menu: fifteen rows in a scrolling list (the web API
// server, debug logs, hold mode, speed results, controller test, direct
// game-server connection, test values, game audio, rumble test and three
// build facts). B, Esc, a touch outside and "HIDEMENU_DIALOG_EXIT" close
// it. Opened by the secret key sequence and by action 59.
class HideMenuDialog : public Dialog {
public:
    // Null parent: the running scene.
    static HideMenuDialog* create(cocos2d::Node* parent);
    bool init() override;

    cocos2d::ui::ListView* getList() const { return list; }

private:
    friend struct ::CreateNodeAccess;
    explicit HideMenuDialog(cocos2d::Node* parent) : Dialog(parent) {}

    cocos2d::ui::ListView* list = nullptr;
};
