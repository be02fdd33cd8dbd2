#pragma once

#include <vector>

#include "api/records/all.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class CountInfoItem;

// The profile page's status block: the player's counts in columns of five,
// one of which ("current status") tells whether he is online or playing.
class CountInfoLayout : public cocos2d::ui::Layout {
public:
    static constexpr char kStatusFlag[] = "current status";

    static CountInfoLayout* create();
    bool init() override;

    void setItems(const std::vector<ptc::info_entity>& records);
    // The online-status item, null until setItems has found one.
    CountInfoItem* getStatusItem() const { return statusItem; }
    const std::vector<CountInfoItem*>& getItems() const { return items; }
    void applySkin(const ptc::skin& skin);

private:
    CountInfoItem* statusItem = nullptr;
    std::vector<CountInfoItem*> items;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::ImageView* titleImage = nullptr;
};
