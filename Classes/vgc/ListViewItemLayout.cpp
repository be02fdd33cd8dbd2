#include "vgc/ListViewItemLayout.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "purchase/BuyVipScene.h"
#include "ui/DialogMessage.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include <new>

USING_NS_CC;

const Color4B ListViewItemLayout::kNormal(255, 255, 255, 255);
const Color4B ListViewItemLayout::kSelected(35, 170, 55, 255);
const Color4B ListViewItemLayout::kNewRow(188, 188, 188, 255);

ListViewItemLayout* ListViewItemLayout::create() {
    auto* row = new (std::nothrow) ListViewItemLayout();
    if (row && row->init()) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

ListViewItemLayout* ListViewItemLayout::createNewRow() {
    auto* row = create();
    if (!row) return nullptr;
    row->plus->setVisible(true);
    row->setLabelText(Utils::getString("soft_controller_management_new"));
    row->label->setTextColor(kNewRow);
    return row;
}

bool ListViewItemLayout::init() {
    if (!Layout::init()) return false;
    const Size size(kWidth, kHeight);
    setContentSize(size);
    setFocusEnabled(true);
    setTouchEnabled(true);
    const Vec2 middle(size.width / 2, size.height / 2);

    background = ui::ImageView::create("rechargeitem_bk.png", ui::Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->setContentSize(Size(size.width * 0.9f, size.height * 0.9f));
    background->setPosition(middle);
    addChild(background);

    selectFrame = ui::ImageView::create("buyvip_item_chargepoint_select.png", ui::Widget::TextureResType::PLIST);
    selectFrame->setScale9Enabled(true);
    selectFrame->setCapInsets(Rect(39, 39, 16, 16));
    selectFrame->setContentSize(Size(size.width * 0.9f + 70, size.height * 0.9f + 70));
    selectFrame->setPosition(middle);
    selectFrame->setVisible(false);
    addChild(selectFrame);

    const Vec2 mark(65, size.height / 2);
    tick = Sprite::createWithSpriteFrameName("game_menu_tick.png");
    plus = Sprite::createWithSpriteFrameName("plus_gray_circular.png");
    for (Sprite* sprite : {tick, plus}) {
        if (!sprite) return false;
        sprite->setPosition(mark);
        sprite->setScale(1.2f);
        sprite->setVisible(false);
        addChild(sprite);
    }

    label = Label::createWithSystemFont("", "", 40);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(98, size.height / 2));
    label->setTextColor(kNormal);
    addChild(label);

    addClickEventListener([this](Ref*) { onClick(); });
    auto* listener = EventListenerCustom::create(CustomVGCDialog::kEventSelectItem, [this](EventCustom* event) {
        auto* selected = static_cast<ListViewItemLayout*>(event->getUserData());
        if (!selected) return;
        if (selected == this) {
            UserProfile::getInstance()->setOptionCurrentVirtualGameControllerConfig(getLabelText());
            markSelected(true);
        } else if (!isNewRow()) {
            markSelected(false);
        }
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

std::string ListViewItemLayout::getLabelText() const { return label->getString(); }

void ListViewItemLayout::setLabelText(const std::string& text) { label->setString(text); }

bool ListViewItemLayout::isNewRow() const { return plus->isVisible(); }

bool ListViewItemLayout::isTicked() const { return tick->isVisible(); }

void ListViewItemLayout::markSelected(bool selected) {
    tick->setVisible(selected);
    label->setTextColor(selected ? kSelected : kNormal);
}

void ListViewItemLayout::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The engine's init reports the first state before the pictures exist.
    if (!background) return;
    background->setVisible(true);
    selectFrame->setVisible(false);
}

void ListViewItemLayout::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (!background) return;
    background->setVisible(false);
    selectFrame->setVisible(true);
}

void ListViewItemLayout::onClick() {
    if (!MyUser::isVip()) {
        vgc_rows::showBuyVip();
        return;
    }
    if (!isNewRow()) {
        vgc_rows::select(this);
        return;
    }
    auto* dialog = CustomVGCDialog::create();
    if (!dialog) return;
    dialog->setTitle(Utils::getString("soft_controller_management_dialog_name"));
    dialog->setTip(Utils::getString("soft_controller_management_dialog_new_tip"));
    dialog->setInputText(Utils::getString("soft_controller_management_default_name"));
    dialog->show();
}

namespace vgc_rows {

namespace {

ListViewItemLayout* layoutRow(const std::string& name) {
    auto* row = ListViewItemLayout::create();
    if (row) row->setLabelText(name);
    return row;
}

int rowCount(ui::ListView* list) { return static_cast<int>(list->getItems().size()); }

} // namespace

void fill(ui::ListView* list) {
    for (const auto& record : CustomVirtualGameControllerManagement::getInstance()->getConfigList()) {
        if (auto* row = layoutRow(record.first)) list->pushBackCustomItem(row);
    }
    if (auto* row = ListViewItemLayout::createNewRow()) list->pushBackCustomItem(row);
}

ListViewItemLayout* rowAt(ui::ListView* list, int index) {
    if (index < 0 || index >= rowCount(list)) return nullptr;
    return dynamic_cast<ListViewItemLayout*>(list->getItem(static_cast<ssize_t>(index)));
}

void keepLimit(ui::ListView* list) {
    const int n = rowCount(list);
    if (n > kMaxRows) {
        list->removeLastItem();
        list->jumpToBottom();
        return;
    }
    ListViewItemLayout* last = rowAt(list, n - 1);
    if ((!last || !last->isNewRow()) && n < kMaxRows) {
        if (auto* row = ListViewItemLayout::createNewRow()) list->pushBackCustomItem(row);
    }
}

void select(ListViewItemLayout* row) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomVGCDialog::kEventSelectItem, row);
}

void appendLastRecord(ui::ListView* list) {
    auto& records = CustomVirtualGameControllerManagement::getInstance()->getConfigList();
    if (records.empty()) return;
    auto* row = layoutRow(records.back().first);
    if (!row) return;
    row->markSelected(true);
    ListViewItemLayout* last = rowAt(list, rowCount(list) - 1);
    if (last && last->isNewRow()) list->removeLastItem();
    list->pushBackCustomItem(row);
    UserProfile::getInstance()->setOptionCurrentVirtualGameControllerConfig(row->getLabelText());
    if (auto* fresh = ListViewItemLayout::createNewRow()) list->pushBackCustomItem(fresh);
    list->jumpToBottom();
    select(row);
}

void relabel(ui::ListView* list) {
    const auto& records = CustomVirtualGameControllerManagement::getInstance()->getConfigList();
    for (size_t i = 0; i < records.size(); ++i) {
        ListViewItemLayout* row = rowAt(list, static_cast<int>(i));
        if (!row || row->isNewRow()) break;  // more records than rows
        row->setLabelText(records[i].first);
    }
}

void removeAndSelectNext(ui::ListView* list, int index) {
    ListViewItemLayout* removed = rowAt(list, index);
    if (!removed || removed->isNewRow()) return;
    list->removeItem(static_cast<ssize_t>(index));
    ListViewItemLayout* next = rowAt(list, index);
    if (!next || next->isNewRow()) next = rowAt(list, index - 1);
    if (next) select(next);
}

void selectCurrentSoon(ui::ListView* list) {
    const std::string current = UserProfile::getInstance()->getOptionCurrentVirtualGameControllerConfig();
    for (int i = 0; i < rowCount(list); ++i) {
        ListViewItemLayout* row = rowAt(list, i);
        if (!row || row->isNewRow() || row->getLabelText() != current) continue;
        Director::getInstance()->getScheduler()->performFunctionInCocosThread([hold = RefPtr<ListViewItemLayout>(row)] {
            // A page left before this pass frees nothing under us, and selects nothing.
            if (hold->isRunning()) select(hold.get());
        });
    }
}

void showBuyVip() {
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::getString("soft_controller_management_buy_vip_tip"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(Utils::getString("soft_controller_management_buy_vip"),
                       [message](Ref*) {
                           if (auto* scene = BuyVipScene::create()) Director::getInstance()->pushScene(scene);
                           edit_dialog::closeSoon(message);
                       },
                       false);
    message->show();
}

} // namespace vgc_rows
