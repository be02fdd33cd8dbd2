#include "ninja/BuyNinjaSelectSkinDialog.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/BuyPlaygroudOrSubstituteDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

constexpr float kWidth = 1149;
constexpr float kHeight = 786;

cocos2d::ui::ImageView* spacer() {
    auto* gap = cocos2d::ui::ImageView::create("transparency_img.png", TextureResType::PLIST);
    gap->setScale9Enabled(true);
    gap->ignoreContentAdaptWithSize(false);
    gap->setContentSize(Size(38, 300));
    gap->setFocusEnabled(false);
    return gap;
}

// "orgin_lab" and the undiscounted price, struck through.
cocos2d::ui::Layout* struckPrice(int originGold) {
    const unsigned char* grey = ninja_looks::kStruckGrey;
    const cocos2d::Color4B colour(grey[0], grey[1], grey[2], 255);
    auto* holder = cocos2d::ui::Layout::create();
    auto* label = cocos2d::ui::Text::create(Utils::getString("orgin_lab"), "", 26);
    label->setTextColor(colour);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    holder->addChild(label);
    const float labelWidth = label->getContentSize().width;
    auto* number = cocos2d::ui::Text::create(Utils::format("%d", originGold), "", 26);
    number->setTextColor(colour);
    number->setAnchorPoint(Vec2::ZERO);
    number->setPosition(Vec2(labelWidth + 4, 0));
    holder->addChild(number);
    const float numberWidth = number->getContentSize().width;
    auto* strike = cocos2d::ui::Layout::create();
    strike->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strike->setBackGroundColor(Color3B(grey[0], grey[1], grey[2]));
    strike->setAnchorPoint(Vec2(0.5f, 0.5f));
    strike->setContentSize(Size(numberWidth + 8, 2));
    strike->setPosition(Vec2(static_cast<int>(number->getPositionX() + numberWidth / 2), 13));
    holder->addChild(strike);
    holder->setContentSize(Size(static_cast<int>(labelWidth + 8) + numberWidth, 26));
    return holder;
}

}  // namespace

BuyNinjaSelectSkinDialog* BuyNinjaSelectSkinDialog::create(cocos2d::Node* parent, ptc::ninja_entity* ninja) {
    if (!ninja) return nullptr;
    return createNode<BuyNinjaSelectSkinDialog>(parent, ninja);
}

BuyNinjaSelectSkinDialog::BuyNinjaSelectSkinDialog(cocos2d::Node* parent, ptc::ninja_entity* record)
    : Dialog(parent), parentNode(parent), ninja(record) {}

BuyNinjaSelectSkinDialog::~BuyNinjaSelectSkinDialog() { alive.end(); }

void BuyNinjaSelectSkinDialog::setCallback(std::function<void()> callback) { boughtCallback = std::move(callback); }

bool BuyNinjaSelectSkinDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = cocos2d::ui::Layout::create();
    content->setContentSize(Size(kWidth, kHeight));
    auto* background = cocos2d::ui::ImageView::create("dialog_content_background.png", TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    background->setTag(0);
    content->addChild(background);
    setContent(content);

    auto* titleBar = cocos2d::ui::ImageView::create("dialog_title_background.png", TextureResType::PLIST);
    titleBar->setScale9Enabled(true);
    titleBar->ignoreContentAdaptWithSize(false);
    titleBar->setContentSize(Size(kWidth, 77));
    titleBar->setAnchorPoint(Vec2::ZERO);
    titleBar->setPosition(Vec2(0, 683));
    content->addChild(titleBar);
    auto* title = cocos2d::ui::Text::create(Utils::getString("my_ninja_buyskin_btn_title"), "", 36);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(Vec2(kWidth / 2, 683 + 77.0f / 2));
    content->addChild(title);

    boughtCallback = [] {};

    listView = cocos2d::ui::ListView::create();
    listView->setAnchorPoint(Vec2(0.5f, 1));
    listView->setPosition(Vec2(kWidth / 2, 600));
    listView->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    listView->setScrollBarEnabled(false);
    content->addChild(listView);

    listView->pushBackCustomItem(spacer());
    const auto& skins = ninja->skins();
    for (size_t i = 0; i < skins.size(); ++i) {
        if (!ninja_looks::isSkinBuyable(skins[i])) continue;
        addSkinItem(skins[i], static_cast<int>(i));
    }
    const float width = std::min(kItemWidth * static_cast<float>(listView->getItems().size()) - 172, kListCap);
    listView->setContentSize(Size(width, 400));
    listView->pushBackCustomItem(spacer());

    cancelButton = ninja_looks::button("common_cancel", ninja_looks::Disabled::Picture);
    cancelButton->setAnchorPoint(Vec2(0.5f, 0));
    cancelButton->setPosition(Vec2(kWidth / 2, 49));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    content->addChild(cancelButton);
    return true;
}

void BuyNinjaSelectSkinDialog::addSkinItem(const ptc::ninja_skin_entity& skin, int index) {
    auto* item = cocos2d::ui::Layout::create();
    item->setContentSize(Size(kItemWidth, 400));
    item->setAnchorPoint(Vec2(0.5f, 0));
    item->setPosition(Vec2(124, 0));

    NinjaListItemLayout* card = NinjaListItemLayout::create(true, false);
    card->setAnchorPoint(Vec2(0.5f, 0));
    card->setPosition(Vec2(124, 100));
    card->addClickEventListener([this, card](cocos2d::Ref*) { onCardClicked(card); });
    card->setNinja(*ninja, index);
    item->addChild(card);

    const unsigned char* yellow = ninja_looks::kPriceYellow;
    auto* price = cocos2d::ui::RichText::create();
    price->setAnchorPoint(Vec2(0.5f, 0));
    price->setPosition(Vec2(124, 46));
    price->pushBackElement(cocos2d::ui::RichElementText::create(
        2, Color3B(yellow[0], yellow[1], yellow[2]), 255, Utils::format("%d", skin.chargepoint().gold()), "", 36));
    price->pushBackElement(cocos2d::ui::RichElementImage::create(6, Color3B::WHITE, 255, "image/zerva_gcoin.png"));
    item->addChild(price);
    listView->pushBackCustomItem(item);
    if (index == 0) FocusManager::setFocus(card);

    if (skin.chargepoint().gold() != skin.chargepoint().origin_gold()) {
        cocos2d::ui::Layout* struck = struckPrice(skin.chargepoint().origin_gold());
        struck->setAnchorPoint(Vec2(0.5f, 0));
        struck->setPosition(Vec2(124, 0));
        item->addChild(struck);
    }
}

void BuyNinjaSelectSkinDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    if (listView->getItems().size() == 2) {
        ToastManager::showKey("ninja_not_buy_skin_tips");
        dismissLater(this);
    }
}

void BuyNinjaSelectSkinDialog::onCardClicked(NinjaListItemLayout* card) {
    const ptc::ninja_entity picked = card->getNinjaWithSelectedSkin();
    BuyPlaygroudOrSubstituteDialog* buy = BuyPlaygroudOrSubstituteDialog::create(parentNode, picked.skin().chargepoint());
    if (!buy) return;
    const int skinId = picked.skin().skin_id();
    buy->setCallback([this, living = alive.share(), buy, skinId] {
        if (*living) onBought(buy, skinId);
    });
    buy->show();
}

void BuyNinjaSelectSkinDialog::onBought(BuyPlaygroudOrSubstituteDialog* buy, int skinId) {
    Utils::reportAction(121, Utils::format("skin_id=%d", skinId));
    // The opener may have loaded its record again while the buy dialog was
    // open: the skin is found by its id, not by where it stood.
    for (ptc::ninja_skin_entity& skin : ninja->mutable_skins()) {
        if (skin.skin_id() == skinId) {
            skin.set_valid_time(kBoughtValidTime);
            break;
        }
    }
    boughtCallback();
    dismissLater(this);
    dismissLater(buy);
}
