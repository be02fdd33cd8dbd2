/*
 * Fills the shared picture panel with a centred text and the fixed picture, then puts the focus on
 * the panel's confirm button.
 */
#include "gamepad/ZervaTaoBaoDialog.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/GamepadPageParts.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <new>

ZervaTaoBaoDialog* ZervaTaoBaoDialog::create(cocos2d::Node* parent) {
    return createNode<ZervaTaoBaoDialog>(parent);
}

bool ZervaTaoBaoDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    GamepadPageParts::PicturePanel parts =
        GamepadPageParts::makePicturePanel(this, Utils::getString("helper_down_helper_title2"));
    auto* text = cocos2d::ui::Text::create(Utils::getString("helper_taobaodialog_content"), "", 30);
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    // Anchored at its top centre, the text grows downwards from y 635 and to both sides of x 572
    // as the wording gets longer or takes more lines.
    text->setAnchorPoint(cocos2d::Vec2(0.5f, 1));
    text->setPosition(cocos2d::Vec2(572, 635));
    parts.panel->addChild(text);
    picture = parts.picture;
    picture->loadTexture(kPicture);
    confirm = parts.confirm;
    FocusManager::setFocus(confirm);
    return true;
}
