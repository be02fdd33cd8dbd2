/*
 * Shows two sections in one scrolling list: popular search tags as buttons and much played games
 * as tiles. init lays out empty sections, onEnter sends both requests, and each answer fills its
 * own section, sets its height and has the list laid out again. A tag leaves as a custom event for
 * whoever listens under tagEventName, directly or through the dialog of all tags; a game is
 * reported and then opened. Callbacks that can outlast the panel check a shared living flag before
 * they touch it.
 */
#include "catalogue/HotSearchNPlayList.h"

#include <algorithm>
#include <new>

#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListItemLayout.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "detail/GameMarkDialog.h"
#include "platform/System.h"
#include "ui/ListScroll.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Layout;
using cocos2d::ui::Widget;

namespace {

constexpr float kSectionWidth = 1264;
constexpr int kTimeoutMs = 10000;
constexpr int kArcadeCategory = 2;

cocos2d::ui::Text* sectionTitle(const std::string& key) {
    cocos2d::ui::Text* title = cocos2d::ui::Text::create(Utils::getString(key), "", 32);
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    return title;
}

Layout* block(float height) {
    Layout* layout = Layout::create();
    // Without this the layout could take its size from its content and lose the height given here.
    layout->ignoreContentAdaptWithSize(false);
    layout->setContentSize(Size(kSectionWidth, height));
    return layout;
}

}  // namespace

HotSearchNPlayList::HotSearchNPlayList() {}

// Turns the flag held by pending callbacks false, so a late answer does not reach the destroyed
// panel.
HotSearchNPlayList::~HotSearchNPlayList() { alive.end(); }

HotSearchNPlayList* HotSearchNPlayList::create() {
    return createNode<HotSearchNPlayList>();
}

bool HotSearchNPlayList::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setDirection(Direction::VERTICAL);
    // Clipped: a second row of tiles under the panel's lower edge would
    // stand over the page's key hints. The rows under it come up by the
    // wheel and as the keys reach them.
    setClippingEnabled(true);
    list_scroll::followWheel(this, GameListItemLayout::kHeight / 2);
    list_scroll::followFocus(this);

    hotSearchTitle = sectionTitle("search_hotsearch_title");
    pushBackCustomItem(hotSearchTitle);
    // Height 0 until the tags arrive; onHotSearchResult then sets the real one.
    hotSearchLayout = block(0);
    pushBackCustomItem(hotSearchLayout);
    pushBackCustomItem(block(70));
    Layout* separator = block(20);
    cocos2d::DrawNode* line = cocos2d::DrawNode::create();
    line->drawSegment(Vec2(0, 10), Vec2(kSectionWidth, 10), 1, cocos2d::Color4F(1, 1, 1, 0.15f));
    separator->addChild(line);
    pushBackCustomItem(separator);
    pushBackCustomItem(block(100));
    hotPlayTitle = sectionTitle("search_hotplay_title");
    pushBackCustomItem(hotPlayTitle);
    hotPlayLayout = block(kTileGap);
    pushBackCustomItem(hotPlayLayout);

    setGravity(Gravity::LEFT);
    setMagneticType(MagneticType::BOTH_END);
    setScrollBarAutoHideEnabled(true);
    setScrollBarOpacity(0);
    return true;
}

void HotSearchNPlayList::onEnter() {
    cocos2d::ui::ListView::onEnter();
    // Until the tags have come both sections are asked for again on every
    // entry; once they are in, the panel asks for nothing more.
    if (!hotSearchLayout->getChildren().empty()) return;
    // The callbacks hold their own share of the flag, so it can still be read after the panel is
    // gone.
    const auto living = alive.share();
    fillRequestIdentity(hotSearchRequest, "GameSearch", "tag_searched");
    hotSearchRequest.send(
        [this, living](int code, const std::string&, ptc::hotsearch::response* response) {
            if (*living) onHotSearchResult(code, response);
        },
        kTimeoutMs);
    fillRequestIdentity(hotPlayRequest, "GameSearch", "people_played");
    hotPlayRequest.send(
        [this, living](int code, const std::string&, ptc::hotplay::response* response) {
            if (*living) onHotPlayResult(code, response);
        },
        kTimeoutMs);
}

void HotSearchNPlayList::onHotSearchResult(int code, ptc::hotsearch::response* response) {
    // A failed or empty answer returns before anything is removed, so the section keeps what it
    // shows, and a section without tags is asked for again on the next entry.
    if (code != 0 || !response || response->ret() != 0 || !response->has_tags()) return;
    const std::vector<std::string>& autoTags = response->tags().auto_tags();
    if (autoTags.empty()) return;
    // A copy, because the button listeners need the tags after the response is gone.
    const std::vector<std::string> allTags = response->tags().all_tags();
    hotSearchLayout->removeAllChildren();

    std::vector<std::string> texts = autoTags;
    // The last button opens the dialog of all tags, so it is added only when there are some. Like
    // any other, it is left out if the rows are full before it.
    if (!allTags.empty()) texts.push_back(Utils::getString("search_all_tag_lab"));

    const float width = getContentSize().width;
    std::vector<Button*> buttons;
    // This pass picks the buttons that fit and adds up the height, which must be known before any
    // is placed because y is counted from the bottom.
    int row = 1;
    float x = 0;
    float height = 0;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        Button* button =
            Button::create("seachscene_hotsearch_normal.png", "seachscene_hotsearch_press.png", "",
                           Widget::TextureResType::PLIST);
        button->setTitleFontSize(26);
        button->setTitleColor(cocos2d::Color3B::WHITE);
        button->setTitleText(text);
        button->setFocusEnabled(true);
        // As wide as its title and 120 more, as tall as its picture.
        const float titleWidth = button->getTitleLabel() ? button->getTitleLabel()->getContentSize().width : 0;
        const Size size(titleWidth + 120, button->getNormalTextureSize().height);
        button->setScale9Enabled(true);
        button->setCapInsets(cocos2d::Rect(60, 26, 62, 76));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(size);
        button->addClickEventListener([this, button, allTags](cocos2d::Ref*) { onTagClicked(button, allTags); });

        // Neighbouring buttons overlap by kTagOverlap, so each one advances x by less than its
        // width.
        const float step = size.width - kTagOverlap;
        // In a panel 1000 wide with steps of 400, two tags reach 800 and the third would reach
        // 1200, so it opens row 2. Reaching the width exactly also wraps.
        if (width <= x + step) {
            // A third row is never started: the rest of the tags stay out.
            if (++row > kTagRows) break;
            x = step;
            height += size.height;
        } else {
            x += step;
            height = std::max(height, size.height);
        }
        buttons.push_back(button);
    }
    hotSearchLayout->setContentSize(Size(width, height));

    float rowX = 0;
    float rowTop = 0;
    float rowHeight = 0;
    // The second pass must wrap by the same test as the first, or the rows would not match the
    // height set above.
    for (Button* button : buttons) {
        const Size size = button->getContentSize();
        const float step = size.width - kTagOverlap;
        if (width <= rowX + step) {
            rowTop += rowHeight;
            rowX = 0;
            rowHeight = 0;
        }
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Turns a distance from the top into a centre point. With two rows 100 high, height is 200
        // and the centres lie at y 150 and 50.
        button->setPosition(Vec2(rowX + size.width / 2, height - rowTop - size.height / 2));
        hotSearchLayout->addChild(button);
        rowX += step;
        rowHeight = std::max(rowHeight, size.height);
    }
    relayout(hotSearchLayout);
}

void HotSearchNPlayList::onHotPlayResult(int code, ptc::hotplay::response* response) {
    if (code != 0 || !response || response->ret() != 0 || response->games().empty()) return;
    hotPlayLayout->removeAllChildren();

    const float width = getContentSize().width;
    std::vector<GameListItemLayout*> tiles;
    for (const ptc::game_entity& game : response->games()) {
        GameListItemLayout* tile = GameListItemLayout::create();
        tile->setAnchorPoint(Vec2(0.5f, 0.5f));
        tile->setTag(game.game_id());
        tile->setGameEntity(game);
        // The game is captured by value, since the response does not outlive this call by any
        // promise made here.
        tile->addClickEventListener([this, game](cocos2d::Ref*) { onGameClicked(game); });
        tiles.push_back(tile);
    }
    // Rows left to right, 13 pixels between tiles and rows and above the
    // first row; the tiles are all of one size.
    const Size tileSize(GameListItemLayout::kWidth, GameListItemLayout::kHeight);
    // Counts the rows first, as the section's height depends on them. With tiles 300 wide and a
    // panel 1000 wide, the tiles start at 0, 313 and 626; a fourth at 939 would not fit and opens
    // a new row.
    int rows = 0;
    float x = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i == 0 || width <= x + tileSize.width) {
            ++rows;
            x = 0;
        }
        x += tileSize.width + kTileGap;
    }
    const float height = static_cast<float>(rows) * (tileSize.height + kTileGap);
    hotPlayLayout->setContentSize(Size(width, height));

    float rowTop = 0;
    x = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i == 0 || width <= x + tileSize.width) {
            // The first row starts one gap below the top and later rows a tile and a gap further
            // down. With tiles 200 high in three rows, height is 639, rowTop runs 13, 226, 439,
            // and the last row ends at y 0.
            rowTop += i == 0 ? kTileGap : tileSize.height + kTileGap;
            x = 0;
        }
        tiles[i]->setPosition(Vec2(x + tileSize.width / 2, height - rowTop - tileSize.height / 2));
        hotPlayLayout->addChild(tiles[i]);
        x += tileSize.width + kTileGap;
    }
    relayout(hotPlayLayout);
}

// The list placed its items by the section's former height, so after a resize it must lay them out
// again or the items below would overlap it.
void HotSearchNPlayList::relayout(Layout* section) {
    remedyLayoutParameter(section);
    requestDoLayout();
}

void HotSearchNPlayList::searchByTag(const std::string& tag) {
    // Without an event name there is no one to address, so the tag is dropped.
    if (tagEventName.empty() || tag.empty()) return;
    // The listener reads the tag during the dispatch; the panel keeps it.
    const std::string chosen = tag;
    // The listener gets a pointer to a const local: it must not write through it, and must copy
    // the tag to keep it after the dispatch.
    getEventDispatcher()->dispatchCustomEvent(tagEventName, const_cast<std::string*>(&chosen));
}

void HotSearchNPlayList::onTagClicked(Button* button, const std::vector<std::string>& allTags) {
    // The button for all tags is told apart by its title, so this string must be the one used when
    // the buttons were made.
    if (button->getTitleText() != Utils::getString("search_all_tag_lab")) {
        searchByTag(button->getTitleText());
        return;
    }
    GameMarkDialog* dialog = GameMarkDialog::create(allTags);
    if (!dialog) return;
    const auto living = alive.share();
    // The dialog may outlast the panel: the search is then skipped, but the dialog is still
    // dismissed.
    dialog->setCallback([this, living, dialog](std::string tag) {
        if (*living) searchByTag(tag);
        dialog->dismiss();
    });
    dialog->show();
}

void HotSearchNPlayList::onGameClicked(const ptc::game_entity& game) {
    // Reported before the branch, so arcade games count as well.
    reportSearch(game.game_id());
    if (game.category() == kArcadeCategory) {
        ArcadeStart::showChoice(game.game_id(), nullptr);
        return;
    }
    System::sendAnalyticsEvent("SearchToGamedetailScene");
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}

void HotSearchNPlayList::reportSearch(int gameId) {
    fillRequestIdentity(reportRequest, "GameSearch", "report_search");
    reportRequest.set_gameid(Utils::format("%d", gameId));
    // The answer is not used, and the callback captures nothing, so it needs no living flag.
    reportRequest.send([](int, const std::string&, ptc::hotsearchreport::response*) {}, kTimeoutMs);
}
