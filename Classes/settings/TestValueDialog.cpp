/*
 * Builds three dialogs that differ only in their caption key and in the pair of UserProfile member
 * functions they hand to build. The row takes its starting value through the getter when it is
 * created. Only the sure button writes back, by having the row call the setter; the cancel button
 * just dismisses.
 */
#include "settings/TestValueDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

template <class D>
D* make() {
    return createNode<D>();
}

// x is the button's centre: 240 and 720 are the middles of the two halves of the 960 wide panel.
cocos2d::ui::Button* panelButton(const char* titleKey, float x) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString(titleKey));
    button->setPosition(Vec2(x, 50));
    return button;
}

} // namespace

// Meant to be the whole of a subclass's init: it calls Dialog::init itself and returns false when
// that or the row's creation fails.
bool TestValueDialog::build(const char* captionKey, TextInputLabItem::IntSetter setter,
                            TextInputLabItem::IntGetter getter) {
    if (!Dialog::init()) return false;
    setShadeType(2);
    setBackKeys({1005});

    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    panel->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(cocos2d::Color3B::BLACK);
    panel->setBackGroundColorOpacity(200);
    setContent(panel);

    auto* list = cocos2d::ui::ListView::create();
    list->setItemsMargin(5);
    list->ignoreContentAdaptWithSize(false);
    // 116 of the panel's 216 go to the list, hung from the top edge; the 100 left below hold the
    // buttons, centred at y 50.
    list->setContentSize(Size(kWidth, 116));
    row = TextInputLabItem::create(Utils::getString(captionKey), setter, getter);
    if (!row) return false;
    list->pushBackCustomItem(row);
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(kWidth / 2, kHeight));
    panel->addChild(list);

    auto* cancel = panelButton("common_cancel", 240);
    cancel->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(cancel);
    auto* sure = panelButton("common_sure", 720);
    // The captured list is a child of the same panel as this button, so it is there whenever the
    // button can be clicked.
    sure->addClickEventListener([this, list](cocos2d::Ref*) {
        // The cast passes over list items of another class. Saving comes before the dismissal
        // because the rows belong to this dialog.
        for (auto* item : list->getItems()) {
            if (auto* input = dynamic_cast<TextInputLabItem*>(item)) input->save();
        }
        dismissLater(this);
    });
    panel->addChild(sure);
    return true;
}

ReportTestSpeedDialog* ReportTestSpeedDialog::create() { return make<ReportTestSpeedDialog>(); }

bool ReportTestSpeedDialog::init() {
    return build("hidmenu_test_speed", &UserProfile::setCustomHackTestSpeed, &UserProfile::getCustomHackTestSpeed);
}

SetTestBitRateDialog* SetTestBitRateDialog::create() { return make<SetTestBitRateDialog>(); }

bool SetTestBitRateDialog::init() {
    return build("hidmenu_test_bitrate", &UserProfile::setCustomHackTestBitrate,
                 &UserProfile::getCustomHackTestBitrate);
}

SetTestFPSDialog* SetTestFPSDialog::create() { return make<SetTestFPSDialog>(); }

bool SetTestFPSDialog::init() {
    return build("hidmenu_test_fps", &UserProfile::setCustomHackTestFPS, &UserProfile::getCustomHackTestFPS);
}
