/*
 * Runs the page on which the user puts together a team of ninjas, saves it and starts a match. The
 * server's answer fills the line-up, the goods lists and the setting; lineUp then handles the
 * picking and reports when the team is playable, which unmasks the start and default buttons.
 * Saving goes through saveTeam from both the team dialog and the tips before a start. Starting
 * hands the team text to matchStart, whose join result comes back as a lobby event, and a
 * completed join leaves the scene.
 */
#include "ninja/NinjaSelectRoleScene.h"

#include <memory>
#include <new>

#include "api/social/NinjaTeamWriter.h"
#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaServerChoice.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaTeamDialog.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "ui/DismissLater.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

NinjaSelectRoleScene* NinjaSelectRoleScene::currentInstance = nullptr;

namespace {

constexpr int kJoinResultEvent = 3;
constexpr const char* kSpecialCell = "image/selectninja_to_specia_ninja_scene_btn_icon.png";

// Anything but 2 means the A team, so callers have to deal with mode 0 (no team asked for)
// themselves.
const char* teamName(int team) { return team == 2 ? "b_team" : "a_team"; }

}  // namespace

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game) { return create(std::move(game), 0); }

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game, int teamMode) {
    return createNode<NinjaSelectRoleScene>(std::move(game), teamMode);
}

// Members are initialised in the order the class declares them, not in the order of this list.
// `game` has to be declared before matchStart, which reads its room type here. matchStart and
// purchase also get its address, so the record must stay a member of this scene.
NinjaSelectRoleScene::NinjaSelectRoleScene(ptc::game_entity record, int mode)
    : teamMode(mode),
      game(std::move(record)),
      lineUp(this, NinjaLineUp::Rules{NinjaLineUp::Stars::RowUpToFive, NinjaLineUp::Skins::Owned}),
      matchStart(this, &game, ArenaMatchStart::Options{game.room_type(), false}),
      purchase(this, &game, ArenaPlayTimePurchase::arenaHall()) {
    matchStart.setBuyPlayTime([this] { purchase.open(); });
    matchStart.setAfterJoin([this] { leave(); });
}

NinjaSelectRoleScene::~NinjaSelectRoleScene() {
    // Tested first, because a newer scene may already have taken the place and must not lose it.
    if (currentInstance == this) currentInstance = nullptr;
}

bool NinjaSelectRoleScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    lineUp.buildTable(Utils::getString("ninja_team_scene_title"), this);
    buildButtons();
    lineUp.buildSteps();
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    // The listener is bound to this node and removed with it, so the captured `this` can't be
    // called after the scene is gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    // Sent only once the table and the buttons stand, because the answer loads the line-up that
    // drives them.
    requestSelectNinjaList();
    Utils::reportAction(kOpenedAction, "");
    currentInstance = this;
    return true;
}

void NinjaSelectRoleScene::onEnter() {
    ZervaScene::onEnter();
    // Applies the focus again to the widget that already holds it, each time the scene is entered.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

// ---------------------------------------------------------------- layout

void NinjaSelectRoleScene::buildButtons() {
    reselectButton = addButton("ninja_reselect_role_btn_title", Vec2(1172, 199));
    // The two upper buttons name themselves as their upward neighbour, so moving up from them
    // keeps the focus where it is.
    reselectButton->setUpFocusWidget(reselectButton);
    reselectButton->addClickEventListener([this](cocos2d::Ref*) { lineUp.reselect(); });
    startButton = addButton("ninja_startgame_btn_title", Vec2(1529, 199));
    startButton->setUpFocusWidget(startButton);
    startButton->addClickEventListener([this](cocos2d::Ref*) { onStartClicked(); });
    substituteButton = addButton("ninja_changesubstitute_btn_title", Vec2(1172, 94));
    substituteButton->addClickEventListener([this](cocos2d::Ref*) {
        if (substituteButton->isMasked()) return;
        // The dialog gets pointers to this scene's own lists and setting, so a pick written there
        // is what the next buildTeamJson or buildStartTeamJson reads.
        if (auto* dialog =
                NinjaArenaSelectPlaygroudSubstituteDialog::create(this, &backgrounds, &substitutes, &setting)) {
            dialog->show();
        }
    });
    setDefaultButton = addButton("ninja_setdefault_btn_title", Vec2(1529, 94));
    setDefaultButton->addClickEventListener([this](cocos2d::Ref*) { requestTeamDefault(); });
    // Nothing is picked yet. The start and default buttons are released together by the callback
    // below, reselect is left to lineUp, and the substitute button stays open from the beginning.
    for (GameDetailMaskBtn* masked : {reselectButton, startButton, setDefaultButton}) masked->setMasked(true);
    lineUp.setReselectButton(reselectButton);
    lineUp.setOnPlayable([this](bool playable) {
        startButton->setMasked(!playable);
        setDefaultButton->setMasked(!playable);
    });
}

GameDetailMaskBtn* NinjaSelectRoleScene::addButton(const char* titleKey, const Vec2& at) {
    GameDetailMaskBtn* button = GameDetailMaskBtn::create();
    button->setTitle(Utils::getString(titleKey));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    addChild(button);
    return button;
}

// ---------------------------------------------------------------- lists

void NinjaSelectRoleScene::requestSelectNinjaList() {
    ninja_looks::requestSelectNinjas(
        this, [this](int code, ptc::getSelectNinjaList::response* response) { onSelectNinjaList(code, response); });
}

void NinjaSelectRoleScene::onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response) {
    // A failed answer changes nothing: the lists and the setting keep what they had.
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::select_ninjas_entity& info = response->info();
    backgrounds = info.bg();
    substitutes = info.sub();
    setting = info.setting();
    lineUp.load(info.ninjas());
    // Comes after the load, so the guide opens over a line-up that already has its ninjas.
    if (ninja_looks::guideGateOpen()) lineUp.openGuide();
}

ssize_t NinjaSelectRoleScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    // One cell more than there are ninjas, for the way to the special ninjas. With 5 listed there
    // are 6 cells, and index 5 is the extra one; an empty list still shows it.
    return static_cast<ssize_t>(lineUp.getListed().size()) + 1;
}

Size NinjaSelectRoleScene::cellSizeForTable(cocos2d::extension::TableView*) {
    return Size(NinjaLineUp::kCellWidth, NinjaLineUp::kCellHeight);
}

cocos2d::extension::TableViewCell* NinjaSelectRoleScene::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                          ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = lineUp.cellAt(view, idx);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number and pass for the extra cell.
    if (idx >= 0 && static_cast<size_t>(idx) >= lineUp.getListed().size()) {
        NinjaListItemLayout* card = NinjaLineUp::cardOf(cell);
        card->setPortrait(kSpecialCell, TextureResType::LOCAL);
        card->addClickEventListener([this](cocos2d::Ref*) {
            // `setting` is read at the click, not when the cell is made, so the special scene gets
            // the latest picks.
            if (auto* special = SelectSpecialNinjaScene::create(game, setting)) {
                cocos2d::Director::getInstance()->pushScene(special);
            }
        });
    }
    return cell;
}

// ---------------------------------------------------------------- teams

std::string NinjaSelectRoleScene::buildTeamJson() const {
    ptc::team_select_entity team;
    // An incomplete team yields an empty text, which saveTeam takes as the sign to show a toast
    // and send nothing.
    if (!ptc::NinjaTeamWriter::build(lineUp.getMain(), lineUp.getHelper(1), lineUp.getHelper(2), setting, team)) {
        return "";
    }
    return team.toJsonString();
}

std::string NinjaSelectRoleScene::buildStartTeamJson() const { return lineUp.fightTeamText(setting, 0); }

// `dialog` may be null when no dialog waits for the result. `leaveOnSuccess` is false when a match
// is being started, because the join then decides when to leave.
void NinjaSelectRoleScene::saveTeam(std::string teamJson, std::string name, Dialog* dialog, bool leaveOnSuccess) {
    if (teamJson.empty()) {
        ToastManager::showKey("ninja_not_select_skin");
        return;
    }
    using Writer = ptc::NinjaTeamWriter;
    ptc::SaveNinjaTeam::request request = Writer::saveRequest(name == "b_team" ? Writer::Team::B : Writer::Team::A,
                                                               ptc::team_select_entity());
    // The request is made with an empty team record, and its content is replaced here by the
    // encoded text.
    request.set_content(UrlCodec::urlEncode(teamJson));
    // Holds the dialog until the answer arrives, so it can still be dismissed then even if it was
    // closed meanwhile.
    teamDialog = cocos2d::RefPtr<Dialog>(dialog);
    requestWithWaiting(
        request,
        [this, leaveOnSuccess](int code, const std::string&, ptc::SaveNinjaTeam::response* response) {
            // After a failure the dialog and the scene both stay, and the user can choose again.
            if (code != 0 || !response || response->ret() != 0) return;
            // Moved out of the member first: the member is free again before dismiss runs, and the
            // local reference keeps the dialog alive through it.
            cocos2d::RefPtr<Dialog> shown = std::move(teamDialog);
            ToastManager::showKey("ninja_save_config_success_tips");
            Utils::reportAction(kSavedAction, "");
            if (shown) shown->dismiss();
            if (leaveOnSuccess) leave();
        },
        kRequestErrorToast, nullptr, this);
}

void NinjaSelectRoleScene::requestTeamDefault() {
    ninja_looks::requestSelectNinjas(this, [this](int code, ptc::getSelectNinjaList::response* response) {
        if (code != 0 || !response || response->ret() != 0) return;
        setting = response->info().setting();
        // Tested when the answer is in, not at the click, because the team may have stopped being
        // playable in between.
        if (setDefaultButton->isMasked()) return;
        NinjaTeamDialog* dialog = NinjaTeamDialog::create(this, &setting, game, true);
        if (!dialog) return;
        teamDialog = cocos2d::RefPtr<Dialog>(dialog);
        dialog->setCallback([this](int team) { onTeamChosen(team); });
        dialog->show();
    });
}

void NinjaSelectRoleScene::onTeamChosen(int team) {
    const std::string name = teamName(team);
    Utils::reportAction(kTeamAction, name);
    saveTeam(buildTeamJson(), name, teamDialog.get(), true);
}

void NinjaSelectRoleScene::saveTeamBeforeStart(Dialog* tips) {
    // Reads teamMode while the tips are still open; their dismissal sets it to 0. The match start
    // follows at once and doesn't wait for the save to be answered.
    saveTeam(buildTeamJson(), teamName(teamMode), nullptr, false);
    startArenaGame();
    if (tips) dismissLater(tips);
}

// ---------------------------------------------------------------- start

void NinjaSelectRoleScene::onStartClicked() {
    if (startButton->isMasked()) return;
    // Without a team asked for there is nothing to save, so the match starts directly. Mode 1 asks
    // about team A, and mode 2 asks about B and would save as "b_team".
    if (teamMode == 0) {
        startArenaGame();
        return;
    }
    DialogMessage* tips = DialogMessage::create(this);
    if (!tips) return;
    tips->setMessage(Utils::formatLocalized("ninja_startgame_set_team_tips", std::string(teamMode == 1 ? "A" : "B")));
    tips->addButton(
        Utils::getString("common_cancel"),
        [this, tips](cocos2d::Ref*) {
            // Cancel declines only the saving; the match starts all the same.
            startArenaGame();
            dismissLater(tips);
        },
        false);
    tips->addButton(Utils::getString("common_sure"), [this, tips](cocos2d::Ref*) { saveTeamBeforeStart(tips); }, true);
    // However it closes, the scene asks no more.
    tips->setDismissCallback([this](Dialog*) {
        teamMode = 0;
        return true;
    });
    tips->show();
}

void NinjaSelectRoleScene::startArenaGame() {
    // The text is built anew at each start, so the last picks count, and it has to be set before
    // checkAndStart runs.
    matchStart.setFightTeam(buildStartTeamJson());
    matchStart.checkAndStart(nullptr);
}

void NinjaSelectRoleScene::onLobbyEvent(GLSEventData* data) {
    // The code is checked before the cast below, because the payload is taken for a GlsReply only
    // with this event. What goes on to matchStart is the reply's own code, not the event's.
    if (!data || !data->data || data->code != kJoinResultEvent) return;
    matchStart.onJoinResult(static_cast<const Tarnix::GlsReply*>(data->data)->code);
}

void NinjaSelectRoleScene::leave() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // Popping is right only while this scene is on top. With another scene above it, a pop would
    // take that one away, so this scene is removed by itself.
    if (director->getRunningVirtualScene() == this) {
        director->popScene();
    } else {
        director->removeScene(this);
    }
}
