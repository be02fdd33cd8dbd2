/*
 * Decodes the board from JSON text and lays it out on a page of 1460 by 1080. The children share
 * one z-order, so the order in which they are added decides what covers what: background, splash,
 * slot frames, centre picture, cards, darts, buttons, foreground. Clicks leave as events and new
 * records come back as events, whose handlers find the children by tag. The listeners are
 * registered last, when the children they look up exist.
 */
#include "ninja/NinjaStoreDailyLucky.h"

#include <json/reader.h>

#include <algorithm>
#include <new>
#include <sstream>

#include "api/records/calls_shop.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ninja/NinjaStoreDailyLuckyCard.h"
#include "ninja/NinjaStoreDailyLuckyDartLayout.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kSlots = 16;
// Indices 0 to 5 run along the top, 6 to 8 down the right side, 9 to 13 back along the bottom, and
// 14 and 15 up the left. Centres lie 189 apart across and 165 apart down, so frames of 184 by 160
// leave a gap of 5 both ways.
const Vec2 kSlotCentres[kSlots] = {{252, 797},  {441, 797},  {630, 797},  {819, 797}, {1008, 797}, {1197, 797},
                                   {1197, 632}, {1197, 467}, {1197, 302}, {1008, 302}, {819, 302},  {630, 302},
                                   {441, 302},  {252, 302},  {252, 467},  {252, 632}};

// Without a stand-in picture: the full-page background and foreground must
// not cover the board while they load (or when the board has none).
AnyImageView* remotePicture(const std::string& url, const Size& size, const Vec2& corner, bool standIn = false) {
    AnyImageView* view = AnyImageView::create(standIn);
    // Keeps the size given here, whatever the loaded picture measures.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(corner);
    view->loadImage(url, nullptr, true);
    return view;
}

cocos2d::ui::ImageView* slotFrame(const Size& size) {
    auto* frame = cocos2d::ui::ImageView::create("game_menu_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    frame->setScale9Enabled(true);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(size);
    return frame;
}

// Malformed text and JSON that is not an object, such as an array, are refused before the board is
// touched; after that the result is that of decode().
bool decodeBoard(const std::string& text, ptc::turntable_entity* board) {
    Json::Value json;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(reader, in, &json, &errors) || !json.isObject()) return false;
    return board->decode(json);
}

}  // namespace

NinjaStoreDailyLucky* NinjaStoreDailyLucky::create(const std::string& json) {
    return createNode<NinjaStoreDailyLucky>(json);
}

// An index outside the ring is pulled to its nearest end: -1 gives slot 0 at (252, 797) and 16
// gives slot 15 at (252, 632).
Vec2 NinjaStoreDailyLucky::slotCentre(int slot) { return kSlotCentres[std::clamp(slot, 0, kSlots - 1)]; }

bool NinjaStoreDailyLucky::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1460, 1080));
    ptc::turntable_entity board;
    // Text that does not decode still yields a page, but an empty one without listeners;
    // getButton() and getDarts() then return null.
    if (!decodeBoard(json, &board)) return true;

    addChild(remotePicture(board.background(), Size(1460, 1080), Vec2::ZERO), 0, kBackground);
    NinjaStoreDailyLuckSplash* splash = NinjaStoreDailyLuckSplash::create(board.flash_bg_one(), board.flash_bg_two());
    splash->setAnchorPoint(Vec2(0.5f, 0.5f));
    splash->setPosition(Vec2(730, 480));
    addChild(splash, 0, kSplash);

    addSlots(board);

    addDrawButtons(board);
    AnyImageView* foreground = remotePicture(board.foreground(), Size(1460, 1080), Vec2::ZERO);
    // This picture lies over the whole page, buttons included, so touches have to pass through it
    // to reach them.
    foreground->setTouchEnabled(false);
    addChild(foreground, 0, kForeground);

    listenForRefreshes();
    return true;
}

// The prize cards in their slots round the centre picture, and the darts over them.
void NinjaStoreDailyLucky::addSlots(const ptc::daily_lucky_entity& board) {
    // Prizes after the sixteenth have no slot and are left out; with fewer, the remaining slots
    // get neither frame nor card.
    const int cards = std::min(kSlots, static_cast<int>(board.prize().size()));
    for (int i = 0; i < cards; ++i) {
        cocos2d::ui::ImageView* frame = slotFrame(Size(184, 160));
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        frame->setPosition(kSlotCentres[i]);
        addChild(frame, 0, kFirstSlot + i);
    }
    cocos2d::ui::ImageView* centreFrame = slotFrame(Size(751, 325));
    centreFrame->setAnchorPoint(Vec2::ZERO);
    centreFrame->setPosition(Vec2(349, 387));
    addChild(centreFrame);
    addChild(remotePicture(board.middle(), Size(751, 336), Vec2(349, 387), true), 0, kCentre);
    // A second pass, so that the cards are drawn after the frames and the centre picture. A card
    // that cannot be created leaves its frame empty, and the ones after it keep their own slots
    // and tags.
    for (int i = 0; i < cards; ++i) {
        if (NinjaStoreDailyLuckyCard* card = NinjaStoreDailyLuckyCard::create(board.prize()[static_cast<size_t>(i)], i)) {
            card->setAnchorPoint(Vec2(0.5f, 0.5f));
            card->setPosition(kSlotCentres[i]);
            addChild(card, 0, kFirstCard + i);
        }
    }
    NinjaStoreDailyLuckyDartLayout* darts = NinjaStoreDailyLuckyDartLayout::create(board);
    darts->setAnchorPoint(Vec2::ZERO);
    // The layer shares the page's origin because the cards compare dart positions directly with
    // their own boxes in the page. Moving it would make the wrong cards react.
    darts->setPosition(Vec2::ZERO);
    addChild(darts, 0, NinjaStoreDailyLuckyDartLayout::kTag);
}

// One draw, ten draws and the refresh along the bottom.
void NinjaStoreDailyLucky::addDrawButtons(const ptc::daily_lucky_entity& board) {
    struct Row {
        // Refers into the board, which outlives this call's loop; the button keeps its own copy.
        const ptc::turn_button_entity& record;
        ButtonTag tag;
        float x;
        int count;  // 0: the refresh
    };
    const Row rows[] = {{board.one_times(), kOneButton, 380, 1},
                        {board.ten_times(), kTenButton, 720, 10},
                        {board.freshen(), kRefreshButton, 1060, 0}};
    for (const Row& row : rows) {
        NinjaStoreDailyLuckyButton* button = NinjaStoreDailyLuckyButton::create(row.record);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(Vec2(row.x, 140));
        // Copied out because the rows are gone by the time the button is clicked.
        const int count = row.count;
        button->clickCallback = [count](cocos2d::Ref*) {
            cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
            if (count == 0) {
                events->dispatchCustomEvent(daily_lucky::kRefresh);
                return;
            }
            // The event carries the address of this local, so a listener has to read the number
            // while the dispatch runs and must not keep the pointer.
            int drawn = count;
            events->dispatchCustomEvent(kNinjaStoreTurnChou, &drawn);
        };
        addChild(button, 0, row.tag);
    }
}

// The buttons' records and the pictures follow what the store sends after a draw or a refresh.
void NinjaStoreDailyLucky::listenForRefreshes() {
    // Ties each listener to this page, so it is removed together with the page and the captured
    // pointer does not outlive it.
    auto listen = [this](const char* event, std::function<void(cocos2d::EventCustom*)> handler) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            cocos2d::EventListenerCustom::create(event, std::move(handler)), this);
    };
    listen(daily_lucky::kOneRefresh, [this](cocos2d::EventCustom* e) {
        if (auto* record = static_cast<const ptc::turn_button_entity*>(e->getUserData())) {
            getButton(kOneButton)->setRecord(*record);
        }
    });
    listen(daily_lucky::kTenRefresh, [this](cocos2d::EventCustom* e) {
        if (auto* record = static_cast<const ptc::turn_button_entity*>(e->getUserData())) {
            getButton(kTenButton)->setRecord(*record);
        }
    });
    listen(daily_lucky::kRefreshEnd, [this](cocos2d::EventCustom* e) {
        const auto* response = static_cast<const ptc::NinjaStoreRefresh::response*>(e->getUserData());
        if (!response) return;
        // Only the pictures and buttons are handled here; the cards and the splash listen for the
        // same event and update themselves. The response is read during the dispatch, and
        // setRecord() copies what it needs.
        const ptc::turntable_entity& next = response->data();
        static_cast<AnyImageView*>(getChildByTag(kBackground))->loadImage(next.background(), nullptr, true);
        static_cast<AnyImageView*>(getChildByTag(kForeground))->loadImage(next.foreground(), nullptr, true);
        static_cast<AnyImageView*>(getChildByTag(kCentre))->loadImage(next.middle(), nullptr, true);
        getButton(kOneButton)->setRecord(next.one_times());
        getButton(kTenButton)->setRecord(next.ten_times());
        getButton(kRefreshButton)->setRecord(next.freshen());
    });
}

NinjaStoreDailyLuckyButton* NinjaStoreDailyLucky::getButton(ButtonTag tag) const {
    return static_cast<NinjaStoreDailyLuckyButton*>(getChildByTag(tag));
}

NinjaStoreDailyLuckyDartLayout* NinjaStoreDailyLucky::getDarts() const {
    return static_cast<NinjaStoreDailyLuckyDartLayout*>(getChildByTag(NinjaStoreDailyLuckyDartLayout::kTag));
}
