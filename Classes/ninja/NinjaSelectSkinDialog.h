// The choice of one of a ninja's usable skins before it joins the team: a
// card per skin side by side, the chosen skin's skill and ultra skill under
// them (hidden for a helper), and Next, which runs the opener's function;
// the opener reads the chosen card (none until the user clicks one).
#pragma once

#include <functional>

#include "api/records/ninja.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class NinjaListItemLayout;

class NinjaSelectSkinDialog : public Dialog {
public:
    static constexpr float kCardWidth = 248;
    static constexpr float kListCap = 1080;

    static NinjaSelectSkinDialog* create(cocos2d::Node* parent, ptc::ninja_entity ninja, bool helperMode);
    ~NinjaSelectSkinDialog() override;
    bool init() override;

    // Next runs it with the button.
    void setNextCallback(std::function<void(cocos2d::Ref*)> callback);
    // The names the special-ninja selection uses.
    void setCallback(std::function<void(cocos2d::Ref*)> callback) { setNextCallback(std::move(callback)); }
    // The card clicked last, or null.
    NinjaListItemLayout* getSelectedCard() const { return selectedCard; }
    // The chosen card's ninja with only its skin (a fresh record when none
    // is chosen), and the dialog's own ninja.
    ptc::ninja_entity getChosenNinja() const;
    ptc::ninja_entity getNinja() const { return ninja; }

    bool isHelperMode() const { return helperMode; }
    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::ui::Layout* getInfoPanel() const { return infoPanel; }
    cocos2d::ui::Text* getSkillText() const { return skillText; }
    cocos2d::ui::Text* getUltraSkillText() const { return ultraSkillText; }

protected:
    friend struct CreateNodeAccess;
    NinjaSelectSkinDialog(cocos2d::Node* parent, ptc::ninja_entity shown, bool forHelper)
        : Dialog(parent), helperMode(forHelper), ninja(std::move(shown)) {}

private:
    void onCardClicked(NinjaListItemLayout* card, const ptc::ninja_skin_entity& skin);

    bool helperMode;
    std::function<void(cocos2d::Ref*)> nextCallback;
    cocos2d::ui::Button* nextButton = nullptr;
    cocos2d::ui::Layout* infoPanel = nullptr;
    cocos2d::ui::Text* skillText = nullptr;
    cocos2d::ui::Text* ultraSkillText = nullptr;
    NinjaListItemLayout* selectedCard = nullptr;
    ptc::ninja_entity ninja;
    cocos2d::ui::ListView* listView = nullptr;
};
