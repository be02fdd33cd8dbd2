// One column of privilege banners on the VIP privileges page, laid out as
// the server gave it: its width, and each banner's rectangle, picture and
// action. Left from the first column leads to the tier button; down from the
// bottom row leads nowhere.
#pragma once

#include "api/records/calls_shop.h"
#include "ui/UILayout.h"

class VipPremissionModule : public cocos2d::ui::Layout {
public:
    static constexpr float kHeight = 600;

    // leftFocusWidget (may be null, not retained): where left from any of
    // the column's banners goes.
    static VipPremissionModule* create(const ptc::vip_permission_module_entity& module,
                                       cocos2d::ui::Widget* leftFocusWidget);

    ~VipPremissionModule() override;
    bool init() override;

protected:
    friend struct CreateNodeAccess;
    VipPremissionModule(const ptc::vip_permission_module_entity& module, cocos2d::ui::Widget* leftFocusWidget)
        : module(module), leftFocusWidget(leftFocusWidget) {}

private:
    // Read only while init runs; each banner keeps its own copy.
    ptc::vip_permission_module_entity module;
    cocos2d::ui::Widget* leftFocusWidget = nullptr;
};
