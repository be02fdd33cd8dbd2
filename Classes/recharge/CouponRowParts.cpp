#include "recharge/CouponRowParts.h"

#include <climits>

#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "ui/AnyImageView.h"
#include "ui/ScrollBar.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace coupon_rows {

ImageView* framed(const std::string& frame, const Size& size, const cocos2d::Rect& insets, const Vec2& centre) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->setCapInsets(insets);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(centre);
    return image;
}

AnyImageView* picture(const Size& size) {
    AnyImageView* view = AnyImageView::create();
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(Vec2::ZERO);
    view->setTouchEnabled(false);
    view->setFocusEnabled(false);
    return view;
}

cocos2d::ui::Text* text(int size, const Vec2& anchor, const Vec2& position) {
    auto* label = cocos2d::ui::Text::create("", "", static_cast<float>(size));
    label->setAnchorPoint(anchor);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setPosition(position);
    return label;
}

cocos2d::ui::Text* description(const Vec2& position) {
    cocos2d::ui::Text* label = text(26, Vec2(0, 0.5f), position);
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(Size(843, 60));
    label->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    return label;
}

void RowLook::showPressed(bool pressed) const {
    if (!focusFrame) return;
    focusFrame->setVisible(pressed);
    pressedBackground->setVisible(pressed);
    normalBackground->setVisible(!pressed);
}

void RowLook::showPicture(const std::string& url, bool used) const {
    greyPicture->setOnTextureChanged(nullptr);
    greyPicture->loadImage(url, nullptr, true);
    greyPicture->setVisible(used);
    picture->loadImage(url, nullptr, true);
    if (!used) return;
    AnyImageView* grey = greyPicture;
    grey->setOnTextureChanged([grey] { NodeUtils::setGray(grey); });
    NodeUtils::setGray(grey);
}

RowLook addRowLook(Widget* row, const Size& rowSize, const Size& pictureSize, const Size& frameSize) {
    row->setContentSize(rowSize);
    const Vec2 centre(rowSize.width / 2, rowSize.height / 2);
    RowLook look;
    look.normalBackground = framed("tasksscene_taskitem_normal.png", rowSize, cocos2d::Rect(4, 4, 12, 12), centre);
    look.pressedBackground = framed("tasksscene_taskitem_press.png", rowSize, cocos2d::Rect(64, 32, 175, 64), centre);
    look.pressedBackground->setVisible(false);
    look.picture = picture(pictureSize);
    look.greyPicture = picture(pictureSize);
    look.greyPicture->setVisible(false);
    look.focusFrame = framed("tasksscene_taskitem_frame.png", frameSize, cocos2d::Rect(35, 35, 28, 28), centre);
    look.focusFrame->setLocalZOrder(INT_MAX);
    look.focusFrame->setVisible(false);
    for (Widget* part : {static_cast<Widget*>(look.normalBackground), static_cast<Widget*>(look.pressedBackground),
                         static_cast<Widget*>(look.picture), static_cast<Widget*>(look.greyPicture),
                         static_cast<Widget*>(look.focusFrame)}) {
        row->addChild(part);
    }
    return look;
}

void ListParts::show(bool empty) const {
    emptyImage->setVisible(empty);
    emptyText->setVisible(empty);
    table->reloadData();
}

ListParts addList(cocos2d::Node* list, cocos2d::extension::TableViewDataSource* source, const Size& listSize,
                  const Size& tableSize, float tableX, float barX) {
    ListParts parts;
    parts.emptyImage = ImageView::create("image/list_empty_img.png", Widget::TextureResType::LOCAL);
    parts.emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    parts.emptyImage->setPosition(Vec2(listSize.width / 2, listSize.height / 2 + 36));
    parts.emptyImage->setVisible(false);
    list->addChild(parts.emptyImage);
    parts.emptyText = cocos2d::ui::Text::create(Utils::getString("card_tick_empty_tips"), "", 30);
    parts.emptyText->setAnchorPoint(Vec2(0.5f, 1));
    parts.emptyText->setPosition(
        Vec2(listSize.width / 2, listSize.height / 2 - parts.emptyImage->getContentSize().height / 2));
    parts.emptyText->setVisible(false);
    list->addChild(parts.emptyText);

    parts.table = TableView::create(source, tableSize);
    parts.table->setDirection(ScrollView::Direction::VERTICAL);
    parts.table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    parts.table->setBounceable(false);
    parts.table->setAnchorPoint(Vec2::ZERO);
    parts.table->setPosition(Vec2(tableX, 0));
    list->addChild(parts.table);

    if (ScrollBar* bar =
            ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", parts.table, ScrollBar::VERTICAL)) {
        bar->setContentSize(Size(5, 762));
        bar->setAnchorPoint(Vec2(0.5f, 0.5f));
        bar->setPosition(Vec2(barX, 416));
        list->addChild(bar);
    }
    return parts;
}

}  // namespace coupon_rows
