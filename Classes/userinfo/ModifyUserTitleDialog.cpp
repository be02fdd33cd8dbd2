/*
 * Shows the titles as a horizontal strip of cards and saves the one chosen. A click copies the
 * card's record and dispatches kChangeEvent on the UI thread; the listener made in init passes it
 * to changeTitle, which sends the request and stores the picture in MyUser on success. The table
 * asks this dialog for its cells, so titles must be filled before reloadData. Cell 0 is an extra
 * card for no title, which moves each title one cell along. followFocus scrolls a card at the
 * border further in, and scrollViewDidScroll matches the arrows to the offset.
 */
#include "userinfo/ModifyUserTitleDialog.h"

#include <cmath>
#include <memory>
#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/CustomTableViewCell.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/ModifyUserTieleDialogItem.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

constexpr int kKeyB = 1005;
const Size kCellSize(320, 289);
// World x limits that followFocus compares with a card's world frame. They lie 940 apart, 20 less
// than the wide strip, so a card flush with the strip's edge can already count as being at the
// border.
constexpr float kStripLeft = 480;
constexpr float kStripRight = 1420;
constexpr float kCardWidth = 320;

cocos2d::ui::ImageView* makeArrow(const char* file, const Vec2& anchor, const Vec2& at) {
    auto* arrow = cocos2d::ui::ImageView::create(file);
    arrow->setAnchorPoint(anchor);
    arrow->setPosition(at);
    arrow->setTouchEnabled(true);
    // Keeps a touch on an arrow from reaching the card beneath it.
    arrow->setSwallowTouches(true);
    return arrow;
}

}  // namespace

ModifyUserTitleDialog* ModifyUserTitleDialog::create(cocos2d::Node* parent,
                                                     std::vector<ptc::account_title_entity> titles) {
    return createNode<ModifyUserTitleDialog>(parent, std::move(titles));
}

bool ModifyUserTitleDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    panel = edit_dialog::makeFrame(Size(1149, 786), "userinfo_modeify_title", Vec2(0, 683), Size(1149, 77));
    edit_dialog::addLabel(panel, Utils::getString("userprofile_please_select_title_tips"), 36, Vec2(0.5f, 0),
                          Vec2(574.5f, 574.5f));
    setContent(panel);

    // One title makes two cards, which fill 640. From two titles on the strip shows three cards in
    // 960, centred on the panel: 94.5 + 480 = 574.5.
    const bool narrow = titles.size() < 2;
    table = TableView::create(this, narrow ? Size(640, 330) : Size(960, 330));
    table->setDirection(cocos2d::extension::ScrollView::Direction::HORIZONTAL);
    table->setDelegate(this);
    table->setPosition(narrow ? Vec2(274.5f, 209) : Vec2(94.5f, 209));
    panel->addChild(table);
    table->reloadData();

    // Two titles make three cards, exactly 960 wide, so nothing scrolls. Three titles make four
    // cards, 1280 wide, and the arrows are needed.
    const bool arrows = titles.size() > 2;
    rightArrow = makeArrow("image/arenalist_activity_right.png", Vec2(1, 0.5f), Vec2(1100, 425));
    leftArrow = makeArrow("image/arenalist_activity_left.png", Vec2(0, 0.5f), Vec2(50, 425));
    rightArrow->setVisible(arrows);
    leftArrow->setVisible(arrows);
    panel->addChild(rightArrow);
    panel->addChild(leftArrow);

    auto* cancel = edit_dialog::addButton(panel, "common_cancel", Vec2(574.5f, 48 + 64),
                                          [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    cancel->setContentSize(Size(340, 128));

    auto* changed = cocos2d::EventListenerCustom::create(kChangeEvent, [this](cocos2d::EventCustom* event) {
        const auto* record = static_cast<const ptc::account_title_entity*>(event->getUserData());
        if (!record) return;
        // Copied first: the event carries only a pointer to a record owned by the sender.
        const ptc::account_title_entity title = *record;
        changeTitle(title.account_title_id(),
                    Utils::chooseNotEmpty(title.account_title_image(), title.account_title_gif_image()));
    });
    // Bound to this node, so the listener is removed together with the dialog and its captured
    // this does not outlive it.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(changed, this);
    return true;
}

void ModifyUserTitleDialog::onEnter() {
    // With no titles there is no cell 0, and the focus is left alone.
    if (TableViewCell* first = table ? table->cellAtIndex(0) : nullptr) {
        if (auto* card = dynamic_cast<cocos2d::ui::Widget*>(first->getChildByTag(kTagCard))) {
            FocusManager::setFocus(card);
        }
    }
    Dialog::onEnter();
}

Size ModifyUserTitleDialog::cellSizeForTable(TableView*) { return kCellSize; }

// No titles means no cells at all, not even the no-title card. Three titles give four cells.
ssize_t ModifyUserTitleDialog::numberOfCellsInTableView(TableView*) {
    return titles.empty() ? 0 : static_cast<ssize_t>(titles.size()) + 1;
}

TableViewCell* ModifyUserTitleDialog::tableCellAtIndex(TableView* view, ssize_t idx) {
    TableViewCell* cell = view->dequeueCell();
    ModifyUserTieleDialogItem* card = nullptr;
    if (cell) {
        card = dynamic_cast<ModifyUserTieleDialogItem*>(cell->getChildByTag(kTagCard));
    } else {
        cell = CustomTableViewCell::create();
    }
    // Covers both a new cell and a recycled one that has no card, as happens when the card could
    // not be made earlier.
    if (!card) {
        card = ModifyUserTieleDialogItem::create();
        if (!card) return cell;
        card->setTag(kTagCard);
        card->setAnchorPoint(Vec2::ZERO);
        cell->addChild(card);
    }
    ptc::account_title_entity record;
    if (idx == 0) {
        record.set_account_title_id(0);
        record.set_account_title_image("");
    } else if (static_cast<size_t>(idx) <= titles.size()) {
        // Undoes the shift by card 0: cell 3 shows titles[2].
        record = titles[static_cast<size_t>(idx) - 1];
    }
    card->setData(static_cast<int>(idx), record);
    // Set again each time the cell is reused; both assignments replace the earlier handler, so
    // none pile up. The callback also reports the loss of focus, hence the test for the gaining
    // widget.
    card->onFocusChanged = [this, card](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
        if (gaining == card) followFocus(card);
    };
    card->addClickEventListener([card](cocos2d::Ref*) {
        // A copy: the cell may be recycled for another title before this runs.
        auto chosen = std::make_shared<ptc::account_title_entity>(card->getTitle());
        // The shared pointer keeps the record alive until the posted dispatch has finished, and
        // the listener reads it through the event's raw pointer.
        ui_thread::post([chosen] {
            ui_thread::dispatch(kChangeEvent, chosen.get());
        });
    });
    return cell;
}

void ModifyUserTitleDialog::scrollViewDidScroll(cocos2d::extension::ScrollView*) {
    // The arrows are made after the table's first reload, so a scroll callback may come while they
    // are still null.
    if (titles.size() <= 2 || !leftArrow || !rightArrow) return;
    const float offset = table->getContentOffset().x;
    // Offsets run from a negative minimum up to 0. Four cards in a 960 strip give 960 - 1280 =
    // -320: at 0 only the right arrow shows, at -320 only the left one, and in between both.
    rightArrow->setVisible(offset > table->minContainerOffset().x);
    leftArrow->setVisible(offset < 0);
}

// Moves the strip one card further than the border needs, so the neighbour comes into view and can
// take the focus next. With offset 0 and a right edge at 1500, x is 1420 - 1500 - 320 = -400; a
// minimum of -640 lets that stand, a minimum of -320 cuts it to -320. A card clear of both limits
// causes no scroll.
void ModifyUserTitleDialog::followFocus(cocos2d::Node* card) {
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const float offset = table->getContentOffset().x;
    float x = 0;
    if (frame.left <= kStripLeft) {
        x = std::trunc(kStripLeft - frame.left + kCardWidth + offset);
        if (x > table->maxContainerOffset().x) x = std::trunc(table->maxContainerOffset().x);
    } else if (frame.right >= kStripRight) {
        x = std::trunc(kStripRight - frame.right - kCardWidth + offset);
        if (table->minContainerOffset().x > x) x = std::trunc(table->minContainerOffset().x);
    } else {
        return;
    }
    table->setContentOffset(Vec2(x, 0), true);
}

// The picture is held by the callback, since the answer carries none that is read here. MyUser
// takes it only on success, and a failure leaves both the worn title and the dialog as they were.
void ModifyUserTitleDialog::changeTitle(int titleId, std::string picture) {
    auto request = ptc::withCommonKeys<ptc::set_account_info::request>("User", "set_account_info");
    request.set_account_title_id(titleId);
    requestWithWaiting(
        request,
        [this, picture](int code, const std::string&, ptc::set_account_info::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            Utils::reportAction(89, "");
            ToastManager::showKey("userinfo_change_title_success_tips");
            MyUser::beginUpdate();
            MyUser::setAccountTitleImage(picture);
            MyUser::endUpdate();
            edit_dialog::closeSoon(this);
        },
        kRequestErrorToast, nullptr, this);
}
