// One tile of the my-ninjas skin strip: the skin's picture on the
// background of the ninja's level, and under it the price in gold with a
// coin (a skin not owned) or the server's status text (an owned one). A
// frame lights while the tile is focused or pressed.
#pragma once

#include "api/records/ninja.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class NinjaSkinItem : public cocos2d::ui::Layout {
public:
    static constexpr float kSide = 126;

    static NinjaSkinItem* create();
    ~NinjaSkinItem() override = default;
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    void setData(ptc::ninja_entity ninja, ptc::ninja_skin_entity skin);

    cocos2d::ui::Layout* getPriceLine() const { return priceLine; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Text* getPriceText() const { return priceText; }

protected:
    friend struct CreateNodeAccess;
    NinjaSkinItem() = default;

private:
    cocos2d::ui::Layout* priceLine = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* priceText = nullptr;
};
