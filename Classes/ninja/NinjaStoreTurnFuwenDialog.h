// What an opened scroll brought. The dialog first unseals the scroll (a
// seal uncovered by a growing circle, a turning centre piece, a flash of
// light), deaf to every closing key and touch for 1.1 s; then it shows the
// result panel and behaves like the draw result dialog. After a purchase
// the again button buys the same scroll again.
#pragma once

#include <functional>

#include "api/records/calls_shop.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ui/Dialog.h"

class NinjaStoreTurnFuwenDialog : public Dialog {
public:
    // Tags of the unsealing's nodes in the content.
    enum Tag { kSealWindow = 201, kCentreWindow = 202, kLight = 203, kCentrePicture = 204 };
    // When the panel replaces the unsealing, from the dialog's arrival.
    static constexpr float kRevealAt = 1.1f;

    static NinjaStoreTurnFuwenDialog* create(const ptc::turn_ten_result_entity& result, int drawCount);
    bool init() override;
    void onEnter() override;

    void setAgainCallback(std::function<void(cocos2d::Ref*)> callback) { choices.againCallback = std::move(callback); }
    const ptc::turn_ten_result_entity& getResult() const { return result; }
    bool isRevealed() const { return revealed; }

protected:
    friend struct CreateNodeAccess;
    NinjaStoreTurnFuwenDialog(const ptc::turn_ten_result_entity& result, int drawCount)
        : Dialog(nullptr), result(result) {
        choices.drawCount = drawCount;
    }

private:
    void reveal();

    ninja_store::ResultChoices choices;
    ptc::turn_ten_result_entity result;
    bool revealed = false;
};
