// The buy-game dialog's explanation on first use: two screen-sized
// pictures, the gold tab first, then the coin tab, each with its words
// (what the tab is for, and what a click does now). The first click turns
// to the second picture; the second click, or B, closes it.
#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class FirestShowBuyGameDialog : public Dialog {
public:
    // Over the running scene; the caller shows it.
    static FirestShowBuyGameDialog* create();
    ~FirestShowBuyGameDialog() override;
    bool init() override;

    cocos2d::ui::ImageView* getGoldPicture() const { return goldPicture; }
    cocos2d::ui::ImageView* getCoinPicture() const { return coinPicture; }

private:
    friend struct ::CreateNodeAccess;
    FirestShowBuyGameDialog() : Dialog(nullptr) {}

    cocos2d::ui::ImageView* goldPicture = nullptr;
    cocos2d::ui::ImageView* coinPicture = nullptr;
};
