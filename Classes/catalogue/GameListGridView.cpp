#include "catalogue/GameListGridView.h"

#include <glog/logging.h>

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/KeepInView.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "gamepad/JoystickManager.h"
#include "platform/System.h"
#include "ui/AdvertQueue.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

std::map<int, bool> GameListGridView::s_upToDate;

namespace {

constexpr float kViewWidth = 1325;
constexpr float kViewHeight = 870;
constexpr int kAdvertShown = 1;
constexpr int kAdvertClicked = 2;
constexpr int kArcadeCategory = 2;
// The part of the screen where the game list page shows the grid's tiles.
constexpr KeepInView::Band kGridBand{112, 152, 942, 683};

}  // namespace

GameListGridView* GameListGridView::create(std::function<void(bool)> onTileFocused) {
    return createNode<GameListGridView>(std::move(onTileFocused));
}

bool GameListGridView::init() {
    if (!cocos2d::Layer::init()) return false;

    table = GridView::create(this, Size(kViewWidth, kViewHeight));
    table->setName(kInnerViewName);
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setContentSize(Size(kViewWidth, kViewHeight));
    table->columns = 3;
    table->setDelegate(this);
    table->setPosition(Vec2::ZERO);
    addChild(table);
    table->reloadData();

    preferences = cocos2d::UserDefault::getInstance();

    if (ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", table, 1)) {
        bar->setContentSize(Size(5, kViewHeight));
        bar->setPosition(Vec2(1330, 435));
        addChild(bar);
    }

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(Vec2(663, 435));
    emptyImage->setVisible(false);
    addChild(emptyImage);

    emptyTips = cocos2d::ui::Text::create(Utils::getString("mygamelist_empty_tips"), "", 30);
    emptyTips->setTextColor(cocos2d::Color4B::WHITE);
    emptyTips->setAnchorPoint(Vec2(0.5f, 1));
    emptyTips->setPosition(Vec2(663, 431.5f - emptyImage->getContentSize().height / 2));
    emptyTips->setVisible(false);
    addChild(emptyTips);

    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kInfoListEvent, [this](cocos2d::EventCustom*) { onInfoListUpdate(); }),
        this);
    return true;
}

void GameListGridView::onEnter() {
    cocos2d::Layer::onEnter();
    if (categoryId != kOwnGamesCategory || !categoryButton) return;
    auto entry = s_upToDate.find(kOwnGamesCategory);
    if (entry != s_upToDate.end() && !entry->second) loadGameList(kOwnGamesCategory, false, categoryButton);
}

void GameListGridView::loadGameList(int category, bool focusFirst, cocos2d::ui::Button* button) {
    focusOnLoad = focusFirst;
    answerApplied = false;
    infoPassScheduled = false;
    categoryId = category;
    categoryButton = button;
    if (category < 1) return;

    ptc::get_gamelist::request request;
    fillRequestIdentity(request, "GameList", category == kOwnGamesCategory ? "mygames" : "game_cat");
    request.set_cat(Utils::format("%d", category));
    request.set_ver(Global::getVersionCode());

    cacheKey = Utils::format("%d_%s_%s_%s", MyUser::getAccountId(), request.m().c_str(), request.a().c_str(),
                             request.cat().c_str());
    const std::string cached = preferences->getStringForKey(cacheKey.c_str(), "");
    if (cached.empty()) {
        // Empty tiles while the first answer is awaited.
        ptc::game_entity loading;
        loading.set_game_id(kLoadingId);
        games.assign(kPlaceholderCount, loading);
        table->reloadData();
    } else {
        ptc::get_gamelist::response stored;
        if (stored.parse(cached) && stored.ret() == 0) {
            std::vector<ptc::game_entity> shown;
            for (const ptc::game_entity& game : stored.games()) {
                if (game.game_id() > 0) shown.push_back(game);
            }
            games = std::move(shown);
            table->reloadData();
            showEmptyState(games.empty());
            if (focusOnLoad) {
                if (GameListItemLayout* first = tileAt(0)) {
                    FocusManager::setFocus(first);
                } else if (games.empty() && isVisible() && categoryButton) {
                    FocusManager::setFocus(categoryButton);
                }
            }
        }
    }
    sendGameListRequest(request, cached);
}

void GameListGridView::sendGameListRequest(const ptc::get_gamelist::request& request, const std::string& cachedText) {
    // The waiting dialog stands over the page until the answer has been
    // handled; the grid stays retained until then, and an answer that comes
    // after the page has gone reaches nobody.
    requestWithWaiting(
        request,
        [this, cachedText](int code, const std::string& body, ptc::get_gamelist::response* response) {
            onGameListResult(code, body, response, cachedText);
        },
        kRequestErrorSilent, nullptr, this);
}

void GameListGridView::onGameListResult(int code, const std::string& body, ptc::get_gamelist::response* response,
                                        const std::string& cachedText) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "GameListGridView " << response->toJsonString();

    if (body == cachedText) {
        if (emptyImage->isVisible()) {
            games.clear();
            table->reloadData();
        }
        if (focusOnLoad) focusFirstTile(false);
        return;
    }

    games = response->games();
    answerApplied = true;
    infoPassScheduled = false;
    // The table must never count more cells than the list holds.
    table->reloadData();
    showEmptyState(games.empty());
    preferences->setStringForKey(cacheKey.c_str(), body);
    UserProfile::writeSoon();
    System::notifyInfoListUpdate();
}

void GameListGridView::onInfoListUpdate() {
    if (!answerApplied || infoPassScheduled) return;
    infoPassScheduled = true;
    LOG(INFO) << "INFOLISTUPDATE................";
    ui_thread::post([self = cocos2d::RefPtr<GameListGridView>(this)] { self->applyInfoList(); });
}

void GameListGridView::applyInfoList() {
    std::vector<ptc::game_entity> filled;
    filled.reserve(games.size());
    for (ptc::game_entity game : games) {
        if (game.game_id() != kAdvertId) {
            filled.push_back(std::move(game));
            continue;
        }
        const AdvertRecord advert = popAdvertRecord();
        if (!advert.usable()) continue;
        game.set_title_pic(AdvertRecord::text(advert.picture));
        game.set_game_name(AdvertRecord::text(advert.headline));
        game.set_vip_level(0);
        filled.push_back(std::move(game));
        Utils::reportAdFlow(kAdvertShown);
    }
    games = std::move(filled);
    table->reloadData();
    // The stored answer stays the service's own text, so that an unchanged
    // answer on the next visit is recognised and costs no reload; adverts
    // are never shown from it anyway.
    ptc::get_gamelist::response shown;
    shown.set_ret(0);
    shown.set_games(games);
    LOG(INFO) << "UPDATE++INFO" << shown.toJsonString();
    if (focusOnLoad) focusFirstTile(true);
}

void GameListGridView::showEmptyState(bool empty) {
    emptyImage->setVisible(empty);
    emptyTips->setVisible(empty && categoryId == kOwnGamesCategory);
}

void GameListGridView::focusFirstTile(bool onlyWhenVisible) {
    GameListItemLayout* first = tileAt(0);
    if (!first) return;
    focusedTile = first;
    if (!onlyWhenVisible || isVisible()) FocusManager::setFocus(first);
}

void GameListGridView::focusTile() {
    if (!focusedTile) {
        focusedTile = tileAt(0);
        if (!focusedTile) return;
    }
    FocusManager::setFocus(focusedTile);
}

void GameListGridView::setGameList(std::vector<ptc::game_entity> list) {
    games = std::move(list);
    table->reloadData();
}

GameListItemLayout* GameListGridView::tileAt(ssize_t index) { return TileParts::gameTileAt(table, index); }

bool GameListGridView::ownGamesLook() const {
    return categoryButton && categoryButton->getTitleText() == Utils::getString("mygame_lab");
}

Size GameListGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(450, 330); }

ssize_t GameListGridView::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(games.size()); }

TableViewCell* GameListGridView::tableCellAtIndex(TableView* view, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = TileParts::gameCell(view, 40);
    auto* cell = made.first;
    auto* tile = made.second;
    if (index < 0 || static_cast<size_t>(index) >= games.size()) return cell;
    const ptc::game_entity game = games[static_cast<size_t>(index)];

    if (game.game_id() <= 0) {
        tile->setGameEntity(game);
        if (game.game_id() == kAdvertId) tile->setSuperscriptText(Utils::getString("ad_lab_vip_not_at_tips"));
    } else if (ownGamesLook()) {
        tile->setGameEntity(game);
        tile->setExpired(game.expired() == 1);
    } else {
        TileParts::showPriced(tile, game);
    }

    tile->addTouchEventListener([this](cocos2d::Ref* sender, Widget::TouchEventType type) {
        touchBand.record(dynamic_cast<Widget*>(sender), type);
    });
    tile->addClickEventListener([this, game, tile](cocos2d::Ref*) { onCellClicked(game, tile); });
    tile->setPressCallback([this](bool pressed, GameListItemLayout* pressedTile) {
        onTilePressChanged(pressed, pressedTile);
    });
    tile->setLeftFocusWidget(index % 3 == 0 ? categoryButton : nullptr);
    return cell;
}

void GameListGridView::tableCellUnhighlight(TableView*, TableViewCell* cell) { TileParts::releaseTile(cell); }

void GameListGridView::tableCellWillRecycle(TableView* view, TableViewCell* cell) { tableCellUnhighlight(view, cell); }

void GameListGridView::onCellClicked(const ptc::game_entity& game, GameListItemLayout* tile) {
    focusedTile = tile;
    if (!touchBand.admitClick()) return;
    if (game.game_id() <= 0) {
        // A tile still waiting for the list is no advert.
        if (game.game_id() == kAdvertId) Utils::reportAdFlow(kAdvertClicked);
        return;
    }
    if (game.category() == kArcadeCategory) {
        openArcade(game.game_id());
        return;
    }
    System::sendAnalyticsEvent("GameListToGameDetailScene");
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}

void GameListGridView::openArcade(int gameId) {
    if (JoystickManager::getInstance()->getControllerCount() > 0) {
        ArcadeStart::showChoice(gameId, nullptr);
        return;
    }
    // Arcade games are played with a gamepad: say so first.
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::getString("game_select_operator_mode_only_dpad"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("common_sure"),
        [message, gameId](cocos2d::Ref*) {
            ArcadeStart::showChoice(gameId, nullptr);
            message->dismiss();
        },
        false);
    message->show();
}

void GameListGridView::onTilePressChanged(bool pressed, GameListItemLayout* tile) {
    focusedTile = tile;
    if (!pressed) return;
    if (onTileFocused) onTileFocused(true);
    KeepInView::keepInColumn(tile, table, kGridBand);
}
