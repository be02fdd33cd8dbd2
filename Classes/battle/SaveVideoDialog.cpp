#include "battle/SaveVideoDialog.h"

#include <algorithm>
#include <new>
#include <utility>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "battle/BattleParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kWidth = 1149;
constexpr float kHeight = 786;
const cocos2d::Color3B kTipColour(188, 188, 188);
constexpr int kGamepadB = 1005;
// Both buttons; the save button grows upwards by the price row.
const Size kButtonSize(303, 90);
// The price's bottom stands this far under the top of the title's row, and
// its top as far under the save button's top edge.
constexpr float kPriceInset = 20;

cocos2d::Label* addText(cocos2d::Node* parent, const std::string& text, int size, const Vec2& at, const Vec2& anchor) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", static_cast<float>(size));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

cocos2d::ui::Button* addButton(cocos2d::Node* parent, const std::string& title, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(kButtonSize);
    button->setTitleText(title);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setTitleFontSize(36);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

}  // namespace

SaveVideoDialog* SaveVideoDialog::create(cocos2d::Node* parent, std::string videoName, int goldCost) {
    return createNode<SaveVideoDialog>(parent, std::move(videoName), goldCost);
}

bool SaveVideoDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys(std::set<int>{kGamepadB});
    panelLayout = cocos2d::ui::Layout::create();
    panelLayout->setContentSize(Size(kWidth, kHeight));
    setContent(panelLayout);

    battle::addNinePatch(panelLayout, "dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO);
    battle::addNinePatch(panelLayout, "dialog_title_background.png", Size(kWidth, 77), Vec2(0, 683));
    addText(panelLayout, Utils::getString("save_fight_video"), 36, Vec2(kWidth / 2, 683 + 77 / 2.0f),
            Vec2(0.5f, 0.5f));
    addText(panelLayout, Utils::getString("save_fight_video_name_tip"), 36, Vec2(574.5f, 574), Vec2(0.5f, 0));

    nameInput = TextInput::create(true);
    nameInput->setContentSize(Size(943, 75));
    nameInput->setAnchorPoint(Vec2(0.5f, 0));
    nameInput->setPosition(Vec2(574.5f, 425));
    nameInput->setFocusEnabled(true);
    nameInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    nameInput->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    nameInput->setFontSize(36);
    nameInput->setMaxLengthEnabled(true);
    nameInput->setMaxLength(kNameLimit);
    nameInput->setString(videoName);
    panelLayout->addChild(nameInput);

    addText(panelLayout, Utils::getString("gamevideo_name_long_tips_1"), 26, Vec2(1046, 399), Vec2(1, 0))
        ->setColor(kTipColour);
    addText(panelLayout, Utils::getString("save_fight_video_hold_time_tip"), 26, Vec2(574.5f, 314), Vec2(0.5f, 0))
        ->setColor(kTipColour);

    cancelButton = addButton(panelLayout, Utils::getString("common_cancel"), Vec2(247, 112));
    saveButton = addButton(panelLayout, Utils::getString("save_fight_video_save"), Vec2(607, 112));
    addPriceBadge();
    if (cancelCallback) cancelButton->addClickEventListener(cancelCallback);
    saveButton->addClickEventListener([this](cocos2d::Ref*) { onSave(); });
    return true;
}

void SaveVideoDialog::addPriceBadge() {
    auto* badge = cocos2d::ui::Layout::create();
    auto* price = cocos2d::Label::createWithSystemFont(Utils::format("%d", goldCost), "", 30);
    auto* gold = cocos2d::Sprite::createWithSpriteFrameName("number_g.png");
    const Size priceSize = price->getContentSize();
    const Size goldSize = gold ? gold->getContentSize() : Size::ZERO;
    const Size size(priceSize.width + goldSize.width, std::max(priceSize.height, goldSize.height));
    badge->setContentSize(size);
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(Vec2(0, size.height / 2));
    badge->addChild(price);
    if (gold) {
        gold->setAnchorPoint(Vec2(1, 0.5f));
        gold->setPosition(Vec2(size.width, size.height / 2));
        badge->addChild(gold);
    }
    // The price stands inside the button, over its title: the button is
    // taller by the price's row, and its title stays where the cancel
    // button's stands, so the two read level.
    saveButton->setContentSize(Size(kButtonSize.width, kButtonSize.height + size.height));
    saveButton->getTitleRenderer()->setPosition(Vec2(kButtonSize.width / 2, kButtonSize.height / 2));
    badge->setAnchorPoint(Vec2(0.5f, 0));
    badge->setPosition(Vec2(kButtonSize.width / 2, kButtonSize.height - kPriceInset));
    saveButton->addChild(badge);
}

void SaveVideoDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(nameInput);
}

void SaveVideoDialog::setCancelCallback(std::function<void(cocos2d::Ref*)> callback) {
    cancelCallback = std::move(callback);
    if (cancelButton) cancelButton->addClickEventListener(cancelCallback);
}

void SaveVideoDialog::setSaveCallback(std::function<void(std::string)> callback) {
    saveCallback = std::move(callback);
    if (saveButton) saveButton->addClickEventListener([this](cocos2d::Ref*) { onSave(); });
}

void SaveVideoDialog::onSave() {
    if (requestInFlight) return;
    std::string name = nameInput->getString();
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    videoName = name;
    if (videoName.empty()) {
        ToastManager::showKey("gamevideo_joinselection_tips");
        return;
    }
    if (saveCallback) saveCallback(videoName);
}
