/*
 * Shows a row of serials into which one save can be copied, and sends the copy request for the one
 * clicked. The constructor picks the targets, and init builds a horizontal table that has the
 * scene itself as its data source, so the targets must be complete before init runs. A spacer cell
 * stands at each end of the row, which shifts the cell indexes by one against targetSerials. A
 * click leads through onSerialClicked to onCopyResult, which closes the page on success. Moving
 * the focus to a card at or past a screen edge scrolls the row.
 */
#include "saves/SerialListScene.h"

#include <cmath>
#include <new>

#include <glog/logging.h>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "saves/SaveDialogParts.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kReportOpened = 35;
constexpr int kReportCopied = 99;
// A reused cell finds its two children again by these tags.
constexpr int kCardTag = 1;
constexpr int kSpacerTag = 2;
// With fewer targets than this the row is narrowed and centred; from this count on the table takes
// the full width.
constexpr int kScrollingFrom = 5;
constexpr float kTableY = 445;

}  // namespace

SaveSerialListItemLayout* SaveSerialListItemLayout::create() {
    return createNode<SaveSerialListItemLayout>();
}

bool SaveSerialListItemLayout::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(Size(410, 290));
    background = ImageView::create("image/gamelist_item_normal.png");
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(410, 290));
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(205, 145));
    addChild(background);
    cover = AnyImageView::create();
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(400, 225));
    cover->setAnchorPoint(Vec2(0, 1));
    cover->setPosition(Vec2(5, 285));
    addChild(cover);
    nameText = cocos2d::ui::Text::create("", "", 30);
    nameText->setTextAreaSize(Size(369, 30));
    nameText->setAnchorPoint(Vec2::ZERO);
    nameText->setPosition(Vec2(13, 15));
    addChild(nameText);
    newFlag = ImageView::create("new_save_flag_icon.png", Widget::TextureResType::PLIST);
    newFlag->setAnchorPoint(Vec2(1, 1));
    newFlag->setPosition(Vec2(410, 290));
    newFlag->setVisible(false);
    addChild(newFlag);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

// The card keeps the record, and everything below reads the member because shown has been moved
// from.
void SaveSerialListItemLayout::setSerial(ptc::serial_entity shown) {
    serial = std::move(shown);
    // Both branches load a picture, so a card reused for another serial does not keep the previous
    // cover.
    if (!serial.cp_img().empty()) {
        cover->loadImage(serial.cp_img(), nullptr, true);
    } else {
        cover->loadTexture("serial_default_bk.png", Widget::TextureResType::PLIST);
    }
    if (serial.is_buy() != 1) newFlag->setVisible(serial.is_new_serial() == 1);
    nameText->setString(serial.name_for_user());
}

// The base init may call this before background is created, so the pointer is tested.
void SaveSerialListItemLayout::onPressStateChangedToNormal() {
    pressed = false;
    if (background) background->loadTexture("image/gamelist_item_normal.png");
}

void SaveSerialListItemLayout::onPressStateChangedToPressed() {
    pressed = true;
    if (background) background->loadTexture("image/gamelist_item_select.png");
}

// A target must be bought, on sale and different from the serial the save comes from. The
// comparison reads the member save, as kept is already moved from when the loop runs. If nothing
// qualifies, the row consists of its two spacers alone.
SerialListScene::SerialListScene(int game, const std::vector<ptc::serial_entity>& serials, ptc::save_entity kept)
    : save(std::move(kept)), gameId(game) {
    for (const ptc::serial_entity& serial : serials) {
        if (serial.id() != save.serial_id() && serial.is_buy() == 1 && serial.is_sale() == 1) {
            targetSerials.push_back(serial);
        }
    }
}

SerialListScene* SerialListScene::create(int gameId, std::vector<ptc::serial_entity> serials, ptc::save_entity save) {
    return createNode<SerialListScene>(gameId, serials, std::move(save));
}

bool SerialListScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    Utils::reportAction(kReportOpened, "");
    visibleSize = cocos2d::Director::getInstance()->getVisibleSize();
    const float width = visibleSize.width;

    page_header::addKeyHints(this, {{1004, ""}, {1007, "jotstick_x_del.png"}, {1005, ""}, {1016, ""}});

    page_header::addCompact(this, Utils::getString("save_scene_title"));

    tipsText = cocos2d::ui::Text::create(Utils::getString("saveserial_copy_tips"), "", 32);
    tipsText->setAnchorPoint(Vec2(0.5f, 0));
    tipsText->setPosition(Vec2(width / 2, 790));
    addChild(tipsText);

    auto* warning = cocos2d::ui::RichText::create();
    warning->pushBackElement(cocos2d::ui::RichElementImage::create(0, cocos2d::Color3B::WHITE, 255,
                                                                   "image/recharge_phonecard_tipsicon.png"));
    warning->pushBackElement(cocos2d::ui::RichElementText::create(
        1, cocos2d::Color3B(188, 188, 188), 255, Utils::getString("saveserial_copy_tips2"), "", 30));
    warning->setAnchorPoint(Vec2(0.5f, 0));
    warning->setPosition(Vec2(width / 2, 363));
    addChild(warning);

    serialTable = TableView::create(this, Size(width, 397));
    serialTable->setDirection(cocos2d::extension::ScrollView::Direction::HORIZONTAL);
    serialTable->setAnchorPoint(Vec2::ZERO);
    serialTable->setPosition(Vec2(0, kTableY));
    serialTable->setContentOffset(Vec2::ZERO, false);
    const auto count = static_cast<float>(targetSerials.size());
    if (targetSerials.size() < static_cast<size_t>(kScrollingFrom)) {
        // 430 for each card plus 90 for each end spacer. Three targets give 430 * 3 + 180 = 1470,
        // which on a page 1920 wide starts at x = 225. These numbers have to agree with the widths
        // from tableCellSizeForIndex, or the row would be cut off or sit off centre.
        const float narrow = 430 * count + 180;
        serialTable->setViewSize(Size(narrow, kCellHeight));
        serialTable->setContentSize(Size(narrow, kCellHeight));
        serialTable->setPosition(Vec2((width - narrow) / 2, kTableY));
    }
    addChild(serialTable);
    serialTable->reloadData();

    auto* focus = cocos2d::EventListenerFocus::create();
    // The listener hears every focus change, so the cast picks out the cards of this row. It also
    // yields null when no widget gains the focus. Bound to the scene's place in the graph, the
    // listener is removed together with the scene.
    focus->onFocusChanged = [this](Widget*, Widget* gained) {
        if (auto* card = dynamic_cast<SaveSerialListItemLayout*>(gained)) onItemFocusChanged(card, gained);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
    return true;
}

// The first and last cells are spacers. With three targets the indexes run from 0 to 4: 0 and 4
// are spacers, 1 to 3 are cards. With no target, 0 and 1 are both spacers.
Size SerialListScene::tableCellSizeForIndex(TableView*, ssize_t idx) {
    const bool spacer = idx == 0 || idx == static_cast<ssize_t>(targetSerials.size()) + 1;
    return Size(spacer ? kSpacerWidth : kCardWidth, kCellHeight);
}

Size SerialListScene::cellSizeForTable(TableView*) { return Size(kCardWidth, kCellHeight); }

ssize_t SerialListScene::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(targetSerials.size()) + 2;
}

// Each cell carries both a card and a spacer and shows one of them, because a cell that scrolled
// out as a spacer may come back as a card. New cells are built only when the table has none to
// reuse.
TableViewCell* SerialListScene::tableCellAtIndex(TableView* table, ssize_t idx) {
    TableViewCell* cell = table->dequeueCell();
    SaveSerialListItemLayout* card = nullptr;
    ImageView* spacer = nullptr;
    if (cell) {
        card = dynamic_cast<SaveSerialListItemLayout*>(cell->getChildByTag(kCardTag));
        spacer = dynamic_cast<ImageView*>(cell->getChildByTag(kSpacerTag));
    } else {
        cell = TableViewCell::create();
        card = SaveSerialListItemLayout::create();
        card->setAnchorPoint(Vec2::ZERO);
        card->setPosition(Vec2::ZERO);
        cell->addChild(card, 0, kCardTag);
        spacer = ImageView::create("transparency_img.png", Widget::TextureResType::PLIST);
        spacer->setScale9Enabled(true);
        spacer->ignoreContentAdaptWithSize(false);
        spacer->setContentSize(Size(90, 433));
        spacer->setAnchorPoint(Vec2::ZERO);
        spacer->setFocusEnabled(false);
        cell->addChild(spacer, 0, kSpacerTag);
    }
    const bool isCard = idx > 0 && idx <= static_cast<ssize_t>(targetSerials.size());
    card->setVisible(isCard);
    spacer->setVisible(!isCard);
    if (isCard) {
        // Index 1 is the first target, so the list is read at idx - 1. isCard has already ruled
        // out both spacer indexes, which would fall outside the vector.
        const ptc::serial_entity target = targetSerials[static_cast<size_t>(idx - 1)];
        card->setSerial(target);
        // Setting the listener replaces the one from the cell's previous use, so a reused card
        // sends the serial it now shows. The record is captured by value and does not depend on
        // the cell or the vector later.
        card->addClickEventListener([this, target](cocos2d::Ref*) { onSerialClicked(target); });
    }
    return cell;
}

// The source is named by serial and save id, the destination by its serial alone.
void SerialListScene::onSerialClicked(ptc::serial_entity target) {
    ptc::CooySave::request request;
    fillRequestIdentity(request, "GameSave", "copy_game_save");
    request.set_gameid(gameId);
    request.set_from_serialid(save.serial_id());
    request.set_from_saveid(save.id());
    request.set_to_serialid(target.id());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::CooySave::response* response) {
            onCopyResult(code, body, response);
        },
        kRequestErrorRetry, this, this);
}

// Failure has two levels. A nonzero code or an absent response ends here without a message from
// this method, while an answer with a nonzero ret shows the server's text. Either way the page
// stays open, so another serial can be chosen.
void SerialListScene::onCopyResult(int code, const std::string&, ptc::CooySave::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "save copied: " << response->toJsonString();
    Utils::reportAction(kReportCopied, "");
    ToastManager::showKey("save_copy_success_tips");
    auto* director = cocos2d::Director::getInstance();
    // Only while this page is the one shown: never pop a page above it.
    if (director->getRunningVirtualScene() == this) director->popScene();
}

// Scrolls just far enough to bring the focused card inside the screen with a margin; a card
// already fully in view leaves the row where it is.
void SerialListScene::onItemFocusChanged(Widget* card, Widget* gained) {
    if (gained != card) return;
    const WorldFrame frame = FocusManager::getWorldFrame(card);
    const float width = visibleSize.width;
    const Vec2 offset = serialTable->getContentOffset();
    float x = 0;
    if (frame.left < 0) {
        // Raising the offset moves the row to the right. With offset -500 and a left edge at -40,
        // x is -500 + 40 + 85 = -375, and the card's left edge comes to rest at 85.
        x = offset.x - frame.left + 85;
    } else if (frame.right >= width) {
        // The mirrored case: on a width of 1920 with the right edge at 2000, offset -500 becomes
        // -500 - (80 + 90) = -670, and the edge ends at 1830, 90 inside the screen. An edge
        // exactly at the width also scrolls.
        x = offset.x - (frame.right - width + 90);
    } else {
        return;
    }
    // Truncation puts the row on a whole coordinate, and the last argument makes the move
    // animated.
    serialTable->setContentOffset(Vec2(std::trunc(x), 0), true);
}
