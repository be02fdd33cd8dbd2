/*
 * Fills a dialog with a scrolling list that holds one row per option. The options vector is
 * borrowed from the caller through a pointer and read during init, while the account id and remark
 * are passed on to each row, which does the acting.
 */
#include "profile/MoreDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/MoreItem.h"
#include "ui/UIListView.h"

MoreDialog* MoreDialog::create(const std::vector<std::string>* options, int accountId, const std::string& remark) {
    return createNode<MoreDialog>(options, accountId, remark);
}

bool MoreDialog::init() {
    if (!BigDialogMessage::init()) return false;
    clear();
    setName(kName);
    list = cocos2d::ui::ListView::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(cocos2d::Size(1016, 577));
    list->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    // Anchored at its bottom middle, the list is centred across the content layout and starts 72
    // above its lower edge.
    list->setPosition(cocos2d::Vec2(getContentLayout()->getContentSize().width / 2, 72));
    getContentLayout()->addChild(list);
    // A null pointer gives an empty list and init still succeeds.
    if (options) {
        for (const std::string& option : *options) {
            // A row that could not be created is skipped, and the others keep their order.
            if (auto* item = MoreItem::create(Utils::getStringIfKey(option), accountId, remark)) list->pushBackCustomItem(item);
        }
    }
    return true;
}
