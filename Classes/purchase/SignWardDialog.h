// Placeholder: the dialog that shows the coupons a purchase gained (title,
// text and coupons of the record); an empty dialog until the purchase pages
// build it.
#pragma once

#include "api/records/messages.h"
#include "ui/Dialog.h"

class SignWardDialog : public Dialog {
public:
    // Over the running scene; the caller shows it.
    static SignWardDialog* create(ptc::gain_coupon_entity coupons);

    const ptc::gain_coupon_entity& getCoupons() const { return coupons; }

private:
    explicit SignWardDialog(ptc::gain_coupon_entity gained) : Dialog(nullptr), coupons(std::move(gained)) {}

    ptc::gain_coupon_entity coupons;
};
