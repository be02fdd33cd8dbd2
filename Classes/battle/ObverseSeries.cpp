/*
 * Lets the user pick what the spectate list shows, from a column of series entries or a grid of
 * game tiles. Both report through the obverse_events. An entry that is clicked or rested on goes
 * through choose(), which first has the entries recolour their titles and then sends its record
 * with kUpdate; a tile click sends the same event with a record for one game. The grid is filled
 * by setGames, which groups the sessions by game and deals the groups out to rows.
 */
#include "battle/ObverseSeries.h"

#include <algorithm>
#include <map>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "battle/ListRows.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kSeriesSize(265, 75);
const Size kTileSize(412, 295);
constexpr int kTilesPerRow = 3;
constexpr char kRestKey[] = "ObverseSeries.rest";

cocos2d::ui::Text* addText(cocos2d::Node* parent, int tag, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", 26);
    text->setTag(tag);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    parent->addChild(text);
    return text;
}

} // namespace

// isSelected() compares colours, so this must differ from selectedColour; were they equal, an
// entry would count as selected from the start.
const cocos2d::Color3B ObverseSeries::kPlainColour(188, 188, 188);

ObverseSeries::ObverseSeries(const ptc::peeksetting_entity& record) : selectedColour(37, 171, 48), series(record) {}

ObverseSeries::~ObverseSeries() = default;

ObverseSeries* ObverseSeries::create(const ptc::peeksetting_entity& record) {
    return createNode<ObverseSeries>(record);
}

bool ObverseSeries::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(kSeriesSize);
    const Vec2 middle(kSeriesSize.width / 2, kSeriesSize.height / 2);
    auto* title = cocos2d::ui::Text::create(series.title(), "", 36);
    title->setColor(kPlainColour);
    title->setPosition(middle);
    title->setTag(kTagTitle);
    addChild(title);
    auto* frame = cocos2d::ui::ImageView::create("cat_select_bk.png", TextureResType::PLIST);
    frame->setScale9Enabled(true);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(kSeriesSize);
    frame->setPosition(middle);
    frame->setVisible(false);
    addChild(frame);

    onFocusChanged = [this, frame](Widget* lost, Widget* gained) {
        const bool keys = FocusManager::getInputMode() == 1;
        if (lost == this) {
            frame->setVisible(false);
            if (keys) cancelRest();
        }
        if (gained == this) {
            frame->setVisible(true);
            // Passing over an entry in less than 0.8 s starts the timer and cancels it again, so
            // stepping down the column selects nothing on the way. A selected entry starts none,
            // as choose() would send the focus to the grid.
            if (keys && !isSelected()) scheduleOnce([this](float) { choose(); }, kRestSeconds, kRestKey);
        }
    };
    addClickEventListener([this](cocos2d::Ref*) { choose(); });
    // Moving into the column from elsewhere lands on the selected series.
    FocusManager::getInstance()->addFocusInterceptor(this, [](Widget* from, Widget* to) {
        // Steps within the column have a series on both sides and are left alone, as is a first
        // focus with no widget before it.
        if (from && !dynamic_cast<ObverseSeries*>(from) && dynamic_cast<ObverseSeries*>(to)) {
            ui_thread::dispatch(obverse_events::kFindFocused, nullptr);
            return true;
        }
        return false;
    });
    cocos2d::EventDispatcher* events = getEventDispatcher();
    // Scene graph priority binds the listener to this entry: it goes when the entry does, and is
    // silent while the entry is off the stage.
    events->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(obverse_events::kFindFocused,
                                             [this](cocos2d::EventCustom*) {
                                                 if (isSelected()) FocusManager::setFocus(this);
                                             }),
        this);
    events->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(obverse_events::kChangeFocused,
                                             [this, title](cocos2d::EventCustom* event) {
                                                 // Matched by address: the entry that sent itself
                                                 // takes the selected colour and the others turn
                                                 // plain, so one event both selects and deselects.
                                                 title->setColor(event->getUserData() == this ? selectedColour
                                                                                              : kPlainColour);
                                             }),
        this);
    return true;
}

// The title is found by its tag; an entry without one, as before init, is not selected.
bool ObverseSeries::isSelected() const {
    const cocos2d::Node* title = getChildByTag(kTagTitle);
    return title && title->getColor() == selectedColour;
}

void ObverseSeries::cancelRest() { unschedule(kRestKey); }

void ObverseSeries::choose() {
    // Without this, a click 0.3 s after the focus came would select the entry, and at 0.8 s the
    // timer would call choose() again, find it selected and move the focus to the grid.
    cancelRest();
    if (isSelected()) {
        ui_thread::dispatch(obverse_events::kFocusToRight, nullptr);
        return;
    }
    // Dispatched synchronously: the titles are recoloured before the list
    // hears of the new series. The copy keeps the record alive should a
    // handler remove this entry.
    ptc::peeksetting_entity chosen = series;
    ui_thread::dispatch(obverse_events::kChangeFocused, this);
    // The event carries the address of a local, good only until dispatch returns; a listener that
    // needs the record later must copy it.
    ui_thread::dispatch(obverse_events::kUpdate, &chosen);
}

ObverseGameCateItem* ObverseGameCateItem::create() {
    return createNode<ObverseGameCateItem>();
}

bool ObverseGameCateItem::init() {
    if (!Button::init("image/gamelist_item_normal.png", "image/gamelist_item_select.png", "", TextureResType::LOCAL)) {
        return false;
    }
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(kTileSize);
    AnyImageView* picture = AnyImageView::create();
    if (!picture) return false;
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(400, 225));
    // Hung by its top left corner, the picture covers x 6 to 406 and y 65 to 290 of the 412 by 295
    // tile, leaving the strip below for the two texts.
    picture->setAnchorPoint(Vec2(0, 1));
    picture->setPosition(Vec2(6, 290));
    picture->setTag(kTagPicture);
    addChild(picture);
    addText(this, kTagCount, Vec2::ZERO, Vec2(10, 16));
    addText(this, kTagTitle, Vec2(1, 0), Vec2(402, 16));
    addClickEventListener([this](cocos2d::Ref*) {
        // A tile that was never given a game still has id -1 and does nothing when clicked.
        if (category.gameId <= 0) return;
        ptc::peeksetting_entity find;
        find.set_title(obverse_events::kCustomFindName);
        find.set_is_include(1);
        find.mutable_id_list().push_back(category.gameId);
        ui_thread::dispatch(obverse_events::kUpdate, &find);
    });
    return true;
}

// Null hides the tile and leaves the old category in place. The data is copied, so the pointer
// need only last for the call.
void ObverseGameCateItem::setData(const GameCategory* shown) {
    if (!shown) {
        setVisible(false);
        return;
    }
    if (auto* picture = dynamic_cast<AnyImageView*>(getChildByTag(kTagPicture))) {
        picture->loadImage(shown->gamePicture, nullptr, true);
    }
    if (auto* count = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagCount))) {
        count->setString(Utils::formatLocalized("obverselist_game_count", shown->gameCount));
    }
    if (auto* title = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagTitle))) title->setString(shown->gameTitle);
    setVisible(true);
    category = *shown;
}

ObverseGameCateListItem* ObverseGameCateListItem::create() {
    return createNode<ObverseGameCateListItem>();
}

bool ObverseGameCateListItem::init() {
    return Layout::init() && addGridTiles(this, [] { return ObverseGameCateItem::create(); });
}

ObverseGameCateItem* ObverseGameCateListItem::getTile(int tag) const {
    return dynamic_cast<ObverseGameCateItem*>(getChildByTag(tag));
}

ObverseGameCateList* ObverseGameCateList::create() {
    return createNode<ObverseGameCateList>();
}

ObverseGameCateList::~ObverseGameCateList() = default;

bool ObverseGameCateList::init() {
    if (!ListView::init()) return false;
    ObverseGameList::setUpGrid(this);
    return true;
}

std::vector<GameCategory> ObverseGameCateList::categoriesOf(const std::vector<ObservableGame>& games) {
    // By increasing game id, then the games with more sessions first; equal
    // counts keep the order of their game ids.
    std::map<int, GameCategory> byGame;
    for (const ObservableGame& game : games) {
        // An entry is added just for an id not met before, so title and picture come from its
        // first session, while the count rises from 0 with each. Ids 7, 3, 7, 5, 3 give 3 twice, 5
        // once and 7 twice, sorted below to 3, 7, 5.
        auto [at, isNew] = byGame.try_emplace(game.game.gameId);
        GameCategory& category = at->second;
        if (isNew) {
            category.gameId = game.game.gameId;
            category.gameTitle = game.game.description;
            category.gamePicture = game.game.picture;
        }
        ++category.gameCount;
    }
    std::vector<GameCategory> categories;
    for (auto& entry : byGame) categories.push_back(std::move(entry.second));
    // A plain sort could swap games with equal counts, and their tiles would change places between
    // refreshes.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const GameCategory& a, const GameCategory& b) { return a.gameCount > b.gameCount; });
    return categories;
}

void ObverseGameCateList::setGames(const std::vector<ObservableGame>& games, bool jumpToTop) {
    const std::vector<GameCategory> categories = categoriesOf(games);
    // Null past the end makes setData hide the tile: with 7 categories the row starting at 6 shows
    // one tile and hides two.
    const auto categoryAt = [&](size_t i) { return i < categories.size() ? &categories[i] : nullptr; };
    dealToRows(
        this, categories.size(), kTilesPerRow, [] { return ObverseGameCateListItem::create(); },
        [&](Widget* widget, size_t first) {
            auto* row = static_cast<ObverseGameCateListItem*>(widget);
            for (int i = 0; i < kTilesPerRow; ++i) row->getTile(i + 1)->setData(categoryAt(first + i));
        });
    // The parameter hides the ListView method of the same name, hence the explicit this.
    if (jumpToTop) this->jumpToTop();
}
