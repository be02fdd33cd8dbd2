// The coupons and cards a check-in or a purchase has just gained: the gain's
// title and text and one row per coupon. A click on a row uses that coupon
// at once through the coupon use flow, with this dialog as its host; the
// dialog stays open meanwhile. "OK" closes it, "view" opens the cards and
// coupons page and closes it.
#pragma once

#include <vector>

#include "api/records/messages.h"
#include "purchase/CouponUseFlow.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// One gained coupon: its picture, title and text.
class SignWardDialogItemLayout : public cocos2d::ui::Layout {
public:
    static SignWardDialogItemLayout* create();
    ~SignWardDialogItemLayout() override;
    bool init() override;

    void setData(ptc::coupon_entity coupon);

    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getDescription() const { return description; }
    cocos2d::ui::ImageView* getSelectedBackground() const { return selectedBackground; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    SignWardDialogItemLayout() = default;

    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* description = nullptr;
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* selectedBackground = nullptr;
};

class SignWardDialog : public Dialog {
public:
    // Over the running scene; null on failure. The caller shows it.
    static SignWardDialog* create(const ptc::gain_coupon_entity& gain);

    ~SignWardDialog() override;
    void onEnter() override;
    bool init() override;

    // The coupon use flow with this dialog as its host.
    void useCardTick(ptc::coupon_entity coupon) { flow.useCardTick(std::move(coupon)); }
    void showUseCardDialog(ptc::coupon_entity coupon) { flow.showUseCardDialog(std::move(coupon)); }
    void exchangeCoupon(int userCouponId, int gameId) { flow.exchangeCoupon(userCouponId, gameId); }
    void getModListByCoupon(ptc::coupon_entity coupon) { flow.getModListByCoupon(std::move(coupon)); }

    const ptc::gain_coupon_entity& getCoupons() const { return gain; }
    const std::vector<ptc::mod_entity>& getModList() const { return flow.getModList(); }
    cocos2d::ui::ListView* getList() const { return list; }
    // The row of the index-th coupon, or null.
    SignWardDialogItemLayout* rowAt(size_t index) const;
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getViewButton() const { return viewButton; }

private:
    friend struct CreateNodeAccess;
    explicit SignWardDialog(ptc::gain_coupon_entity gained);

    static CouponUseFlow::Settings flowSettings(SignWardDialog* dialog);

    ptc::gain_coupon_entity gain;
    cocos2d::ui::Layout* contentLayout = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Button* viewButton = nullptr;
    // Last: it ends (and drops its answers) before the members it may use.
    CouponUseFlow flow;
};
