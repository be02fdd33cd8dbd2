// The account-security page: the bindings, WeChat quick login, password,
// security question and log-out of a registered account, or the way to
// register (or leave) a guest account. B goes back, RB opens the chat.
#pragma once

#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class SafetyScene : public ZervaScene {
public:
    static SafetyScene* create();
    ~SafetyScene() override;

    bool init() override;

    // The guest layout or the account's information, chosen once at init.
    cocos2d::ui::Layout* getContent() const { return content; }

protected:
    friend struct CreateNodeAccess;
    SafetyScene() = default;

private:
    cocos2d::ui::Layout* content = nullptr;
};
