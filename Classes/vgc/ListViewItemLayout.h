#pragma once

#include "vgc/LayoutRows.h"

// One row of the layouts page: selecting it makes its layout the one in
// use; a press shows the selection frame around it.
class ListViewItemLayout : public VgcLayoutRow {
public:
    static constexpr float kWidth = 465.0f;
    static constexpr float kHeight = 83.4f;

    static ListViewItemLayout* create();
    // The maker the page's shared list routines build rows with.
    static VgcLayoutRow* make() { return create(); }

    bool init() override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onClick() override;

private:
    cocos2d::ui::ImageView* selectFrame = nullptr;
};
