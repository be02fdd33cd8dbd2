// Placeholder: the coupon-gain dialog.
#include "purchase/SignWardDialog.h"

#include <new>

SignWardDialog* SignWardDialog::create(ptc::gain_coupon_entity coupons) {
    auto* dialog = new (std::nothrow) SignWardDialog(std::move(coupons));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
