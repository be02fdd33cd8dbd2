/*
 * Shows one player's card and lets the user change his relation to that player. The card is drawn
 * at once from the record passed in; the relation comes later from a request and then gives the
 * buttons their titles. `relation` is the shared state: the request's answer and each accepted
 * change write it, and the titles and the entries behind the second button are derived from it.
 * The main button and custom events both end in changeRelation() when a change is to be sent.
 */
#include "profile/ProfileHooks.h"
#include "profile/UserProfileInGameDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "profile/MoreDialog.h"
#include "profile/PlayerCardParts.h"
#include "profile/RemarkDialog.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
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

const Size kPanel(1150, 785);
const cocos2d::Color3B kVipName(255, 244, 66);
constexpr float kHeadX = 260;
constexpr float kHeadY = 570;

// The statistics of a successful change.
int actionReport(int action) {
    switch (action) {
        case kUnfollow: return 164;
        case kRemoveFan: return 165;
        case kFollow: return 163;
        case kBlacklist: return 166;
        // 0 means nothing to report: kUnblacklist, for one, has no case here, and changeRelation()
        // then skips the statistics.
        default: return 0;
    }
}

cocos2d::Label* label(const std::string& text, const cocos2d::Color3B& colour, float x, float y) {
    cocos2d::Label* made = cocos2d::Label::createWithSystemFont(text, "", 36);
    made->setColor(colour);
    // With this anchor x is the text's left edge and y its middle, so a caller can put the next
    // item at x plus the label's width.
    made->setAnchorPoint(Vec2(0, 0.5f));
    made->setPosition(Vec2(x, y));
    return made;
}

Button* cardButton(const std::string& title, float x) {
    Button* button = Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(303, 90));
    button->setTitleFontSize(36);
    button->setTitleText(title);
    // Placed by its centre: at x 430 and 800 the two 303 wide buttons span 278.5 to 581.5 and
    // 648.5 to 951.5, which leaves 67 between them.
    button->setPosition(Vec2(x, 90));
    return button;
}

}  // namespace

UserProfileInGameDialog* UserProfileInGameDialog::create(ptc::userinfo player) {
    return createNode<UserProfileInGameDialog>(std::move(player));
}

UserProfileInGameDialog::~UserProfileInGameDialog() = default;

bool UserProfileInGameDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    // The same key code that TestSkinShade names kKeyB.
    setBackKeys({1005});
    // Has to come before buildHead() and buildTexts(), which add their parts to it.
    content = DialogPanel::makePanel(kPanel);
    DialogPanel::setTitle(content, Utils::getString("game_player_infomation"));
    setContent(content);

    buildHead();
    buildTexts();

    // Starts without a title, as the relation is not known yet; setRelationTitles() fills it in.
    // The tag is how onEnter() finds the button.
    relationButton = cardButton("", 430);
    relationButton->setTag(kRelationButtonTag);
    relationButton->addClickEventListener([this](cocos2d::Ref*) { onRelationButton(); });
    content->addChild(relationButton);
    moreButton = cardButton(Utils::getString("userprofile_more"), 800);
    moreButton->addClickEventListener([this](cocos2d::Ref*) { onMoreButton(); });
    content->addChild(moreButton);

    auto request = ptc::withCommonKeys<ptc::GetUserRelation::request>("Friend", "relation");
    // The cast makes the id match %d, whatever integer type the record uses.
    request.set_account_id(Utils::format("%d", static_cast<int>(player.id())));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserRelation::response* answer) {
            // After a failure or a refusal the relation and the buttons stay as they were built.
            if (code != 0 || !answer || answer->ret() != 0) return;
            relation = answer->content().rel();
            // On the user's own card there is no relation to name, so the titles are left alone.
            if (player.id() != MyUser::getAccountId()) setRelationTitles();
        },
        kRequestErrorToast, this, this);

    listenOn(this, kChangeRelationEvent, [this](cocos2d::EventCustom* event) {
        onChangeEvent(event, [this](int action, int account) { changeRelation(action, account); });
    });
    listenOn(this, kRemarkDialogEvent, [this](cocos2d::EventCustom* event) {
        const auto* asked = static_cast<const RemarkRequest*>(event->getUserData());
        // The account comes from the event, the nickname from the card; an event without a request
        // is ignored.
        if (!asked) return;
        if (auto* remark = RemarkDialog::create(player.nickname(), asked->accountId)) remark->show();
    });
    listenOn(this, kChatEvent, [this](cocos2d::EventCustom*) {
        // The chat is opened first, as it needs the card's player record; the card is dismissed
        // only after that.
        openChat();
        dismissLater(this);
    });
    listenOn(this, kSendMessageEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* text = static_cast<const std::string*>(event->getUserData())) {
            // Sent texts and the status events below meet in sentTexts, so both listeners are
            // needed for a text to be followed up.
            sentTexts.send(static_cast<int>(player.id()), *text, player);
        }
    });
    listenOn(this, ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* status = static_cast<const ImSendStatus*>(event->getUserData())) {
            sentTexts.onStatus(*status);
        }
    });
    return true;
}

void UserProfileInGameDialog::buildHead() {
    const char* frame = "user_general_headimage_background.png";
    const char* mark = nullptr;
    cocos2d::Color3B nameColour = cocos2d::Color3B::WHITE;
    // The higher rank is tested first: a player with svip_level 1 and vip_level 5 gets the svip
    // frame and mark. With neither, `mark` stays null and the name white.
    if (player.svip_level() > 0) {
        frame = "svip_headimage_background.png";
        mark = "svip_icon.png";
        nameColour = kVipName;
    } else if (player.vip_level() > 0) {
        frame = "vip_headimage_background.png";
        mark = "vip_icon.png";
        nameColour = kVipName;
    }
    player_card::addHead(content, Vec2(kHeadX, kHeadY), frame, player.avatar(),
                         player.account_title_image().empty()
                             ? ""
                             : Utils::chooseNotEmpty(player.account_title_image(), player.account_title_gif_image()));

    float nameX = 380;
    if (mark) {
        if (auto* icon = cocos2d::Sprite::createWithSpriteFrameName(mark)) {
            icon->setName("vipMark");
            icon->setAnchorPoint(Vec2(0, 0.5f));
            icon->setPosition(Vec2(380, 600));
            content->addChild(icon);
        }
        // Leaves 45 for the mark, which starts at x 380.
        nameX = 425;
    }
    cocos2d::Label* name = label(player.nickname(), nameColour, nameX, 600);
    name->setName("nickname");
    content->addChild(name);
    // Code 2 selects the male sign and 1 the female one; any other value shows none.
    const char* gender = player.gender() == 2 ? "game_male.png" : player.gender() == 1 ? "game_female.png" : nullptr;
    if (gender) {
        if (auto* sign = cocos2d::Sprite::createWithSpriteFrameName(gender)) {
            sign->setName("gender");
            // Scaled to 36 high, the name's font size: a picture 72 high gets 0.5. The lower bound
            // of 1 avoids a division by zero for an empty picture.
            sign->setScale(36 / std::max(1.0f, sign->getContentSize().height));
            sign->setAnchorPoint(Vec2(0, 0.5f));
            // Follows the measured name: one 200 wide starting at 425 puts the sign at 635.
            sign->setPosition(Vec2(nameX + name->getContentSize().width + 10, 600));
            content->addChild(sign);
        }
    }
}

void UserProfileInGameDialog::buildTexts() {
    cocos2d::Label* level = label(Utils::format("LV:%d", player.level()), cocos2d::Color3B::WHITE, 380, 520);
    level->setName("level");
    content->addChild(level);
    // Without a birthday there is nothing to derive a constellation from. Otherwise it stands 50
    // after the level: a level label 120 wide puts it at 550.
    if (!player.birthday().empty()) {
        cocos2d::Label* sign = label(Utils::getConstellation(player.birthday()), cocos2d::Color3B::WHITE,
                                     380 + level->getContentSize().width + 50, 520);
        sign->setName("constellation");
        content->addChild(sign);
    }

    player_card::addMottoBubble(content, player.motto());

    // Shown only if the player's switch is on. The check for an empty list must precede front(),
    // which is undefined on one; of several contacts just the first is shown.
    if (player.swich() > 0 && !player.contact_way().empty()) {
        const ptc::contact_way_entity& first = player.contact_way().front();
        cocos2d::Label* contact =
            label(Utils::format("%s:%s", first.title().c_str(), first.value().c_str()), cocos2d::Color3B::WHITE, 180, 230);
        contact->setName("contact");
        content->addChild(contact);
    }
}

void UserProfileInGameDialog::onEnter() {
    Dialog::onEnter();
    // Done on entering, not in init(), so the focus is set again each time the dialog comes back
    // on stage. The cast gives null if no widget has the tag, and the focus then stays where it
    // was.
    if (auto* button = dynamic_cast<Widget*>(content->getChildByTag(kRelationButtonTag))) FocusManager::setFocus(button);
}

void UserProfileInGameDialog::setRelationTitles() {
    // Has to follow a change of `relation`, as onRelationButton() goes by the title on show.
    titleButtons(relationButton, moreButton, relation);
}

void UserProfileInGameDialog::openChat() {
    // The hook may be unset; then no chat opens.
    if (profileHooks().showChat) profileHooks().showChat(player);
}

void UserProfileInGameDialog::onRelationButton() {
    // The action is picked by the button's present title, not by `relation`, so the two must be
    // kept in step. Lifting a block is handed in as a callback, because that request is sent by
    // this card.
    runPrimaryAction(relationButton->getTitleText(), player,
                     [this] { changeRelation(kUnblacklist, static_cast<int>(player.id())); });
}

void UserProfileInGameDialog::onMoreButton() {
    // Worked out anew at each press, so the list fits the relation as it stands after earlier
    // changes.
    const std::vector<std::string> entries = moreEntryKeys(relation, MoreList::Card);
    if (auto* more = MoreDialog::create(&entries, static_cast<int>(player.id()), player.nickname())) {
        more->setTitle(player.nickname());
        more->show();
    }
}

void UserProfileInGameDialog::changeRelation(int action, int accountId) {
    sendChange(action, accountId,
               [card = cocos2d::RefPtr<UserProfileInGameDialog>(this), action, accountId](
                   int code, const ptc::ReportRelationChange::response* answer) {
                   int changed = 0;
                   // A change that was not accepted ends here, with neither statistics nor new
                   // titles.
                   if (!acceptChange(code, answer, action, accountId, &changed)) return;
                   if (const int id = actionReport(action)) Utils::reportAction(id, "");
                   card->relation = changed;
                   // The account may come from an event, so the titles are redone only when it is
                   // the player on the card, and not on the user's own card.
                   if (card->player.id() != MyUser::getAccountId() && accountId == card->player.id()) {
                       card->setRelationTitles();
                   }
               });
}
