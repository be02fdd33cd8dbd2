/*
 * Shows one player's card over the running game and carries out what is chosen on it. init makes
 * the empty panel, asks the server for the user's data and the game record for its player records;
 * the record's completion runs buildContent, which fills the card once from the player's seat and
 * picks one of three button sets. Texts and marks come from the seat, while chat and sent texts
 * use the server's answer kept in user. Chat, remark and relation requests reach the card as
 * events. The record's completion and the answer to a relation change test the liveness token
 * before touching the card.
 */
#include "ingame/GameUserInfoDialog.h"

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "ingame/InGameWidgets.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "platform/System.h"
#include "profile/MoreDialog.h"
#include "profile/PlayerCardParts.h"
#include "profile/RemarkDialog.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/ButtonPlate.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;
using namespace profile_relation;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
const Size kPanel(1150, 785);
const cocos2d::Color3B kMemberName(255, 244, 66);
const Vec2 kHeadCentre(260, 570);
constexpr float kRowLeft = 380;
constexpr float kNameRowY = 600;
constexpr float kRowGap = 10;
constexpr int kFontSize = 36;
constexpr int kIdleShownAfter = 180;
constexpr float kButtonY = 90;
// The tab at the end is part of the event's name: a sender must use the same characters, tab
// included, to reach the listener in buildButtons.
constexpr char kSendOnChattingEvent[] = "USER_PROFILE_SEND_MSG_ON_CHATTING\t";

cocos2d::Label* rowLabel(const std::string& text, float x, float y) {
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(text, "", kFontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, y));
    return label;
}

const button_plate::PlateSize kButtonPlate{240, 90, 40};

void fitToTitle(Button* button) { button_plate::fitToTitle(button, kButtonPlate); }

Button* cardButton(const std::string& title) {
    Button* button = Button::create("button_normal.png", "button_select.png", "", kSheet);
    button->setTitleFontSize(kFontSize);
    button->setTitleText(title);
    fitToTitle(button);
    return button;
}

// Centres the buttons on one row of the panel with equal gaps around them.
void spreadButtons(const std::vector<Button*>& buttons) {
    float used = 0;
    for (Button* button : buttons) used += button->getContentSize().width;
    // There is one more gap than there are buttons. Three buttons 240 wide use 720 of 1150, so the
    // gap is 430 / 4 = 107.5 and the centres fall at 227.5, 575 and 922.5. The widths must be
    // final by now, since both loops read them.
    const float gap = (kPanel.width - used) / static_cast<float>(buttons.size() + 1);
    float x = gap;
    for (Button* button : buttons) {
        const float width = button->getContentSize().width;
        button->setPosition(Vec2(x + width / 2, kButtonY));
        x += width + gap;
    }
}

void addButtons(cocos2d::ui::Layout* panel, const std::vector<Button*>& buttons) {
    for (Button* button : buttons) panel->addChild(button);
    spreadButtons(buttons);
}

// A question over the running scene whose confirmation sends the game
// command with the int while the command is dispatched.
void confirmGameCommand(const std::string& question, const char* command, int value) {
    // The card closes right after asking, so the callback holds nothing of it. The command is kept
    // as a bare pointer and must point to text that outlives the question.
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(question);
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("common_sure"),
        [message, command, value](cocos2d::Ref*) {
            // Captures are const in this lambda; the copy is a modifiable int that lives until the
            // dispatch returns.
            int payload = value;
            ingame_widgets::dispatchPayload(GameEvents::kCommandEvent, command, payload);
            dismissLater(message);
        },
        true);
    message->show();
}

} // namespace

GameUserInfoDialog* GameUserInfoDialog::create(GameSceneParam* param, int accountId, bool masterView) {
    return createNode<GameUserInfoDialog>(param, accountId, masterView);
}

// The relation picks the base list and the master's view puts at most one key in front. A fan in
// the master's view gets chat_follow_ta and then the five fan keys, six in all; a mutual relation
// gets the same six keys in both views.
std::vector<std::string> GameUserInfoDialog::moreKeys(int relation, bool masterView) {
    std::vector<std::string> keys;
    switch (relation) {
        case kNone: keys = {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist",
                            "userprofile_report_message"}; break;
        case kFollowing: keys = {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow",
                                 "userprofile_put_blacklist", "userprofile_report_message"}; break;
        case kBlacklisted: keys = {"userprofile_revise_remarks", "userprofile_report_message"}; break;
        case kFan: keys = {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun",
                           "userprofile_put_blacklist", "userprofile_report_message"}; break;
        case kMutual: keys = {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow",
                              "userprofile_remove_fun", "userprofile_put_blacklist", "userprofile_report_message"};
            break;
        // An unknown code, such as the -1 that relation starts with, leaves here and so gets no
        // master's key either.
        default: return {};
    }
    if (masterView && (relation == kNone || relation == kFan)) keys.insert(keys.begin(), "chat_follow_ta");
    if (masterView && relation == kBlacklisted) keys.insert(keys.begin(), "userprofile_remove_from_blacklist");
    return keys;
}

bool GameUserInfoDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    panel = DialogPanel::makePanel(kPanel);
    DialogPanel::setTitle(panel, Utils::getString("game_player_infomation"));
    setContent(panel);

    requestUser();
    Utils::requestFriendOnlineStatus(Utils::format("%d", accountId));
    GLS::getInstance()->queryAccountStatus({accountId});

    // The card is built once the game's player records are complete; a card
    // closed by then builds nothing (and a failed completion never comes).
    initialising = true;
    // If the completion runs inside this call, the dialog is not running yet; initialising lets it
    // build all the same, and the panel must already exist. Later, isRunning tells an open card
    // from a closed one. The token is tested first because the dialog may be gone by then.
    if (GameSceneParam* param = record.get()) {
        param->updateUserInfo([this, alive = alive.share()] {
            if (*alive && (initialising || isRunning())) buildContent();
        });
    }
    initialising = false;
    record.closeWhenGone(this);

    listenOn(this, kChatEvent, [this](cocos2d::EventCustom*) {
        openChat();
        dismissLater(this);
    });
    listenOn(this, kRemarkDialogEvent, [](cocos2d::EventCustom* event) {
        const auto* asked = static_cast<const RemarkRequest*>(event->getUserData());
        // The profile page opens its own remark dialog; the top page, not the
        // engine's one real scene, tells whether it is showing.
        cocos2d::Node* running = cocos2d::Director::getInstance()->getRunningVirtualScene();
        if (!asked || (running && running->getName() == UserProfileScene::kName)) return;
        if (auto* remark = RemarkDialog::create(asked->name, asked->accountId)) remark->show();
    });
    listenOn(this, kChangeRelationEvent, [this](cocos2d::EventCustom* event) {
        onChangeEvent(event, [this](int action, int account) { changeRelation(action, account); });
    });
    listenOn(this, ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* status = static_cast<const ImSendStatus*>(event->getUserData())) sentTexts.onStatus(*status);
    });
    return true;
}

void GameUserInfoDialog::onEnter() {
    Dialog::onEnter();
    // The buttons exist by now only if the record's completion ran before the dialog was shown.
    // Otherwise the tag finds nothing, the cast gives null, and buildButtons looks for the focus
    // widget itself.
    if (auto* first = dynamic_cast<Widget*>(panel->getChildByTag(kFocusTag))) FocusManager::setFocus(first);
}

void GameUserInfoDialog::requestUser() {
    auto request = ptc::withCommonKeys<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids(Utils::format("%d", accountId));
    request.set_extra("evh");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserInfo::response* answer) {
            // A failed or empty answer leaves user as it was; front() needs at least one entry.
            if (code != 0 || !answer || answer->ret() != 0 || answer->users_info().empty()) return;
            user = answer->users_info().front();
            ChatMessageDialog::cacheUserInfo(user);
        },
        kRequestErrorToast, this, this);
}

// Runs its body once: a repeated completion would otherwise add the children and listeners again.
// built is set before the seat is checked, so for a player who has left the card keeps its bare
// titled panel and isContentBuilt still answers true.
void GameUserInfoDialog::buildContent() {
    const GameSceneParam* param = record.get();
    if (built || !param) return;
    built = true;
    const GamePlayerSlot slot = param->getPlayerByAccount(accountId);
    if (!slot.isValid()) return;
    cocos2d::Color3B colour = cocos2d::Color3B::WHITE;
    if (slot.svipLevel > 0 || slot.vipLevel > 0) colour = kMemberName;
    buildHead(slot);
    buildNameRow(slot, colour);
    buildTexts(slot);
    buildButtons();
}

void GameUserInfoDialog::buildHead(const GamePlayerSlot& slot) {
    player_card::addHead(panel, kHeadCentre, player_card::headFrameOf(slot.svipLevel, slot.vipLevel), slot.avatar,
                         slot.titleImage);
}

void GameUserInfoDialog::buildNameRow(const GamePlayerSlot& slot, const cocos2d::Color3B& colour) {
    // The svip mark hides the vip one: a player with svip level 1 and vip level 6 shows
    // svip_icon.png alone.
    const char* mark = slot.svipLevel > 0 ? "svip_icon.png" : slot.vipLevel > 0 ? "vip_icon.png" : nullptr;
    if (mark) {
        auto* icon = ImageView::create(mark, kSheet);
        icon->setName("memberMark");
        icon->setAnchorPoint(Vec2(0, 0.5f));
        panel->addChild(icon);
        memberMark = icon;
    }
    // The level's digits stand on the faith mark's picture: without one they
    // would float alone beside the name.
    if (slot.faithLevel > 0 && !slot.faithIcon.empty()) {
        faithIcon = AnyImageView::create(false);
        faithIcon->setName("faithIcon");
        faithIcon->setAnchorPoint(Vec2(0, 0.5f));
        faithIcon->setFocusEnabled(false);
        // The picture holds cells of 12 by 16 beginning with '0', so the digit 7 takes the eighth
        // cell. As a child of the icon, the digits move with it when the row is laid out.
        faithDigits = cocos2d::LabelAtlas::create(Utils::format("%d", slot.faithLevel), "image/userfaithlevelnumber.png",
                                                  12, 16, '0');
        if (faithDigits) {
            faithDigits->setAnchorPoint(Vec2(0.5f, 0.5f));
            faithIcon->addChild(faithDigits);
        }
        const ptc::faith_icon_entity known = FaithIconTable::lookup(slot.faithIcon);
        // A size from the table lets the row be laid out before the picture arrives. Both sides
        // must be positive, or the icon would be fixed at an empty size.
        if (known.width() > 0 && known.height() > 0) {
            faithIcon->ignoreContentAdaptWithSize(false);
            faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        } else {
            // The picture's own size, known once it has loaded.
            faithIcon->ignoreContentAdaptWithSize(true);
            faithIcon->setOnTextureChanged([this] { layoutNameRow(); });
        }
        // Loading starts after the size mode and the texture callback are set, so that a picture
        // that is ready at once would still trigger the new layout.
        faithIcon->loadImage(slot.faithIcon, nullptr, true);
        panel->addChild(faithIcon);
    }
    nickname = rowLabel(slot.nickname, kRowLeft, kNameRowY);
    nickname->setName("nickname");
    nickname->setColor(colour);
    panel->addChild(nickname);
    const char* gender = slot.gender == 2 ? "game_male.png" : slot.gender == 1 ? "game_female.png" : nullptr;
    if (gender) {
        auto* sign = ImageView::create(gender, kSheet);
        sign->setName("gender");
        sign->setAnchorPoint(Vec2(0, 0.5f));
        // Scales the sign to a height of 36, the font size: a picture 48 high gets 0.75. The floor
        // of 1 keeps a picture of no height from dividing by zero.
        sign->setScale(kFontSize / std::max(1.0f, sign->getContentSize().height));
        panel->addChild(sign);
        genderMark = sign;
    }
    layoutNameRow();
}

// Starts from kRowLeft each time, so it can run again when the faith picture changes size. Absent
// items take neither width nor gap: with a membership mark 50 wide and no faith mark, the nickname
// starts at 380 + 50 + 10 = 440.
void GameUserInfoDialog::layoutNameRow() {
    float x = kRowLeft;
    for (cocos2d::Node* item : {static_cast<cocos2d::Node*>(memberMark), static_cast<cocos2d::Node*>(faithIcon),
                                static_cast<cocos2d::Node*>(nickname), genderMark}) {
        if (!item) continue;
        item->setPosition(Vec2(x, kNameRowY));
        x += item->getContentSize().width * item->getScaleX() + kRowGap;
    }
    if (faithIcon && faithDigits) {
        const Size icon = faithIcon->getContentSize();
        faithDigits->setPosition(Vec2(icon.width / 2, icon.height / 2));
        // A picture of unknown size that has not come (or never will) has
        // no size yet: the digits wait for it.
        faithDigits->setVisible(icon.width > 0 && icon.height > 0);
    }
}

void GameUserInfoDialog::buildTexts(const GamePlayerSlot& slot) {
    cocos2d::Label* level = rowLabel(Utils::format("LV:%d", slot.level), kRowLeft, 520);
    level->setName("level");
    panel->addChild(level);
    if (!slot.birthday.empty()) {
        // Placed 50 beyond the level's measured width: a level text 100 wide puts it at 380 + 100
        // + 50 = 530.
        cocos2d::Label* star =
            rowLabel(Utils::getConstellation(slot.birthday), kRowLeft + level->getContentSize().width + 50, 520);
        star->setName("constellation");
        panel->addChild(star);
    }

    player_card::addMottoBubble(panel, slot.motto);

    if (slot.getShowContact()) {
        cocos2d::Label* contact = rowLabel(slot.getShownContactText(), 180, 230);
        contact->setName("contact");
        panel->addChild(contact);
    }
    cocos2d::Label* played = rowLabel(slot.getTimeUsedText(), 180, 170);
    played->setName("playTime");
    panel->addChild(played);
    // The limit itself still hides the text: 180 shows none, 181 does.
    if (slot.getNoOpTime() > kIdleShownAfter) {
        cocos2d::Label* idle = rowLabel(slot.getNoOpTimeText(), 680, 170);
        idle->setName("idleTime");
        panel->addChild(idle);
    }
}

// The account is checked first: the user's own card gets the single closing button even if
// masterView is set. The two other views each listen for their own send event, and the relation is
// requested only for the one without master rights.
void GameUserInfoDialog::buildButtons() {
    if (accountId == MyUser::getAccountId()) {
        Button* sure = cardButton(Utils::getString("common_sure"));
        sure->setTag(kFocusTag);
        sure->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
        addButtons(panel, {sure});
    } else if (masterView) {
        listenOn(this, kSendOnChattingEvent, [this](cocos2d::EventCustom* event) {
            if (const auto* text = static_cast<const std::string*>(event->getUserData())) {
                // user is read when the event comes, not when the listener is made, so a server
                // answer that arrived in between is used.
                sentTexts.send(accountId, *text, user);
            }
        });
        Button* kick = cardButton(Utils::getString("game_menu_room_manage_kick"));
        kick->setTag(kFocusTag);
        kick->addClickEventListener([this](cocos2d::Ref*) { onKick(); });
        Button* swap = cardButton(Utils::getString("game_menu_room_manage_swap_pos"));
        swap->addClickEventListener([this](cocos2d::Ref*) { onSwap(); });
        Button* more = cardButton(Utils::getString("chat_send_more_lab"));
        more->addClickEventListener([this](cocos2d::Ref*) { onMasterMore(); });
        addButtons(panel, {kick, swap, more});
    } else {
        relationButton = cardButton("");
        relationButton->setName("relationButton");
        relationButton->addClickEventListener([this](cocos2d::Ref*) { onRelationButton(); });
        moreButton = cardButton("");
        moreButton->setName("moreButton");
        moreButton->addClickEventListener([this](cocos2d::Ref*) { onMoreButton(); });
        addButtons(panel, {relationButton, moreButton});
        listenOn(this, kSendMessageEvent, [this](cocos2d::EventCustom* event) {
            if (const auto* text = static_cast<const std::string*>(event->getUserData())) {
                sentTexts.send(accountId, *text, user);
            }
        });
        requestRelation();
    }
    // When the completion comes after the card was shown, onEnter has already run without finding
    // any buttons, so the focus is looked for here.
    if (isRunning()) {
        if (auto* first = dynamic_cast<Widget*>(panel->getChildByTag(kFocusTag))) FocusManager::setFocus(first);
    }
}

void GameUserInfoDialog::requestRelation() {
    auto request = ptc::withCommonKeys<ptc::GetUserRelation::request>("Friend", "relation");
    request.set_account_id(Utils::format("%d", accountId));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserRelation::response* answer) {
            // On failure relation keeps its former value, -1 at first, and the titles stay as they
            // are.
            if (code != 0 || !answer || answer->ret() != 0) return;
            relation = answer->content().rel();
            ChatStore::get().onlineStates[accountId].relation = relation;
            if (accountId != MyUser::getAccountId()) setRelationTitles();
        },
        kRequestErrorToast, this, this);
}

void GameUserInfoDialog::setRelationTitles() {
    titleButtons(relationButton, moreButton, relation);
    // The master's view has neither button, yet changeRelation comes here from it too; there is
    // nothing to fit or spread then.
    if (!relationButton || !moreButton) return;
    // Fitting comes before spreading, which works from the buttons' final widths.
    fitToTitle(relationButton);
    fitToTitle(moreButton);
    spreadButtons({relationButton, moreButton});
}

void GameUserInfoDialog::openChat() {
    if (auto* chat = ChatMessageDialog::create(nullptr, user)) chat->show();
}

void GameUserInfoDialog::onRelationButton() {
    runPrimaryAction(relationButton->getTitleText(), user, [this] { dispatchChange(kUnblacklist, accountId); });
}

void GameUserInfoDialog::onMoreButton() {
    // The button acts by its title: while that is still empty, or is anything but the localized
    // "more" text, a click does nothing.
    if (moreButton->getTitleText() != Utils::getString("userprofile_more")) return;
    std::vector<std::string> texts;
    for (const std::string& key : moreKeys(relation, false)) texts.push_back(Utils::getString(key));
    if (auto* more = MoreDialog::create(&texts, static_cast<int>(user.id()), user.nickname())) {
        more->setName(MoreDialog::kName);
        more->setTitle(user.nickname());
        more->show();
    }
}

void GameUserInfoDialog::onKick() {
    // The seat is read anew at the click, as the player may have left since the card was built;
    // the card then closes without a question. A kick names the player by account, a swap names
    // the seat by position.
    const GamePlayerSlot slot = playerShown();
    if (slot.isValid()) {
        confirmGameCommand(Utils::formatLocalized("game_menu_room_manage_kick_tips", slot.nickname.c_str()),
                           GameEvents::kKickOne, slot.accountId);
    }
    dismissLater(this);
}

void GameUserInfoDialog::onSwap() {
    // A player who has left has no seat to swap to: nothing to confirm.
    const GamePlayerSlot slot = playerShown();
    if (slot.isValid()) {
        // Positions count from 0 and the question from 1: position 2 is shown as 3 and sent as 2.
        confirmGameCommand(
            Utils::formatLocalized("game_menu_room_manage_sureto_swap_pos_by_master", slot.position + 1),
            GameEvents::kSwapPos, slot.position);
    }
    dismissLater(this);
}

void GameUserInfoDialog::onMasterMore() {
    if (!record.get()) return;
    const GamePlayerSlot slot = playerShown();
    // The master's view never requests the relation, so the stored one is used. Unlike the
    // subscript, find adds no entry. An unknown account counts as kNone, which puts chat_follow_ta
    // first in the list.
    const auto known = ChatStore::get().onlineStates.find(accountId);
    const int stored = known == ChatStore::get().onlineStates.end() ? kNone : known->second.relation;
    std::vector<std::string> texts;
    for (const std::string& key : moreKeys(stored, true)) texts.push_back(Utils::getString(key));
    if (auto* more = MoreDialog::create(&texts, slot.accountId, slot.nickname)) {
        more->setName(MoreDialog::kName);
        more->setTitle(slot.nickname);
        more->show();
    }
}

GamePlayerSlot GameUserInfoDialog::playerShown() const {
    const GameSceneParam* param = record.get();
    return param ? param->getPlayerByAccount(accountId) : GamePlayerSlot();
}

void GameUserInfoDialog::changeRelation(int action, int changedAccount) {
    if (action == kBlacklist || action == kUnblacklist) System::platformStubString(Utils::format("%d", changedAccount));
    // The answer may arrive after the card has gone. A change that acceptChange turns down ends
    // there; an accepted one is first announced to the listeners, which needs no card, and only
    // then reaches the card's own relation and titles.
    sendChange(action, changedAccount,
               [this, alive = alive.share(), action, changedAccount](
                   int code, const ptc::ReportRelationChange::response* answer) {
                   int changed = 0;
                   if (!acceptChange(code, answer, action, changedAccount, &changed)) return;
                   int& filed = ChatStore::get().onlineStates[changedAccount].relation;
                   ui_thread::dispatch(kRelationUpdatedEvent, &filed);
                   // Tested after the dispatch, so that a listener which ends the card while
                   // handling the event is covered too.
                   if (!*alive) return;
                   relation = changed;
                   setRelationTitles();
               });
}
