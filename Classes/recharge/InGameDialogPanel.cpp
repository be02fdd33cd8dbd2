#include "recharge/InGameDialogPanel.h"

#include "2d/CCLabel.h"
#include "core/Utils.h"
#include "ui/Dialog.h"
#include "ui/DialogPanel.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"

namespace InGameDialogPanel {

cocos2d::ui::Layout* build(Dialog* dialog, const cocos2d::Size& size, float titleBarBottom) {
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setBackKeys({ZervaScene::kKeyB});
    auto* content = cocos2d::ui::Layout::create();
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(size);
    dialog->setContent(content);
    content->addChild(DialogPanel::ninePatch("dialog_content_background.png", size));
    auto* titleBar = DialogPanel::ninePatch("dialog_title_background.png", cocos2d::Size(size.width, kTitleBarHeight));
    titleBar->setPosition(cocos2d::Vec2(0, titleBarBottom));
    content->addChild(titleBar);
    auto* title = cocos2d::Label::createWithSystemFont(Utils::getString("game_menu_move_game_no_money"), "", 36);
    title->setPosition(cocos2d::Vec2(size.width / 2, titleBarBottom + kTitleBarHeight / 2));
    content->addChild(title);
    return content;
}

}  // namespace InGameDialogPanel
