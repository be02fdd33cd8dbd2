#include "gamepad/SelectRepairDialog.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include <new>

using cocos2d::Vec2;

SelectRepairDialog* SelectRepairDialog::create() {
    return createNode<SelectRepairDialog>();
}

bool SelectRepairDialog::init() {
    if (!BigDialogMessage::init()) {
        return false;
    }
    setTitle(Utils::getString("controller_advanced_select_repair_type"));
    singleKeyButton = cocos2d::ui::Button::create("image/single_key_repair_normal.png",
                                                  "image/single_key_repair_select.png");
    allKeyButton = cocos2d::ui::Button::create("image/all_key_repair_normal.png", "image/all_key_repair_select.png");
    singleKeyButton->setAnchorPoint(Vec2::ZERO);
    allKeyButton->setAnchorPoint(Vec2::ZERO);
    singleKeyButton->setPosition(Vec2(170, 246));
    allKeyButton->setPosition(Vec2(612, 246));
    getContent()->addChild(singleKeyButton);
    getContent()->addChild(allKeyButton);

    auto* badge = cocos2d::ui::ImageView::create("image/key_repair_recommended.png");
    badge->setPosition(Vec2(240, 205));
    allKeyButton->addChild(badge);

    const auto tip = [this](const char* key, Vec2 at) {
        auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", 30);
        text->setAnchorPoint(Vec2(0, 1));
        text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        text->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
        text->setPosition(at);
        getContent()->addChild(text);
    };
    tip("controller_advanced_single_key_repair_tip", Vec2(182, 213));
    tip("controller_advanced_all_key_repair_tip", Vec2(629, 213));
    return true;
}
