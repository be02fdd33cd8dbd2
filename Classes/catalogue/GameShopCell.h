#pragma once

#include <functional>
#include <string>

#include "api/records/commerce.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

// What the cells of the shop centre's lists have in common: the goods
// record they show, the selection frame that lights up while the cell is
// pressed or has the focus, and the parts of their price lines. A cell takes
// the focus and lets its touches through, so a drag that starts on a cell
// scrolls the list.
class GameShopCell : public cocos2d::ui::Layout {
public:
    static constexpr int kOwnedWeight = 3;
    static constexpr int kNewWeight = 1;
    static constexpr int kRecommendedWeight = 2;
    static constexpr const char* kNewBadge = "new_card_tick_flag_icon.png";
    static constexpr const char* kRecommendedBadge = "image/rec_icon.png";
    static constexpr const char* kCoin = "zerva_gcoin.png";
    static constexpr const char* kDefaultPicture = "image/zerva_default_image.png";
    static const cocos2d::Color3B kPriceYellow;
    static const cocos2d::Color3B kGrey;

    // Runs with (this cell, pressed) on every change of the press state.
    void setPressCallback(std::function<void(GameShopCell*, bool)> callback) { pressCallback = std::move(callback); }

    const ptc::goods_entity& getGoods() const { return goods; }
    cocos2d::ui::ImageView* getSelectionFrame() const { return selectionFrame; }
    cocos2d::ui::ImageView* getNewBadge() const { return newBadge; }
    cocos2d::ui::ImageView* getRecommendedBadge() const { return recommendedBadge; }

    // The goods with their price point marked owned.
    static ptc::goods_entity owned(ptc::goods_entity goods);

    // The coin price line of head and skin goods: none for goods not for
    // sale (a price below 0); the old price struck through only when there
    // is one (above 0) and it differs from the price.
    enum class PriceLine { None, Price, Discounted };
    static PriceLine priceLineOf(const ptc::chargepoint_entity& point);
    // "gameshop_nowprice" with the coins.
    static std::string coins(int gold);
    // Choosing head or skin goods: owned ones and those not for sale give
    // their toast, the others open their purchase dialog through `buy`.
    static void choose(const ptc::goods_entity& goods, const std::function<void()>& buy);

protected:
    GameShopCell() = default;

    // Size, focus and touch, the background and the selection frame.
    bool initCell(const cocos2d::Size& size, const cocos2d::Size& frameSize);
    // The two corner badges, 5 points in from the top-left corner; hidden.
    void addBadges();
    // The badge of a state (1 new, 2 recommended); true for owned goods.
    bool showBadgeOf(int typeWeight);
    void hideBadges();
    // Hands every purchase event of that name to `handler`; the listener
    // lives as long as the cell.
    void listenForPurchase(const std::string& event, std::function<void(cocos2d::EventCustom*)> handler);
    // The goods a purchase event announces, or null (an event without them).
    static const ptc::goods_entity* boughtGoods(cocos2d::EventCustom* event);

    static cocos2d::ui::Text* text(float fontSize, const cocos2d::Color3B& colour, const cocos2d::Vec2& anchor,
                                   const cocos2d::Vec2& position);
    static cocos2d::ui::ImageView* sheetPicture(const char* name, const cocos2d::Vec2& anchor,
                                                const cocos2d::Vec2& position);

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    ptc::goods_entity goods;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* selectionFrame = nullptr;
    cocos2d::ui::ImageView* newBadge = nullptr;
    cocos2d::ui::ImageView* recommendedBadge = nullptr;

private:
    void showPressed(bool pressed);

    std::function<void(GameShopCell*, bool)> pressCallback;
};
