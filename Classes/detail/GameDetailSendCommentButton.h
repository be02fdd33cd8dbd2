#pragma once

#include "ui/UIButton.h"
#include "ui/WidgetsForward.h"

// The button above the comments that writes or changes the user's own
// comment, 498 x 85: a pen icon and a green title that turn white while the
// button is pressed or focused.
class GameDetailSendCommentButton : public cocos2d::ui::Button {
public:
    static GameDetailSendCommentButton* create();

    bool init() override;

    cocos2d::ui::ImageView* getIcon() const { return icon; }
    cocos2d::ui::Text* getTitle() const { return title; }

protected:
    friend struct CreateNodeAccess;
    GameDetailSendCommentButton() = default;
    ~GameDetailSendCommentButton() override = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    cocos2d::ui::ImageView* icon = nullptr;
    cocos2d::ui::Text* title = nullptr;
};
