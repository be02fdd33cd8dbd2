/*
 * Shows the playground and the substitute named by a setting record, lets a choice dialog change
 * each, and saves the pair to the server. Building the widgets ends in showChoice, which looks the
 * ids up in the current lists. While the dialog is on stage two custom events drive it: a changed
 * setting draws the choice again, and a purchase fetches new lists. Those replace the caller's
 * lists behind the two list pointers, and open choice dialogs are told by events that carry the
 * new pointers.
 */
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"

#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ninja/SelectPlaygroudDialog.h"
#include "ui/AnyImageView.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The first record of the list whose id is the setting's (null when none).
template <class Record, class Id>
const Record* firstWithId(const std::vector<Record>& list, int wanted, Id idOf) {
    // The result points into the list itself, so it holds only until the list is changed. With
    // duplicate ids the earliest record wins.
    for (const Record& record : list) {
        if (idOf(record) == wanted) return &record;
    }
    return nullptr;
}

}  // namespace

NinjaArenaSelectPlaygroudSubstituteDialog* NinjaArenaSelectPlaygroudSubstituteDialog::create(
    cocos2d::Node* parent, std::vector<ptc::ninja_bg_entity>* backgrounds,
    std::vector<ptc::ninja_sub_entity>* substitutes, ptc::ninja_playground_entity* setting) {
    return createNode<NinjaArenaSelectPlaygroudSubstituteDialog>(parent, backgrounds, substitutes, setting);
}

NinjaArenaSelectPlaygroudSubstituteDialog::~NinjaArenaSelectPlaygroudSubstituteDialog() = default;

bool NinjaArenaSelectPlaygroudSubstituteDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    // The sheet has to exist before addGoodsButton and addName run, since both add their widgets
    // to it.
    sheet = ninja_looks::teamSheet(Utils::getString("ninaj_select_playgroud_sub_dialog_title"));
    setContent(sheet);

    substituteButton =
        addGoodsButton(Size(310, 310), Vec2(87, 296), "image/ninja_default_substitute_img.png", &substitutePicture);
    // The list pointer is read at the click, not when the button is built, so after a reload the
    // choice dialog gets the new list.
    substituteButton->addClickEventListener([this](cocos2d::Ref*) {
        if (auto* choice = SelectSubstituteDialog::create(parentNode, subList, config)) choice->show();
    });
    substituteName = addName(242);

    playgroundButton =
        addGoodsButton(Size(610, 310), Vec2(451, 296), "image/ninja_default_playgroud_img.png", &playgroundPicture);
    playgroundButton->addClickEventListener([this](cocos2d::Ref*) {
        if (auto* choice = SelectPlaygroudDialog::create(parentNode, bgList, config)) choice->show();
    });
    playgroundName = addName(756);

    // Comes after both buttons and both names are built, because it writes to all four of their
    // pictures and labels without a null check.
    showChoice();

    saveButton = ninja_looks::button("common_sure", ninja_looks::Disabled::Picture);
    saveButton->setAnchorPoint(Vec2(0.5f, 0));
    saveButton->setPosition(Vec2(574.5f, 102));
    saveButton->addClickEventListener([this](cocos2d::Ref*) { save(); });
    sheet->addChild(saveButton);
    FocusManager::setFocus(saveButton);
    return true;
}

cocos2d::ui::Button* NinjaArenaSelectPlaygroudSubstituteDialog::addGoodsButton(const Size& size, const Vec2& at,
                                                                                const char* defaultPicture,
                                                                                AnyImageView** picture) {
    auto* button = cocos2d::ui::Button::create("", "image/gamelist_item_select.png", "");
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    sheet->addChild(button);

    AnyImageView* shown = AnyImageView::create(false);
    shown->ignoreContentAdaptWithSize(false);
    // The picture is inset by 5 on each side: a 610 by 310 button gets a 600 by 300 picture at (5,
    // 5), which leaves a rim where the button's own picture can show.
    shown->setContentSize(Size(size.width - 10, size.height - 10));
    shown->setAnchorPoint(Vec2::ZERO);
    shown->setPosition(Vec2(5, 5));
    shown->loadTexture(defaultPicture);
    button->addChild(shown);
    *picture = shown;
    return button;
}

// The caller passes the middle of the button above: 87 + 310 / 2 = 242 for the substitute and 451
// + 610 / 2 = 756 for the playground. The top anchor at 290 hangs the text just under the buttons,
// which start at 296.
cocos2d::ui::Text* NinjaArenaSelectPlaygroudSubstituteDialog::addName(float x) {
    auto* name = cocos2d::ui::Text::create("", "", 32);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setAnchorPoint(Vec2(0.5f, 1));
    name->setPosition(Vec2(x, 290));
    sheet->addChild(name);
    return name;
}

// Null before init has made the sheet, and also when the sheet has no text child of that name.
cocos2d::ui::Text* NinjaArenaSelectPlaygroudSubstituteDialog::getTitle() const {
    return sheet ? dynamic_cast<cocos2d::ui::Text*>(sheet->getChildByName("title")) : nullptr;
}

void NinjaArenaSelectPlaygroudSubstituteDialog::onEnter() {
    Dialog::onEnter();
    if (cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    // The action is captured by value because the listener runs long after this call. Each
    // listener is also noted in the member list, so that onExit can remove exactly those added
    // here.
    const auto follow = [this, dispatcher](const char* name, std::function<void()> run) {
        auto* listener = cocos2d::EventListenerCustom::create(name, [run](cocos2d::EventCustom*) { run(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        listeners.push_back(listener);
    };
    follow(playgroud_events::kConfigChanged, [this] { showChoice(); });
    follow(playgroud_events::kGoodsBought, [this] { reload(); });
}

void NinjaArenaSelectPlaygroudSubstituteDialog::onExit() {
    Dialog::onExit();
    // Only this dialog's listeners go: other nodes that follow the same
    // events keep hearing them.
    for (cocos2d::EventListenerCustom* listener : listeners) getEventDispatcher()->removeEventListener(listener);
    // Emptied so that a later onEnter starts afresh and the next onExit does not touch listeners
    // that were already removed.
    listeners.clear();
}

void NinjaArenaSelectPlaygroudSubstituteDialog::showChoice() {
    if (!config || !bgList || !subList) return;
    // The two sides are looked up independently, so one can change while the other stays. On the
    // first call an unmatched id leaves the default picture and the empty name from init.
    if (const auto* bg = firstWithId(*bgList, config->bg_id(), [](const ptc::ninja_bg_entity& r) { return r.bg_id(); })) {
        playgroundPicture->loadImage(bg->pic(), nullptr, true);
        playgroundName->setString(bg->name());
    }
    if (const auto* sub =
            firstWithId(*subList, config->sub_id(), [](const ptc::ninja_sub_entity& r) { return r.sub_id(); })) {
        substitutePicture->loadImage(sub->pic(), nullptr, true);
        substituteName->setString(sub->sub_name());
    }
}

void NinjaArenaSelectPlaygroudSubstituteDialog::save() {
    if (!config) return;
    namespace Call = ptc::NinjaPlayGroudConfigSave;
    Call::request request = ptc::withCommonKeys<Call::request>(Call::kModule, Call::kAction);
    // Both ids go whatever their presence says: the server replaces the
    // whole setting.
    const int bgId = config->bg_id();
    const int subId = config->sub_id();
    request.set_bg_id(bgId);
    request.set_sub_id(subId);
    // The ids are captured as copies, so the report names what was sent even if the setting record
    // changes while the request runs.
    requestWithWaiting(
        request,
        [this, bgId, subId](int code, const std::string&, Call::response* response) {
            // On a failure the dialog stays open and the setting record keeps its ids, so the user
            // can press the button again.
            if (code != 0 || !response || response->ret() != 0) return;
            // Ids 3 and 7 are reported as "playgroud=3-sub_id=7".
            Utils::reportAction(119, Utils::format("playgroud=%d-sub_id=%d", bgId, subId));
            ToastManager::showKey("ninja_save_config_success_tips");
            dismissLater(this);
        },
        kRequestErrorToast, this, this);
}

void NinjaArenaSelectPlaygroudSubstituteDialog::reload() {
    namespace Call = ptc::getSelectNinjaList;
    requestWithWaiting(
        ptc::withCommonKeys<Call::request>(Call::kModule, Call::kAction),
        [this](int code, const std::string&, Call::response* response) {
            // A failed reload leaves the lists in use as they were.
            if (code != 0 || !response || response->ret() != 0) return;
            // The copy is filled before the pointer is turned to it. A second reload overwrites
            // the same vector, so the list's address stays while pointers to its old records do
            // not.
            ownBgList = response->info().bg();
            bgList = &ownBgList;
            ownSubList = response->info().sub();
            subList = &ownSubList;
            cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
            // Custom events run their listeners before returning, and both lists are in place by
            // now. The pointer passed along leads into this dialog, so it is good only while the
            // dialog lives.
            dispatcher->dispatchCustomEvent(PlaygroudGoods::kRefreshEvent, bgList);
            dispatcher->dispatchCustomEvent(SubstituteGoods::kRefreshEvent, subList);
        },
        kRequestErrorToast, nullptr, this);
}
