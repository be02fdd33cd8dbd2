#include "saves/SaveMarketLayer.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>

#include "2d/CCLabel.h"
#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCRefPtr.h"
#include "chat/FriendListDialog.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/ReddotManager.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "extension/CCTableViewCell.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "lobby/StartGameParam.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyPackageDialog.h"
#include "purchase/BuyVipScene.h"
#include "renderer/CCImage.h"
#include "saves/BuySaveDialog.h"
#include "saves/FirestBuySaveDialog.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveScene.h"
#include "saves/SaveSerialItemLayout.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

constexpr int kReportSetDefault = 95;
constexpr int kReportBought = 96;
constexpr int kReportBuyOpened = 97;
constexpr int kNotEnoughGold = -108;
constexpr int kNeedsVip = 100000003;
constexpr char kPendingKey[] = "save_market_pending_select";

const Color3B kSelectedTitle(35, 175, 55);
const Color3B kPlainTitle(153, 153, 153);
const Color3B kGrey(188, 188, 188);
const Color3B kGold(249, 228, 61);

constexpr float kCellWidth = 393;
constexpr float kCellHeight = 86;
constexpr float kCellCentre = 230;

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

Button* actionButton(const char* titleKey) {
    auto* button = Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                  Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // 267 rather than a full 304: the places of the row are 276 apart, and a
    // frame filled to its edge would lie over its neighbour. The last place
    // then ends where the description's frame does.
    button->setContentSize(Size(SaveMarketLayer::kButtonWidth, 128));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(32);
    button->setTitleColor(Color3B::WHITE);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(SaveMarketLayer::kFirstX, SaveMarketLayer::kRowY));
    button->setVisible(false);
    return button;
}

cocos2d::ui::Text* greyText(int size, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", static_cast<float>(size));
    text->setTextColor(cocos2d::Color4B(kGrey));
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    text->setVisible(false);
    return text;
}

cocos2d::Label* wrappedLabel(float width, const Vec2& at) {
    auto* label = cocos2d::Label::createWithSystemFont("", "", 26);
    label->setTextColor(cocos2d::Color4B(kGrey));
    label->setMaxLineWidth(width);
    label->setDimensions(width, 0);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(at);
    return label;
}

float right(const cocos2d::Node* node) { return node->getPositionX() + node->getContentSize().width; }

// A message closed by B with "common_cancel" and a focused button that runs
// `onGo` and closes it at the end of the frame.
DialogMessage* offer(cocos2d::Node* parent, const std::string& message, const char* cancelKey, const char* goKey,
                     std::function<void(DialogMessage*)> onGo) {
    DialogMessage* box = DialogMessage::create(parent);
    if (!box) return nullptr;
    box->setBackKeys({static_cast<int>(cocos2d::Controller::Key::BUTTON_B)});
    box->setMessage(message);
    box->addButton(Utils::getString(cancelKey), false);
    box->addButton(
        Utils::getString(goKey),
        [box, onGo = std::move(onGo)](cocos2d::Ref*) {
            if (onGo) onGo(box);
            save_parts::closeSoon(box);
        },
        true);
    return box;
}

// Starts the game of the market for a trial of the serial sold by
// `chargepointId`, on the input device `mode`.
void launchTrial(const ptc::gameinfo_entity& game, int chargepointId, int mode) {
    GLS::StartGameParam param;
    param.serverId = UserProfile::getInstance()->getAccountSelectServer();
    param.gameId = game.game_id();
    param.singlePackId = game.single_pack_id();
    param.gameMode = Tarnix::Game_Mode(2);
    param.gamePayment = Tarnix::Game_Payment(0);
    param.inputDevice = Tarnix::Input_Device(mode);
    param.saveId = -1;
    param.serialId = -1;
    param.extraFlag = false;
    param.fightGameId = -1;
    param.number = -1;
    param.modId = chargepointId;
    GLS::getInstance()->startGame(param);
}

}  // namespace

SaveMarketLayer* SaveMarketLayer::create(ptc::gameinfo_entity game) {
    auto* layer = new (std::nothrow) SaveMarketLayer(std::move(game));
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SaveMarketLayer::~SaveMarketLayer() = default;

int SaveMarketLayer::shownPrice(const ptc::chargepoint_entity& chargepoint) {
    return chargepoint.has_less_gold() ? chargepoint.less_gold() : chargepoint.gold();
}

int SaveMarketLayer::couponFor(const ptc::chargepoint_entity& chargepoint) {
    if (chargepoint.buy_way() != "coupon") return -1;
    for (const ptc::chargepoint_coupon_entity& offered : chargepoint.coupon()) {
        if (offered.gold() != chargepoint.less_gold()) continue;
        return offered.user_coupon_id() > 0 ? offered.user_coupon_id() : -1;
    }
    return -1;
}

bool SaveMarketLayer::isPictureAddress(const std::string& content) {
    return content.compare(0, 7, "http://") == 0 || content.compare(0, 8, "https://") == 0;
}

// ----- the page -----

bool SaveMarketLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    visibleSize = director()->getVisibleSize();
    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* listBackground = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_bk.png");
    listBackground->ignoreContentAdaptWithSize(false);
    listBackground->setContentSize(Size(460, visibleSize.height));
    listBackground->setAnchorPoint(Vec2::ZERO);
    listBackground->setPosition(Vec2::ZERO);
    addChild(listBackground);

    Widget* title = page_header::addCompact(this, Utils::getString("save_market_scene_title"));

    tableView = TableView::create(this, Size(460, 799));
    tableView->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setAnchorPoint(Vec2::ZERO);
    tableView->setPosition(Vec2(0, 153.5f));
    addChild(tableView);

    buildPanel();
    requestSerialList(-1, true);

    tips = save_parts::QuestionTips::create(visibleSize, Utils::getString("save_qustion_tips_str"),
                                            title->getPositionX() + title->getContentSize().width);
    addChild(tips);
    return true;
}

void SaveMarketLayer::buildPanel() {
    coverImage = AnyImageView::create();
    coverImage->ignoreContentAdaptWithSize(false);
    coverImage->setContentSize(Size(496, 279));
    coverImage->setAnchorPoint(Vec2::ZERO);
    coverImage->setPosition(Vec2(500, 688));
    addChild(coverImage);

    nameText = cocos2d::ui::Text::create("", "", 36);
    nameText->setAnchorPoint(Vec2::ZERO);
    nameText->setPosition(Vec2(1037, 930));
    addChild(nameText);

    priceCaption = greyText(30, Vec2(0, 1), Vec2(1036, 791));
    priceCaption->setString(Utils::getString("save_price_lab"));
    priceText = greyText(30, Vec2(0, 1), Vec2(1036, 791));
    priceText->setTextColor(cocos2d::Color4B(kGold));
    coinIcon = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
    couponIcon = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    for (Widget* icon : {static_cast<Widget*>(coinIcon), static_cast<Widget*>(couponIcon)}) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(Vec2(1036, 791));
        icon->setVisible(false);
    }
    originCaption = greyText(26, Vec2(0, 0.5f), Vec2(1036, 776));
    originCaption->setString(Utils::getString("orgin_lab"));
    originPriceText = greyText(26, Vec2(0, 0.5f), Vec2(1036, 776));
    strikeLine = cocos2d::ui::Layout::create();
    strikeLine->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strikeLine->setBackGroundColor(kGrey);
    strikeLine->setAnchorPoint(Vec2(0.5f, 0.5f));
    strikeLine->setVisible(false);
    for (Widget* row : std::vector<Widget*>{priceCaption, priceText, coinIcon, couponIcon, originCaption,
                                            originPriceText, strikeLine}) {
        addChild(row);
    }

    frameImage = cocos2d::ui::ImageView::create("userinfoscene_basicinfo_bg.png", Widget::TextureResType::PLIST);
    frameImage->setScale9Enabled(true);
    frameImage->setCapInsets(cocos2d::Rect(4, 4, 2, 2));
    frameImage->ignoreContentAdaptWithSize(false);
    frameImage->setContentSize(Size(1330, 515));
    frameImage->setAnchorPoint(Vec2::ZERO);
    frameImage->setPosition(Vec2(500, 122));
    addChild(frameImage);

    descLabel = wrappedLabel(769, Vec2(1037, 912));
    addChild(descLabel);

    contentView = cocos2d::ui::ScrollView::create();
    contentView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    contentView->setScrollBarEnabled(true);
    contentView->setScrollBarColor(Color3B::WHITE);
    contentView->setInertiaScrollEnabled(true);
    contentView->setAnchorPoint(Vec2::ZERO);
    contentView->setPosition(Vec2(520, 142));
    contentView->setContentSize(Size(1310, kContentHeight));
    contentView->setFocusEnabled(false);
    contentView->setDownFocusWidget(contentView);
    contentView->onFocusChanged = [this](Widget*, Widget* gained) {
        if (gained == contentView) contentView->setUpFocusWidget(contentView);
    };
    contentLabel = wrappedLabel(1280, Vec2(10, kContentHeight));
    contentView->addChild(contentLabel);
    contentImage = AnyImageView::create(false);
    contentImage->setAnchorPoint(Vec2(0, 1));
    contentImage->setVisible(false);
    contentView->addChild(contentImage);
    addChild(contentView);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (onContentKey(static_cast<int>(key), false)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(contentView, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (onContentKey(key, true)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(contentView, pad);

    buyButton = actionButton("gameinfo_buy_lab");
    tryButton = actionButton("save_try_game_save");
    manageButton = actionButton("manager_save_lab");
    defaultButton = actionButton("setdefault_save_lab");
    giftButton = actionButton("gift_to_friend_lab");
    giftButton->setPosition(Vec2(1735, kRowY));
    for (Button* button : {buyButton, tryButton, manageButton, defaultButton, giftButton}) addChild(button);
    for (Button* button : {buyButton, tryButton}) {
        button->onFocusChanged = [this, button](Widget*, Widget* gained) {
            if (gained == button) cancelPending();
        };
    }

    // An empty market: a picture and a line, no buttons.
    auto* empty = cocos2d::ui::Layout::create();
    empty->setContentSize(Size(1330, 515));
    empty->setAnchorPoint(Vec2::ZERO);
    empty->setPosition(Vec2(500, 300));
    auto* picture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    picture->setPosition(Vec2(665, 300));
    empty->addChild(picture);
    auto* line = cocos2d::ui::Text::create(Utils::getString("savemarket_list_empty"), "", 30);
    line->setTextColor(cocos2d::Color4B(kGrey));
    line->setPosition(Vec2(665, 300 - picture->getContentSize().height / 2 - 40));
    empty->addChild(line);
    empty->setVisible(false);
    emptyView = empty;
    addChild(empty);
}

void SaveMarketLayer::onEnter() {
    cocos2d::Layer::onEnter();
    if (firstEnter) {
        firstEnter = false;
        return;
    }
    requestSerialList(-1, false);
}

// ----- the list -----

void SaveMarketLayer::requestSerialList(int index, bool first) {
    const bool inList = index >= 0 && index < static_cast<int>(serials.size());
    const int captured = inList ? serials[static_cast<size_t>(index)].chargepoint_id() : -1;
    ptc::get_my_serial_list::request request;
    fillRequestIdentity(request, "GameSave", "my_serial_list");
    request.set_gameid(gameInfo.game_id());
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this, index, first, captured](int code, const std::string&, ptc::get_my_serial_list::response* response) {
            if (code == 0 && response) onSerialListResult(index, first, captured, response);
        },
        kRequestErrorRetry, this, this);
}

void SaveMarketLayer::onSerialListResult(int index, bool first, int capturedChargepoint,
                                         ptc::get_my_serial_list::response* response) {
    if (response->ret() != 0) {
        save_parts::toast(response->msg());
        return;
    }
    LOG(INFO) << "save market of game " << gameInfo.game_id() << ": " << response->toJsonString();
    cancelPending();
    selectedButton = nullptr;
    serials = response->serialssave();
    // On sale first; serials without the field after those not on sale.
    std::stable_sort(serials.begin(), serials.end(), [](const ptc::serial_entity& a, const ptc::serial_entity& b) {
        return a.is_sale() > b.is_sale();
    });

    // Counted afresh on every load: a read report clears the entry's dot.
    redDotCount = 0;
    defaultIndex = 0;
    int reselect = -1;
    int pick = -1;
    for (size_t i = 0; i < serials.size(); ++i) {
        const ptc::serial_entity& serial = serials[i];
        const int at = static_cast<int>(i);
        if (serial.default_time() > serials[static_cast<size_t>(defaultIndex)].default_time()) defaultIndex = at;
        if (first && gameInfo.chargepoint_id() > 0 && serial.chargepoint_id() == gameInfo.chargepoint_id()) pick = at;
        if (serial.is_reddot() == 1) ++redDotCount;
        // Only a real charge point finds a serial again: a serial without one
        // reads -1 like a load that names none.
        if (capturedChargepoint > 0 && serial.chargepoint_id() == capturedChargepoint) reselect = at;
    }
    (void)index;

    emptyView->setVisible(serials.empty());
    if (serials.empty()) {
        shownIndex = -1;
        selectedSerialId = 0;
        tableView->reloadData();
        for (Widget* widget : std::vector<Widget*>{buyButton, tryButton, manageButton, defaultButton, giftButton,
                                                   priceCaption, priceText, coinIcon, couponIcon, originCaption,
                                                   originPriceText, strikeLine, coverImage, contentView}) {
            widget->setVisible(false);
        }
        nameText->setString("");
        descLabel->setString("");
        return;
    }
    coverImage->setVisible(true);
    contentView->setVisible(true);
    serials[static_cast<size_t>(defaultIndex)].set_is_default(1);

    const int shown = reselect >= 0 ? reselect : pick >= 0 ? pick : defaultIndex;
    selectedSerialId = serials[static_cast<size_t>(shown)].id();
    tableView->reloadData();
    showDetail(shown, true);
    if (Button* button = cellButton(shown)) FocusManager::setFocus(button);
    if (reselect >= 0) offerDefault();
}

void SaveMarketLayer::offerDefault() {
    DialogMessage* box =
        offer(this, Utils::getString("saveserial_setdefault_tips1"), "common_cancel", "setdefault_save_lab",
              [this](DialogMessage*) {
                  if (shownIndex >= 0) setDefaultSerial(serials[static_cast<size_t>(shownIndex)], shownIndex);
              });
    if (!box) return;
    box->setDismissCallback(&FirestBuySaveDialog::showOnce);
    box->show();
}

cocos2d::Size SaveMarketLayer::cellSizeForTable(TableView*) { return Size(kCellWidth, kCellHeight); }

ssize_t SaveMarketLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(serials.size()); }

TableViewCell* SaveMarketLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        auto* measure = cocos2d::ui::Text::create("", "", 36);
        measure->setTextColor(cocos2d::Color4B(0, 0, 0, 0));
        measure->setPosition(Vec2(kCellCentre, 42.5f));
        cell->addChild(measure, 0, kTagMeasure);
        auto* button = Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        button->setTitleFontSize(36);
        button->setScale9Enabled(true);
        button->setCapInsets(cocos2d::Rect(60, 0, 300, 75));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(kCellWidth, 75));
        button->setPosition(Vec2(kCellCentre, 40.5f));
        button->setSwallowTouches(false);
        cell->addChild(button, 0, kTagButton);
        auto* mark = cocos2d::ui::ImageView::create("serial_default_item_icon.png", Widget::TextureResType::PLIST);
        mark->setAnchorPoint(Vec2(1, 0.5f));
        cell->addChild(mark, 0, kTagDefaultMark);
        auto* dot = cocos2d::ui::ImageView::create("redpoint_img.png", Widget::TextureResType::PLIST);
        dot->setAnchorPoint(Vec2(0, 0.5f));
        cell->addChild(dot, 0, kTagRedDot);
    }
    const int at = static_cast<int>(index);
    const ptc::serial_entity& serial = serials.at(static_cast<size_t>(index));
    auto* button = static_cast<Button*>(cell->getChildByTag(kTagButton));
    auto* measure = static_cast<cocos2d::ui::Text*>(cell->getChildByTag(kTagMeasure));
    button->setName(Utils::format("%d", serial.id()));
    button->addClickEventListener([this, at](cocos2d::Ref*) { selectCell(at, false); });
    button->onFocusChanged = [this, at, button](Widget*, Widget* gained) {
        if (gained == button) onCellFocused(at, button);
    };
    const bool selected = serial.id() == selectedSerialId;
    button->setTitleColor(selected ? kSelectedTitle : kPlainTitle);
    if (selected) selectedButton = button;
    else if (selectedButton == button) selectedButton = nullptr;
    button->setTitleText(serial.short_name());
    measure->setString(serial.short_name());
    const float half = measure->getContentSize().width / 2;
    cocos2d::Node* mark = cell->getChildByTag(kTagDefaultMark);
    mark->setPosition(Vec2(kCellCentre - half - 5, 42.5f));
    mark->setVisible(serial.is_default() == 1);
    cocos2d::Node* dot = cell->getChildByTag(kTagRedDot);
    dot->setPosition(Vec2(kCellCentre + half + 1, 42.5f));
    dot->setVisible(serial.is_reddot() == 1);
    return cell;
}

cocos2d::Node* SaveMarketLayer::cellChild(int index, int tag) const {
    TableViewCell* cell = index >= 0 ? tableView->cellAtIndex(index) : nullptr;
    return cell ? cell->getChildByTag(tag) : nullptr;
}

Button* SaveMarketLayer::cellButton(int index) const { return static_cast<Button*>(cellChild(index, kTagButton)); }

// ----- selection -----

void SaveMarketLayer::markSelected(Button* button) {
    if (selectedButton) selectedButton->setTitleColor(kPlainTitle);
    selectedButton = button;
    if (button) button->setTitleColor(kSelectedTitle);
}

void SaveMarketLayer::selectCell(int index, bool keepFocus) {
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    cancelPending();
    markSelected(cellButton(index));
    selectedSerialId = serials[static_cast<size_t>(index)].id();
    showDetail(index, keepFocus);
}

void SaveMarketLayer::onCellFocused(int index, Button* button) {
    cancelPending();
    pendingIndex = index;
    pendingButton = button;
    scheduleOnce([this](float) { onFocusRested(); }, kFocusRestSeconds, kPendingKey);
}

void SaveMarketLayer::onFocusRested() {
    const int index = pendingIndex;
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    if (serials[static_cast<size_t>(index)].id() == selectedSerialId) return;
    selectedSerialId = serials[static_cast<size_t>(index)].id();
    markSelected(pendingButton);
    showDetail(index, true);
}

void SaveMarketLayer::cancelPending() { unschedule(kPendingKey); }

// ----- the panel -----

void SaveMarketLayer::showDetail(int index, bool keepFocus) {
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    shownIndex = index;
    const ptc::serial_entity serial = serials[static_cast<size_t>(index)];
    if (serial.is_reddot() == 1) {
        readRedDot(index);
        if (cocos2d::Node* dot = cellChild(index, kTagRedDot)) dot->setVisible(false);
    }
    if (!serial.cp_img().empty()) {
        coverImage->loadImage(serial.cp_img(), nullptr, true);
    } else {
        coverImage->loadTexture("serial_default_bk.png", Widget::TextureResType::PLIST);
    }
    selectedSerialId = serial.id();
    nameText->setString(serial.name_for_user());
    descLabel->setString(SaveSerialItemLayout::plainDescription(serial.short_desc()));
    showContent(SaveSerialItemLayout::plainDescription(serial.content()));
    layoutPrice(serial);
    layoutButtons(serial, index);

    if (!keepFocus) {
        if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::clearFocus(focused);
        Widget* target = defaultButton;
        if (tryButton->isVisible()) target = tryButton;
        else if (buyButton->isVisible()) target = buyButton;
        else if (manageButton->isVisible() && !defaultButton->isVisible()) target = manageButton;
        FocusManager::setFocus(target);
    }
    buyButton->setTitleText(Utils::getString(serial.is_buy() == 1 ? "gameinfo_startgame_lab" : "gameinfo_buy_lab"));
    buyButton->addClickEventListener([this, index](cocos2d::Ref*) { openBuyDialog(index); });
}

void SaveMarketLayer::showContent(const std::string& content) {
    ++contentLoads;
    if (isPictureAddress(content)) {
        contentImage->setVisible(true);
        contentLabel->setVisible(false);
        const int load = contentLoads;
        contentImage->loadImage(
            content,
            // The view leaves the stage with this layer and then withdraws
            // its request: the completion never outlives the layer.
            [this, load](int status, const std::string& file) {
                if (status == 0 && load == contentLoads) onContentImageLoaded(file);
            },
            true);
        return;
    }
    contentImage->setVisible(false);
    contentLabel->setVisible(true);
    contentLabel->setString(content);
    const Size size = contentLabel->getContentSize();
    contentLabel->setPosition(Vec2(10, std::max(size.height, kContentHeight)));
    fitContent(size.width, size.height);
}

void SaveMarketLayer::onContentImageLoaded(const std::string& file) {
    // The view shows the picture only once it is decoded, a frame or more
    // later: the size comes from the file it has just received.
    cocos2d::Image picture;
    if (!picture.initWithImageFile(file)) return;
    const Size size(static_cast<float>(picture.getWidth()), static_cast<float>(picture.getHeight()));
    contentImage->setPosition(Vec2(0, std::max(size.height, kContentHeight)));
    fitContent(size.width, size.height);
}

void SaveMarketLayer::fitContent(float width, float height) {
    contentView->setInnerContainerSize(Size(width, std::max(height, kContentHeight)));
    contentView->jumpToTop();
    const bool scrolls = height > kContentHeight;
    contentView->setFocusEnabled(scrolls);
    buyButton->setDownFocusWidget(scrolls ? contentView : nullptr);
}

bool SaveMarketLayer::onContentKey(int key, bool gamepad) {
    const float height = contentView->getInnerContainerSize().height;
    if (height <= kContentHeight) return false;
    const bool down = gamepad ? key == static_cast<int>(cocos2d::Controller::Key::BUTTON_DPAD_DOWN)
                              : key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW) ||
                                    key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DPAD_DOWN);
    const bool up = gamepad ? key == static_cast<int>(cocos2d::Controller::Key::BUTTON_DPAD_UP)
                            : key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW) ||
                                  key == static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_DPAD_UP);
    if (!down && !up) return false;
    const float top = kContentHeight - height;
    const float y = contentView->getInnerContainerPosition().y;
    if (down) {
        contentView->setInnerContainerPosition(Vec2(0, std::min(y + kContentStep, 0.0f)));
        return true;
    }
    if (y <= top) {
        // At the top the key goes on and moves the focus out upwards.
        contentView->setUpFocusWidget(nullptr);
        return false;
    }
    contentView->setInnerContainerPosition(Vec2(0, std::max(y - kContentStep, top)));
    return true;
}

void SaveMarketLayer::layoutPrice(const ptc::serial_entity& serial) {
    const ptc::chargepoint_entity& chargepoint = serial.chargepoint();
    const int price = shownPrice(chargepoint);
    priceText->setString(Utils::format("%d", price));
    priceCaption->setPosition(Vec2(1036, 887 - descLabel->getContentSize().height));
    const float y = priceCaption->getPositionY();
    priceText->setPosition(Vec2(right(priceCaption), y));
    coinIcon->setPosition(Vec2(right(priceText), y - 15));
    const bool onSale = serial.is_sale() == 1;
    for (Widget* widget : std::vector<Widget*>{priceCaption, priceText, coinIcon}) widget->setVisible(onSale);

    for (Widget* widget : std::vector<Widget*>{originCaption, originPriceText, strikeLine, couponIcon}) {
        widget->setVisible(false);
    }
    // The full price is struck through when it differs from the price shown.
    if (!onSale || chargepoint.origin_gold() == price) return;
    const float rowY = y - 15;
    originCaption->setPosition(Vec2(right(coinIcon) + 5, rowY));
    originPriceText->setString(Utils::format("%d", chargepoint.origin_gold()));
    originPriceText->setPosition(Vec2(right(originCaption) + 2, rowY));
    const float width = originPriceText->getContentSize().width;
    strikeLine->setContentSize(Size(width + 8, 2));
    strikeLine->setPosition(Vec2(originPriceText->getPositionX() + width / 2, rowY));
    for (Widget* widget : std::vector<Widget*>{originCaption, originPriceText, strikeLine}) widget->setVisible(true);
    couponIcon->setVisible(chargepoint.buy_way() == "coupon");
    couponIcon->setPosition(Vec2(strikeLine->getPositionX() + strikeLine->getContentSize().width / 2 + 15, rowY));
}

void SaveMarketLayer::layoutButtons(const ptc::serial_entity& serial, int index) {
    const bool owned = serial.is_buy() == 1 || serial.is_sale() == 0;
    defaultButton->setVisible(owned);
    manageButton->setVisible(owned);
    if (owned) manageButton->setPositionX(kSecondX);
    if (serial.is_default() == 1) {
        defaultButton->setVisible(false);
        manageButton->setPositionX(kFirstX);
    }
    giftButton->setVisible(serial.is_sale() == 1);
    if (giftButton->isVisible()) {
        giftButton->setPositionX(kThirdX);
        if ((manageButton->isVisible() && !defaultButton->isVisible()) || serial.is_buy() == 0) {
            giftButton->setPositionX(kSecondX);
        }
    }
    buyButton->setVisible(!defaultButton->isVisible() && !manageButton->isVisible());
    tryButton->setVisible(serial.has_left_trial_time() && serial.left_trial_time() >= kMinTrialSeconds &&
                          buyButton->isVisible());
    if (tryButton->isVisible()) {
        buyButton->setPositionX(kSecondX);
        giftButton->setPositionX(kThirdX);
        tryButton->addClickEventListener([this, serial](cocos2d::Ref*) { onTryClicked(serial); });
    } else {
        buyButton->setPositionX(kFirstX);
    }
    giftButton->addClickEventListener([this, serial](cocos2d::Ref*) { giftSerial(serial); });
    defaultButton->addClickEventListener([this, serial, index](cocos2d::Ref*) { setDefaultSerial(serial, index); });
    manageButton->addClickEventListener([this, serial](cocos2d::Ref*) { openSaveScene(serial); });
}

// ----- red dots and the default -----

void SaveMarketLayer::readRedDot(int index) {
    const ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
    const int serialId = serial.id();
    ptc::ReadRedDot::request request;
    fillRequestIdentity(request, "GameSave", "move_reddot");
    request.set_game_id(gameInfo.game_id());
    request.set_chargepoint_id(serial.chargepoint_id());
    requestWithWaiting(
        request,
        [this, serialId](int code, const std::string&, ptc::ReadRedDot::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            for (ptc::serial_entity& entry : serials) {
                if (entry.id() == serialId) entry.set_is_reddot(0);
            }
            if (--redDotCount <= 0) ReddotManager::getInstance()->setNewSerialStatus(gameInfo.game_id(), true);
        },
        kRequestErrorSilent, this, this);
}

std::string SaveMarketLayer::serialStatistic(int serialId) const {
    return Utils::format("gameid=%d-serialid=%d", gameInfo.game_id(), serialId);
}

void SaveMarketLayer::setDefaultSerial(ptc::serial_entity serial, int index) {
    ptc::setDefaultSerial::request request;
    fillRequestIdentity(request, "GameSave", "serial_def");
    request.set_gameid(gameInfo.game_id());
    request.set_serialid(serial.id());
    const int serialId = serial.id();
    requestWithWaiting(
        request,
        [this, serialId, index](int code, const std::string& body, ptc::setDefaultSerial::response* response) {
            onSetDefaultResult(code, body, response, serialId, index);
        },
        kRequestErrorRetry, this, this);
}

void SaveMarketLayer::onSetDefaultResult(int code, const std::string& body, ptc::setDefaultSerial::response* response,
                                         int serialId, int index) {
    LOG(INFO) << "SetDefault Result=" << body;
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        save_parts::toast(response->msg());
        return;
    }
    Utils::reportAction(kReportSetDefault, serialStatistic(serialId));
    // The list may have been reloaded meanwhile: the serial is found by id.
    if (index < 0 || index >= static_cast<int>(serials.size()) || serials[static_cast<size_t>(index)].id() != serialId) {
        index = indexOf(serialId, -1);
        if (index < 0) return;
    }
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(serials.size())) {
        serials[static_cast<size_t>(defaultIndex)].set_is_default(0);
        if (cocos2d::Node* mark = cellChild(defaultIndex, kTagDefaultMark)) mark->setVisible(false);
    }
    // A serial the server sent as default besides the newest loses it too.
    for (ptc::serial_entity& entry : serials) entry.set_is_default(0);
    for (size_t i = 0; i < serials.size(); ++i) {
        if (cocos2d::Node* mark = cellChild(static_cast<int>(i), kTagDefaultMark)) mark->setVisible(false);
    }
    defaultIndex = index;
    serials[static_cast<size_t>(index)].set_is_default(1);
    if (cocos2d::Node* mark = cellChild(index, kTagDefaultMark)) mark->setVisible(true);
    showDetail(index, false);
}

int SaveMarketLayer::indexOf(int serialId, int chargepointId) const {
    for (size_t i = 0; i < serials.size(); ++i) {
        if (serials[i].id() == serialId && (chargepointId < 0 || serials[i].chargepoint_id() == chargepointId)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ----- manage, gift, trial -----

void SaveMarketLayer::openSaveScene(const ptc::serial_entity& serial) {
    if (SaveScene* page = SaveScene::create(gameInfo.game_id(), gameInfo, serial.id())) director()->pushScene(page);
}

void SaveMarketLayer::giftSerial(const ptc::serial_entity& serial) {
    ptc::chargepoint_entity chargepoint = serial.chargepoint();
    if (chargepoint.chargepoint_id() == -1) chargepoint.set_chargepoint_id(chargepoint.id());
    if (FriendListDialog* dialog = FriendListDialog::create(nullptr, {chargepoint}, true)) dialog->show();
}

void SaveMarketLayer::onTryClicked(const ptc::serial_entity& serial) {
    if (serial.left_trial_time() < kMinTrialSeconds) {
        save_parts::toast(Utils::getString("save_time_less_tips"));
        return;
    }
    DialogMessage* box =
        offer(this, Utils::formatLocalized("save_trial_game_tips", serial.left_trial_time() / 60), "common_cancel",
              "common_sure", [this, serial](DialogMessage* message) { startTrial(serial, message); });
    if (box) box->show();
}

void SaveMarketLayer::startTrial(const ptc::serial_entity& serial, Dialog* message) {
    const ptc::gameinfo_entity game = gameInfo;
    const int chargepointId = serial.chargepoint_id();
    const int controller = game.controller();
    const bool hasGamepad = JoystickManager::getInstance()->getControllerCount() > 0;
    if (controller == 2) {
        launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kMouse);
    } else if (controller == 1 && hasGamepad) {
        launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kGamepad);
    } else if (controller == 1) {
        DialogMessage* box = offer(nullptr, Utils::getString("game_select_operator_only_controller"), "common_cancel",
                                   "game_select_operator_start_game", [game, chargepointId](DialogMessage*) {
                                       launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kGamepad);
                                   });
        if (box) box->show();
    } else if ((controller & 3) == 3) {
        if (hasGamepad) {
            auto* choice = GameSelectOperatorModeDialog::create(
                [game, chargepointId](int mode, GameSelectOperatorModeDialog* dialog) {
                    launchTrial(game, chargepointId, mode);
                    save_parts::closeSoon(dialog);
                });
            if (choice) choice->show();
        } else {
            launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kMouse);
        }
    }
    save_parts::closeSoon(message);
}

// ----- purchase -----

void SaveMarketLayer::openBuyDialog(int index) {
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    const ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
    Utils::reportAction(kReportBuyOpened, serialStatistic(serial.id()));
    BuySaveDialog* dialog = BuySaveDialog::create(serial);
    if (!dialog) return;
    const int serialId = serial.id();
    const int chargepointId = serial.chargepoint_id();
    dialog->buyButton->addClickEventListener([this, dialog, serialId, chargepointId](cocos2d::Ref*) {
        purchase(serialId, chargepointId);
        save_parts::closeSoon(dialog);
    });
    dialog->show();
}

void SaveMarketLayer::purchase(int serialId, int chargepointId) {
    const int index = indexOf(serialId, chargepointId);
    if (index < 0) return;
    ptc::chargepoint_entity chargepoint = serials[static_cast<size_t>(index)].chargepoint();
    chargepoint.set_chargepoint_id(chargepointId);
    const int coupon = couponFor(chargepoint);
    if (coupon > 0) chargepoint.set_user_coupon_id(coupon);
    // The list is replaced by every load: the answer finds the serial again
    // by its id and charge point.
    cocos2d::RefPtr<SaveMarketLayer> self(this);
    BuyGameDialog::purchaseChargepoint(
        chargepoint, this, false,
        [self, serialId, chargepointId, chargepoint](int ret, bool, std::string msg,
                                                     ptc::purchase_chargepoint::response) {
            if (self->isRunning()) self->onPurchased(serialId, chargepointId, ret, msg, chargepoint);
        });
}

void SaveMarketLayer::onPurchased(int serialId, int chargepointId, int ret, const std::string& msg,
                                  const ptc::chargepoint_entity& chargepoint) {
    if (ret == 0) {
        const int index = indexOf(serialId, chargepointId);
        if (index >= 0) {
            ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
            serial.set_is_buy(1);
            buyButton->setVisible(false);
            tryButton->setVisible(false);
            defaultButton->setVisible(true);
            manageButton->setVisible(true);
            manageButton->setPosition(Vec2(kSecondX, kRowY));
            giftButton->setPositionX(kThirdX);
            if (serial.is_default() == 1) {
                defaultButton->setVisible(false);
                manageButton->setPosition(Vec2(kFirstX, kRowY));
                giftButton->setPositionX(kSecondX);
            }
            FocusManager::setFocus(defaultButton->isVisible() ? defaultButton : manageButton);
        }
        Utils::reportAction(kReportBought, serialStatistic(serialId));
        requestSerialList(index, false);
        return;
    }
    if (ret == kNotEnoughGold) {
        const ptc::chargepoint_entity cp = chargepoint;
        DialogMessage* box =
            offer(nullptr, Utils::formatLocalized("buyvip_blance_tips", chargepoint.gold() - MyUser::getGold()),
                  "common_cancel", "recharge_lab",
                  [cp](DialogMessage*) { BuyPackageDialog::rechargeForChargepoint(cp); });
        if (box) box->show();
        return;
    }
    if (ret == kNeedsVip) {
        DialogMessage* box = offer(this, msg, "giveup_buy_lab", "buyvip_scene_title", [](DialogMessage*) {
            if (BuyVipScene* page = BuyVipScene::create()) director()->pushScene(page);
        });
        if (box) box->show();
    }
}
