// Placeholder: the skin purchase dialog of one skin goods; a message with the skin's name until the purchase dialogs are built.
#pragma once

#include "api/records/commerce.h"
#include "ui/DialogMessage.h"

// Shown on the running scene. After a successful purchase the real dialog
// dispatches "updata_skip_status" with a pointer to its goods record.
class ShopSkipDialog : public DialogMessage {
public:
    static ShopSkipDialog* create(ptc::goods_entity goods);

    bool init() override;

    const ptc::goods_entity& getGoods() const { return goods; }

private:
    explicit ShopSkipDialog(ptc::goods_entity goods) : DialogMessage(nullptr), goods(std::move(goods)) {}

    ptc::goods_entity goods;
};
