#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The Steam binding notice of the detail page (860 x 135): two lines of
// text and the store icon, framed while focused.
class GameDetailSteamBtn : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 860;
    static constexpr float kHeight = 135;

    static GameDetailSteamBtn* create();

    bool init() override;

    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    cocos2d::ui::ImageView* getStoreIcon() const { return storeIcon; }

protected:
    friend struct CreateNodeAccess;
    GameDetailSteamBtn() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::ImageView* storeIcon = nullptr;
    cocos2d::ui::Text* firstLine = nullptr;
    cocos2d::ui::Text* secondLine = nullptr;
};
