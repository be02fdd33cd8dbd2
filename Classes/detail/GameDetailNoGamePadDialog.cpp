/*
 * Fills a full-screen page with a row of focusable cards and acts on the one chosen. The dialog
 * builds the cards by index and gives each a click handler that carries this index to onCard,
 * which opens the shop, pushes the helper scene or starts the game. A card draws its own focus:
 * the press callbacks lead to showFocused, which swaps frames, colours and pictures. The index
 * ties together the card texts, the look of a card and its action, so the three must keep the same
 * order.
 */
#include "detail/GameDetailNoGamePadDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/HelperScene.h"
#include "platform/System.h"
#include "ui/AnyImageView.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
constexpr int kPadRB = 1016;
const Color4B kGrey(188, 188, 188, 255);
const Color3B kFocusGreen(32, 171, 54);
const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kTitleAt(212, 562);
const Vec2 kFocusedTitleAt(207, 562);
const Vec2 kTitleBackgroundAt(22, 525);
const Vec2 kFocusedTitleBackgroundAt(17, 525);
constexpr const char* kShopPicture = "image/gamedetail_nogamepad_1_normal.png";
constexpr const char* kShopQrCode = "image/zerva_taobao_qrcode.png";

struct CardContent {
    const char* title;
    const char* description;  // null: hidden
    const char* picture;      // null: hidden
};
// Read by card index, so the rows must stay in the order of the Index enum.
const CardContent kCards[] = {
    {"gamdedetail_nogamepad_item_title1", "gamedetail_nogamepad_desc_1", kShopPicture},
    {"gamdedetail_nogamepad_item_title2", "gamedetail_nogamepad_desc_2", "image/tvhelper_qrcode_icon.png"},
    {"gamdedetail_nogamepad_item_title3", nullptr, nullptr},
};

// Gives null when the sprite frame can't be made. Both frames of a card share the centre (265,
// 355), so the focused one grows evenly on all sides: 460 wide spans x 35 to 495, 530 wide spans 0
// to 530. The equal insets keep the corners from being stretched.
cocos2d::ui::Scale9Sprite* frame(const std::string& name, const Size& size, float inset, bool visible) {
    cocos2d::ui::Scale9Sprite* sprite = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(name);
    if (!sprite) return nullptr;
    sprite->setInsetLeft(inset);
    sprite->setInsetRight(inset);
    sprite->setInsetTop(inset);
    sprite->setInsetBottom(inset);
    sprite->setContentSize(size);
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(Vec2(265, 355));
    sprite->setVisible(visible);
    return sprite;
}

cocos2d::ui::Text* boxedText(const std::string& content, float fontSize, const Color4B& colour, const Size& size,
                             const Vec2& position) {
    auto* label = cocos2d::ui::Text::create(content, "", fontSize);
    // Without this the label would take its size from the string, and centring the text inside the
    // given box would have no effect.
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(size);
    label->setTextAreaSize(size);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setTextColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(position);
    return label;
}

}  // namespace

GameDetailNoGamePadTipsItem* GameDetailNoGamePadTipsItem::create(int index, std::string picture) {
    // init reads kCards with this index unchecked, so anything outside 0 to 2 has to be refused
    // before the card is built.
    if (index < kShop || index > kStartAnyway) return nullptr;
    return createNode<GameDetailNoGamePadTipsItem>(index, std::move(picture));
}

bool GameDetailNoGamePadTipsItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    const CardContent& content = kCards[index];

    normalFrame = frame("advset_item_bk.png", Size(460, 640), 5, true);
    focusedFrame = frame("adv_set_item_bk.png", Size(530, 710), 36, false);
    // showFocused switches both frames together, so a card lacking either one fails here.
    if (!normalFrame || !focusedFrame) return false;
    addChild(normalFrame);
    addChild(focusedFrame);

    titleBackground = cocos2d::ui::ImageView::create("gamedetail_title_bk_select.png", TextureResType::PLIST);
    titleBackground->ignoreContentAdaptWithSize(false);
    titleBackground->setContentSize(Size(380, 128));
    titleBackground->setAnchorPoint(Vec2::ZERO);
    titleBackground->setPosition(kTitleBackgroundAt);
    addChild(titleBackground);

    title = boxedText(Utils::getString(content.title), 30, Color4B::WHITE, Size(380, 76), kTitleAt);
    addChild(title);
    description = boxedText(content.description ? Utils::getString(content.description) : std::string(), 26, kGrey,
                            Size(543, 60), Vec2(265, 69));
    description->setVisible(content.description != nullptr);
    addChild(description);

    // The view is made for each card, since showFocused and the getter rely on the member. A card
    // without a picture loads the shop picture as a filler and keeps it hidden.
    pictureView = cocos2d::ui::ImageView::create(content.picture ? content.picture : kShopPicture);
    pictureView->ignoreContentAdaptWithSize(false);
    pictureView->setContentSize(Size(300, 300));
    pictureView->setAnchorPoint(Vec2(0.5f, 0));
    pictureView->setPosition(Vec2(265, 177));
    pictureView->setVisible(content.picture != nullptr);
    addChild(pictureView);

    // Just the start card gets these two nodes; on the others remotePicture and startButton stay
    // null, which callers have to check.
    if (index == kStartAnyway) {
        remotePicture = AnyImageView::create();
        remotePicture->ignoreContentAdaptWithSize(false);
        remotePicture->setContentSize(Size(404, 226));
        remotePicture->setAnchorPoint(Vec2(0.5f, 0));
        remotePicture->setPosition(Vec2(265, 226));
        addChild(remotePicture);
        if (!picture.empty()) remotePicture->loadImage(picture, nullptr, true);

        startButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", TextureResType::PLIST);
        startButton->setAnchorPoint(Vec2(0.5f, 0));
        startButton->setPosition(Vec2(265, 34));
        startButton->setTitleText(Utils::getString("gls_start_game"));
        startButton->setTitleFontSize(32);
        startButton->setTitleColor(Color3B::WHITE);
        // The card takes the focus; its button only shows it.
        startButton->setFocusEnabled(false);
        addChild(startButton);
    }

    // Has to follow the creation of the children: enabling a widget runs its normal press state,
    // and through it showFocused, which uses the frames, the title and its background.
    setEnabled(true);
    setTouchEnabled(true);
    setFocusEnabled(true);
    return true;
}

void GameDetailNoGamePadTipsItem::onPressStateChangedToNormal() { showFocused(false); }
void GameDetailNoGamePadTipsItem::onPressStateChangedToPressed() { showFocused(true); }
void GameDetailNoGamePadTipsItem::onPressStateChangedToDisabled() { showFocused(false); }

// Redraws the card from the flag alone, so repeated calls with the same value are harmless to the
// layout. Title and title background shift 5 to the left under focus (212 to 207, 22 to 17),
// matching the wider frame.
void GameDetailNoGamePadTipsItem::showFocused(bool focused) {
    if (!normalFrame) return;  // press states before init
    focusedFrame->setVisible(focused);
    normalFrame->setVisible(!focused);
    titleBackground->loadTexture(focused ? "gamedetail_title_bk_normal.png" : "gamedetail_title_bk_select.png",
                                 TextureResType::PLIST);
    titleBackground->setPosition(focused ? kFocusedTitleBackgroundAt : kTitleBackgroundAt);
    title->setPosition(focused ? kFocusedTitleAt : kTitleAt);
    title->setTextColor(focused ? Color4B(kFocusGreen) : Color4B::WHITE);
    // The shop card alone trades its picture for the QR code; the helper card shows its code in
    // both states.
    if (index == kShop) pictureView->loadTexture(focused ? kShopQrCode : kShopPicture);
    // The button never holds the focus, so its selected look has to be set by hand from the card's
    // state.
    if (startButton) startButton->setHighlighted(focused);
}

GameDetailNoGamePadDialog* GameDetailNoGamePadDialog::create(cocos2d::Node* parent, std::string picture,
                                                             std::function<void()> onStartAnyway) {
    return createNode<GameDetailNoGamePadDialog>(parent, std::move(picture), std::move(onStartAnyway));
}

// Builds the whole page under root and hands it to the dialog last. The horizontal positions
// derive from the visible width, while the vertical ones are fixed.
bool GameDetailNoGamePadDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({kPadB});
    setDismissOnTouchOutside(false);
    setShadeType(kShadeNone);

    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    root = cocos2d::ui::Layout::create();
    root->setContentSize(visible);
    root->setBackGroundImage("image/homepage_background.jpg");
    root->setBackGroundImageScale9Enabled(false);

    page_header::addKeyHints(root, {kPadA, kPadB, kPadRB});

    auto* headline = cocos2d::ui::RichText::create();
    headline->pushBackElement(
        cocos2d::ui::RichElementImage::create(6, Color3B::WHITE, 255, "image/recharge_phonecard_tipsicon.png"));
    headline->pushBackElement(cocos2d::ui::RichElementText::create(
        2, Color3B::WHITE, 255, Utils::getString("gamedetail_nogamepad_tips1"), "", 40));
    headline->setAnchorPoint(Vec2(0.5f, 0));
    headline->setPosition(Vec2(w / 2, 936));
    root->addChild(headline);

    auto* subLine = cocos2d::ui::Text::create(Utils::getString("gamedetail_nogamepad_tips2"), "", 30);
    subLine->setTextColor(kGrey);
    subLine->setAnchorPoint(Vec2(0.5f, 0));
    subLine->setPosition(Vec2(w / 2, 879));
    root->addChild(subLine);

    cardList = cocos2d::ui::ListView::create();
    cardList->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    cardList->setScrollBarEnabled(false);
    cardList->ignoreContentAdaptWithSize(false);
    // Wide enough for three cards without scrolling: 3 x 543 = 1629.
    cardList->setContentSize(Size(1650, 710));
    cardList->setAnchorPoint(Vec2(0.5f, 0));
    cardList->setPosition(Vec2(w / 2, 144));
    // TV boxes come without a shop to send the user to.
    for (int index = Utils::isTvBoxChannel() ? 1 : 0; index <= 2; ++index) {
        GameDetailNoGamePadTipsItem* card = GameDetailNoGamePadTipsItem::create(index, picture);
        if (!card) continue;
        auto onClick = [this, index](cocos2d::Ref*) { onCard(index); };
        card->addClickEventListener(onClick);
        // The start button takes touches itself, so it gets the same handler; a tap on it counts
        // as a tap on its card.
        if (cocos2d::ui::Button* start = card->getStartButton()) start->addClickEventListener(onClick);
        cardList->pushBackCustomItem(card);
    }
    root->addChild(cardList);
    setContent(root);
    return true;
}

// The shop and the helper leave this page open, so the user can come back and choose again; the
// start card is the one that closes it.
void GameDetailNoGamePadDialog::onCard(int index) {
    switch (index) {
    case GameDetailNoGamePadTipsItem::kShop:
        System::openShopPage();
        break;
    case GameDetailNoGamePadTipsItem::kPhoneHelper:
        // Pushed and not replaced: the scene with this page stays on the director's stack beneath
        // the helper.
        if (HelperScene* helper = HelperScene::create()) cocos2d::Director::getInstance()->pushScene(helper);
        break;
    default:
        startAnyway();
        break;
    }
}

// The continuation runs first and the page closes afterwards. With an empty continuation the page
// just closes.
void GameDetailNoGamePadDialog::startAnyway() {
    // The continuation may start a scene change that releases the page.
    retain();
    if (onStartAnyway) {
        // Called through a local copy, so the running callable doesn't depend on the member
        // staying unchanged.
        const std::function<void()> continuation = onStartAnyway;
        continuation();
    }
    dismiss();
    // Pairs with the retain above and may free the page, so no member may be touched after it.
    release();
}
