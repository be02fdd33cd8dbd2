// Placeholder: the games or extras a coupon can buy; an empty page until its subsystem builds it.
#pragma once

#include <vector>

#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "ui/ZervaScene.h"

class CouponGameListScene : public ZervaScene {
public:
    static CouponGameListScene* create(ptc::coupon_entity coupon);
    static CouponGameListScene* create(ptc::coupon_entity coupon, std::vector<ptc::mod_entity> mods);

    const ptc::coupon_entity& getCoupon() const { return coupon; }
    const std::vector<ptc::mod_entity>& getMods() const { return mods; }

private:
    CouponGameListScene() = default;

    ptc::coupon_entity coupon;
    std::vector<ptc::mod_entity> mods;
};
