// Placeholder: the head goods purchase, a message naming the goods and a close button.
#include "userinfo/ShopDialog.h"

#include <new>

#include "core/Utils.h"

ShopDialog* ShopDialog::create(ptc::goods_entity goods) {
    auto* dialog = new (std::nothrow) ShopDialog(std::move(goods));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ShopDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(goods.goods_info().name());
    addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { dismiss(); }, true);
    return true;
}
