#include "saves/UseTempSaveDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogPanel.h"
#include "saves/UseSaveDialog.h"
#include "ui/FocusManager.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

UseTempSaveDialog* UseTempSaveDialog::create(cocos2d::Node* parent, ptc::save_entity save, bool uploadFailed) {
    return createNode<UseTempSaveDialog>(parent, std::move(save), uploadFailed);
}

bool UseTempSaveDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({1005});

    const char* titleKey = uploadFailed ? "save_upload_faile_dialog_title" : "save_option_lab";
    content = DialogPanel::makeFrame(Size(1149, 786), Utils::getString(titleKey), 683);
    auto* message = cocos2d::ui::Text::create(Utils::getString("save_option_dialog_message"), "", 36);
    message->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    message->setAnchorPoint(Vec2(0.5f, 0));
    message->setPosition(Vec2(574.5f, 550));
    content->addChild(message);

    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setScrollBarEnabled(false);
    list->setContentSize(Size(744, 326));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(574.5f, 165));
    content->addChild(list);

    useOption = UseSaveDialogItemLayout::create(
        "usesave_dialog_copy_icon.png",
        Utils::getString(uploadFailed ? "save_upload_faile_item_title1" : "save_usetemp_save_item_title1"),
        Utils::getString(uploadFailed ? "save_upload_faile_item_content1" : "save_user_temp_save_item_content1"));
    deleteOption = UseSaveDialogItemLayout::create("usesave_dialog_del_icon.png",
                                                   Utils::getString("save_usesave_item_title2"),
                                                   Utils::getString("save_user_temp_save_item_content2"));
    list->pushBackCustomItem(useOption);
    list->pushBackCustomItem(deleteOption);
    setContent(content);
    FocusManager::setFocus(useOption);
    return true;
}

void UseTempSaveDialog::onEnter() {
    Dialog::onEnter();
    if (auto* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

void UseTempSaveDialog::setCallback(std::function<void(int)> chosen) {
    callback = std::move(chosen);
    useOption->addClickEventListener([this](cocos2d::Ref*) {
        if (callback) callback(kUse);
    });
    deleteOption->addClickEventListener([this](cocos2d::Ref*) {
        if (callback) callback(kDelete);
    });
}
