/*
 * Builds the parts of one conversation entry and keeps them current from broadcast events. init
 * creates the parts and subscribes; after that the handlers change visibility, pictures, the badge
 * and the `user` record. That record feeds the avatar, the unread badge and the dot, while
 * `selected`, focus and the last focus area decide the lines and backgrounds. Profile refreshes
 * and new messages go through setUserInfo, which redraws everything taken from the record. Online
 * and link changes take the shorter way through showState, which touches the dot alone.
 */
#include "chat/ConversationItem.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "2d/CCClippingNode.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

const cocos2d::Color3B kGreen(44, 161, 68);
constexpr const char* kOfflinePicture = "chat_status_icon_unline.png";
// Half of the item's 119 x 117, so the avatar and the add-friend picture share its middle.
const Vec2 kCentre(59.5f, 58.5f);
constexpr float kBadgeFontSize = 26;

// Takes null because the press callbacks can run before init has made the parts, and leaves a node
// alone that is already in the wanted state.
void showIf(cocos2d::Node* node, bool visible) {
    if (node && node->isVisible() != visible) node->setVisible(visible);
}

} // namespace

ConversationItem* ConversationItem::create() {
    return createNode<ConversationItem>();
}

bool ConversationItem::init() {
    // The engine asks for the normal look while the base initialises, before
    // any part exists: every look below checks its parts.
    if (!Layout::init()) return false;
    detail_widgets::makeButtonLayout(this, Size(kWidth, kHeight));
    // A touch taken by the item still goes on to the listeners behind it.
    setSwallowTouches(false);

    columnBk = sheetPanel("chat_message_dialog_avatar_list_bk.png", Size(119.2f, 117.2f), Vec2::ZERO, Vec2::ZERO);
    addChild(columnBk);
    selectBk = sheetPanel("chat_message_dialog_avatar_select_bk.png", Size(119.2f, 117), Vec2::ZERO, Vec2::ZERO);
    selectBk->setVisible(false);
    addChild(selectBk);

    avatar = video_widgets::makeRoundAvatar(this, kCentre, 76, 87.5f);
    avatar.avatar->setTag(1);
    avatar.clip->setTag(1);
    avatar.titleFrame->setVisible(false);

    addFriendIcon = sheetPicture("chat_add_frient_btn_normal.png", Vec2(0.5f, 0.5f), kCentre);
    addFriendIcon->setVisible(false);
    addChild(addFriendIcon);

    // The anchors keep the lines inside the item: the edge line covers x 117 to 119, the top line
    // further down y 115 to 117.
    edgeLine = colourBlock(kGreen, Size(2, kHeight), Vec2(1, 0), Vec2(kWidth, 0));
    edgeLine->setVisible(false);
    addChild(edgeLine);
    bottomLine = colourBlock(kGreen, Size(kWidth, 2), Vec2::ZERO, Vec2::ZERO);
    addChild(bottomLine);
    topLine = colourBlock(kGreen, Size(kWidth, 2), Vec2(0, 1), Vec2(0, kHeight));
    topLine->setVisible(false);
    addChild(topLine);

    unreadBadge = cocos2d::ui::Button::create("redpoint_number_img.png", "", "", Widget::TextureResType::PLIST);
    unreadBadge->setScale9Enabled(true);
    // Lets the size set in setUserInfo hold; otherwise the button would go back to the size of its
    // picture.
    unreadBadge->ignoreContentAdaptWithSize(false);
    unreadBadge->setFocusEnabled(false);
    // A mark on the item, not a button of its own: clicks reach the item.
    unreadBadge->setTouchEnabled(false);
    unreadBadge->setAnchorPoint(Vec2::ZERO);
    unreadBadge->setPosition(Vec2(54, 76));
    unreadBadge->setTitleFontSize(kBadgeFontSize);
    unreadBadge->setVisible(false);
    addChild(unreadBadge);

    statusIcon = sheetPicture(kOfflinePicture, Vec2::ZERO, Vec2(71, 14));
    // Must name the picture the icon was just created with: showState compares against it and
    // skips the load when they match.
    shownState = kOfflinePicture;
    statusIcon->setVisible(false);
    addChild(statusIcon);

    // Until it gets a user the item is the contacts entry, drawn as such
    // from the start rather than with a stranger's default avatar.
    showContactsLook();

    // Scene graph priority ties each listener to the item: it is removed when the item is
    // destroyed, so the captured `this` stays valid, and it is paused while the item is outside
    // the running scene, so events sent then are missed.
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto listen = [this, dispatcher](const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
        dispatcher->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler), this);
    };
    listen("update_foucse_bk", [this](cocos2d::EventCustom* e) { onFocusArea(e); });
    listen("update_foucse_bk_by_point", [this](cocos2d::EventCustom* e) { onOtherItemPressed(e); });
    listen("update_chat_avatar_action", [this](cocos2d::EventCustom*) { refreshFromCache(); });
    // A partner's state and the link's show as the dot alone: the rest of
    // the item stays as it is, and the dot too while its picture does (a
    // link that tries again and again while its server is away).
    listen("update_friend_online_status", [this](cocos2d::EventCustom*) { refreshState(); });
    listen(ImSystem::LinkStateEvent, [this](cocos2d::EventCustom*) { showState(); });
    listen("update_chat_converstation_new_msg_unread", [this](cocos2d::EventCustom* e) { onNewMessage(e); });
    return true;
}

// A game status outranks the online flag: a record with online 0 but a status text still gets a
// playing or watching picture. Watching is told from playing by searching that text for the
// localised word, so the text and the client's strings must be in the same language.
const char* ConversationItem::statusPicture(const ptc::userinfo& record) {
    if (record.gamestatus().empty()) {
        return record.online() == 1 ? "chat_status_icon_line.png" : kOfflinePicture;
    }
    return record.gamestatus().find(Utils::getString("friend_observering_lab")) != std::string::npos
               ? "chat_status_icon_oberver.png"
               : "chat_status_icon_gameing.png";
}

ptc::userinfo ConversationItem::withOnlineState(ptc::userinfo record, int accountId) {
    // The reference is read at once, before anything else can change the map. Both fields are
    // overwritten, so state the record brought along does not survive.
    const FriendOnlineStatus& state = ChatStore::get().onlineStates[accountId];
    record.set_online(state.online);
    record.set_gamestatus(state.gameStatus);
    return record;
}

void ConversationItem::setUserInfo(ptc::userinfo record) {
    user = std::move(record);
    // A record without a user is stored but draws nothing: the parts stay as they are, which for a
    // new item is the contacts look from init.
    if (user.id() <= 0) return;
    avatar.frame->loadTexture(video_widgets::avatarFrame(user.vip_level(), user.svip_level()),
                              Widget::TextureResType::PLIST);
    avatar.avatar->loadImage(user.avatar(), nullptr, true);
    avatar.titleFrame->loadImage(video_widgets::titlePicture(user.account_title_image(), user.account_title_gif_image()),
                                 nullptr, true);
    avatar.titleFrame->setVisible(!user.account_title_image().empty());
    addFriendIcon->setVisible(false);
    avatar.clip->setVisible(true);
    avatar.frame->setVisible(true);

    const int64_t unread = user.unreadnum();
    // Selecting hides the badge without clearing the count, which stays in `user`.
    unreadBadge->setVisible(unread > 0 && !selected);
    if (unreadBadge->isVisible()) {
        // 99 is shown as a number, 100 as "...", which bounds the badge's width and keeps the cast
        // to int in range.
        const std::string title = unread <= 99 ? Utils::format("%d", static_cast<int>(unread)) : "...";
        unreadBadge->setTitleText(title);
        // The text is measured at the font size given to the title in init; the two must stay
        // equal or the badge no longer fits its number.
        unreadBadge->setContentSize(Size(Utils::getTextWidth(title, static_cast<int>(kBadgeFontSize)) + 27.5f, 39));
    }
    showState();
}

void ConversationItem::showState() {
    if (isContactsEntry()) return;
    // Without the messaging link nothing reaches him, however present the
    // lobby says he is: the dot says so, as the chat header does.
    const bool linked = ImSystem::getState() == ImSystem::SignedIn;
    const std::string picture = linked ? statusPicture(user) : kOfflinePicture;
    if (picture != shownState) {
        shownState = picture;
        statusIcon->loadTexture(picture, Widget::TextureResType::PLIST);
    }
    // init leaves the dot hidden, so this is where it first appears. The chat assistant gets none,
    // whatever its state.
    showIf(statusIcon, user.id() != kChatAssistantId);
}

void ConversationItem::refreshState() {
    if (isContactsEntry()) return;
    // The event's data is not read, so each item looks up its own entry whoever changed.
    user = withOnlineState(user, user.id());
    showState();
}

// Redraws lines and backgrounds but not the unread badge, which follows `selected` at the next
// setUserInfo.
void ConversationItem::setSelected(bool on) {
    selected = on;
    showIf(topLine, on);
    showIf(bottomLine, on);
    showIf(edgeLine, !on);
    showIf(selectBk, on && isFocused());
    showIf(columnBk, !on);
}

void ConversationItem::showContactsLook() {
    if (!isContactsEntry()) return;
    showIf(addFriendIcon, true);
    showIf(avatar.clip, false);
    showIf(avatar.titleFrame, false);
    showIf(avatar.frame, false);
}

// Draws the lines of a selected item while `selected` itself stays unchanged; the return to normal
// brings back the look that fits the flag.
void ConversationItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    showIf(bottomLine, true);
    showIf(topLine, true);
    showIf(edgeLine, false);
    showContactsLook();
    showIf(selectBk, true);
    // The event carries this item, so that the others can tell the press was not theirs. While the
    // base initialises there is no select background yet, and nothing is announced.
    if (selectBk) {
        ui_thread::dispatch("update_foucse_bk_by_point", this);
    }
}

void ConversationItem::onPressStateChangedToNormal() {
    showIf(selectBk, false);
    showIf(edgeLine, false);
    showIf(topLine, false);
    showContactsLook();
    // The final look depends on `selected` alone, whatever the press had shown.
    showIf(bottomLine, selected);
    showIf(topLine, selected);
    showIf(edgeLine, !selected);
    showIf(columnBk, !selected);
}

void ConversationItem::onFocusArea(cocos2d::EventCustom* event) {
    // The user data is a number packed into the pointer, not an address, and must not be
    // dereferenced. Area 1 is the conversation column.
    focusArea = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
    const bool inColumn = focusArea == 1;
    showIf(columnBk, inColumn);
    if (isFocused()) showIf(selectBk, inColumn);
    // The edge line shows exactly when the item is not selected, so equal values mean it is out of
    // step. An unselected item whose line a press has hidden has false on both sides and gets the
    // line back.
    if (edgeLine->isVisible() == selected) showIf(edgeLine, !selected);
}

// Clears what an earlier press left on this item. The pressed node is compared by address and not
// otherwise used.
void ConversationItem::onOtherItemPressed(cocos2d::EventCustom* event) {
    auto* pressed = static_cast<cocos2d::Node*>(event->getUserData());
    if (!pressed || pressed == this) return;
    if (!(isFocused() && selected)) {
        showIf(topLine, false);
        showIf(bottomLine, false);
    }
    showIf(selectBk, FocusManager::getFocusedWidget() == this);
    if (edgeLine->isVisible() == selected) showIf(edgeLine, !selected);
    // After the correction above, a hidden edge line means the item is selected. Its top and
    // bottom lines, dropped a moment ago if it had no focus, come back, and its badge goes.
    if (!edgeLine->isVisible()) {
        showIf(bottomLine, true);
        showIf(topLine, true);
        showIf(unreadBadge, false);
    }
    showIf(columnBk, focusArea == 1);
}

void ConversationItem::refreshFromCache() {
    if (isContactsEntry()) return;
    // The cache has the profile but not the conversation: the unread count
    // stays the item's own, and an account never cached keeps its record.
    ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(user.id());
    if (cached.id() != user.id()) cached = user;
    cached.set_unreadnum(user.unreadnum());
    // The state from the map is laid over the cached record, so a profile refresh does not bring
    // an older state back to the dot.
    setUserInfo(withOnlineState(cached, user.id()));
}

void ConversationItem::onNewMessage(cocos2d::EventCustom* event) {
    const int from = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
    // The event goes to all items with the sender's id as a packed number. The selected
    // conversation does not count its messages as unread.
    if (isContactsEntry() || from != user.id() || selected) return;
    // A negative count is treated as none: -1 becomes 1, not 0, and 3 becomes 4.
    user.set_unreadnum(std::max<int64_t>(0, user.unreadnum()) + 1);
    setUserInfo(user);
}
