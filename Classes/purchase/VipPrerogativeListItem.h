// One row of the VIP privilege pages' list: the page's picture, and a focus
// frame while the row is focused or pressed. The preselected row takes the
// focus again once its picture has come.
#pragma once

#include "api/records/calls_shop.h"
#include "ui/UILayout.h"

class AnyImageView;

class VipPrerogativeListItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 370;
    static constexpr float kHeight = 145;
    static constexpr int kTagFocusFrame = 0;

    static VipPrerogativeListItem* create(ptc::vip_page_info_entity page, bool selected);

    ~VipPrerogativeListItem() override;
    bool init() override;

    const ptc::vip_page_info_entity& getPage() const { return page; }
    bool isSelected() const { return selected; }
    AnyImageView* getPicture() const { return picture; }

protected:
    friend struct CreateNodeAccess;
    VipPrerogativeListItem(ptc::vip_page_info_entity record, bool preselected)
        : page(std::move(record)), selected(preselected) {}

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    ptc::vip_page_info_entity page;
    bool selected = false;
    AnyImageView* picture = nullptr;
};
