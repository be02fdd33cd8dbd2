// A prize of the daily lucky draw's board, on its slot of the ring: the
// background of its kind and level, the prize picture, stars or the clothes
// mark, the name and the service's frame. A dart passing over it enlarges
// it, a stopped dart shakes it until the dart explodes, and a refreshed
// board flips it over to its new prize.
#pragma once

#include "api/records/calls_shop.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

class NinjaStoreDailyLuckyDart;

class NinjaStoreDailyLuckyCard : public cocos2d::ui::Layout {
public:
    enum Tag { kInner = 1001, kFirstBadge = 2000 };
    static constexpr float kDartOverScale = 1.17f;

    static NinjaStoreDailyLuckyCard* create(const ptc::turntable_prize_entity& prize, int index);
    bool init() override;
    void onEnter() override;
    // Follows the darts over the card, every frame.
    void update(float dt) override;

    const ptc::turntable_prize_entity& getPrize() const { return prize; }
    // The card's turn about its vertical axis, in degrees, drawn as the
    // horizontal foreshortening of that turn (edge-on at 90 and 270).
    float getTurn() const { return turn; }
    void setTurn(float degrees);
    cocos2d::Node* getInner() const { return getChildByTag(kInner); }
    std::string getShownName() const;

    // The name as the bar shows it: at most 12 bytes, cut on a character
    // boundary.
    static std::string shortName(const std::string& name);

protected:
    friend struct ::CreateNodeAccess;
    NinjaStoreDailyLuckyCard(const ptc::turntable_prize_entity& prize, int index) : prize(prize), index(index) {}

private:
    void showPrize();
    void flip();
    // The dart over the card whose picture shows, if any.
    NinjaStoreDailyLuckyDart* shownDartOver() const;
    // The card already looks as the darts over it ask: the update would
    // change nothing.
    bool followsDarts() const;

    ptc::turntable_prize_entity prize;
    int index;
    float turn = 0;
    cocos2d::Vec2 homePosition;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* picture = nullptr;
    cocos2d::ui::ImageView* frame = nullptr;
    cocos2d::Label* name = nullptr;
};
