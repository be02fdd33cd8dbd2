/*
 * Builds the add-friend page and fills one grid from two sources: the recommended friends
 * requested at the end of init, and the answers to searches. Both go through showUsers, which sets
 * `shown`, the list the table callbacks read, and reloads the grid. `recommended` is kept apart so
 * that a search with no match can fall back on it. The caption text is written both by showUsers
 * and by its callers, so the order of those calls decides which text stays.
 */
#include "chat/ChatFindFriendLayout.h"

#include <glog/logging.h>

#include <new>
#include <string>

#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

const Size kPageSize(1338, 910);
// The width holds two columns of 669; the height shows about 2.4 rows of 194 at a time.
const Size kGridSize(1338, 468);
constexpr float kBandLow = 112;
constexpr float kBandLowTarget = 152;
constexpr float kBandHigh = 448;
constexpr int kSearchAction = 162;

} // namespace

ChatFindFriendLayout* ChatFindFriendLayout::create(Widget* leftFocusWidget) {
    return createNode<ChatFindFriendLayout>(leftFocusWidget);
}

ChatFindFriendLayout::~ChatFindFriendLayout() = default;

bool ChatFindFriendLayout::init() {
    if (!Layout::init()) return false;
    // A widget that adapts to its content ignores the size it is given, so this is switched off
    // before setContentSize.
    ignoreContentAdaptWithSize(false);
    setContentSize(kPageSize);

    searchInput = TextInput::create(true);
    searchInput->ignoreContentAdaptWithSize(false);
    searchInput->setContentSize(Size(797, 76));
    searchInput->setFocusEnabled(true);
    searchInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    searchInput->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    searchInput->setFontSize(36);
    searchInput->setPlaceHolder(Utils::getString("chat_serarch_textinput_hint"));
    searchInput->setAnchorPoint(Vec2(0.5f, 1));
    searchInput->setPosition(Vec2(669, 870));

    searchButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    searchButton->setScale9Enabled(true);
    searchButton->setAnchorPoint(Vec2(0.5f, 1));
    searchButton->setTitleFontSize(36);
    searchButton->setPosition(Vec2(669, 758));
    searchButton->setTitleText(Utils::getString("chat_find_friend_btn_title"));
    searchButton->ignoreContentAdaptWithSize(false);
    searchButton->setContentSize(Size(288, 128));
    searchButton->setTitleColor(cocos2d::Color3B::WHITE);
    searchButton->addClickEventListener([this](cocos2d::Ref*) { search(); });

    caption = cocos2d::ui::Text::create(Utils::getString("chat_search_result_lab"), "", 36);
    caption->setAnchorPoint(Vec2::ZERO);
    caption->setPosition(Vec2(28, 475));

    addChild(searchInput);
    addChild(searchButton);
    addChild(caption);
    grid = addFriendGrid(this, this, this, kGridSize, 1340);
    caption->setVisible(false);
    // Comes last because the answer writes to the caption and reloads the grid, so both must exist
    // by then.
    requestRecommended();
    return true;
}

void ChatFindFriendLayout::requestRecommended() {
    ptc::GetRecommentFriendList::request request;
    fillRequestIdentity(request, "Friend", "get_recommend_friends");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetRecommentFriendList::response* response) {
            // On a failed answer the page stays as it is and `recommended` stays empty, which
            // leaves a later empty search nothing to fall back on.
            if (code != 0 || !response || response->ret() != 0) return;
            caption->setString(Utils::getString("chat_recomment_friend_lab"));
            recommended = response->content();
            showUsers(recommended);
        },
        kRequestErrorToast, nullptr, this);
}

void ChatFindFriendLayout::search() {
    // Reported before the text is checked, so a press with an empty field counts too.
    Utils::reportAction(kSearchAction, "");
    // Searched as typed: spaces count.
    const std::string text = searchInput->getString();
    if (text.empty()) {
        ToastManager::showKey("chat_search_str_empty_tips");
        return;
    }
    ptc::SearchUser::request request;
    fillRequestIdentity(request, "Friend", "search");
    // Encoded here so that "&", "=" and "+" reach the service inside one value.
    request.set_target(UrlCodec::urlEncode(text));
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::SearchUser::response* response) {
            if (code != 0 || !response) return;
            // A refusal by the service shows its message and leaves the grid and the previous
            // results untouched.
            if (response->ret() != 0) {
                ToastManager::showText(response->msg());
                return;
            }
            LOG(INFO) << "search: " << response->toJsonString();
            onSearchAnswer(response->content());
        },
        kRequestErrorRetry, nullptr, this);
}

void ChatFindFriendLayout::onSearchAnswer(const std::vector<ptc::userinfo>& users) {
    searchResults = users;
    for (const ptc::userinfo& user : searchResults) ChatMessageDialog::cacheUserInfo(user);
    FriendChatItem::askOnlineStates(searchResults);
    if (!searchResults.empty()) {
        // showUsers leaves the text alone for a non-empty list, so it is set here; otherwise the
        // caption of the recommendations would stay over the results.
        caption->setString(Utils::getString("chat_search_result_lab"));
        showUsers(searchResults);
        return;
    }
    ToastManager::showKey("chat_search_empty_tips");
    // With an empty list this puts the recommendations into `shown` and writes their caption. It
    // has to run before the text below is chosen: with 3 recommendations `shown` has 3 entries and
    // the recommend text is used, with none the plain "empty" text.
    showUsers(searchResults);
    // The toast passes; the line over the grid keeps saying that nobody was
    // found, so the recommendations under it are not taken for the result.
    caption->setString(Utils::getString(shown.empty() ? "chat_search_empty_tips" : "chat_search_empty_recommend_lab"));
    // showUsers hides the caption when there is nothing to show, and here the line is needed even
    // over an empty grid.
    caption->setVisible(true);
}

void ChatFindFriendLayout::showUsers(std::vector<ptc::userinfo> users) {
    if (users.empty()) {
        // Copied, not moved, so that the next search without a match can bring the same users
        // back.
        shown = recommended;
        caption->setString(Utils::getString("chat_recomment_friend_lab"));
    } else {
        shown = std::move(users);
    }
    caption->setVisible(!shown.empty());
    grid->reloadData();
}

Size ChatFindFriendLayout::tableCellSizeForIndex(TableView*, ssize_t) { return Size(kCellWidth, kCellHeight); }

ssize_t ChatFindFriendLayout::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(shown.size()); }

TableViewCell* ChatFindFriendLayout::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = nullptr;
    FriendChatItem* item = FriendChatItem::rowForCell(table, cell, Vec2(334.5f, 97));
    // An index past the end still returns the cell, just without user data or handlers.
    if (index < 0 || static_cast<size_t>(index) >= shown.size()) return cell;
    const ptc::userinfo user = FriendChatItem::withOnlineState(shown[static_cast<size_t>(index)]);
    item->setUserInfo(user);
    // The handler keeps only the id, so it does not depend on `shown`, which the next search
    // replaces.
    const int account = user.id();
    item->addClickEventListener([account](cocos2d::Ref*) {
        if (UserProfileScene* profile = UserProfileScene::create(account)) {
            cocos2d::Director::getInstance()->pushScene(profile);
        }
    });
    GridView* view = grid;
    item->onFocusChanged = [item, view](Widget*, Widget* gained) {
        if (gained == item) detail_widgets::keepItemInGrid(item, view, kBandLow, kBandLowTarget, kBandHigh);
    };
    // Even indexes (0, 2, 4) are the left column and lead out to the given widget; odd ones get
    // null, which also clears a value set earlier.
    item->setLeftFocusWidget(index % 2 == 0 ? leftFocusWidget : nullptr);
    return cell;
}
