#pragma once

#include "ui/ZervaScene.h"

namespace cocos2d::ui {
class Button;
} // namespace cocos2d::ui

// The about page: the product's picture, the running client's version name
// and the button to the user agreement, which has the focus. B goes back.
class AboutUSScene : public ZervaScene {
public:
    static AboutUSScene* create();
    ~AboutUSScene() override;

    void onEnter() override;
    bool init() override;

    cocos2d::ui::Button* getAgreementButton() const { return agreementButton; }

private:
    friend struct CreateNodeAccess;
    AboutUSScene() = default;

    cocos2d::ui::Button* agreementButton = nullptr;
};
