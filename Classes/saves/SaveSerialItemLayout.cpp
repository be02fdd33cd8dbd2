/*
 * Builds and fills the header card of one save serial, laid out by fixed coordinates on a card of
 * kWidth by kHeight. init creates the child widgets once, with the default icon and both corner
 * marks hidden. setSerial then writes one serial into those same widgets and may be called again
 * for another, so it sets the visibility of both marks and the icon on each call. The press
 * handlers only swap the background picture.
 */
#include "saves/SaveSerialItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

// The corner marks stand with their top right at this point of the card.
const Vec2 kMarkCorner(420, 415);

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not matched again. from must not be empty: an empty string is found at every position and the
// loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

SaveSerialItemLayout* SaveSerialItemLayout::create() {
    return createNode<SaveSerialItemLayout>();
}

bool SaveSerialItemLayout::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(Size(kWidth, kHeight));

    background = ImageView::create("image/gamelist_item_normal.png");
    background->setScale9Enabled(true);
    background->setCapInsets(cocos2d::Rect(8, 8, 80, 80));
    // Keeps the size set here when a press loads the other texture; otherwise the widget would
    // take the size of the picture.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(kWidth / 2, kHeight / 2));
    addChild(background);

    cover = AnyImageView::create();
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(400, 225));
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(Vec2(5, 5));
    addChild(cover);

    nameText = cocos2d::ui::Text::create("", "", 30);
    nameText->setAnchorPoint(Vec2::ZERO);
    nameText->setPosition(Vec2(425, 192));
    addChild(nameText);

    descText = cocos2d::ui::Text::create("", "", 26);
    descText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    descText->setAnchorPoint(Vec2(0, 1));
    descText->setPosition(Vec2(425, 175));
    descText->setTextAreaSize(Size(369, 131));
    descText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    addChild(descText);

    purchaseMark = ImageView::create("gameitem_superscript_bk.png", Widget::TextureResType::PLIST);
    purchaseMark->setScale9Enabled(true);
    purchaseMark->ignoreContentAdaptWithSize(false);
    purchaseMark->setContentSize(Size(91, 40));
    purchaseMark->setAnchorPoint(Vec2(1, 1));
    purchaseMark->setPosition(kMarkCorner);
    purchaseMark->setVisible(false);
    addChild(purchaseMark);

    defaultIcon = ImageView::create("serial_default_icon.png", Widget::TextureResType::PLIST);
    defaultIcon->setAnchorPoint(Vec2(0, 0.5f));
    defaultIcon->setPosition(Vec2(20, 190));
    defaultIcon->setVisible(false);
    addChild(defaultIcon);

    newSerialFlag = ImageView::create("new_save_flag_icon.png", Widget::TextureResType::PLIST);
    newSerialFlag->setAnchorPoint(Vec2(1, 1));
    newSerialFlag->setPosition(kMarkCorner);
    newSerialFlag->setVisible(false);
    addChild(newSerialFlag);

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

// Only these exact spellings are replaced; other markup stays in the text. Tags go without leaving
// a space, so "<p>A&nbsp;B<br />C</p>" becomes "A BC".
std::string SaveSerialItemLayout::plainDescription(std::string text) {
    for (const char* tag : {"<p>", "</p>", "<br />"}) replaceAll(text, tag, "");
    replaceAll(text, "&nbsp;", " ");
    replaceAll(text, "&ldquo;", "\"");
    replaceAll(text, "&rdquo;", "\"");
    return text;
}

void SaveSerialItemLayout::setSerial(ptc::serial_entity serial, bool isDefault) {
    if (!serial.cp_img().empty()) {
        cover->loadImage(serial.cp_img(), nullptr, true);
    } else {
        cover->loadTexture("serial_default_bk.png", Widget::TextureResType::PLIST);
    }
    // Both marks hang at the same corner, so a bought serial shows the purchase mark even when it
    // is also new.
    if (serial.is_buy() == 1) {
        purchaseMark->setVisible(true);
        newSerialFlag->setVisible(false);
    } else {
        purchaseMark->setVisible(false);
        newSerialFlag->setVisible(serial.is_new_serial() == 1);
    }

    // The name is measured without an area first, since the limit of an earlier long name would
    // distort the width. A name 300 wide is then held to kNameLimit, 240, at the height of one
    // line, and the icon lands at 425 + 240 + 5 = 670.
    nameText->setTextAreaSize(Size::ZERO);
    nameText->setString(serial.short_name());
    if (nameText->getContentSize().width > kNameLimit) {
        nameText->setTextAreaSize(Size(kNameLimit, nameText->getContentSize().height));
    }
    defaultIcon->setPosition(Vec2(425 + nameText->getContentSize().width + 5, 207));
    defaultIcon->setVisible(isDefault);

    descText->setString(plainDescription(serial.short_desc()));
}

// The base init can already set the normal state before background exists, hence the null check.
void SaveSerialItemLayout::onPressStateChangedToNormal() {
    if (background) background->loadTexture("image/gamelist_item_normal.png");
}

void SaveSerialItemLayout::onPressStateChangedToPressed() {
    if (background) background->loadTexture("image/gamelist_item_select.png");
}
