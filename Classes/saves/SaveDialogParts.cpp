/*
 * Builds the widgets that the save pages and dialogs share. addSavesPage lays out a page with an
 * empty row; padded and fillRow then turn a serial's saves into cards, with an id of -1 marking an
 * empty slot throughout. QuestionTips keeps its bubble and its button's highlight in step through
 * setShown, which clicks, focus changes and outside touches all go through.
 */
#include "saves/SaveDialogParts.h"

#include <new>

#include "2d/CCNode.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerFocus.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveSerialItemLayout.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/TipsLayout.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace save_parts {

namespace {

constexpr int kMinimumSlots = 6;

// Stands at each end of the row and takes no focus, so keys move between the cards without
// stopping on it.
Widget* spacer() {
    auto* image = DialogPanel::ninePatch("transparency_img.png", Size(66, 288));
    image->setFocusEnabled(false);
    return image;
}

}  // namespace

// The retain holds the dialog through dismiss, and the autorelease gives that reference back when
// the frame's pool is emptied. Without the pair, dismiss could free the dialog and the button
// whose listener is still running.
void closeSoon(Dialog* dialog) {
    if (!dialog) return;
    dialog->retain();
    dialog->autorelease();
    dialog->dismiss();
}

DialogMessage* confirmation(const char* messageKey, const char* cancelKey, const char* goKey,
                            std::function<void(DialogMessage*)> onGo) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    dialog->setBackKeys({1005});
    dialog->setMessage(Utils::getString(messageKey));
    dialog->addButton(Utils::getString(cancelKey), true);
    // The listener keeps its own copy of onGo, so whatever the caller captured in it must stay
    // valid while the message is open.
    dialog->addButton(Utils::getString(goKey), [dialog, onGo](cocos2d::Ref*) { onGo(dialog); }, false);
    dialog->show();
    return dialog;
}

cocos2d::ui::Button* dialogButton(const std::string& title, bool withDisabled) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png",
                                               withDisabled ? "button_disenable.png" : "", Widget::TextureResType::PLIST);
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    // Callers place the button by its bottom left corner, not by its middle.
    button->setAnchorPoint(Vec2::ZERO);
    return button;
}

// Appends to its own copy of the list: two saves get four empty slots, six or more get none. The
// slots carry the serial's id, so a click on an empty card still tells which serial it belongs to.
std::vector<ptc::save_entity> padded(std::vector<ptc::save_entity> saves, int serialId) {
    while (saves.size() < static_cast<size_t>(kMinimumSlots)) {
        ptc::save_entity empty;
        empty.set_id(-1);
        empty.set_serial_id(serialId);
        saves.push_back(empty);
    }
    return saves;
}

std::vector<SaveItemLayout*> fillRow(cocos2d::ui::ListView* row, const std::vector<ptc::save_entity>& saves,
                                     const std::function<void(const ptc::save_entity&)>& onClick) {
    std::vector<SaveItemLayout*> cards;
    // Clearing first lets the same row be filled again when the saves change.
    row->removeAllItems();
    row->pushBackCustomItem(spacer());
    for (const ptc::save_entity& save : saves) {
        SaveItemLayout* card = SaveItemLayout::create();
        if (!card) continue;
        card->setTimelineVisible(true);
        // For a serial without saves, padded puts an id of -1 first, so no card is marked as new.
        card->setNewSave(cards.empty() && save.id() != -1);
        card->setData(save);
        // Both the callback and the save are copied, so the listener does not depend on the
        // caller's vector.
        card->addClickEventListener([onClick, save](cocos2d::Ref*) { onClick(save); });
        row->pushBackCustomItem(card);
        cards.push_back(card);
    }
    row->pushBackCustomItem(spacer());
    return cards;
}

cocos2d::ui::ListView* makeRow(float width) {
    auto* row = cocos2d::ui::ListView::create();
    row->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    row->setContentSize(Size(width, 318));
    row->setAnchorPoint(Vec2::ZERO);
    // The row spans y 285 to 603, below the header card that addSavesPage puts at 689.
    row->setPosition(Vec2(0, 285));
    row->setBounceEnabled(true);
    row->setScrollBarEnabled(true);
    row->setScrollBarColor(cocos2d::Color3B::WHITE);
    return row;
}

SavesPage addSavesPage(cocos2d::Node* page, const std::string& title, float width) {
    SavesPage parts;
    page_header::addKeyHints(page, {1004, 1005, 1016});
    parts.title = page_header::addCompact(page, title);
    parts.row = makeRow(width);
    page->addChild(parts.row);
    parts.header = SaveSerialItemLayout::create();
    parts.header->setAnchorPoint(Vec2(0.5f, 0));
    parts.header->setPosition(Vec2(width / 2, 689));
    parts.header->setFocusEnabled(false);
    page->addChild(parts.header);
    return parts;
}

QuestionTips* QuestionTips::create(const Size& size, const std::string& text, float titleRight) {
    return createNode<QuestionTips>(size, text, titleRight);
}

bool QuestionTips::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(area);
    setTouchEnabled(true);
    // The layer covers the page, so it lets touches through to the widgets beneath.
    setSwallowTouches(false);
    setPosition(Vec2::ZERO);

    bubble = TipsLayout::create(tipsText);
    bubble->setAnchorPoint(Vec2(0, 1));
    bubble->setPosition(Vec2(titleRight - 2, 962));
    bubble->setVisible(false);
    addChild(bubble);

    button = cocos2d::ui::Button::create("question_tips_normal.png", "question_tips_select.png",
                                         "question_tips_normal.png", Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(Vec2(titleRight + 10, 994));
    // Marks a touch so that the focus listener ignores a focus change it causes. Otherwise the
    // focus would show the bubble and the click would then toggle it shut. The click clears the
    // mark.
    button->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType) { touched = true; });
    button->addClickEventListener([this](cocos2d::Ref*) {
        setShown(!bubble->isVisible());
        touched = false;
    });
    addChild(button);

    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](Widget* lost, Widget* gained) {
        // A focus move between two other widgets leaves the bubble as it is.
        if (touched || (lost != button && gained != button)) return;
        setShown(gained == button);
    };
    // Tied to this node, the listener is removed along with it, so the captured pointer does not
    // outlive the layer.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);

    auto* touches = cocos2d::EventListenerTouchOneByOne::create();
    auto outside = [this](cocos2d::Touch* touch) {
        if (!bubble->isVisible()) return;
        // The bubble's bounding box is in its parent's space, so the touch is converted to this
        // layer's space first.
        if (bubble->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
        setShown(false);
        // Dropping the focus too lets a later arrival by keys count as a change and show the
        // bubble again.
        FocusManager::clearFocus(button);
    };
    touches->onTouchBegan = [outside](cocos2d::Touch* touch, cocos2d::Event*) {
        outside(touch);
        // The end of a touch is delivered only to a listener that claimed its beginning.
        return true;
    };
    touches->onTouchEnded = [outside](cocos2d::Touch* touch, cocos2d::Event*) { outside(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void QuestionTips::setShown(bool shown) {
    bubble->setVisible(shown);
    button->setHighlighted(shown);
}

}  // namespace save_parts
