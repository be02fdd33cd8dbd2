/*
 * Lists the skins a user can pick: the built-in one, the owned ones, then a row that leads to the
 * shop. The rows are filled once in init from a list held by the dialog. Clicks come back as
 * events, not direct calls: one stores the chosen skin and moves the focus to a button, the other
 * closes the dialog.
 */
#include "profile/SkinDialog.h"

#include <new>

#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "profile/SkinDialogItem.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

using cocos2d::Size;
using cocos2d::Vec2;

SkinDialog* SkinDialog::create(const ptc::GetUserSkin::response& skins, std::string currentSkinId) {
    return create(&skins, std::move(currentSkinId));
}

// A null response counts as no owned skins; the dialog still gets its default and shop rows.
SkinDialog* SkinDialog::create(const ptc::GetUserSkin::response* skins, std::string currentSkinId) {
    std::vector<ptc::skin> owned;
    if (skins) owned = skins->content().skins();
    return createNode<SkinDialog>(std::move(owned), std::move(currentSkinId));
}

bool SkinDialog::init() {
    if (!BigDialog::init()) return false;
    cocos2d::ui::Layout* content = getContentLayout();
    list = cocos2d::ui::ListView::create();
    list->setContentSize(Size(965, 485));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(content->getContentSize().width / 2, 162));
    list->setItemsMargin(40);
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setScrollBarEnabled(false);
    content->addChild(list);

    // The holder is 4 larger than the row each way, which leaves a margin of 2 on every side. A
    // row that could not be made is skipped.
    auto addRow = [this](ptc::skin skin, bool ticked) {
        SkinDialogItem* row = SkinDialogItem::create(std::move(skin));
        if (!row) return;
        row->setTicked(ticked);
        auto* holder = cocos2d::ui::Layout::create();
        holder->setContentSize(row->getContentSize() + Size(4, 4));
        row->setAnchorPoint(Vec2(0.5f, 0.5f));
        row->setPosition(Vec2(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
        holder->addChild(row);
        list->pushBackCustomItem(holder);
    };
    ptc::skin builtIn;
    builtIn.set_skin_id("default");
    builtIn.set_skin_name(Utils::getString("userprofile_default_skin"));
    // An empty id, "default" and "0" all mean the built-in skin.
    addRow(builtIn, currentSkinId.empty() || currentSkinId == "default" || currentSkinId == "0");
    // Without the empty check, an owned skin lacking an id would be ticked along with the default
    // row when no current skin is set.
    for (const ptc::skin& skin : skins) addRow(skin, !currentSkinId.empty() && skin.skin_id() == currentSkinId);
    ptc::skin shop;
    shop.set_skin_id(kShopSkinId);
    shop.set_skin_name(Utils::getString("userprofile_skin_goto_shop"));
    addRow(shop, false);

    profile_relation::listenOn(this, profile_relation::kClickSkinEvent, [this](cocos2d::EventCustom* event) {
        // The cast is unchecked, so the sender must pass a SkinDialogItem. With null data the
        // earlier choice stays, yet the focus still moves.
        if (auto* row = static_cast<SkinDialogItem*>(event->getUserData())) selected = row->getSkin();
        // Index 1 exists only with at least two buttons.
        if (getButtonCount() > 1) FocusManager::setFocus(getButton(1));
    });
    profile_relation::listenOn(this, profile_relation::kGotoSkinShopEvent,
                               [this](cocos2d::EventCustom*) { dismissLater(this); });
    return true;
}
