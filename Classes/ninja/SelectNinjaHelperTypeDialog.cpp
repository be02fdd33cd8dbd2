/*
 * Lets the user pick one of three attack types for a ninja and hands the chosen card to a
 * callback. All looks come from one table indexed by type, read through lookOf(). Every choice,
 * the initial one included, goes through select(), which keeps the ninja record, the selection
 * mark and the tip line in step. The next button only reports what select() last stored.
 */
#include "ninja/SelectNinjaHelperTypeDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "ninja/NinjaLooks.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

// icon is a sprite frame name; label and tip are string keys, looked up when a view is built.
struct TypeLook {
    const char* icon;
    const char* label;
    const char* tip;
};

// The row number is the attack type written to the ninja record, so the order is fixed: 0 attack,
// 1 defence, 2 balance. NinjaTeamDialogItem::badgeOf() maps the same numbers to the same icons.
constexpr TypeLook kLooks[3] = {
    {"ninja_helper_attack_icon.png", "ninja_helper_attack_lab", "ninja_select_helper_type_tips"},
    {"ninja_helper_defense_icon.png", "ninja_helper_defense_lab", "ninja_select_helper_type_tips1"},
    {"ninaj_helper_balance_icon.png", "ninaj_helper_balance_lab", "ninja_select_helper_type_tips2"},
};

// A type outside the table falls back to attack: both 3 and -1 give row 0.
const TypeLook& lookOf(int type) { return kLooks[type >= 0 && type < 3 ? type : 0]; }

const cocos2d::Color3B kTipGrey(188, 188, 188);

cocos2d::ui::RichElementText* tipText(int type) {
    return cocos2d::ui::RichElementText::create(2, kTipGrey, 255, Utils::getString(lookOf(type).tip), "", 30);
}

cocos2d::ui::ImageView* frameImage(const char* name, const Vec2& anchor, const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(name, TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    return image;
}

}  // namespace

SelectNinjaHelperTypeDialogItem* SelectNinjaHelperTypeDialogItem::create(int type) {
    return createNode<SelectNinjaHelperTypeDialogItem>(type);
}

bool SelectNinjaHelperTypeDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(240, 262));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // The list around the cards gets the touch as well.
    setSwallowTouches(false);
    addChild(frameImage(lookOf(type).icon, Vec2(0.5f, 0), Vec2(120, 88)));
    auto* label = cocos2d::ui::Text::create(Utils::getString(lookOf(type).label), "", 30);
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(Vec2(120, 40));
    addChild(label);
    pressedFrame = frameImage("modify_usertitle_current_flag.png", Vec2(0.5f, 0), Vec2(120, 2));
    pressedFrame->setVisible(false);
    addChild(pressedFrame);
    selectedMark = frameImage("ninja_select_icon.png", Vec2(1, 1), Vec2(205, 260));
    selectedMark->setVisible(false);
    addChild(selectedMark);
    return true;
}

void SelectNinjaHelperTypeDialogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The frame is null until init() has made it, and the base class's init can report a state
    // before that.
    if (pressedFrame) pressedFrame->setVisible(false);
}

void SelectNinjaHelperTypeDialogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (pressedFrame) pressedFrame->setVisible(true);
}

SelectNinjaHelperTypeDialog* SelectNinjaHelperTypeDialog::create(cocos2d::Node* parent, ptc::ninja_entity ninja) {
    return createNode<SelectNinjaHelperTypeDialog>(parent, std::move(ninja));
}

const char* SelectNinjaHelperTypeDialog::tipKey(int type) { return lookOf(type).tip; }

bool SelectNinjaHelperTypeDialog::init() {
    if (!Dialog::init()) return false;
    ninja_looks::applyGuideGate(this);

    cocos2d::ui::Layout* sheet = ninja_looks::teamSheet(Utils::getString("ninja_select_help_type_dialog_title"));
    setContent(sheet);

    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    list->setScrollBarEnabled(false);
    // Three cards of 240 fill the 720 exactly; a fourth type or a wider card would need scrolling
    // or a wider list.
    list->setContentSize(Size(720, 262));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(574.5f, 319));
    sheet->addChild(list);
    for (int type = 0; type < 3; ++type) {
        SelectNinjaHelperTypeDialogItem* item = SelectNinjaHelperTypeDialogItem::create(type);
        if (!item) return false;
        // The handler is stored in the very item it captures, so a plain pointer is enough; a
        // retaining one would make the item keep itself alive.
        item->addClickEventListener([this, item](cocos2d::Ref*) { select(item); });
        list->pushBackCustomItem(item);
        items[type] = item;
    }

    tipLine = cocos2d::ui::RichText::create();
    tipLine->setAnchorPoint(Vec2(0.5f, 0));
    tipLine->setPosition(Vec2(574.5f, 257));
    // The icon stays the first element of the line; select() replaces only the text behind it.
    tipLine->pushBackElement(cocos2d::ui::RichElementImage::create(1, cocos2d::Color3B::WHITE, 255,
                                                                  "image/recharge_phonecard_tipsicon.png"));
    sheet->addChild(tipLine);

    // Every opening starts on attack, whatever type the ninja came with.
    select(items[0]);

    nextButton = GameDetailMaskBtn::create();
    nextButton->setTitle(Utils::getString("common_next"));
    nextButton->setAnchorPoint(Vec2(0.5f, 0));
    nextButton->setPosition(Vec2(574.5f, 90));
    nextButton->addClickEventListener([this](cocos2d::Ref*) {
        // Reads the selection at the time of the click. It is set by then, because init() has
        // already selected the first card. Without a callback the click does nothing.
        if (callback) callback(selectedItem);
    });
    sheet->addChild(nextButton);
    for (SelectNinjaHelperTypeDialogItem* item : items) ninja_looks::passStepOnConfirm(item, nextButton);
    FocusManager::setFocus(items[0]);
    return true;
}

// Going from attack to balance writes 2 to the record, moves the mark to the third card and swaps
// the tip for the one of row 2. The old mark is hidden before the new one is shown, so choosing
// the same card again leaves it marked.
void SelectNinjaHelperTypeDialog::select(SelectNinjaHelperTypeDialogItem* item) {
    ninja.set_AttackType(item->getType());
    if (selectedItem) selectedItem->getSelectedMark()->setVisible(false);
    selectedItem = item;
    selectedItem->getSelectedMark()->setVisible(true);
    // Removing the element makes the line release it, so the old pointer must not be used
    // afterwards; it is replaced at once by the new text.
    if (tipElement) tipLine->removeElement(tipElement);
    tipElement = tipText(item->getType());
    tipLine->pushBackElement(tipElement);
}

SelectNinjaHelperTypeDialogItem* SelectNinjaHelperTypeDialog::getItem(int type) const {
    return type >= 0 && type < 3 ? items[type] : nullptr;
}

std::string SelectNinjaHelperTypeDialog::getTip() const {
    // Empty until the first select() has put a tip in the line.
    return tipElement ? tipElement->getText() : std::string();
}
