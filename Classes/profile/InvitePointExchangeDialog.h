#pragma once

#include <string>

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace invite_exchange {

// What an option grants, as its row and its confirmation draw it: SVIP
// (month, week or day text), experience, or coins.
struct Reward {
    std::string picture;
    std::string text;
};
Reward rewardOf(const ptc::invite_exchange_entity& option);

}  // namespace invite_exchange

// One exchange option: its name, reward and price in invite points (green
// while the server says the user can afford it).
class InvitePointExchangeDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr int kHighlightTag = 1;

    static InvitePointExchangeDialogItem* create(ptc::invite_exchange_entity option);
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    // The row shows the option as the server sends it now (its price's
    // colour with it); the row itself, and a focus on it, stay.
    void setOption(ptc::invite_exchange_entity shown);
    const ptc::invite_exchange_entity& getOption() const { return option; }
    cocos2d::ui::Text* getPrice() const { return price; }
    cocos2d::ui::Text* getRewardText() const { return rewardText; }

private:
    friend struct CreateNodeAccess;
    explicit InvitePointExchangeDialogItem(ptc::invite_exchange_entity option) : option(std::move(option)) {}

    ptc::invite_exchange_entity option;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::ImageView* rewardPicture = nullptr;
    cocos2d::ui::Text* price = nullptr;
    cocos2d::ui::Text* rewardText = nullptr;
};

// The spending of invite points: the options the server offers with the
// user's points. An affordable option asks for a confirmation
// (ExchangeTipsDilaog), any other shows a toast. The invitation page hands
// it the account again each time it reloads (after an exchange too), so
// the points and what they afford are never those already spent.
class InvitePointExchangeDialog : public Dialog {
public:
    static InvitePointExchangeDialog* create(cocos2d::Node* parent, ptc::invite_info_entity account);

    bool init() override;
    void onEnter() override;

    // The figures and options of a newer answer, in the rows already shown:
    // the focus stays on its row (on the last one left, were its own gone).
    void refresh(ptc::invite_info_entity newer);

    cocos2d::ui::ListView* getOptions() const { return options; }
    cocos2d::ui::Text* getUsablePoints() const { return usablePoints; }
    cocos2d::ui::Text* getGotPoints() const { return gotPoints; }

private:
    friend struct CreateNodeAccess;
    InvitePointExchangeDialog(cocos2d::Node* parent, ptc::invite_info_entity account)
        : Dialog(parent), account(std::move(account)) {}

    void showFigures();
    void showOptions();
    void onOptionClicked(const ptc::invite_exchange_entity& option);

    ptc::invite_info_entity account;
    cocos2d::ui::ListView* options = nullptr;
    cocos2d::ui::Text* usablePoints = nullptr;
    cocos2d::ui::Text* gotPoints = nullptr;
};

// The confirmation of one exchange; confirm sends it, and only a success
// closes it (the invitation page reloads on "exchange_success_action").
class ExchangeTipsDilaog : public Dialog {
public:
    static ExchangeTipsDilaog* create(ptc::invite_exchange_entity option);

    bool init() override;
    void requestExchange(ptc::invite_exchange_entity option);

    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }

private:
    friend struct CreateNodeAccess;
    explicit ExchangeTipsDilaog(ptc::invite_exchange_entity option) : Dialog(nullptr), option(std::move(option)) {}

    ptc::invite_exchange_entity option;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
};
