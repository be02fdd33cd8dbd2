// One of the daily lucky draw's three buttons (draw once, draw ten times,
// refresh) as the service describes it: server-drawn normal and pressed
// pictures, the price above (or a text when it has none) and an optional
// text below. The layout is only an anchor: its children sit around its
// centre point (1, 1).
#pragma once

#include <functional>

#include "api/records/ninja.h"
#include "core/CreateNode.h"
#include "ninja/NinjaStoreButtonPictures.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class NinjaStoreDailyLuckyButton : public cocos2d::ui::Layout {
public:
    enum Tag { kButton = 1005, kPrice = 1006, kTopText = 1007, kBottomText = 1008 };

    static NinjaStoreDailyLuckyButton* create(const ptc::turn_button_entity& record);
    bool init() override;

    // Takes a new record and rebuilds the button from it.
    void setRecord(const ptc::turn_button_entity& next);
    const ptc::turn_button_entity& getRecord() const { return record; }
    // Builds the children from the record (after they were removed).
    void updateView();
    cocos2d::ui::Button* getButton() const;

    std::function<void(cocos2d::Ref*)> clickCallback;

protected:
    friend struct ::CreateNodeAccess;
    explicit NinjaStoreDailyLuckyButton(const ptc::turn_button_entity& record) : record(record) {}

private:
    ptc::turn_button_entity record;
    NinjaStoreButtonPictures pictures;
};

// The flash behind the board: a large picture that turns slowly, shown only
// while a draw runs ("NINJASTORE_DAILYLUCK_TRUE_CHOU_START" to "..._END").
class NinjaStoreDailyLuckSplash : public cocos2d::ui::Layout {
public:
    static constexpr int kFlashTag = 101;

    static NinjaStoreDailyLuckSplash* create(const std::string& flashBgOne, const std::string& flashBgTwo);
    bool init() override;
    void onEnter() override;

    const std::string& getFlashBgTwo() const { return flashBgTwo; }

protected:
    friend struct ::CreateNodeAccess;
    NinjaStoreDailyLuckSplash(const std::string& one, const std::string& two) : flashBgOne(one), flashBgTwo(two) {}

private:
    std::string flashBgOne;
    std::string flashBgTwo;
};

// The draw's events between the page, its darts, its splash and its cards.
namespace daily_lucky {
constexpr char kRefresh[] = "NINJASTORE_DAILYLUCK_REFRESH";                   // no data
constexpr char kChouStart[] = "NINJASTORE_DAILYLUCK_TRUE_CHOU_START";         // no data
constexpr char kChouEnd[] = "NINJASTORE_DAILYLUCK_TRUE_CHOU_END";             // no data
constexpr char kOneRefresh[] = "NINJASTORE_DAILYLUCK_CHOU_ONE_REFRESH";       // ptc::turn_button_entity*
constexpr char kTenRefresh[] = "NINJASTORE_DAILYLUCK_CHOU_TEN_REFRESH";       // ptc::turn_button_entity*
constexpr char kRefreshEnd[] = "NINJASTORE_DAILYLUCK_REFRESH_END";            // ptc::NinjaStoreRefresh::response*
}  // namespace daily_lucky
