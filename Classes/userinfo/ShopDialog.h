// Placeholder: the coin purchase dialog of one head goods; a message with the goods' name until the purchase dialogs are built.
#pragma once

#include "api/records/commerce.h"
#include "ui/DialogMessage.h"

// Shown on the running scene. After a successful purchase the real dialog
// dispatches "updata_title_status" with a pointer to its goods record.
class ShopDialog : public DialogMessage {
public:
    static ShopDialog* create(ptc::goods_entity goods);

    bool init() override;

    const ptc::goods_entity& getGoods() const { return goods; }

private:
    explicit ShopDialog(ptc::goods_entity goods) : DialogMessage(nullptr), goods(std::move(goods)) {}

    ptc::goods_entity goods;
};
