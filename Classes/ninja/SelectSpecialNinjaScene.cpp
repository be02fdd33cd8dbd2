/*
 * Runs the screen where borrowed ninjas are lined up and an arena game is started for a token. The
 * line-up itself is left to lineUp, which also feeds the table; the scene keeps the token count
 * and prices and decides what the start button does. init builds the widgets and then asks for the
 * list, whose answer sets the count, the prices and the ninjas. A start goes through matchStart,
 * the lobby's join result comes back by event, and matchStart then calls leave. tokenNum links the
 * halves: at zero the button sells tokens, above zero it follows the line-up.
 */
#include "ninja/SelectSpecialNinjaScene.h"

#include <functional>
#include <memory>
#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "ninja/BuyTokenDialog.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "recharge/RechargeScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

// The one lobby event code whose data is read as a GlsReply.
constexpr int kJoinResultEvent = 3;
// Shared by the x, the token and the number; all three are anchored at half height, so they sit on
// one centre line.
constexpr float kTokenRowY = 301.5f;
const cocos2d::Color4B kTokenYellow(247, 184, 6, 255);

template <class Scene>
void pushIfMade(Scene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

cocos2d::ui::Text* text(const std::string& line, float fontSize, const cocos2d::Color4B& colour, const Vec2& anchor,
                        const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(line, "", fontSize);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

// A prompt that B closes, with a cancel button and one action that closes
// it after acting.
void promptWithAction(cocos2d::Node* parent, const std::string& message, const char* cancelKey, const char* actionKey,
                      std::function<void()> action) {
    // parent may be null, as the recharge prompt passes it. If no box can be made, nothing is
    // shown and action never runs.
    DialogMessage* box = DialogMessage::create(parent);
    if (!box) return;
    box->setMessage(message);
    box->addButton(Utils::getString(cancelKey), false);
    box->addButton(
        Utils::getString(actionKey),
        [box, action](cocos2d::Ref*) {
            // box and action live in this handler's own capture, so the box must survive until
            // action has returned; that is why it is not closed on the spot.
            closeAfterThisHandler(box);
            action();
        },
        true);
    box->setBackKeys({ZervaScene::kKeyB});
    box->show();
}

}  // namespace

SelectSpecialNinjaScene* SelectSpecialNinjaScene::create(ptc::game_entity game,
                                                         ptc::ninja_playground_entity playground) {
    return createNode<SelectSpecialNinjaScene>(std::move(game), std::move(playground));
}

// gameInfo is declared ahead of matchStart and purchase, so it is already filled when they take
// its address. The room type is read from gameInfo because game has been moved from by then.
SelectSpecialNinjaScene::SelectSpecialNinjaScene(ptc::game_entity game, ptc::ninja_playground_entity playground)
    : playgroundSetting(std::move(playground)),
      gameInfo(std::move(game)),
      lineUp(this, NinjaLineUp::Rules{NinjaLineUp::Stars::ColumnOfEveryLevel, NinjaLineUp::Skins::Lent}),
      matchStart(this, &gameInfo, ArenaMatchStart::Options{gameInfo.room_type(), true}),
      purchase(this, &gameInfo, ArenaPlayTimePurchase::arenaHall()) {
    // Both callbacks run only after construction, so purchase may be named here although it is the
    // later member.
    matchStart.setBuyPlayTime([this] { purchase.open(); });
    matchStart.setAfterJoin([this] { leave(); });
}

bool SelectSpecialNinjaScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    lineUp.buildTable(Utils::getString("specialninja_scene_title"), this);
    buildButtons();
    lineUp.buildSteps();
    // Greyed by hand: tokenNum is still 0, and at 0 the playable callback leaves the button alone.
    // Until the list answers, this also keeps a click from opening the token offer.
    startButton->setDisenable(true);
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    // Comes after all the building, because the answer writes to tokenLabel, startButton and
    // lineUp without null checks.
    requestSpecialNinjaList();
    Utils::reportAction(kOpenedAction, "");
    return true;
}

void SelectSpecialNinjaScene::onEnter() {
    ZervaScene::onEnter();
    // Entering also happens when a scene pushed on top, such as the recharge, is popped; the focus
    // is then set anew on the widget that had it.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void SelectSpecialNinjaScene::buildButtons() {
    const auto addButton = [this](const char* titleKey, const Vec2& at) {
        GameDetailMaskBtn* button = GameDetailMaskBtn::create();
        button->setTitle(Utils::getString(titleKey));
        button->setAnchorPoint(Vec2::ZERO);
        button->setPosition(at);
        // Up leads back to the button itself, so the focus does not wander off from there.
        button->setUpFocusWidget(button);
        addChild(button);
        return button;
    };
    reselectButton = addButton("ninja_reselect_role_btn_title", Vec2(1172, 158));
    reselectButton->addClickEventListener([this](cocos2d::Ref*) {
        // The handler asks for the greyed state itself and does not count on a greyed button
        // swallowing clicks.
        if (!reselectButton->isDisenable()) lineUp.reselect();
    });
    reselectButton->setDisenable(true);
    startButton = addButton("ninja_startgame_btn_title", Vec2(1529, 158));
    startButton->addClickEventListener([this](cocos2d::Ref*) { onStartClicked(); });

    addChild(text(Utils::getString("specialninja_scene_tips"), 26, cocos2d::Color4B(188, 188, 188, 255),
                  Vec2(0.5f, 0), Vec2(1502, 125)));
    // The token count sits right of the start button's centre: "x", the
    // token, then the number.
    const float half = startButton->getContentSize().width / 2;
    cocos2d::ui::Text* times = text("x", 26, kTokenYellow, Vec2(0.5f, 0.5f), Vec2(1529 + half + 8, kTokenRowY));
    addChild(times);
    auto* token = cocos2d::ui::ImageView::create("ninja_token_icon.png", TextureResType::PLIST);
    token->setAnchorPoint(Vec2(1, 0.5f));
    token->setPosition(Vec2(1529 + half + 20, kTokenRowY));
    addChild(token);
    // Cut to whole units: an x 13 wide gives 6, and the number starts 6 + 2 = 8 right of the
    // centre of the x.
    const float timesHalf = static_cast<float>(static_cast<int>(times->getContentSize().width / 2));
    tokenLabel = text(Utils::format("%d", tokenNum), 26, kTokenYellow, Vec2(0, 0.5f),
                      Vec2(times->getPositionX() + timesHalf + 2, kTokenRowY));
    addChild(tokenLabel);

    // Nothing in this class lifts the grey of the reselect button again; that is left to lineUp.
    lineUp.setReselectButton(reselectButton);
    // Without a token the button buys tokens and is never greyed.
    lineUp.setOnPlayable([this](bool playable) {
        if (tokenNum > 0) startButton->setDisenable(!playable);
    });
}

// ---------------------------------------------------------------- list

cocos2d::Size SelectSpecialNinjaScene::cellSizeForTable(cocos2d::extension::TableView*) {
    return cocos2d::Size(NinjaLineUp::kCellWidth, NinjaLineUp::kCellHeight);
}

cocos2d::extension::TableViewCell* SelectSpecialNinjaScene::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                             ssize_t idx) {
    return lineUp.cellAt(view, idx);
}

ssize_t SelectSpecialNinjaScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    // Count and cells both come from lineUp, so the two cannot disagree about which ninjas are
    // listed.
    return static_cast<ssize_t>(lineUp.getListed().size());
}

void SelectSpecialNinjaScene::requestSpecialNinjaList() {
    namespace Call = ptc::getSpecialNinjaList;
    requestWithWaiting(
        ptc::withCommonKeys<Call::request>(Call::kModule, Call::kAction),
        [this](int code, const std::string& body, ptc::getSpecialNinjaList::response* response) {
            onSpecialNinjaListResult(code, body, response);
        },
        kRequestErrorToast, this, this);
}

void SelectSpecialNinjaScene::onSpecialNinjaListResult(int code, const std::string&,
                                                       ptc::getSpecialNinjaList::response* response) {
    // On any failure the scene stays as it was: no token counted, no prices, the start button
    // greyed.
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::special_ninja_entity& info = response->info();
    tokenNum = info.token_num();
    tokenLabel->setString(Utils::format("%d", tokenNum));
    // Without tokens the button is enabled at once, whatever the line-up. With, say, 3 tokens only
    // the title is set here, and the grey goes when the line-up reports itself playable.
    if (tokenNum <= 0) {
        startButton->setDisenable(false);
        startButton->setTitle(Utils::getString("ninja_buy_token_btn_title"));
    } else {
        startButton->setTitle(Utils::getString("ninja_startgame_btn_title"));
    }
    oneTokenPrice = info.chargepoint().one();
    tenTokenPrice = info.chargepoint().ten();
    // tokenNum has to be set before this, since the playable callback reads it and would otherwise
    // judge by the old count.
    lineUp.load(info.ninjas());
    // The guide of the role selection follows this table too, once the
    // user has met the role selection itself.
    UserProfile* profile = UserProfile::getInstance();
    if (profile->getCustomIsFirestEnterSelectNinjaDialog() && profile->getCustomIsSelectedNinaj()) lineUp.openGuide();
}

// ---------------------------------------------------------------- start

void SelectSpecialNinjaScene::onStartClicked() {
    // Asked before the token count: while the list is pending the count is 0 too, and the offer
    // would open without prices.
    if (startButton->isDisenable()) return;
    if (tokenNum <= 0) {
        showBuyTokenDialog();
        return;
    }
    startArenaGame();
}

std::string SelectSpecialNinjaScene::buildFightTeamJson() const {
    return lineUp.fightTeamText(playgroundSetting, kUsesToken);
}

void SelectSpecialNinjaScene::startArenaGame() {
    // The text is made anew at each start, so it carries the line-up of this moment, and it must
    // be set before the checks, which may lead straight to the join.
    matchStart.setFightTeam(buildFightTeamJson());
    matchStart.checkAndStart(nullptr);
}

void SelectSpecialNinjaScene::onLobbyEvent(GLSEventData* data) {
    // The code is checked before the cast below, because only a join result is known to carry a
    // GlsReply.
    if (!data || !data->data || data->code != kJoinResultEvent) return;
    matchStart.onJoinResult(static_cast<const Tarnix::GlsReply*>(data->data)->code);
}

void SelectSpecialNinjaScene::leave() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // The role selection under this scene goes too: the user comes back to
    // the hall he started from.
    if (NinjaSelectRoleScene* selection = NinjaSelectRoleScene::currentInstance) {
        const auto& stack = director->getSceneStack();
        // The instance pointer alone does not prove that the selection is on the stack, so the
        // stack is asked first. From hall, selection and this scene, the hall is left.
        if (stack.contains(selection)) director->removeScene(selection);
    }
    // Popping is right only while this scene is on top; with another scene over it, a pop would
    // take that one away instead.
    if (director->getRunningVirtualScene() == this) {
        director->popScene();
    } else {
        director->removeScene(this);
    }
}

// ---------------------------------------------------------------- tokens

void SelectSpecialNinjaScene::showBuyTokenDialog() {
    BuyTokenDialog* offer = BuyTokenDialog::create(this);
    if (!offer) return;
    // Each handler pairs a price with its number of tokens, 1 or 10; the two must match, as the
    // count is what gets credited after the purchase.
    offer->setOneToken(
        [this, offer](cocos2d::Ref*) {
            buyToken(oneTokenPrice, 1);
            closeAfterThisHandler(offer);
        },
        oneTokenPrice);
    offer->setTenToken(
        [this, offer](cocos2d::Ref*) {
            buyToken(tenTokenPrice, 10);
            closeAfterThisHandler(offer);
        },
        tenTokenPrice);
    offer->show();
}

void SelectSpecialNinjaScene::buyToken(ptc::chargepoint_entity chargepoint, int count) {
    const auto live = alive.share();
    // The purchase may answer after the scene is gone, so the callback holds the shared flag and
    // checks it before it uses this.
    BuyGameDialog::purchaseChargepoint(
        std::move(chargepoint), this, false,
        [this, live, count](int code, bool ok, std::string msg, ptc::purchase_chargepoint::response) {
            if (*live) onTokenPurchased(code, ok, msg, count);
        });
}

void SelectSpecialNinjaScene::onTokenPurchased(int code, bool ok, const std::string& msg, int count) {
    if (ok) {
        // Raised before updateProgress below: at 0 the playable callback would skip the button and
        // leave it enabled for an incomplete line-up. Buying ten with none left shows 10 at once,
        // without asking for the list again.
        tokenNum += count;
        tokenLabel->setString(Utils::format("%d", tokenNum));
        startButton->setTitle(Utils::getString("ninja_startgame_btn_title"));
        // The start follows the line-up again now that a token is there.
        lineUp.updateProgress(lineUp.getProgress());
        return;
    }
    // Two refusals lead on to a prompt, for a recharge or for VIP; other codes get no message
    // here.
    if (code == kNotEnoughMoney) {
        promptWithAction(nullptr, Utils::getString("blance_to_recharge_tips"), "common_cancel", "recharge_lab",
                         [] { pushIfMade(RechargeScene::create()); });
    } else if (code == kRefusedWithVipOffer) {
        promptWithAction(this, msg, "giveup_buy_lab", "buyvip_scene_title", [] { pushIfMade(BuyVipScene::create()); });
    }
}
