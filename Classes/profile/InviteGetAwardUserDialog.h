#pragma once

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One reward step of an invited user in the reward dialog: its picture, the
// rule's description, the coins and points it pays, and its state.
class InviteGetAwardUserDialogItem : public cocos2d::ui::Layout {
public:
    static InviteGetAwardUserDialogItem* create(int stepIndex, ptc::invite_user_entity user,
                                                ptc::invite_reward_entity rule);
    bool init() override;

    struct Widgets {
        cocos2d::ui::ImageView* picture = nullptr;
        cocos2d::ui::Text* description = nullptr;
        cocos2d::ui::Layout* reward = nullptr;
        cocos2d::ui::Text* coin = nullptr;
        cocos2d::ui::ImageView* coinPicture = nullptr;
        cocos2d::ui::Text* point = nullptr;
        cocos2d::ui::Text* state = nullptr;
    };
    const Widgets& widgets() const { return ui; }

private:
    friend struct CreateNodeAccess;
    InviteGetAwardUserDialogItem(int stepIndex, ptc::invite_user_entity user, ptc::invite_reward_entity rule)
        : step(stepIndex), user(std::move(user)), rule(std::move(rule)) {}

    int step;
    ptc::invite_user_entity user;
    ptc::invite_reward_entity rule;
    Widgets ui;
};

// The rewards of one invited user: the four steps with what they pay and
// their states, "collect all" while any is collectable (one call for the
// user; the page reloads on "exchange_success_action"), and the way to the
// user's profile.
class InviteGetAwardUserDialog : public Dialog {
public:
    static InviteGetAwardUserDialog* create(cocos2d::Node* parent, ptc::invite_reward_set_entity rules,
                                            ptc::invite_user_entity user);

    bool init() override;
    void onEnter() override;

    void requestReward(int id);

    cocos2d::ui::Button* getCollectButton() const { return collectButton; }
    cocos2d::ui::Button* getProfileButton() const { return profileButton; }
    cocos2d::ui::ListView* getSteps() const { return steps; }
    cocos2d::ui::Layout* getPanel() const { return panel; }

private:
    friend struct CreateNodeAccess;
    InviteGetAwardUserDialog(cocos2d::Node* parent, ptc::invite_reward_set_entity rules, ptc::invite_user_entity user)
        : Dialog(parent), rules(std::move(rules)), user(std::move(user)) {}

    void openProfile();

    ptc::invite_reward_set_entity rules;
    ptc::invite_user_entity user;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::ListView* steps = nullptr;
    cocos2d::ui::Button* collectButton = nullptr;
    cocos2d::ui::Button* profileButton = nullptr;
};
