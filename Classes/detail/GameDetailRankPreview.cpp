// The rank preview at the bottom of the detail page's right-hand column: the
// first three players of the game's ranking, and a button for the whole of
// it when there are three or more.
#include <glog/logging.h>

#include <algorithm>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailRankDialog.h"
#include "detail/GamedetailRankUserItem.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kPreviewRows = 3;
constexpr float kMoreHeight = 70;
constexpr float kHeadingHeight = 73;
constexpr int kRowsTag = 1;

// The chat pages show a player they have not met from this cache.
void cachePlayer(const ptc::game_user_entity& user) {
    ptc::userinfo record;
    record.set_id(user.account_id());
    record.set_avatar(user.avatar());
    record.set_nickname(user.nickname());
    record.set_svip_level(user.svip());
    record.set_vip_level(user.vip());
    record.set_level(user.level());
    record.set_account_title_name(user.account_title_name());
    record.set_account_title_image(Utils::chooseNotEmpty(user.account_title_image(), user.account_title_gif_image()));
    ChatMessageDialog::cacheUserInfo(record);
}

}  // namespace

void GameDetailLayer::requestRankList() {
    // Nothing is asked while a request is under way or once the panel exists, so repeated calls do
    // not build a second panel.
    if (rankBtn || rankListPending) return;
    ptc::get_ranklist::request request;
    fillRequestIdentity(request, "RankList", "get_ranklist_by_game_id_V20");
    request.set_game_id(Utils::format("%d", gameId));
    // Set before the request goes out: were an answer delivered from within the call, setting it
    // afterwards would leave the flag on and block later requests.
    rankListPending = true;
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::get_ranklist::response* response) {
            onRankList(code, body, response);
        },
        kRequestErrorSilent, nullptr, this);
}

void GameDetailLayer::onRankList(int code, const std::string&, ptc::get_ranklist::response* response) {
    // Cleared before any of the returns below, so that a failed or empty answer does not block the
    // next request.
    rankListPending = false;
    // A failed or empty answer leaves the page without a preview; the next
    // load of the record asks again.
    if (code != 0 || !response || response->ret() != 0 || rankBtn) return;
    LOG(INFO) << "rank list " << gameId << ": " << response->toJsonString();
    const std::vector<ptc::game_user_entity>& list = response->data().list();
    if (list.empty()) return;
    addRankPanel(list);
    // The panel is in place by now, so rightColumn() already includes it when this runs.
    updateGameInfo(game);
}

void GameDetailLayer::addRankPanel(const std::vector<ptc::game_user_entity>& list) {
    rankBtn = GameDetailNormalRightBtn::create("gamedetail_flag_icon.png", Utils::getString("gameinfo_rank_btn_title"),
                                               "", "");
    // rankBtn stays null in this case, so requestRankList is free to ask again.
    if (!rankBtn) return;
    rankBtn->setAnchorPoint(Vec2(1, 1));
    // The rows take the focus and the touches; the panel only holds them.
    rankBtn->setFocusEnabled(false);
    rankBtn->setTouchEnabled(false);
    introPage->addChild(rankBtn);

    const int shown = std::min(static_cast<int>(list.size()), kPreviewRows);
    // One or two rows take just their own heights. Three rows add 70 at the bottom for the button:
    // a list of 5 players gives three times the row height plus 70.
    const float rowsHeight = shown < kPreviewRows ? GamedetailRankUserItem::kHeight * static_cast<float>(shown)
                                                  : GamedetailRankUserItem::kHeight * kPreviewRows + kMoreHeight;
    auto* rows = cocos2d::ui::Layout::create();
    rows->ignoreContentAdaptWithSize(false);
    rows->setContentSize(Size(GamedetailRankUserItem::kWidth, rowsHeight));
    rows->setAnchorPoint(Vec2::ZERO);
    rows->setPosition(Vec2::ZERO);
    rows->setTag(kRowsTag);
    rankBtn->addChild(rows);

    // Null when there is no carousel; the rows are then given null as their left neighbour.
    Widget* frame = carousel ? carousel->getFrameButton() : nullptr;
    for (int i = 0; i < shown; ++i) {
        const ptc::game_user_entity& user = list[static_cast<size_t>(i)];
        GamedetailRankUserItem* row = GamedetailRankUserItem::create();
        // Positions follow from i, so a row that could not be created leaves its slot blank and
        // the others stay where they belong.
        if (!row) continue;
        row->setData(user);
        row->setTag(i);
        row->setAnchorPoint(Vec2(0, 1));
        // Rows hang from the top by their upper left corner. With three of them the last ends at y
        // 70, exactly at the upper edge of the button below.
        row->setPosition(Vec2(0, rowsHeight - GamedetailRankUserItem::kHeight * static_cast<float>(i)));
        rows->addChild(row);
        Widget* select = row->getSelectButton();
        // The id is copied because user refers into the caller's list, which need not exist any
        // more when the click comes.
        const int accountId = user.account_id();
        select->addClickEventListener([accountId](cocos2d::Ref*) { GamedetailRankUserItem::openProfile(accountId); });
        select->setLeftFocusWidget(frame);
        if (i == 0) {
            // Only the first row borders on the last-play entry. The link is made in both
            // directions, and the way back down is set only if that entry exists.
            select->setUpFocusWidget(lastPlayBtn);
            if (lastPlayBtn) lastPlayBtn->setDownFocusWidget(select);
        }
        keepPanelInView(select, rankBtn);
        // Covers the players previewed here, not the rest of the list.
        cachePlayer(user);
    }

    if (shown == kPreviewRows) {
        auto* more = cocos2d::ui::Button::create("transparency_img.png", "gameinfo_rank_more_select.png",
                                                 "transparency_img.png", Widget::TextureResType::PLIST);
        more->setScale9Enabled(true);
        more->ignoreContentAdaptWithSize(false);
        more->setContentSize(Size(GamedetailRankUserItem::kWidth, kMoreHeight));
        more->setTitleText(Utils::getString("gameinfo_rank_more_lab"));
        more->setTitleFontSize(30);
        more->setTitleColor(cocos2d::Color3B(188, 188, 188));
        more->setAnchorPoint(Vec2::ZERO);
        more->setPosition(Vec2::ZERO);
        // Captures a copy of the whole list, not just the three rows shown, since the response it
        // came from may be gone by the time of the click. Each click builds a new dialog from that
        // copy.
        more->addClickEventListener([list](cocos2d::Ref*) {
            if (GameDetailRankDialog* dialog = GameDetailRankDialog::create(list)) dialog->show();
        });
        keepPanelInView(more, rankBtn);
        rows->addChild(more);
    }
    // The heading's 73 comes on top of the rows, so a panel with three rows is three row heights
    // plus 143.
    rankBtn->setHeight(static_cast<int>(rowsHeight + kHeadingHeight));
}
