// Placeholder: the account-status overlay (a game running, queued or
// watched elsewhere), an empty full-screen layer until the lobby pages
// build it. The first home page hangs it on the window's scene.
#pragma once

#include "ui/UILayout.h"

class AccountStatusLayer : public cocos2d::ui::Layout {
public:
    static constexpr const char* kName = "ACCOUNTSTATUSLAYER";

    static AccountStatusLayer* create();

    bool init() override;

private:
    AccountStatusLayer() = default;
};
