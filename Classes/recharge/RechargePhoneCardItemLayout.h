// One card value of a phone-card operator: the card's face value in price
// digits on the card picture, the operator's mark, and the gold it buys.
// Pressed or focused it rises over its neighbours.
#pragma once

#include "api/records/calls_orders.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

class RechargePhoneCardItemLayout : public cocos2d::ui::Layout {
public:
    static RechargePhoneCardItemLayout* create();
    // The sprite frame of an operator's mark; unknown codes show China
    // Mobile's.
    static const char* operatorPicture(int payChannelId);

    bool init() override;
    void setValue(const ptc::rmb_gold_entity& shown);
    void setPayChannelId(int code);

    const ptc::rmb_gold_entity& getValue() const { return value; }
    int getPayChannelId() const { return payChannelId; }
    cocos2d::LabelAtlas* getPriceLabel() const { return priceLabel; }
    cocos2d::LabelAtlas* getGoldLabel() const { return goldLabel; }
    cocos2d::LabelAtlas* getGoldShadowLabel() const { return goldShadowLabel; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    cocos2d::ui::ImageView* getOperatorPicture() const { return operatorImage; }
    cocos2d::ui::ImageView* getSelectedBackground() const { return selectedBackground; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct ::CreateNodeAccess;
    RechargePhoneCardItemLayout() = default;
    void lower();

    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* selectedBackground = nullptr;
    cocos2d::LabelAtlas* goldLabel = nullptr;
    cocos2d::LabelAtlas* goldShadowLabel = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    cocos2d::LabelAtlas* priceLabel = nullptr;
    cocos2d::ui::ImageView* operatorImage = nullptr;
    cocos2d::ui::ImageView* cardFrame = nullptr;
    ptc::rmb_gold_entity value;
    int payChannelId = 0;
};
