// The advert prompt: one advert picture with its title, a leave button and
// a see button; the picture and the see button open the advert's target
// through the action router. The VIP privileges page shows it when a user
// who is not SVIP leaves it.
#pragma once

#include "api/records/account.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class ShowZervaAdDialog : public Dialog {
public:
    static constexpr int kTagFocusFirst = 99;

    static ShowZervaAdDialog* create(ptc::balance_action_entity action);

    bool init() override;
    void onEnter() override;

    const ptc::balance_action_entity& getAction() const { return action; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::Button* getLeaveButton() const { return leaveButton; }
    cocos2d::ui::Button* getSeeButton() const { return seeButton; }

private:
    friend struct CreateNodeAccess;
    explicit ShowZervaAdDialog(ptc::balance_action_entity record) : Dialog(nullptr), action(std::move(record)) {}
    ~ShowZervaAdDialog() override;

    void setTitle(const std::string& title);
    void openAdvert();
    void leave();
    // Closed from one of its own buttons: alive until the handler returns.
    void closeAfterHandler();

    ptc::balance_action_entity action;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Button* leaveButton = nullptr;
    cocos2d::ui::Button* seeButton = nullptr;
};
