#include "purchase/VipPremissionModule.h"

#include <new>

#include "core/CreateNode.h"
#include "purchase/VipPremissionBanelItem.h"
#include "net/localserver/PageActionServices.h"

VipPremissionModule* VipPremissionModule::create(const ptc::vip_permission_module_entity& module,
                                                 cocos2d::ui::Widget* leftFocusWidget) {
    return createNode<VipPremissionModule>(module, leftFocusWidget);
}

VipPremissionModule::~VipPremissionModule() = default;

bool VipPremissionModule::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(static_cast<float>(module.width()), kHeight));
    const auto& slots = module.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const ptc::vip_permission_banel_entity record = slots[i];
        VipPremissionImageViewItem* banner = VipPremissionImageViewItem::create(record);
        if (!banner) continue;
        if (leftFocusWidget) banner->setLeftFocusWidget(leftFocusWidget);
        if (record.y() == 0) banner->setDownFocusWidget(cocos2d::ui::Widget::INVALIDP);
        // A skipped banner leaves its index free.
        banner->setTag(static_cast<int>(i));
        banner->addClickEventListener([record](cocos2d::Ref*) { PageActionServices::goAnyWhere(record.action(), record.param()); });
        addChild(banner);
    }
    return true;
}
