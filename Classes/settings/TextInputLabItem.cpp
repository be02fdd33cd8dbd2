/*
 * Ties an integer preference to an input row through two UserProfile member pointers: init reads
 * the value into a row laid out by DirectConnectGSItem, save parses the field and writes it back.
 */
#include "settings/TextInputLabItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "settings/DirectConnectGSItem.h"
#include "ui/TextInput.h"

TextInputLabItem* TextInputLabItem::create(std::string label, IntSetter setter, IntGetter getter) {
    return createNode<TextInputLabItem>(std::move(label), setter, getter);
}

bool TextInputLabItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    // Without a getter the field starts at 0.
    const int value = intGetter ? (UserProfile::getInstance()->*intGetter)() : 0;
    DirectConnectGSItem::buildRow(this, label, Utils::format("%d", value));
    return true;
}

void TextInputLabItem::save() {
    // The input is looked up by tag, not kept as a member; if the tag or the setter is missing,
    // nothing is stored.
    auto* input = dynamic_cast<TextInput*>(getChildByTag(DirectConnectGSItem::kInputTag));
    if (!input || !intSetter) return;
    (UserProfile::getInstance()->*intSetter)(DirectConnectGSItem::parseWholeInt(input->getString()));
}

void TextInputLabItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    setBackGroundColorOpacity(150);
}

void TextInputLabItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    setBackGroundColorOpacity(255);
}
