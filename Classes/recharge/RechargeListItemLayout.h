// One tile of a payment method's amount grid: the gold it buys in digit
// pictures with the coin icon, the amount's picture seen through the gold
// area, and the price bar. The custom-amount entry invites typing an amount
// instead. Pressed or focused, the tile rises over its neighbours and shows
// its whole picture; what a click does is the grid's.
#pragma once

#include "api/records/commerce.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class ClippingNode;
class LabelAtlas;
class Sprite;
}  // namespace cocos2d

class RechargeListItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 452;
    static constexpr float kHeight = 446;

    static RechargeListItemLayout* create();
    // The custom-amount entry: no price of its own and no product code.
    static bool isCustomEntry(const ptc::payment_num_entity& amount);

    bool init() override;
    void setData(ptc::payment_num_entity shown);
    const ptc::payment_num_entity& getAmount() const { return amount; }

    cocos2d::ui::ImageView* getNormalBackground() const { return normalBackground; }
    cocos2d::ui::ImageView* getSelectedBackground() const { return selectedBackground; }
    cocos2d::ui::ImageView* getGoldAreaBackground() const { return goldAreaBackground; }
    cocos2d::LabelAtlas* getDigits() const { return digits; }
    cocos2d::LabelAtlas* getShadowDigits() const { return shadowDigits; }
    cocos2d::ui::Text* getCustomText() const { return customText; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::Sprite* getPictureStencil() const { return pictureStencil; }
    cocos2d::ui::Button* getPriceBar() const { return priceBar; }
    bool isRaised() const { return raised; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    RechargeListItemLayout() = default;
    void lower();
    void fitStencil(float width);

    ptc::payment_num_entity amount;
    bool raised = false;
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* selectedBackground = nullptr;
    cocos2d::ui::ImageView* goldAreaBackground = nullptr;
    cocos2d::LabelAtlas* shadowDigits = nullptr;
    cocos2d::ui::Text* customText = nullptr;
    cocos2d::LabelAtlas* digits = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    AnyImageView* picture = nullptr;
    cocos2d::ClippingNode* pictureClip = nullptr;
    cocos2d::Sprite* pictureStencil = nullptr;
    cocos2d::ui::Button* priceBar = nullptr;
};
