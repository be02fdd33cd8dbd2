// The frame around the VIP purchase dialog's price panel: a box with a
// notch in its top edge that points up at the selected card. It shows its
// focused look while it holds the focus or is pressed, its normal look
// otherwise; left and right never leave it, up leads back to the card.
#pragma once

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class DialogInfoBk : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 972;
    static constexpr float kHeight = 217;
    static constexpr float kEdgeHeight = 41;

    static DialogInfoBk* create();
    ~DialogInfoBk() override;
    bool init() override;

    // Moves the notch under the card; x 0 finds the card's centre from its
    // place on the screen. A null card only clears the up link; a centre at
    // or left of the frame's edge moves nothing.
    void setArrowTarget(cocos2d::ui::Widget* card, float x);

    cocos2d::ui::Widget* getTarget() const { return target; }
    cocos2d::ui::ImageView* getNormalNotch() const { return normalNotch; }
    cocos2d::ui::ImageView* getNormalLeft() const { return normalLeft; }
    cocos2d::ui::ImageView* getNormalRight() const { return normalRight; }
    cocos2d::ui::ImageView* getNormalBox() const { return normalBox; }
    cocos2d::ui::ImageView* getSelectNotch() const { return selectNotch; }
    cocos2d::ui::ImageView* getSelectBox() const { return selectBox; }
    bool showsFocusedLook() const;

protected:
    friend struct ::CreateNodeAccess;
    DialogInfoBk() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void showLook(bool focused);

    cocos2d::ui::ImageView* normalLeft = nullptr;
    cocos2d::ui::ImageView* normalNotch = nullptr;
    cocos2d::ui::ImageView* normalRight = nullptr;
    cocos2d::ui::ImageView* normalBox = nullptr;
    cocos2d::ui::ImageView* selectLeft = nullptr;
    cocos2d::ui::ImageView* selectNotch = nullptr;
    cocos2d::ui::ImageView* selectRight = nullptr;
    cocos2d::ui::ImageView* selectBox = nullptr;
    cocos2d::ui::Widget* target = nullptr;
};
