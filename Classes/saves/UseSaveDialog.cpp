#include "saves/UseSaveDialog.h"

#include <climits>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/ListScroll.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kPadB = 1005;

ImageView* lineBackground(const char* frame, const Size& size) {
    auto* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(372, 91.5f));
    return image;
}

}  // namespace

UseSaveDialogItemLayout* UseSaveDialogItemLayout::create(std::string iconName, std::string title,
                                                         std::string explanation) {
    return createNode<UseSaveDialogItemLayout>(std::move(iconName), std::move(title), std::move(explanation));
}

bool UseSaveDialogItemLayout::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(Size(kWidth, kHeight));
    normalBackground = lineBackground("advset_item_bk.png", Size(674, 138));
    addChild(normalBackground);
    // The frame is painted at its picture's edge: at the plate's size it
    // stands on the line, inside the list, and not over the next line.
    highlightBackground = lineBackground("adv_set_item_bk.png", Size(674, 138));
    highlightBackground->setVisible(false);
    addChild(highlightBackground);
    icon = ImageView::create(iconName, Widget::TextureResType::PLIST);
    icon->setAnchorPoint(Vec2::ZERO);
    icon->setPosition(Vec2(105, 48.5f));
    addChild(icon);
    titleText = cocos2d::ui::Text::create(title, "", 36);
    titleText->setAnchorPoint(Vec2::ZERO);
    titleText->setPosition(Vec2(253, 98.5f));
    addChild(titleText);
    explanationText = cocos2d::ui::Text::create(explanation, "", 26);
    explanationText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    explanationText->setAnchorPoint(Vec2::ZERO);
    explanationText->setPosition(Vec2(253, 47.5f));
    addChild(explanationText);
    setTouchEnabled(true);
    setFocusEnabled(true);
    setSwallowTouches(true);
    return true;
}

void UseSaveDialogItemLayout::onPressStateChangedToNormal() {
    if (!normalBackground) return;
    normalBackground->setVisible(true);
    highlightBackground->setVisible(false);
    setLocalZOrder(0);
}

void UseSaveDialogItemLayout::onPressStateChangedToPressed() {
    if (!normalBackground) return;
    normalBackground->setVisible(false);
    highlightBackground->setVisible(true);
    setLocalZOrder(INT_MAX);
}

UseSaveDialog* UseSaveDialog::create(cocos2d::Node* parent, ptc::save_entity save, bool canCopy) {
    return createNode<UseSaveDialog>(parent, std::move(save), canCopy);
}

bool UseSaveDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    content = DialogPanel::makeFrame(Size(1149, 786), Utils::getString("save_option_lab"), 683);
    auto* message = cocos2d::ui::Text::create(Utils::getString("save_option_dialog_message"), "", 36);
    message->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    message->setAnchorPoint(Vec2(0.5f, 0));
    message->setPosition(Vec2(574.5f, 619));
    content->addChild(message);

    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setScrollBarEnabled(false);
    list->setContentSize(Size(744, 569));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(574.5f, 43.5f));
    content->addChild(list);
    // Four lines stand taller than the list: the last comes up by the wheel
    // and as the keys reach it, never left under the list's lower edge.
    list_scroll::followWheel(list, UseSaveDialogItemLayout::kHeight / 2);
    list_scroll::followFocus(list);

    auto line = [list](const char* iconName, const char* titleKey, const char* explanationKey) {
        auto* item = UseSaveDialogItemLayout::create(iconName, Utils::getString(titleKey), Utils::getString(explanationKey));
        list->pushBackCustomItem(item);
        return item;
    };
    useOption = line("usesave_dialog_usesave_icon.png", "save_usesave_item_title1", "save_usersave_item_content1");
    remarkOption = line("set_save_remark_icon.png", "save_usesave_item_remark_title", "save_usersave_item_remark_content");
    deleteOption = line("usesave_dialog_del_icon.png", "save_usesave_item_title2", "save_usersave_item_content2");
    if (canCopy) {
        copyOption = line("usesave_dialog_copy_icon.png", "save_usesave_item_title3", "save_usersave_item_content3");
    }
    setContent(content);
    FocusManager::setFocus(useOption);
    return true;
}

void UseSaveDialog::onEnter() {
    Dialog::onEnter();
    if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

void UseSaveDialog::setCallback(std::function<void(int)> chosen) {
    callback = std::move(chosen);
    auto bind = [this](UseSaveDialogItemLayout* option, int value) {
        if (!option) return;
        option->addClickEventListener([this, value](cocos2d::Ref*) {
            if (callback) callback(value);
        });
    };
    bind(useOption, kUse);
    bind(remarkOption, kRemark);
    bind(deleteOption, kDelete);
    bind(copyOption, kCopy);
}

UseSaveDialogItemLayout* UseSaveDialog::getOption(int choice) const {
    switch (choice) {
        case kUse: return useOption;
        case kRemark: return remarkOption;
        case kDelete: return deleteOption;
        case kCopy: return copyOption;
        default: return nullptr;
    }
}
