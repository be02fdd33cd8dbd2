#pragma once

#include <functional>

#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Ref;
}  // namespace cocos2d

// The two packs of special-ninja tokens, one and ten, each priced in gold
// with the coin icon and the former price struck through when discounted.
// It only reports the click: each caller's handler buys its row and closes
// the dialog. The gamepad's B (or a touch outside) closes without a buy.
class BuyTokenDialog : public Dialog {
public:
    using ClickHandler = std::function<void(cocos2d::Ref*)>;

    static constexpr float kWidth = 809;
    static constexpr float kHeight = 448;

    static BuyTokenDialog* create(cocos2d::Node* parent);
    ~BuyTokenDialog() override;
    bool init() override;

    void setOneToken(ClickHandler onClick, ptc::chargepoint_entity point);
    void setTenToken(ClickHandler onClick, ptc::chargepoint_entity point);

    cocos2d::ui::Button* getOneTokenButton() const { return oneButton; }
    cocos2d::ui::Button* getTenTokenButton() const { return tenButton; }
    cocos2d::ui::RichText* getOneTokenPrice() const { return onePrice; }
    cocos2d::ui::RichText* getTenTokenPrice() const { return tenPrice; }
    cocos2d::ui::Text* getOneTokenFormerPrice() const { return oneFormer; }
    cocos2d::ui::Text* getTenTokenFormerPrice() const { return tenFormer; }
    cocos2d::ui::Layout* getOneTokenStrike() const { return oneStrike; }
    cocos2d::ui::Layout* getTenTokenStrike() const { return tenStrike; }

protected:
    friend struct CreateNodeAccess;
    explicit BuyTokenDialog(cocos2d::Node* parent) : Dialog(parent) {}

private:
    struct Row {
        cocos2d::ui::RichText*& price;
        cocos2d::ui::RichElementImage*& coin;
        cocos2d::ui::RichElementText*& priceText;
        cocos2d::ui::Button* button;
        cocos2d::ui::Text* former;
        cocos2d::ui::Layout* strike;
    };
    void fillRow(Row row, ClickHandler onClick, const ptc::chargepoint_entity& point);
    void buildPack(float centreX, float buttonX, const char* titleKey, cocos2d::ui::Button*& button,
                   cocos2d::ui::RichText*& price, cocos2d::ui::Text*& former, cocos2d::ui::Layout*& strike);

    cocos2d::ui::RichText* onePrice = nullptr;
    cocos2d::ui::RichText* tenPrice = nullptr;
    cocos2d::ui::RichElementImage* oneCoin = nullptr;
    cocos2d::ui::RichElementImage* tenCoin = nullptr;
    cocos2d::ui::RichElementText* onePriceText = nullptr;
    cocos2d::ui::RichElementText* tenPriceText = nullptr;
    cocos2d::ui::Layout* contentPanel = nullptr;
    cocos2d::ui::Button* oneButton = nullptr;
    cocos2d::ui::Button* tenButton = nullptr;
    cocos2d::ui::Text* oneFormer = nullptr;
    cocos2d::ui::Text* tenFormer = nullptr;
    cocos2d::ui::Layout* oneStrike = nullptr;
    cocos2d::ui::Layout* tenStrike = nullptr;
};
