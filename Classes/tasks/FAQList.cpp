/*
 * Fills a scrolling list with one FAQItem per question of a category and hands out the first card
 * as a focus target.
 */
#include "tasks/FAQList.h"

#include <new>

#include "core/CreateNode.h"
#include "tasks/FAQItem.h"

FAQList* FAQList::create() {
    return createNode<FAQList>();
}

FAQList::~FAQList() = default;

bool FAQList::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setBounceEnabled(true);
    setGravity(Gravity::LEFT);
    setMagneticType(MagneticType::BOTH_END);
    // Each item adds 70 units around its card; overlapping by 54 leaves 16
    // between two cards.
    setItemsMargin(-54);
    return true;
}

// Appends without clearing; FAQScene fills each list once, right after creating it. A card that
// cannot be created is skipped and the rest follow.
void FAQList::setData(const ptc::question_entity& category, const std::string& eventName) {
    for (const ptc::question_detail_entity& question : category.question_detail()) {
        FAQItem* item = FAQItem::create();
        if (!item) continue;
        item->setData(question, eventName);
        pushBackCustomItem(item);
    }
}

FAQItem* FAQList::firstItem() {
    if (getItems().empty()) return nullptr;
    return dynamic_cast<FAQItem*>(getItem(0));
}
