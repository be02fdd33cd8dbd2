/*
 * Stacks the layers of a tile once in init() and fills them in setData(), which uses those layers
 * unchecked and so must come after init(). The press handlers switch a frame at the bottom of the
 * stack on and off. Whether the skin is owned decides between the price with its coin and the
 * status text, and the picture is cropped again whenever its texture changes.
 */
#include "ninja/NinjaSkinItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

ImageView* panel(const std::string& picture, TextureResType type, const Size& size, Vec2 anchor, Vec2 position) {
    auto* image = ImageView::create(picture, type);
    image->setScale9Enabled(true);
    // With this flag left on, the widget would take the texture's own size instead of the one set
    // next.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

}  // namespace

NinjaSkinItem* NinjaSkinItem::create() {
    return createNode<NinjaSkinItem>();
}

bool NinjaSkinItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kSide, kSide));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches also go on to the nodes behind the tile, so a container can still react to a drag
    // that begins here.
    setSwallowTouches(false);

    // Added first, the frame is drawn under everything else. The background is 120 wide and
    // centred at 63, so it covers 3 to 123 and leaves a rim of 3 on each side where the lit frame
    // shows.
    focusFrame = panel("image/gamelist_item_select.png", TextureResType::LOCAL, Size(kSide, kSide), Vec2::ZERO, Vec2::ZERO);
    focusFrame->setSwallowTouches(false);
    focusFrame->setVisible(false);
    addChild(focusFrame);

    background = panel("my_ninja_skin_bk.png", TextureResType::PLIST, Size(120, 120), Vec2(0.5f, 0.5f), Vec2(63, 63));
    addChild(background);

    picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(116, 116));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Vec2(63, 63));
    addChild(picture);

    ImageView* statusBar = panel("ninja_star_layout_bk.png", TextureResType::PLIST, Size(116, 40), Vec2(0.5f, 0), Vec2(63, 5));
    addChild(statusBar);

    priceLine = cocos2d::ui::Layout::create();
    priceLine->setAnchorPoint(Vec2(0.5f, 0.5f));
    // This is the middle of the 116 by 40 status bar. With the centre anchor the line stays in the
    // middle whatever width setData() gives it.
    priceLine->setPosition(Vec2(58, 20));
    priceLine->setContentSize(Size(28, 28));
    statusBar->addChild(priceLine);

    coinIcon = ImageView::create("image/zerva_small_gcoin.png");
    coinIcon->setAnchorPoint(Vec2(0, 0.5f));
    coinIcon->setPosition(Vec2(0, 14));
    coinIcon->setVisible(false);
    priceLine->addChild(coinIcon);

    priceText = cocos2d::ui::Text::create("", "", 26);
    priceText->setTextColor(cocos2d::Color4B::WHITE);
    priceText->setAnchorPoint(Vec2(0, 0.5f));
    priceText->setPosition(Vec2(0, 14));
    priceLine->addChild(priceText);
    return true;
}

void NinjaSkinItem::onPressStateChangedToNormal() {
    // Widget's own init already sets the normal state, before the frame has been created, hence
    // the null check.
    if (focusFrame) focusFrame->setVisible(false);
}

void NinjaSkinItem::onPressStateChangedToPressed() {
    if (focusFrame) focusFrame->setVisible(true);
}

void NinjaSkinItem::setData(ptc::ninja_entity ninja, ptc::ninja_skin_entity skin) {
    priceText->setString(skin.str());
    if (!ninja_looks::isSkinOwned(skin)) {
        const unsigned char* yellow = ninja_looks::kPriceYellow;
        priceText->setTextColor(cocos2d::Color4B(yellow[0], yellow[1], yellow[2], 255));
        priceText->setString(Utils::format("%d", skin.chargepoint().gold()));
        coinIcon->setVisible(true);
        const float textWidth = priceText->getContentSize().width;
        // The line is as wide as number and coin together, which centres them as a pair. A number
        // 45 wide and a coin 30 wide make a line of 75, with the coin starting at 45.
        priceLine->setContentSize(Size(textWidth + coinIcon->getContentSize().width, 28));
        coinIcon->setPosition(Vec2(textWidth, 14));
    } else {
        // Colour and coin are set back here too, because the same tile may have shown a price
        // before.
        priceText->setTextColor(cocos2d::Color4B::WHITE);
        priceLine->setContentSize(Size(priceText->getContentSize().width, 28));
        coinIcon->setVisible(false);
    }

    AnyImageView* shown = picture;
    // Set before loadImage() so that the crop is in place whenever the texture arrives.
    shown->setOnTextureChanged([shown] {
        // The tile shows the middle of the portrait, where the face is.
        shown->setTextureRect(cocos2d::Rect(50, 14, 200, 200));
        shown->setScale(0.575f);
    });
    picture->loadImage(skin.pic(), nullptr, true);
    // Without a type argument loadTexture() reads an image file, unlike the sheet frame that
    // init() starts with.
    background->loadTexture(ninja_looks::levelBackground200(ninja.star_level()));
}
