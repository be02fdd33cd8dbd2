/*
 * Shows that the user is queued for an arena game and closes itself when the lobby reports that
 * the wait is over. Quitting leaves the queue and clears the game record, while minimizing only
 * closes the dialog. A static flag lets one such dialog show at a time: show() claims it, and
 * dismissal, leaving the stage and destruction all give it back through releaseShowing.
 */
#include "arena/ArenaWaitDialog.h"

#include <new>
#include <vector>

#include "arena/ArenaParts.h"
#include "arena/ArenaServerChoice.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyState.h"
#include "speedtest/RegionManager.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kServerAssignedEvent = 5;
constexpr int kRunningGamesEvent = 17;
// No controller key has this value: the back keys close nothing.
constexpr int kNoBackKey = 1024;
const Size kContentSize(1100, 735);

cocos2d::ui::Text* whiteText(const std::string& text, float y) {
    auto* label = DialogPanel::makeText(-1, Size(kContentSize.width - 80, 60), Vec2(40, y));
    label->setString(text);
    label->setTextColor(cocos2d::Color4B::WHITE);
    return label;
}

}  // namespace

// Shared by all instances, while ownsShowing marks the one that set it. Both change together in
// show() and releaseShowing().
bool ArenaWaitDialog::anyShowing = false;

ArenaWaitDialog* ArenaWaitDialog::create(int firstServerId, int serverCount, std::string gameName) {
    return createNode<ArenaWaitDialog>(firstServerId, serverCount, std::move(gameName));
}

ArenaWaitDialog::~ArenaWaitDialog() { releaseShowing(); }

bool ArenaWaitDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setBackKeys(std::set<int>{kNoBackKey});

    cocos2d::ui::Layout* panel = DialogPanel::makePanel(kContentSize);
    DialogPanel::setTitle(panel, Utils::getString("arena_start_dialog_title"));
    // A missing layout file leaves the dialog without its animation.
    if (cocos2d::Node* loading = cocos2d::CSLoader::createNode("LoadingLayer.csb")) {
        // The layout's spinner turns at its middle: that middle stands at
        // the place, not its corner (which put the spinner into the title).
        loading->setAnchorPoint(Vec2(0.5f, 0.5f));
        loading->setPosition(Vec2(kContentSize.width / 2, 530));
        panel->addChild(loading);
        if (auto* timeline = cocos2d::CSLoader::createTimeline("LoadingLayer.csb")) {
            loading->runAction(timeline);
            timeline->gotoFrameAndPlay(0, 43, true);
        }
    }
    panel->addChild(whiteText(Utils::getString("arena_start_dialog_content"), 380));

    // A region that is no longer known leaves the name out. With three servers the text is the
    // first one's name followed by the localized count of 3.
    if (auto region = RegionManager::getInstance()->findById(firstServerId)) serverText = region->name();
    if (serverCount > 1) serverText += Utils::formatLocalized("arena_countserver_lab", serverCount);
    panel->addChild(
        whiteText(Utils::formatLocalized("arean_start_game_gameshortname", gameName.c_str(), serverText.c_str()), 300));

    std::vector<cocos2d::ui::Button*> buttons;
    DialogPanel::addButton(panel, buttons, Utils::getString("arean_quit_queue"), [this](cocos2d::Ref*) {
        arena_parts::holdUntilFrameEnd(this);
        onQuitQueue();
    },
                           false);
    DialogPanel::addButton(panel, buttons, Utils::getString("arena_minimize"), [this](cocos2d::Ref*) {
        arena_parts::holdUntilFrameEnd(this);
        onMinimize();
    },
                           true);
    // The indices follow the order of the addButton calls above, so swapping those calls would
    // swap the names.
    buttons[0]->setName("quit");
    buttons[1]->setName("minimize");
    DialogPanel::spreadButtons(panel, buttons, 60);

    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    // Scene graph priority ties the listener to this node: the dispatcher drops it when the node
    // is destroyed, so the captured pointer does not outlive the dialog.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);

    setContent(panel);
    return true;
}

void ArenaWaitDialog::show() {
    // A second dialog is silently not shown. It never owns the flag, so destroying it leaves the
    // first one's claim alone.
    if (anyShowing) return;
    Dialog::show();
    anyShowing = true;
    ownsShowing = true;
}

void ArenaWaitDialog::dismiss() {
    // First: the dismissal may free the dialog.
    releaseShowing();
    Dialog::dismiss();
}

void ArenaWaitDialog::onExit() {
    Dialog::onExit();
    // Covers a dialog that leaves the stage without dismiss(), for example with its scene;
    // otherwise the flag would block later dialogs until this one is destroyed.
    releaseShowing();
}

void ArenaWaitDialog::releaseShowing() {
    // Several paths lead here for the same dialog, and only the first may act. Without this check,
    // the late destruction of an old dialog would clear the flag a newer one has set.
    if (!ownsShowing) return;
    ownsShowing = false;
    anyShowing = false;
}

void ArenaWaitDialog::onQuitQueue() {
    // The lobby reports the outcome as its own event; the queue is left here
    // whatever it answers, so the dialog closes even when it is unreachable.
    GLS::getInstance()->leaveQueue(ArenaServerChoice::storedSelection());
    // Cleared on quitting only; minimizing and lobby events leave the record in place.
    arenaGameRecord = ptc::game_entity();
    dismiss();
}

// The lobby is not told anything, so the place in the queue is kept.
void ArenaWaitDialog::onMinimize() { dismiss(); }

// data->data is read as a running games list only under that event's code. Such an event closes
// the dialog once the list no longer shows an arena match being sought; a server assignment closes
// it at once. Nothing may touch members after dismiss(), which can free the dialog.
void ArenaWaitDialog::onLobbyEvent(GLSEventData* data) {
    if (!data) return;
    if (data->code == kServerAssignedEvent) {
        dismiss();
    } else if (data->code == kRunningGamesEvent) {
        if (!GLS::isArenaMatching(static_cast<const Tarnix::GlsRunningGames*>(data->data))) dismiss();
    }
}
