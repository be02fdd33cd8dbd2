// Placeholder: the coupon's games or extras.
#include "purchase/CouponGameListScene.h"

#include <new>
#include <utility>

CouponGameListScene* CouponGameListScene::create(ptc::coupon_entity coupon) {
    return create(std::move(coupon), {});
}

CouponGameListScene* CouponGameListScene::create(ptc::coupon_entity coupon, std::vector<ptc::mod_entity> mods) {
    auto* scene = new (std::nothrow) CouponGameListScene();
    if (scene && scene->init()) {
        scene->coupon = std::move(coupon);
        scene->mods = std::move(mods);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
