// A row of the my-ninjas list: four cards (tags 1 to 4), hidden until
// setNinjas fills them.
#pragma once

#include <vector>

#include "api/records/ninja.h"
#include "ui/UILayout.h"

class NinjaListItemLayout;

class NinjaListHorItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr int kCards = 4;
    static constexpr float kPitch = 250;

    static NinjaListHorItemLayout* create();
    bool init() override;

    // Entry i fills and shows card i + 1 with its default skin; the other
    // cards keep their visibility.
    void setNinjas(std::vector<ptc::ninja_entity> ninjas);
    // Card 1 to 4.
    NinjaListItemLayout* cardAt(int tag) const;

protected:
    friend struct CreateNodeAccess;
    NinjaListHorItemLayout() = default;
};
