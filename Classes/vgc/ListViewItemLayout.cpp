/*
 * A row of the layouts page that swaps its background for a selection frame while pressed. A click
 * leads members to select the layout or name a new one, and everyone else to the purchase page;
 * the tick and the current name follow from the select event that the base class handles.
 */
#include "vgc/ListViewItemLayout.h"

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "ui/UIImageView.h"
#include "vgc/CustomVGCDialog.h"

#include <new>

USING_NS_CC;

ListViewItemLayout* ListViewItemLayout::create() {
    return createNode<ListViewItemLayout>();
}

bool ListViewItemLayout::init() {
    const Size size(kWidth, kHeight);
    // Comes first because it creates the background that the press handlers hide.
    if (!initRow(size, 0.9f, true)) return false;
    selectFrame = ui::ImageView::create("buyvip_item_chargepoint_select.png", ui::Widget::TextureResType::PLIST);
    selectFrame->setScale9Enabled(true);
    selectFrame->setCapInsets(Rect(39, 39, 16, 16));
    // Gives 488.5 x 145.06, larger than the row itself, so the frame reaches beyond its edges.
    selectFrame->setContentSize(Size(size.width * 0.9f + 70, size.height * 0.9f + 70));
    selectFrame->setPosition(Vec2(size.width / 2, size.height / 2));
    selectFrame->setVisible(false);
    addChild(selectFrame);
    return true;
}

void ListViewItemLayout::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The engine's init reports the first state before the pictures exist.
    if (!selectFrame) return;
    background->setVisible(true);
    selectFrame->setVisible(false);
}

void ListViewItemLayout::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (!selectFrame) return;
    background->setVisible(false);
    selectFrame->setVisible(true);
}

void ListViewItemLayout::onClick() {
    // Checked before the row's kind, so it covers the "new" row as well.
    if (!MyUser::isVip()) {
        vgc_rows::showBuyVip();
        return;
    }
    if (!isNewRow()) {
        vgc_rows::select(this);
        return;
    }
    if (auto* dialog = vgc_rows::newLayoutDialog()) dialog->show();
}
