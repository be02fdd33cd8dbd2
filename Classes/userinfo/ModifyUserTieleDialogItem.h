#pragma once

#include "api/records/all.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// One card of the title choice: the user's avatar with the title picture
// over it, the title's name and how long it lasts. Card 0 stands for no
// title. The 当前 flag under the card marks the title the user wears now
// (card 0 when he wears none), wherever the focus is; a frame around the
// card shows the focus.
class ModifyUserTieleDialogItem : public cocos2d::ui::Layout {
public:
    static ModifyUserTieleDialogItem* create();
    bool init() override;

    void setData(int index, ptc::account_title_entity title);
    // "forever", "until month-day" this year, else "until the date".
    static std::string validityText(int64_t deadline);

    const ptc::account_title_entity& getTitle() const { return title; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getValidityText() const { return validity; }
    AnyImageView* getTitlePicture() const { return titlePicture; }
    cocos2d::ui::ImageView* getHeadBackground() const { return headBackground; }
    cocos2d::ui::ImageView* getCurrentFlag() const { return currentFlag; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    ModifyUserTieleDialogItem() = default;

    ptc::account_title_entity title;
    AnyImageView* avatar = nullptr;
    AnyImageView* titlePicture = nullptr;
    cocos2d::ui::ImageView* headBackground = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* validity = nullptr;
    cocos2d::ui::ImageView* currentFlag = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
};
