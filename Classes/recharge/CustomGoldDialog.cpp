#include "recharge/CustomGoldDialog.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogClose.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const cocos2d::Color3B kGrey(188, 188, 188);

cocos2d::ui::ImageView* sheetPicture(const std::string& frame, const Size& size, const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(at);
    return image;
}

cocos2d::ui::Button* dialogButton(const std::string& key, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(303, 128));
    button->setTitleText(Utils::getString(key));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(at);
    return button;
}

cocos2d::ui::Text* centredText(const std::string& key, int size, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", static_cast<float>(size));
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(at);
    return text;
}

}  // namespace

CustomGoldDialog::CustomGoldDialog(cocos2d::Node* parent, std::string text, int unit)
    : Dialog(parent), explanation(std::move(text)), paymentUnit(unit) {}

CustomGoldDialog* CustomGoldDialog::create(cocos2d::Node* parent, std::string explanation, int paymentUnit) {
    return createNode<CustomGoldDialog>(parent, std::move(explanation), paymentUnit);
}

bool CustomGoldDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);

    panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(kWidth, kHeight));
    panel->addChild(sheetPicture("dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO));
    panel->addChild(sheetPicture("dialog_title_background.png", Size(kWidth, 77), Vec2(0, kHeight - 77)));
    panel->addChild(centredText("custom_recharge_gold_dialog_title", 40, Vec2(kWidth / 2, kHeight - 38.5f)));
    panel->addChild(centredText("custom_recharge_gold_dialog_message", 36, Vec2(573, 582)));

    input = TextInput::create(true);
    input->setContentSize(Size(248, 65));
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(Vec2(414, 436));
    input->setFontSize(30);
    input->setInputType(1);
    input->setTextColor(cocos2d::Color4B::WHITE);
    panel->addChild(input);
    goldIcon = cocos2d::ui::ImageView::create("zerva_gcoin.png", Widget::TextureResType::PLIST);
    goldIcon->setAnchorPoint(Vec2::ZERO);
    goldIcon->setPosition(Vec2(677, 446));
    panel->addChild(goldIcon);

    explanationLine = cocos2d::ui::RichText::create();
    explanationLine->pushBackElement(cocos2d::ui::RichElementImage::create(
        0, cocos2d::Color3B::WHITE, 255, "image/recharge_phonecard_tipsicon.png"));
    explanationLine->pushBackElement(
        cocos2d::ui::RichElementText::create(1, kGrey, 255, " " + explanation, "", 26));
    explanationLine->formatText();
    explanationLine->setAnchorPoint(Vec2(0, 0.5f));
    explanationLine->setPosition(Vec2(421, 385));
    panel->addChild(explanationLine);

    cancelButton = dialogButton("common_cancel", Vec2(267, 101));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { closeAfterThisHandler(this); });
    panel->addChild(cancelButton);
    confirmButton = dialogButton("recharge_now_btn_title", Vec2(586, 101));
    panel->addChild(confirmButton);
    setContent(panel);
    return true;
}

void CustomGoldDialog::setConfirmCallback(std::function<void(std::string)> callback) {
    if (!input || !confirmButton) return;
    confirmCallback = std::move(callback);
    confirmButton->addClickEventListener([this](cocos2d::Ref*) {
        if (confirmCallback) confirmCallback(input->getString());
    });
}
