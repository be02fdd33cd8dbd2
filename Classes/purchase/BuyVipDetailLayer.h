// The privileges of one membership tier on the VIP privileges page: a
// horizontally scrolling row of banner columns between two thin spacers.
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_shop.h"
#include "ui/WidgetsForward.h"

class BuyVipDetailLayer : public cocos2d::Layer {
public:
    // ownerButton: the tier's button (not retained), where left from the
    // first column leads.
    static BuyVipDetailLayer* create(cocos2d::ui::Widget* ownerButton);

    ~BuyVipDetailLayer() override;
    bool init() override;

    // Replaces the columns.
    void setData(std::vector<ptc::vip_permission_module_entity> columns);
    // Takes the focus from the tier button to the first banner.
    void focusFirstItem();

    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Widget* getFirstItem() const { return firstItem; }
    const std::vector<ptc::vip_permission_module_entity>& getModules() const { return modules; }

private:
    friend struct CreateNodeAccess;
    explicit BuyVipDetailLayer(cocos2d::ui::Widget* owner) : ownerButton(owner) {}

    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::ui::Widget* firstItem = nullptr;
    cocos2d::ui::Widget* ownerButton = nullptr;
    std::vector<ptc::vip_permission_module_entity> modules;
};
