/*
 * Lets the user pick a saved team, or, with isSetDefault, one of the two fixed ones. A card's
 * number is its slot in cards and the argument to choose(): 0 is the last used team, 1 is team A,
 * 2 is team B. init() builds the cards and then the buttons, and firstFocus() chooses among both,
 * so the focus is set last. The other buttons lead to further scenes or fetch the ninja lists for
 * the substitute dialog.
 */
#include "ninja/NinjaTeamDialog.h"

#include <new>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

// One number covers the dialog's reports; the text tells "lasttime", "more" and "reset" apart.
constexpr int kTeamAction = 118;

void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

NinjaTeamDialog* NinjaTeamDialog::create(cocos2d::Node* owner, ptc::ninja_playground_entity* playground,
                                         ptc::game_entity game, bool isSetDefault) {
    // The playground is handed on as a pointer and read again by later presses, so it must outlive
    // the dialog. The game is moved in.
    if (!playground) return nullptr;
    return createNode<NinjaTeamDialog>(owner, playground, std::move(game), isSetDefault);
}

NinjaTeamDialog::~NinjaTeamDialog() = default;

bool NinjaTeamDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = ninja_looks::teamSheet(
        Utils::getString(isSetDefault ? "ninja_setdefault_team_dialog_title" : "ninja_select_team_dialog_title"));
    setContent(content);
    // Two cards here, so slot 0 is not filled in this mode; firstFocus() starts from slot 1 for
    // that reason.
    if (isSetDefault) {
        addCard(playground->a_team(), "ninja_team_a_lab", 404.5f, 1);
        addCard(playground->b_team(), "ninja_team_b_lab", 744.5f, 2);
    } else {
        cards[0] = addCard(playground->last_team(), "ninja_useteam_lab", 234.5f, 0);
        // A widget holds one click listener, so this replaces the one addCard() set. That is why
        // it must call choose(0) itself besides reporting.
        cards[0]->addClickEventListener([this](cocos2d::Ref*) {
            Utils::reportAction(kTeamAction, "lasttime");
            choose(0);
        });
        addCard(playground->a_team(), "ninja_team_a_lab", 574.5f, 1);
        addCard(playground->b_team(), "ninja_team_b_lab", 914.5f, 2);
    }
    // One team with a lead is enough. The last used team counts even when its card is not shown.
    UserProfile::getInstance()->setCustomIsSelectedNinaj(hasLead(playground->last_team()) ||
                                                         hasLead(playground->a_team()) ||
                                                         hasLead(playground->b_team()));

    if (isSetDefault) {
        addButton("common_cancel", 574.5f, [this] { dismissLater(this); });
    } else {
        // Unlike its neighbours this button leaves the dialog open, since the answer comes back to
        // it and opens the next dialog from here.
        addButton("ninja_moresetting_btn_title", 234.5f, [this] {
            Utils::reportAction(kTeamAction, "more");
            requestSelectNinjaList();
        });
        addButton("ninja_reconfig_team_btn_title", 574.5f, [this] {
            Utils::reportAction(kTeamAction, "reset");
            push(NinjaSelectRoleScene::create(game));
            dismissLater(this);
        });
        addButton("specialninja_scene_title", 914.5f, [this] {
            push(SelectSpecialNinjaScene::create(game, *playground));
            dismissLater(this);
        });
    }
    FocusManager::setFocus(firstFocus());
    return true;
}

// init() chose the focus before the dialog was on stage; the same widget is focused again once it
// has entered.
void NinjaTeamDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

// The number must be a slot of its own: reusing one would overwrite the earlier card's pointer.
NinjaTeamDialogItem* NinjaTeamDialog::addCard(const ptc::ninja_team_entity& team, const char* captionKey, float x,
                                              int number) {
    NinjaTeamDialogItem* card = NinjaTeamDialogItem::create(team, Utils::getString(captionKey));
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(Vec2(x, 421));
    card->addClickEventListener([this, number](cocos2d::Ref*) { choose(number); });
    content->addChild(card);
    cards[number] = card;
    return card;
}

// The order of calls decides the index in buttons, and firstFocus() counts on the second one being
// the button that sets up a new team.
cocos2d::ui::Button* NinjaTeamDialog::addButton(const char* titleKey, float x, std::function<void()> onClick) {
    cocos2d::ui::Button* button = ninja_looks::button(titleKey, ninja_looks::Disabled::Picture);
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(x, 86));
    button->addClickEventListener([onClick](cocos2d::Ref*) { onClick(); });
    content->addChild(button);
    buttons.push_back(button);
    return button;
}

// Goes for the first team that can be played: if the last one has no lead but team A has, the
// result is cards[1]. With no lead at all it is buttons[1]. The default mode has a single button
// and returns before that index is reached.
cocos2d::ui::Widget* NinjaTeamDialog::firstFocus() const {
    if (isSetDefault) return cards[1];
    if (hasLead(playground->last_team())) return cards[0];
    if (hasLead(playground->a_team())) return cards[1];
    if (hasLead(playground->b_team())) return cards[2];
    return buttons[1];
}

void NinjaTeamDialog::requestSelectNinjaList() {
    ninja_looks::requestSelectNinjas(
        this, [this](int code, ptc::getSelectNinjaList::response* response) { onSelectNinjaList(code, response); });
}

void NinjaTeamDialog::onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    // The lists are stored in members because the substitute dialog is given their addresses,
    // which have to stay valid after the response is gone.
    bgList = response->info().bg();
    subList = response->info().sub();
    if (auto* dialog = NinjaArenaSelectPlaygroudSubstituteDialog::create(parentNode, &bgList, &subList, playground)) {
        dialog->show();
    }
}
