// The save market's panel: the selected serial's cover, name, descriptions,
// price and the action buttons of its state.
#include "saves/SaveMarketLayer.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/Utils.h"
#include "renderer/CCImage.h"
#include "saves/SaveMarketParts.h"
#include "saves/SaveSerialItemLayout.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;
using save_market::kGold;
using save_market::kGrey;

namespace {

// Each button starts hidden in the first place of the row. layoutButtons decides which are visible
// and moves them; the default and try buttons are never moved and rely on this position.
Button* actionButton(const char* titleKey) {
    auto* button = Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                  Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // 267 rather than a full 304: the places of the row are 276 apart, and a
    // frame filled to its edge would lie over its neighbour. The last place
    // then ends where the description's frame does.
    button->setContentSize(Size(SaveMarketLayer::kButtonWidth, 128));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(32);
    button->setTitleColor(Color3B::WHITE);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(SaveMarketLayer::kFirstX, SaveMarketLayer::kRowY));
    button->setVisible(false);
    return button;
}

// Starts hidden and at a provisional position: layoutPrice measures the texts, places them and
// shows them.
cocos2d::ui::Text* greyText(int size, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", static_cast<float>(size));
    text->setTextColor(cocos2d::Color4B(kGrey));
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    text->setVisible(false);
    return text;
}

cocos2d::Label* wrappedLabel(float width, const Vec2& at) {
    auto* label = cocos2d::Label::createWithSystemFont("", "", 26);
    label->setTextColor(cocos2d::Color4B(kGrey));
    label->setMaxLineWidth(width);
    // A height of 0 lets the label grow with its text while the width stays fixed. Its content
    // height is then the height of the wrapped text, which layoutPrice and showContent read.
    label->setDimensions(width, 0);
    // Anchored at the top left, so longer text grows downwards from a fixed upper edge.
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(at);
    return label;
}

// The right edge holds only for a node anchored at its left side: x 1036 and width 80 give 1116. A
// text has to have its string before it is measured.
float right(const cocos2d::Node* node) { return node->getPositionX() + node->getContentSize().width; }

}  // namespace

// The order of adding is the drawing order: the frame goes in before the description view so that
// it lies behind it. All widgets must exist before showDetail runs, as it uses them without
// checks.
void SaveMarketLayer::buildPanel() {
    coverImage = AnyImageView::create();
    coverImage->ignoreContentAdaptWithSize(false);
    // The box is 16:9 and fixed, so covers of other sizes do not shift the name and texts beside
    // it.
    coverImage->setContentSize(Size(496, 279));
    coverImage->setAnchorPoint(Vec2::ZERO);
    coverImage->setPosition(Vec2(500, 688));
    addChild(coverImage);

    nameText = cocos2d::ui::Text::create("", "", 36);
    nameText->setAnchorPoint(Vec2::ZERO);
    nameText->setPosition(Vec2(1037, 930));
    addChild(nameText);

    buildPriceRows();

    frameImage = cocos2d::ui::ImageView::create("userinfoscene_basicinfo_bg.png", Widget::TextureResType::PLIST);
    frameImage->setScale9Enabled(true);
    frameImage->setCapInsets(cocos2d::Rect(4, 4, 2, 2));
    frameImage->ignoreContentAdaptWithSize(false);
    frameImage->setContentSize(Size(1330, 515));
    frameImage->setAnchorPoint(Vec2::ZERO);
    frameImage->setPosition(Vec2(500, 122));
    addChild(frameImage);

    descLabel = wrappedLabel(769, Vec2(1037, 912));
    addChild(descLabel);

    buildContentView();
    buildActionRow();
    buildEmptyView();
}

// The price, its coin and, when it differs, the full price struck through.
void SaveMarketLayer::buildPriceRows() {
    priceCaption = greyText(30, Vec2(0, 1), Vec2(1036, 791));
    priceCaption->setString(Utils::getString("save_price_lab"));
    priceText = greyText(30, Vec2(0, 1), Vec2(1036, 791));
    priceText->setTextColor(cocos2d::Color4B(kGold));
    coinIcon = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
    couponIcon = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    for (Widget* icon : {static_cast<Widget*>(coinIcon), static_cast<Widget*>(couponIcon)}) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        // The icons are anchored at mid-height, unlike the captions, which hang from their top
        // edge; layoutPrice makes up for the difference with its 15.
        icon->setPosition(Vec2(1036, 791));
        icon->setVisible(false);
    }
    originCaption = greyText(26, Vec2(0, 0.5f), Vec2(1036, 776));
    originCaption->setString(Utils::getString("orgin_lab"));
    originPriceText = greyText(26, Vec2(0, 0.5f), Vec2(1036, 776));
    strikeLine = cocos2d::ui::Layout::create();
    strikeLine->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strikeLine->setBackGroundColor(kGrey);
    // Anchored at its centre, so layoutPrice can put it on the middle of the price it crosses.
    strikeLine->setAnchorPoint(Vec2(0.5f, 0.5f));
    strikeLine->setVisible(false);
    for (Widget* row : std::vector<Widget*>{priceCaption, priceText, coinIcon, couponIcon, originCaption,
                                            originPriceText, strikeLine}) {
        addChild(row);
    }
}

// The long description: a text or a picture the keys scroll.
void SaveMarketLayer::buildContentView() {
    contentView = cocos2d::ui::ScrollView::create();
    contentView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    contentView->setScrollBarEnabled(true);
    contentView->setScrollBarColor(Color3B::WHITE);
    contentView->setInertiaScrollEnabled(true);
    contentView->setAnchorPoint(Vec2::ZERO);
    // Sits 20 inside the frame at the left and the bottom. The view is 475 high, so it ends at
    // 617, again 20 below the frame's upper edge at 637.
    contentView->setPosition(Vec2(520, 142));
    contentView->setContentSize(Size(1310, kContentHeight));
    // Without anything to scroll the view takes no focus; fitContent switches this for each
    // content.
    contentView->setFocusEnabled(false);
    // Down leads back to the view itself, so the focus does not leave it at the lower end.
    contentView->setDownFocusWidget(contentView);
    contentView->onFocusChanged = [this](Widget*, Widget* gained) {
        // Each time the view gains the focus, up is tied to the view again. onContentKey loosens
        // that tie at the top, and without this line it would stay loose for the next visit.
        if (gained == contentView) contentView->setUpFocusWidget(contentView);
    };
    contentLabel = wrappedLabel(1280, Vec2(10, kContentHeight));
    contentView->addChild(contentLabel);
    contentImage = AnyImageView::create(false);
    contentImage->setAnchorPoint(Vec2(0, 1));
    contentImage->setVisible(false);
    contentView->addChild(contentImage);
    addChild(contentView);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        // Only a key that scrolled, or was held at the lower end, is stopped here. Others go on,
        // so left, right and the last step up can still move the focus.
        if (onContentKey(static_cast<int>(key), false)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(contentView, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (onContentKey(key, true)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(contentView, pad);
}

void SaveMarketLayer::buildActionRow() {
    buyButton = actionButton("gameinfo_buy_lab");
    tryButton = actionButton("save_try_game_save");
    manageButton = actionButton("manager_save_lab");
    defaultButton = actionButton("setdefault_save_lab");
    giftButton = actionButton("gift_to_friend_lab");
    // Only the height matters in the end: layoutButtons sets the x whenever this button is
    // visible.
    giftButton->setPosition(Vec2(1735, kRowY));
    for (Button* button : {buyButton, tryButton, manageButton, defaultButton, giftButton}) addChild(button);
    for (Button* button : {buyButton, tryButton}) {
        button->onFocusChanged = [this, button](Widget*, Widget* gained) {
            // On the way from the list to these buttons the focus may have touched another row.
            // Its timer is stopped here, or the panel would change to that serial under the
            // button.
            if (gained == button) cancelPending();
        };
    }
}

void SaveMarketLayer::buildEmptyView() {
    // An empty market: a picture and a line, no buttons.
    auto* empty = cocos2d::ui::Layout::create();
    empty->setContentSize(Size(1330, 515));
    empty->setAnchorPoint(Vec2::ZERO);
    empty->setPosition(Vec2(500, 300));
    auto* picture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    picture->setPosition(Vec2(665, 300));
    empty->addChild(picture);
    auto* line = cocos2d::ui::Text::create(Utils::getString("savemarket_list_empty"), "", 30);
    line->setTextColor(cocos2d::Color4B(kGrey));
    // The line goes 40 below the picture's lower edge, whatever its height: a picture 200 high
    // puts it at 300 - 100 - 40 = 160.
    line->setPosition(Vec2(665, 300 - picture->getContentSize().height / 2 - 40));
    empty->addChild(line);
    empty->setVisible(false);
    emptyView = empty;
    addChild(empty);
}

// ----- the panel -----

void SaveMarketLayer::showDetail(int index, bool keepFocus) {
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    shownIndex = index;
    const ptc::serial_entity serial = serials[static_cast<size_t>(index)];
    if (serial.is_reddot() == 1) {
        readRedDot(index);
        // The dot goes at once, without waiting for the answer. The flag in the list is cleared
        // only when the report succeeds.
        if (cocos2d::Node* dot = cellChild(index, kTagRedDot)) dot->setVisible(false);
    }
    if (!serial.cp_img().empty()) {
        coverImage->loadImage(serial.cp_img(), nullptr, true);
    } else {
        coverImage->loadTexture("serial_default_bk.png", Widget::TextureResType::PLIST);
    }
    selectedSerialId = serial.id();
    nameText->setString(serial.name_for_user());
    // Set before layoutPrice, which places the price under this text and needs its new height.
    descLabel->setString(SaveSerialItemLayout::plainDescription(serial.short_desc()));
    showContent(SaveSerialItemLayout::plainDescription(serial.content()));
    layoutPrice(serial);
    layoutButtons(serial, index);

    if (!keepFocus) {
        // The old focus is cleared first. This and the choice below come after layoutButtons,
        // because the target depends on which buttons are visible now.
        if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::clearFocus(focused);
        // Try comes first, then buy, then manage if the serial is already the default. A bought
        // serial that is not yet the default leaves the focus on the default button.
        Widget* target = defaultButton;
        if (tryButton->isVisible()) target = tryButton;
        else if (buyButton->isVisible()) target = buyButton;
        else if (manageButton->isVisible() && !defaultButton->isVisible()) target = manageButton;
        FocusManager::setFocus(target);
    }
    buyButton->setTitleText(Utils::getString(serial.is_buy() == 1 ? "gameinfo_startgame_lab" : "gameinfo_buy_lab"));
    buyButton->addClickEventListener([this, index](cocos2d::Ref*) { openBuyDialog(index); });
}

void SaveMarketLayer::showContent(const std::string& content) {
    // Counted for texts as well as pictures, so any later content makes a picture still loading
    // out of date. If load 3 is running and the user moves on, the count is 4 and the answer of
    // load 3 is dropped.
    ++contentLoads;
    if (isPictureAddress(content)) {
        contentImage->setVisible(true);
        contentLabel->setVisible(false);
        const int load = contentLoads;
        contentImage->loadImage(
            content,
            // The view leaves the stage with this layer and then withdraws
            // its request: the completion never outlives the layer.
            [this, load](int status, const std::string& file) {
                if (status == 0 && load == contentLoads) onContentImageLoaded(file);
            },
            true);
        return;
    }
    contentImage->setVisible(false);
    contentLabel->setVisible(true);
    contentLabel->setString(content);
    const Size size = contentLabel->getContentSize();
    // The y is the upper edge within the inner container. A text 200 high hangs from 475, the top
    // of the view; one 900 high hangs from 900, the top of the larger container.
    contentLabel->setPosition(Vec2(10, std::max(size.height, kContentHeight)));
    fitContent(size.width, size.height);
}

void SaveMarketLayer::onContentImageLoaded(const std::string& file) {
    // The view shows the picture only once it is decoded, a frame or more
    // later: the size comes from the file it has just received.
    cocos2d::Image picture;
    // A file that cannot be decoded leaves the scroll size as it was.
    if (!picture.initWithImageFile(file)) return;
    const Size size(static_cast<float>(picture.getWidth()), static_cast<float>(picture.getHeight()));
    contentImage->setPosition(Vec2(0, std::max(size.height, kContentHeight)));
    fitContent(size.width, size.height);
}

// The container is never lower than the view, so short content stays at the top. Only content
// above 475 can be scrolled and focused: at 1200 down from the buy button leads here, at exactly
// 475 it does not.
void SaveMarketLayer::fitContent(float width, float height) {
    contentView->setInnerContainerSize(Size(width, std::max(height, kContentHeight)));
    // Comes after the new size, since the top position depends on the container's height.
    contentView->jumpToTop();
    const bool scrolls = height > kContentHeight;
    contentView->setFocusEnabled(scrolls);
    buyButton->setDownFocusWidget(scrolls ? contentView : nullptr);
}

// Returns true when the key is used up. The container's y runs from 475 - height at the top to 0
// at the bottom. For a height of 1200, down goes from -725 to -255 and then stops at 0; up goes
// from 0 to -470 and then to -725.
bool SaveMarketLayer::onContentKey(int key, bool gamepad) {
    const float height = contentView->getInnerContainerSize().height;
    if (height <= kContentHeight) return false;
    // Pad and keyboard number their keys separately, so the same number has to be read by its
    // source.
    const bool down = gamepad ? key == static_cast<int>(cocos2d::Controller::Key::BUTTON_DPAD_DOWN)
                              : key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW) ||
                                    key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DPAD_DOWN);
    const bool up = gamepad ? key == static_cast<int>(cocos2d::Controller::Key::BUTTON_DPAD_UP)
                            : key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW) ||
                                  key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DPAD_UP);
    if (!down && !up) return false;
    const float top = kContentHeight - height;
    const float y = contentView->getInnerContainerPosition().y;
    if (down) {
        // One step is 5 less than the view's height, so a strip of the old text stays in sight. At
        // the bottom the key still counts as used.
        contentView->setInnerContainerPosition(Vec2(0, std::min(y + kContentStep, 0.0f)));
        return true;
    }
    if (y <= top) {
        // At the top the key goes on and moves the focus out upwards.
        contentView->setUpFocusWidget(nullptr);
        return false;
    }
    contentView->setInnerContainerPosition(Vec2(0, std::max(y - kContentStep, top)));
    return true;
}

// Places the row from left to right, each piece starting at the right edge of the one before. The
// strings therefore have to be set before the positions that follow them.
void SaveMarketLayer::layoutPrice(const ptc::serial_entity& serial) {
    const ptc::chargepoint_entity& chargepoint = serial.chargepoint();
    const int price = shownPrice(chargepoint);
    priceText->setString(Utils::format("%d", price));
    // The description hangs from 912, so the caption starts 25 below its end: a text 60 high ends
    // at 852 and puts the caption at 827.
    priceCaption->setPosition(Vec2(1036, 887 - descLabel->getContentSize().height));
    const float y = priceCaption->getPositionY();
    priceText->setPosition(Vec2(right(priceCaption), y));
    // The caption's y is its top edge while the icon is placed by its middle; 15 is half of the
    // font size 30.
    coinIcon->setPosition(Vec2(right(priceText), y - 15));
    const bool onSale = serial.is_sale() == 1;
    for (Widget* widget : std::vector<Widget*>{priceCaption, priceText, coinIcon}) widget->setVisible(onSale);

    // Hidden first, so that the early return below leaves nothing over from the serial shown
    // before.
    for (Widget* widget : std::vector<Widget*>{originCaption, originPriceText, strikeLine, couponIcon}) {
        widget->setVisible(false);
    }
    // The full price is struck through when it differs from the price shown.
    if (!onSale || chargepoint.origin_gold() == price) return;
    const float rowY = y - 15;
    originCaption->setPosition(Vec2(right(coinIcon) + 5, rowY));
    originPriceText->setString(Utils::format("%d", chargepoint.origin_gold()));
    originPriceText->setPosition(Vec2(right(originCaption) + 2, rowY));
    const float width = originPriceText->getContentSize().width;
    // 8 wider than the number, so it stands out 4 on each side: a number 50 wide gets a line of
    // 58.
    strikeLine->setContentSize(Size(width + 8, 2));
    strikeLine->setPosition(Vec2(originPriceText->getPositionX() + width / 2, rowY));
    for (Widget* widget : std::vector<Widget*>{originCaption, originPriceText, strikeLine}) widget->setVisible(true);
    // Reached only when the two prices differ, so a coupon serial whose full price equals the
    // shown one has no icon.
    couponIcon->setVisible(chargepoint.buy_way() == "coupon");
    // Half the line's width leads from its centre to its end, and the icon follows 15 after that;
    // the line must have its size and position by now.
    couponIcon->setPosition(Vec2(strikeLine->getPositionX() + strikeLine->getContentSize().width / 2 + 15, rowY));
}

// Bought, not the default and on sale: default, manage, gift. Bought and the default: manage,
// gift. On sale and not bought: buy, gift, or try, buy, gift when a trial is offered.
void SaveMarketLayer::layoutButtons(const ptc::serial_entity& serial, int index) {
    // A serial that is not on sale counts as owned even without is_buy, so it gets the manage
    // button instead of a buy button.
    const bool owned = serial.is_buy() == 1 || serial.is_sale() == 0;
    defaultButton->setVisible(owned);
    manageButton->setVisible(owned);
    if (owned) manageButton->setPositionX(kSecondX);
    if (serial.is_default() == 1) {
        defaultButton->setVisible(false);
        manageButton->setPositionX(kFirstX);
    }
    giftButton->setVisible(serial.is_sale() == 1);
    if (giftButton->isVisible()) {
        giftButton->setPositionX(kThirdX);
        // With only one button before it, the gift button moves up to the second place; a trial
        // moves it back to the third below.
        if ((manageButton->isVisible() && !defaultButton->isVisible()) || serial.is_buy() == 0) {
            giftButton->setPositionX(kSecondX);
        }
    }
    buyButton->setVisible(!defaultButton->isVisible() && !manageButton->isVisible());
    // Needs the buy button's visibility from the line above. Exactly 300 seconds left is still
    // enough, and a time that was not sent offers no trial.
    tryButton->setVisible(serial.has_left_trial_time() && serial.left_trial_time() >= kMinTrialSeconds &&
                          buyButton->isVisible());
    if (tryButton->isVisible()) {
        buyButton->setPositionX(kSecondX);
        giftButton->setPositionX(kThirdX);
        tryButton->addClickEventListener([this, serial](cocos2d::Ref*) { onTryClicked(serial); });
    } else {
        buyButton->setPositionX(kFirstX);
    }
    // Set anew for each serial, replacing the listeners of the one before. Each keeps its own copy
    // of the serial, so a reload of the list does not pull it away.
    giftButton->addClickEventListener([this, serial](cocos2d::Ref*) { giftSerial(serial); });
    // The index may be out of date by the time the answer comes; onSetDefaultResult checks it
    // against the serial's id.
    defaultButton->addClickEventListener([this, serial, index](cocos2d::Ref*) { setDefaultSerial(serial, index); });
    manageButton->addClickEventListener([this, serial](cocos2d::Ref*) { openSaveScene(serial); });
}
