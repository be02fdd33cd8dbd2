/*
 * Shows a paged message list on the left and the chosen message on the right. A page answer
 * replaces the messages, reloads the table and shows the first entry; after that a click shows a
 * message at once, while moving the focus shows it after a short delay. Both ways end in
 * showMessage, which fills the detail side and sends the read mark. The selected and focused rows
 * are plain pointers to reusable table rows, so they have to be kept in step whenever a row is
 * refilled or a page replaced.
 */
#include "chat/MessageListLayer.h"

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerKeyboard.h"
#include "chat/MessageListItemLayout.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/CustomTableViewCell.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kPadLT = 1017;
constexpr int kPadRT = 1018;
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr int kSceneAction = 3;
// Scheduling and cancelling the delayed show must use the same key, or a cancelled show would
// still run.
constexpr char kShowKey[] = "MessageListLayer.showFocusedRow";
const Size kDetailSize(888, 430);

cocos2d::ui::Button* pageButton(const char* key, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(295, 128));
    button->setTitleText(Utils::getString(key));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    return button;
}

cocos2d::ui::Text* line(float size, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", size);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    return text;
}

// Goes on searching behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at each step and the
// loop would not end.
void replaceAll(std::string& text, const std::string& found, const std::string& by) {
    for (size_t at = text.find(found); at != std::string::npos; at = text.find(found, at + by.size())) {
        text.replace(at, found.size(), by);
    }
}

} // namespace

MessageListLayer* MessageListLayer::create() {
    return createNode<MessageListLayer>();
}

// Turns the few known tags and entities into plain text and leaves other markup in place. For
// example "<p>Hi&nbsp;all</p>" becomes "Hi all" with four spaces of indent before it.
std::string MessageListLayer::cleanText(const std::string& content) {
    std::string text = content;
    replaceAll(text, "<p>", "    ");
    replaceAll(text, "</p>", "");
    replaceAll(text, "<br>", "");
    replaceAll(text, "&nbsp;", " ");
    replaceAll(text, "&ldquo;", "\"");
    replaceAll(text, "&rdquo;", "\"");
    return text;
}

bool MessageListLayer::init() {
    if (!Layer::init()) return false;
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("message_list_scene_title")));

    page_header::addKeyHints(this, {kPadLT, 1004, 1005, 1016, kPadRT});

    table = TableView::create(this, Size(814, 672));
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    // Puts row 0 at the top, so the list reads in the order of the answer.
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(59, 261));
    addChild(table);

    detailBackground = cocos2d::ui::ImageView::create("image/buyvip_detail_bk.png");
    detailBackground->setScale9Enabled(true);
    detailBackground->ignoreContentAdaptWithSize(false);
    detailBackground->setContentSize(Size(949, 648));
    detailBackground->setAnchorPoint(Vec2::ZERO);
    detailBackground->setPosition(Vec2(880, 272));
    addChild(detailBackground);

    pageTip = line(30, Vec2(0.5f, 0), Vec2(461, 155));
    pageTip->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    addChild(pageTip);
    previousButton = pageButton("prepage_lab", Vec2(83, 110));
    previousButton->addClickEventListener([this](cocos2d::Ref*) { requestPage(currentPage - 1); });
    addChild(previousButton);
    nextButton = pageButton("nexpage_lab", Vec2(548, 110));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { requestPage(currentPage + 1); });
    addChild(nextButton);

    buildDetail();

    const Vec2 middle(960, 540);
    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(middle + Vec2(0, 36));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    // Anchored at its top edge, 20 below the lower edge of the picture, whatever height the loaded
    // picture has.
    emptyText = line(30, Vec2(0.5f, 1), middle + Vec2(0, 36 - emptyImage->getContentSize().height / 2 - 20));
    emptyText->setString(Utils::getString("message_list_empty_tips"));
    emptyText->setVisible(false);
    addChild(emptyText);

    // The keys need the buttons and the detail text, so they come after both are built. The first
    // request goes last, since its answer fills nearly all of these widgets.
    installKeys();
    requestPage(1);
    Utils::reportAction(kSceneAction, "");
    return true;
}

// Picture and scrolling text share the top edge at y 803 and take turns: showMessage hides one
// when it shows the other.
void MessageListLayer::buildDetail() {
    senderText = line(26, Vec2(1, 0), Vec2(1801, 326));
    addChild(senderText);
    dateText = line(26, Vec2(1, 0), Vec2(1801, 292));
    addChild(dateText);
    picture = AnyImageView::create();
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(912, 513));
    picture->setAnchorPoint(Vec2(0.5f, 1));
    picture->setPosition(Vec2(1354, 803));
    picture->setVisible(false);
    addChild(picture);
    titleText = line(36, Vec2(0.5f, 0), Vec2(1354, 849));
    titleText->ignoreContentAdaptWithSize(false);
    titleText->setContentSize(Size(949, 42));
    titleText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    addChild(titleText);

    detailScroll = cocos2d::ui::ScrollView::create();
    detailScroll->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    detailScroll->setContentSize(kDetailSize);
    detailScroll->setAnchorPoint(Vec2(0, 1));
    detailScroll->setPosition(Vec2(908, 803));
    detailScroll->setScrollBarColor(cocos2d::Color3B::WHITE);
    // Pressing down at the end of the text keeps the focus here. The way up is set for each
    // message in showMessage and opened in onDetailKey.
    detailScroll->setDownFocusWidget(detailScroll);
    detailScroll->setFocusEnabled(false);
    addChild(detailScroll);
    detailLabel = cocos2d::Label::createWithSystemFont("", "", 30);
    detailLabel->setWidth(888);
    // The anchor is the upper left corner, so the label's y is the height of its first line's top
    // edge inside the scroll container.
    detailLabel->setAnchorPoint(Vec2(0, 1));
    detailScroll->addChild(detailLabel);

    actionButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    actionButton->setTitleFontSize(32);
    actionButton->setTitleColor(cocos2d::Color3B::WHITE);
    actionButton->setAnchorPoint(Vec2(0.5f, 0));
    actionButton->setPosition(Vec2(1354, 110));
    actionButton->setVisible(false);
    addChild(actionButton);
}

void MessageListLayer::installKeys() {
    auto* pages = cocos2d::EventListenerController::create();
    // Runs the buttons' own click listeners, so the keys pass the same page limits as a click.
    // Both listeners must be set before a key can arrive. Acting on release turns one page per
    // press, however long the key is held.
    pages->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadLT) previousButton->getClickEventListener()(previousButton);
        if (key == kPadRT) nextButton->getClickEventListener()(nextButton);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pages, this);

    // The focus manager hands these the keys while the detail text has the
    // focus; a used key stops there, so the focus does not move as well.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](KeyCode key, cocos2d::Event* event) {
        if (onDetailKey(static_cast<int>(key), false)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(detailScroll, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (onDetailKey(key, true)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(detailScroll, pad);
}

// Scrolls the detail text and returns true when the key is used up. The container's y runs from
// the negative top value, where the beginning of the text shows, up to 0, where its end shows. For
// a view 430 high and a text 1000 high, top is -570. The flag is needed because controller and
// keyboard number their keys differently.
bool MessageListLayer::onDetailKey(int key, bool fromController) {
    if (FocusManager::getFocusedWidget() != detailScroll) return false;
    const float inner = detailScroll->getInnerContainerSize().height;
    const float y = detailScroll->getInnerContainerPosition().y;
    const float top = detailScroll->getContentSize().height - inner;
    const bool up = fromController ? key == kPadUp
                                   : key == static_cast<int>(KeyCode::KEY_UP_ARROW) ||
                                         key == static_cast<int>(KeyCode::KEY_DPAD_UP);
    const bool down = fromController ? key == kPadDown
                                     : key == static_cast<int>(KeyCode::KEY_DOWN_ARROW) ||
                                           key == static_cast<int>(KeyCode::KEY_DPAD_DOWN);
    if (up) {
        if (inner <= kDetailHeight) return false;
        if (y <= top) {
            // At the top already: the focus may leave upwards.
            detailScroll->setUpFocusWidget(nullptr);
            return false;
        }
        // Limited to top, so the last step up may be shorter than a full one.
        detailScroll->setInnerContainerPosition(Vec2(0, std::max(y - kDetailHeight, top)));
        return true;
    }
    // A controller step moves by 470: from -570 to -100, and then to 0 instead of 370. At the end
    // of a long text the key still counts as used, so the focus stays put.
    if (down) {
        if (inner <= (fromController ? 475.0f : kDetailHeight)) return false;
        detailScroll->setInnerContainerPosition(Vec2(0, std::min(y + (fromController ? 470.0f : kDetailHeight), 0.0f)));
        return true;
    }
    return false;
}

// Refuses pages outside 1 to pageCount with a toast and sends nothing. The upper limit holds for
// the first page too, so pageCount must be at least 1 before the first request.
void MessageListLayer::requestPage(int page) {
    if (page < 1) {
        ToastManager::showKey("not_page_up");
        return;
    }
    if (page > pageCount) {
        ToastManager::showKey("not_page_down");
        return;
    }
    // A show still waiting from the old page holds a row index, which would pick a different
    // message once the new page is in.
    cancelDelayedShow();
    fillRequestIdentity(pageRequest, "Message", "msg_list");
    pageRequest.set_page(page);
    pageRequest.set_rows(rowsPerPage);
    requestWithWaiting(
        pageRequest,
        [this](int code, const std::string& body, ptc::get_messagelist::response* response) {
            onMessageList(code, body, response);
        },
        kRequestErrorRetry, this, this);
}

// A failed answer returns before anything is changed, so the old page, its number and its
// selection remain. The current page number is taken from the answer, not from the request.
void MessageListLayer::onMessageList(int code, const std::string&, ptc::get_messagelist::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::msg_list_page_entity& page = response->msg_list();
    currentPage = page.page();
    const int total = std::max(page.total(), 0);
    // Rounds up: one message more than a full page gives a second page, and a total of 0 gives 0
    // pages. A negative total has been raised to 0 before.
    pageCount = total / kRowsPerPage + (total % kRowsPerPage != 0 ? 1 : 0);
    // Must happen before the reload, which refills rows: the pointer would otherwise mark a row
    // that shows another message. Clearing it also lets row 0 take the selection.
    if (selectedRow) {
        selectedRow->setSelected(false);
        selectedRow = nullptr;
    }
    pageTip->setString(Utils::formatLocalized("payhistory_page_tips_lab", currentPage, pageCount));
    messages = page.msg_list();
    const bool empty = messages.empty();
    emptyImage->setVisible(empty);
    emptyText->setVisible(empty);
    for (Widget* widget : {static_cast<Widget*>(detailBackground), static_cast<Widget*>(previousButton),
                           static_cast<Widget*>(nextButton), static_cast<Widget*>(pageTip)}) {
        widget->setVisible(!empty);
    }
    if (empty) return;
    table->reloadData();
    previousButton->setHighlighted(false);
    nextButton->setHighlighted(false);
    // The row exists only after the reload. The first message is then shown directly, without the
    // delay that a focus change has.
    if (MessageListItemLayout* first = rowAt(0)) FocusManager::setFocus(first);
    showMessage(messages.front());
}

// Gives null for an index whose cell the table does not currently hold, such as a row scrolled out
// of view.
MessageListItemLayout* MessageListLayer::rowAt(int index) const {
    TableViewCell* cell = table->cellAtIndex(index);
    return cell ? dynamic_cast<MessageListItemLayout*>(cell->getChildByTag(MessageListItemLayout::kCellTag)) : nullptr;
}

Size MessageListLayer::cellSizeForTable(TableView*) { return Size(814, 96); }

ssize_t MessageListLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(messages.size()); }

// Reuses a cell when the table offers one and builds a new one otherwise. A reused row still
// carries the listeners and look of its former message, so all of them are set again below.
TableViewCell* MessageListLayer::tableCellAtIndex(TableView* view, ssize_t index) {
    TableViewCell* cell = view->dequeueCell();
    auto* row = cell ? dynamic_cast<MessageListItemLayout*>(cell->getChildByTag(MessageListItemLayout::kCellTag))
                     : nullptr;
    if (!row) {
        cell = CustomTableViewCell::create();
        row = MessageListItemLayout::create();
        row->setTag(MessageListItemLayout::kCellTag);
        row->setPosition(Vec2(MessageListItemLayout::kWidth / 2, MessageListItemLayout::kHeight / 2));
        cell->addChild(row);
    }
    if (index < 0 || static_cast<size_t>(index) >= messages.size()) return cell;
    const ptc::msg_list_entity message = messages[static_cast<size_t>(index)];
    // A recycled row that was the selected one shows another message now.
    if (selectedRow == row) selectedRow = nullptr;
    // Comes before setMessage because it hides the red point; the other way round, unread messages
    // would look read.
    row->setSelected(false);
    row->setMessage(message);
    // The listener keeps its own copy of the message, so it does not depend on the list, which a
    // new page replaces.
    row->addClickEventListener([this, row, message](cocos2d::Ref*) { onRowClicked(row, message); });
    const int at = static_cast<int>(index);
    row->onFocusChanged = [this, row, at](Widget*, Widget* gained) {
        // The callback reports both losing and gaining the focus, and only gaining it starts the
        // delayed show.
        if (gained == row) onRowFocused(row, at);
    };
    // Marks the first row of a fresh page, whose message onMessageList shows right after the
    // reload.
    if (index == 0 && !selectedRow) {
        row->setSelected(true);
        selectedRow = row;
    }
    return cell;
}

// Cancels the waiting show, or the message of a row focused shortly before would replace the
// clicked one.
void MessageListLayer::onRowClicked(MessageListItemLayout* row, const ptc::msg_list_entity& message) {
    if (selectedRow) selectedRow->setSelected(false);
    selectedRow = row;
    row->setSelected(true);
    cancelDelayedShow();
    showMessage(message);
}

// Each new focus restarts the wait. Running quickly across several rows thus shows just the one
// where the focus rests, and the rows passed over send no read mark and load no picture.
void MessageListLayer::onRowFocused(MessageListItemLayout* row, int index) {
    cancelDelayedShow();
    focusedRow = row;
    focusedIndex = index;
    scheduleOnce([this](float dt) { showFocusedRow(dt); }, kShowDelay, kShowKey);
}

void MessageListLayer::cancelDelayedShow() { unschedule(kShowKey); }

void MessageListLayer::showFocusedRow(float) {
    // The index was stored when the focus arrived, so it is checked against the list as it is now.
    if (focusedIndex < 0 || static_cast<size_t>(focusedIndex) >= messages.size()) return;
    if (selectedRow && focusedRow && selectedRow != focusedRow) {
        selectedRow->setSelected(false);
        focusedRow->setSelected(true);
        selectedRow = focusedRow;
    }
    showMessage(messages[static_cast<size_t>(focusedIndex)]);
}

// Serves two reports: showing an unread message sends the plain mark, while pressing its action
// button adds the click flag.
void MessageListLayer::sendReadMark(const ptc::msg_list_entity& message, bool click) {
    ptc::set_read_message::request request;
    fillRequestIdentity(request, "Message", "read_msg");
    request.set_msgid(message.id());
    request.set_msgtype(message.msg_type());
    if (click) request.set_isclick(1);
    // The marks' answers are not reported.
    request.send([](int, const std::string&, ptc::set_read_message::response*) {}, HTTP_REQUEST_TIMEOUT);
}

// Takes the message by value, so the caller's list may change while the detail side is filled and
// the button's listener is set.
void MessageListLayer::showMessage(ptc::msg_list_entity message) {
    senderText->setString(message.sender());
    dateText->setString(Utils::formatDateTime(static_cast<int32_t>(message.create_time())));
    titleText->setString(message.title());
    if (message.unread() != 0) sendReadMark(message, false);
    // Content with this text anywhere in it is taken as a picture, and the whole content is handed
    // over as its address. The hidden text must then not take the focus, so both its focus
    // settings are reset.
    if (message.content().find("http://") != std::string::npos) {
        detailLabel->setVisible(false);
        picture->setVisible(true);
        picture->loadImage(message.content(), nullptr, true);
        detailScroll->setFocusEnabled(false);
        detailScroll->setUpFocusWidget(nullptr);
    } else {
        detailLabel->setString(cleanText(message.content()));
        detailLabel->setVisible(true);
        // Can be read only after the new text is set, since the wrapped height depends on it.
        const float h = detailLabel->getContentSize().height;
        // A text that fits takes no focus: nothing to scroll.
        detailScroll->setFocusEnabled(h >= kDetailHeight);
        // A long text holds the upward focus on itself, so the up key scrolls first. This also
        // restores the link that onDetailKey cleared for an earlier message.
        detailScroll->setUpFocusWidget(h >= kDetailHeight ? detailScroll : nullptr);
        // Puts the top of the text at the top of the container. A short text would otherwise sink
        // to the bottom, as y is counted from below.
        detailLabel->setPosition(Vec2(6, std::max(h, kDetailHeight)));
        detailScroll->setInnerContainerSize(detailLabel->getContentSize());
        picture->setVisible(false);
    }
    if (!message.action_name_v2().empty()) {
        actionButton->setTitleText(message.action_name_v2());
        // Replaces the listener of the message shown before, so one press opens one action.
        actionButton->addClickEventListener([this, message](cocos2d::Ref*) { openMessageAction(message); });
        actionButton->setVisible(true);
    } else {
        actionButton->setVisible(false);
    }
}

void MessageListLayer::reportMessageClicked(const ptc::msg_list_entity& message) { sendReadMark(message, true); }

// Reports the click before leaving for the target page, and passes the parameters on as JSON text.
void MessageListLayer::openMessageAction(const ptc::msg_list_entity& message) {
    reportMessageClicked(message);
    PageActionServices::goAnyWhere(message.action_page_v2(), message.action_params_v2().toJsonString());
}
