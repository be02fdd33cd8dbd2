/*
 * Builds the configured texts, pictures and buttons that the invitation rows and dialogs add to
 * their own trees, and runs the common ending of a successful request. The builders return widgets
 * without a parent, so the caller has to add them to a node.
 */
#include "profile/InviteParts.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/ButtonPlate.h"
#include "ui/Dialog.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace invite_parts {

cocos2d::ui::Text* text(const std::string& value, float size, const Vec2& anchor, const Vec2& position,
                        const cocos2d::Color4B& colour) {
    cocos2d::ui::Text* label = cocos2d::ui::Text::create(value, "", size);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

cocos2d::ui::ImageView* sheetPicture(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    cocos2d::ui::ImageView* picture = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    return picture;
}

cocos2d::ui::Button* dialogButton(const std::string& titleKey, const Vec2& position) {
    cocos2d::ui::Button* button =
        cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    // The picture is narrower than most titles at 36 points.
    button_plate::fitToTitle(button, {200, 80, 30});
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(position);
    return button;
}

// Dismissing comes last, so the dialog is not used here afterwards. The event carries no data: a
// listener such as InviteScene asks the server for the new figures itself.
void announceSuccess(Dialog* dialog, const std::string& toastKey) {
    ToastManager::showKey(toastKey);
    ui_thread::dispatch(kExchangeSuccessEvent);
    dialog->dismiss();
}

}  // namespace invite_parts
