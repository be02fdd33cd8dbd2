#pragma once

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The large start button of the detail page (405 x 93) with a lock shade
// and a red point. The page masks it when the game cannot be started.
class GameDetailStartGameBtn : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 405;
    static constexpr float kHeight = 93;

    static GameDetailStartGameBtn* create();

    bool init() override;

    void setMasked(bool masked);
    bool isMasked() const { return masked; }
    void setRedPointVisible(bool visible);

    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getShade() const { return shade; }
    cocos2d::ui::ImageView* getRedPoint() const { return redPoint; }
    cocos2d::ui::Text* getTitle() const { return title; }

protected:
    friend struct ::CreateNodeAccess;
    GameDetailStartGameBtn() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::ImageView* shade = nullptr;
    cocos2d::ui::ImageView* redPoint = nullptr;
    bool masked = false;
};
