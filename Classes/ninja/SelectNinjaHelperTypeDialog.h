// The choice of a helper's attack type (attack, defense, balance) before it
// joins the team: three tiles, a hint line of the chosen type and Next.
// Next hands the selected tile to the opener, which reads the type from the
// dialog's ninja and closes the dialog itself.
#pragma once

#include <functional>

#include "api/records/ninja.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class GameDetailMaskBtn;

class SelectNinjaHelperTypeDialogItem : public cocos2d::ui::Layout {
public:
    // 0 attack, 1 defense, 2 balance.
    static SelectNinjaHelperTypeDialogItem* create(int type);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    int getType() const { return type; }
    cocos2d::ui::ImageView* getPressedFrame() const { return pressedFrame; }
    cocos2d::ui::ImageView* getSelectedMark() const { return selectedMark; }

protected:
    friend struct CreateNodeAccess;
    explicit SelectNinjaHelperTypeDialogItem(int helperType) : type(helperType) {}

private:
    int type;
    cocos2d::ui::ImageView* pressedFrame = nullptr;
    cocos2d::ui::ImageView* selectedMark = nullptr;
};

class SelectNinjaHelperTypeDialog : public Dialog {
public:
    static SelectNinjaHelperTypeDialog* create(cocos2d::Node* parent, ptc::ninja_entity ninja);

    bool init() override;
    void setCallback(std::function<void(cocos2d::Ref*)> onNext) { callback = std::move(onNext); }

    // The ninja with the chosen type in its AttackType.
    const ptc::ninja_entity& getNinja() const { return ninja; }
    SelectNinjaHelperTypeDialogItem* getSelectedItem() const { return selectedItem; }
    SelectNinjaHelperTypeDialogItem* getItem(int type) const;
    GameDetailMaskBtn* getNextButton() const { return nextButton; }
    // The hint line's text.
    std::string getTip() const;

    // The hint keys of the three types.
    static const char* tipKey(int type);

protected:
    friend struct CreateNodeAccess;
    SelectNinjaHelperTypeDialog(cocos2d::Node* parent, ptc::ninja_entity helper)
        : Dialog(parent), ninja(std::move(helper)) {}

private:
    void select(SelectNinjaHelperTypeDialogItem* item);

    ptc::ninja_entity ninja;
    cocos2d::ui::RichElementText* tipElement = nullptr;
    cocos2d::ui::RichText* tipLine = nullptr;
    std::function<void(cocos2d::Ref*)> callback;
    GameDetailMaskBtn* nextButton = nullptr;
    SelectNinjaHelperTypeDialogItem* selectedItem = nullptr;
    SelectNinjaHelperTypeDialogItem* items[3] = {nullptr, nullptr, nullptr};
};
