// Placeholder: the skin purchase, a message naming the skin and a close button.
#include "userinfo/ShopSkipDialog.h"

#include <new>

#include "core/Utils.h"

ShopSkipDialog* ShopSkipDialog::create(ptc::goods_entity goods) {
    auto* dialog = new (std::nothrow) ShopSkipDialog(std::move(goods));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ShopSkipDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(goods.goods_info().skin_name());
    addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { dismiss(); }, true);
    return true;
}
