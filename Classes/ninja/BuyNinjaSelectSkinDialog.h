// The skins of one ninja that the user does not own yet, side by side as
// small cards with their gold prices (the undiscounted price struck
// through). Choosing one opens the buy dialog for its charge point; a
// purchase marks the skin as owned in the opener's record, tells the opener
// and closes both dialogs. With nothing to buy it says so and closes.
#pragma once

#include <functional>

#include "api/records/ninja.h"
#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyPlaygroudOrSubstituteDialog;
class NinjaListItemLayout;

class BuyNinjaSelectSkinDialog : public Dialog {
public:
    static constexpr float kItemWidth = 248;
    static constexpr float kListCap = 1096;
    // What a bought timed skin shows as its remaining time until the list is
    // loaded again.
    static constexpr long long kBoughtValidTime = 20;

    // `ninja` is the opener's record (not null), which outlives the dialog.
    static BuyNinjaSelectSkinDialog* create(cocos2d::Node* parent, ptc::ninja_entity* ninja);
    ~BuyNinjaSelectSkinDialog() override;
    void onEnter() override;
    bool init() override;

    void setCallback(std::function<void()> callback);

    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }

protected:
    friend struct CreateNodeAccess;
    BuyNinjaSelectSkinDialog(cocos2d::Node* parent, ptc::ninja_entity* ninja);

private:
    void addSkinItem(const ptc::ninja_skin_entity& skin, int index);
    void onCardClicked(NinjaListItemLayout* card);
    void onBought(BuyPlaygroudOrSubstituteDialog* buy, int skinId);

    std::function<void()> boughtCallback;
    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::Node* parentNode = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    ptc::ninja_entity* ninja = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    LivenessToken alive;
};
