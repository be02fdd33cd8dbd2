#include "purchase/BuyVipDetailLayer.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "purchase/VipPremissionModule.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

Widget* spacer() {
    auto* gap = cocos2d::ui::ImageView::create("transparency_img.png", Widget::TextureResType::PLIST);
    gap->setScale9Enabled(true);
    gap->ignoreContentAdaptWithSize(false);
    gap->setContentSize(Size(5, 5));
    gap->setFocusEnabled(false);
    return gap;
}

}  // namespace

BuyVipDetailLayer* BuyVipDetailLayer::create(Widget* ownerButton) {
    return createNode<BuyVipDetailLayer>(ownerButton);
}

BuyVipDetailLayer::~BuyVipDetailLayer() = default;

bool BuyVipDetailLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(Size(1360, 830));
    listView = cocos2d::ui::ListView::create();
    listView->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    listView->setItemsMargin(10);
    listView->setPullMargin(90);
    listView->setScrollBarEnabled(false);
    listView->setClippingEnabled(true);
    listView->setBounceEnabled(false);
    listView->ignoreContentAdaptWithSize(false);
    listView->setContentSize(Size(1314, 610));
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setPosition(Vec2(29, 62));
    addChild(listView);
    return true;
}

void BuyVipDetailLayer::setData(std::vector<ptc::vip_permission_module_entity> columns) {
    modules = std::move(columns);
    listView->removeAllItems();
    firstItem = nullptr;
    listView->pushBackCustomItem(spacer());
    for (size_t i = 0; i < modules.size(); ++i) {
        VipPremissionModule* column = VipPremissionModule::create(modules[i], i == 0 ? ownerButton : nullptr);
        if (!column) continue;
        column->setAnchorPoint(Vec2::ZERO);
        if (i == 0) firstItem = dynamic_cast<Widget*>(column->getChildByTag(0));
        listView->pushBackCustomItem(column);
    }
    listView->pushBackCustomItem(spacer());
}

void BuyVipDetailLayer::focusFirstItem() {
    if (ownerButton) FocusManager::clearFocus(ownerButton);
    FocusManager::setFocus(firstItem);
}
