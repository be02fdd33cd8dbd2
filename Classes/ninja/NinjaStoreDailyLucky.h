// The store's daily lucky draw: up to 16 prize cards on a ring around a
// centre panel, the darts that run over them, and three buttons below:
// draw once, draw ten times and refresh the board. The page only raises the
// buttons' events; the dart layer sends the requests, and the page takes
// the new buttons and pictures from the events that carry them.
#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace ptc {
class daily_lucky_entity;
}
class NinjaStoreDailyLuckyButton;
class NinjaStoreDailyLuckyDartLayout;

class NinjaStoreDailyLucky : public cocos2d::ui::Layout {
public:
    enum Tag { kBackground = 10, kSplash = 11, kCentre = 12, kForeground = 13, kFirstSlot = 20, kFirstCard = 40 };
    enum ButtonTag { kOneButton = 60, kTenButton = 61, kRefreshButton = 62 };

    static NinjaStoreDailyLucky* create(const std::string& json);
    bool init() override;

    // The centre of a slot of the ring (0..15, clockwise from the top left).
    static cocos2d::Vec2 slotCentre(int slot);

    NinjaStoreDailyLuckyButton* getButton(ButtonTag tag) const;
    NinjaStoreDailyLuckyDartLayout* getDarts() const;

protected:
    friend struct ::CreateNodeAccess;
    explicit NinjaStoreDailyLucky(std::string json) : json(std::move(json)) {}

private:
    void addSlots(const ptc::daily_lucky_entity& board);
    void addDrawButtons(const ptc::daily_lucky_entity& board);
    void listenForRefreshes();

    std::string json;
};
