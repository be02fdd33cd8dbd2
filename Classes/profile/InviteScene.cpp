/*
 * Runs the invitation page: account panel, coin rows, invite code and a table of invited users.
 * init builds the widgets empty, and onEnter asks the server for the account and the users.
 * onInviteInfo stores the answer in members, fills the widgets and installs the button handlers,
 * so the rules, exchange and invite buttons do nothing before the first success. The table calls
 * back into the page for counts, sizes and cells, all read from invitedUsers. An exchange event
 * starts the same request again, and its answer also reaches an exchange dialog that is still
 * open.
 */
#include "profile/InviteScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "profile/AwardRuleScene.h"
#include "profile/InviteGetAwardUserDialog.h"
#include "profile/InviteListItem.h"
#include "profile/InvitePointExchangeDialog.h"
#include "profile/InviteSteps.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/PageHeader.h"
#include "ui/ScrollBar.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Layout;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr int kItemTag = 1;
constexpr float kRowWidth = 1190;
constexpr float kRowHeight = 140;
// The first and last cells are 35 taller than the others; tableCellAtIndex offsets the rows to
// make up for it.
constexpr float kEndRowHeight = 175;
constexpr float kNicknameY = 18;
constexpr float kButtonMinWidth = 260;
constexpr float kButtonPadding = 40;
constexpr float kButtonHeight = 80;
// The account panel from the top down: the name row, the points in large
// figures, their line in words, the exchange button; none over another.
constexpr float kNicknameRowY = 306;
// Figures of 96 points centred on 232 reach from about 184 to 280. The line below them runs from
// 120 to about 159, and the exchange button from 23 to 103, so a change to one value has to be
// checked against its neighbours.
constexpr float kPointNumberSize = 96;
constexpr float kPointNumberCentreY = 232;
constexpr float kPointLineY = 120;
const char* const kCoinIcon = "image/zerva_yuncoin.png";
const cocos2d::Color4B kYellow(255, 244, 66, 255);

// An empty text, filled by the centre's answer.
Text* text(float size, const Vec2& anchor, const Vec2& position, const cocos2d::Color4B& colour = cocos2d::Color4B::WHITE) {
    return invite_parts::text("", size, anchor, position, colour);
}

// The sheet's button picture is smaller than a title of four characters:
// the plate is stretched round its title, with room on both sides.
Button* sheetButton(const std::string& titleKey) {
    // The normal picture also serves as the disabled one, so a disabled button looks no different.
    Button* button = Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                    Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    // Measured after the text and font size are set; earlier it would give another title's width.
    const float titleWidth = button->getTitleRenderer() ? button->getTitleRenderer()->getContentSize().width : 0;
    // A title 128 wide needs 208 and gets the minimum of 260; one 200 wide gets 200 + 2 * 40 =
    // 280.
    button->setContentSize(Size(std::max(kButtonMinWidth, titleWidth + 2 * kButtonPadding), kButtonHeight));
    return button;
}

}  // namespace

InviteScene* InviteScene::create() {
    return createNode<InviteScene>();
}

InviteScene::~InviteScene() = default;

bool InviteScene::init() {
    if (!ZervaScene::init()) return false;
    Utils::reportAction(146, "");

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("my_invite_scene_title")));
    buildAccountPanel();

    ui.rulesButton = Button::create("image/exchange_role_btn_normal.png", "image/exchange_role_btn_select.png",
                                    "image/exchange_role_btn_normal.png");
    ui.rulesButton->setAnchorPoint(Vec2(0.5f, 0));
    ui.rulesButton->setPosition(Vec2(375, 90));
    addChild(ui.rulesButton);

    ui.inviteButton = sheetButton("invite_btn_title");
    ui.inviteButton->setAnchorPoint(Vec2(0.5f, 0));
    // Above the invite code's line at 256.
    ui.inviteButton->setPosition(Vec2(375, 300));
    // The partner channel's builds have no sharing.
    ui.inviteButton->setVisible(Global::getChannelName() != "saltero");
    addChild(ui.inviteButton);

    // coinRow stores the label and icon it makes through these pointers, so onInviteInfo can fill
    // them later.
    ui.gotRow = coinRow(510, &ui.gotText, &ui.gotIcon);
    ui.notGotRow = coinRow(447, &ui.notGotText, &ui.notGotIcon);

    ui.codeLine = text(30, Vec2(0.5f, 0), Vec2(375, 256), kYellow);
    addChild(ui.codeLine);

    ui.emptyPicture = ImageView::create("image/invite_list_empty_tips_img.png");
    // The middle of the list's area: 685 + 1190 / 2 across and 110 + 835 / 2 up.
    ui.emptyPicture->setPosition(Vec2(1280, 527.5f));
    ui.emptyPicture->setVisible(false);
    addChild(ui.emptyPicture);

    // Making the table already asks this page for its cell count; invitedUsers is still empty
    // then, so it starts without rows.
    ui.list = cocos2d::extension::TableView::create(this, Size(kRowWidth, 835));
    ui.list->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    ui.list->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    ui.list->setBounceable(false);
    ui.list->setAnchorPoint(Vec2(0, 0));
    ui.list->setPosition(Vec2(685, 110));
    addChild(ui.list);

    ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", ui.list,
                                       ScrollBar::Direction::VERTICAL);
    if (bar) {
        bar->setContentSize(Size(5, 835));
        bar->setPosition(Vec2(1865, 527.5f));
        addChild(bar);
    }

    page_header::addKeyHints(this, {1004, 1005, 1016});

    setBackEnabled(true);
    return true;
}

// The panel starts at x 90 and its contents are centred on 285, which is 375 on the page, the same
// axis as the buttons and code line below it.
void InviteScene::buildAccountPanel() {
    ui.accountPanel = Layout::create();
    ui.accountPanel->setBackGroundImage("image/invite_account_info_layout_bk.png");
    ui.accountPanel->setBackGroundImageScale9Enabled(true);
    ui.accountPanel->setContentSize(Size(570, 358));
    ui.accountPanel->setAnchorPoint(Vec2(0, 0));
    ui.accountPanel->setPosition(Vec2(90, 577));
    addChild(ui.accountPanel);

    ui.pointNumber = text(kPointNumberSize, Vec2(0.5f, 0.5f), Vec2(285, kPointNumberCentreY),
                          cocos2d::Color4B(12, 154, 229, 255));
    ui.accountPanel->addChild(ui.pointNumber);

    ui.pointLine = text(39, Vec2(0.5f, 0), Vec2(285, kPointLineY));
    ui.accountPanel->addChild(ui.pointLine);

    buildNicknameRow(ui.accountPanel);

    ui.exchangeButton = sheetButton("invite_exchange_btn_title");
    ui.exchangeButton->setAnchorPoint(Vec2(0.5f, 0));
    ui.exchangeButton->setPosition(Vec2(285, 23));
    ui.accountPanel->addChild(ui.exchangeButton);
}

// Builds the VIP badge, faith icon and name, then leaves the final places to layOutNicknameRow.
// That runs at once when there is no faith icon or the table knows its size, otherwise when the
// picture arrives. The data comes from MyUser, not from the server's answer, so a reload does not
// change this row.
void InviteScene::buildNicknameRow(Layout* panel) {
    ui.nicknameRow = Layout::create();
    ui.nicknameRow->setContentSize(Size(570, 36));
    ui.nicknameRow->setAnchorPoint(Vec2(0.5f, 0));
    ui.nicknameRow->setPosition(Vec2(285, kNicknameRowY));
    panel->addChild(ui.nicknameRow);

    ui.vipBadge = ImageView::create(MyUser::isSvip() ? "svip_icon.png" : "vip_icon.png", Widget::TextureResType::PLIST);
    ui.vipBadge->setAnchorPoint(Vec2(0, 0.5f));
    ui.vipBadge->setPosition(Vec2(0, kNicknameY));
    ui.vipBadge->setVisible(MyUser::isVip());
    ui.nicknameRow->addChild(ui.vipBadge);

    ui.faithIcon = AnyImageView::create(false);
    ui.faithIcon->setAnchorPoint(Vec2(0, 0.5f));
    ui.faithIcon->setVisible(MyUser::getFaithLevel() > 0);
    ui.nicknameRow->addChild(ui.faithIcon);
    ui.faithLevel = cocos2d::LabelAtlas::create(Utils::format("%d", MyUser::getFaithLevel()),
                                                "image/userfaithlevelnumber.png", 12, 16, '0');
    if (ui.faithLevel) {
        ui.faithLevel->setAnchorPoint(Vec2(0.5f, 0.5f));
        ui.faithLevel->setVisible(false);
        ui.faithIcon->addChild(ui.faithLevel);
    }

    ui.nickname = text(36, Vec2(0, 0.5f), Vec2::ZERO, MyUser::isVip() ? kYellow : cocos2d::Color4B::WHITE);
    ui.nickname->setString(MyUser::getNickname());
    ui.nicknameRow->addChild(ui.nickname);

    const float badgeGap = MyUser::getVipLevel() != 0 ? ui.vipBadge->getContentSize().width + 8 : 0;
    // A provisional place, which the name keeps while the faith picture's width is still unknown.
    ui.nickname->setPosition(Vec2(badgeGap + 40, kNicknameY));
    if (!ui.faithIcon->isVisible()) {
        layOutNicknameRow();
        return;
    }
    const ptc::faith_icon_entity known = FaithIconTable::lookup(MyUser::getFaithIcon());
    if (known.width() >= 1) {
        ui.faithIcon->ignoreContentAdaptWithSize(false);
        ui.faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        layOutNicknameRow();
    } else {
        // The width comes with the picture; the row is laid out then.
        ui.faithIcon->setOnTextureChanged([this] { layOutNicknameRow(); });
    }
    ui.faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
}

// Places the parts from left to right and gives the row the resulting width. It reads the current
// sizes, so the faith icon must have its final one. With a badge of 30, an icon of 40 and a name
// of 200, the icon stands at 38, the name at 38 + 40 + 8 = 86, and the row is 30 + 40 + 200 + 16 =
// 286 wide, just where the name ends.
void InviteScene::layOutNicknameRow() {
    const bool badge = ui.vipBadge->isVisible();
    const bool faith = ui.faithIcon->isVisible();
    const float badgeWidth = ui.vipBadge->getContentSize().width;
    const float iconWidth = ui.faithIcon->getContentSize().width;
    const float nameWidth = ui.nickname->getContentSize().width;
    const float gap = MyUser::getVipLevel() != 0 ? badgeWidth + 8 : 0;
    float nameX = 0;
    float width = nameWidth;
    if (badge && faith) {
        nameX = gap + iconWidth + 8;
        width = badgeWidth + iconWidth + nameWidth + 16;
    } else if (badge) {
        nameX = gap;
        width = badgeWidth + nameWidth + 20;
    } else if (faith) {
        nameX = iconWidth;
        width = iconWidth + nameWidth;
    }
    if (faith) {
        ui.faithIcon->setPosition(Vec2(badge ? badgeWidth + 8 : 0, kNicknameY));
        if (ui.faithLevel) {
            const Size iconSize = ui.faithIcon->getContentSize();
            ui.faithLevel->setPosition(Vec2(iconSize.width / 2, iconSize.height / 2));
            ui.faithLevel->setVisible(true);
        }
    }
    ui.nickname->setPosition(Vec2(nameX, kNicknameY));
    // The row is anchored at its bottom centre, so the new width is what centres the group in the
    // panel.
    ui.nicknameRow->setContentSize(Size(width, 36));
}

// Makes an empty row of text and coin icon, and hands both back through the out pointers, which
// must not be null. The icon stays hidden until there is a figure to stand beside.
Layout* InviteScene::coinRow(float y, Text** label, ImageView** icon) {
    Layout* row = Layout::create();
    row->setContentSize(Size(570, 33));
    row->setAnchorPoint(Vec2(0.5f, 0));
    row->setPosition(Vec2(375.5f, y));
    addChild(row);
    *label = text(30, Vec2(0, 0.5f), Vec2(0, 16.5f));
    row->addChild(*label);
    *icon = ImageView::create(kCoinIcon);
    (*icon)->setAnchorPoint(Vec2(0, 0.5f));
    (*icon)->setPosition(Vec2(0, 16.5f));
    (*icon)->setVisible(false);
    row->addChild(*icon);
    return row;
}

void InviteScene::onEnter() {
    ZervaScene::onEnter();
    // onEnter also runs when a scene pushed over this one is popped, so coming back from a profile
    // or the rules reloads the figures.
    requestInviteInfo();
    // Paired with the removal in onExit. A listener added this way is not tied to a node: left in
    // place, it would still call into the page after its destruction.
    exchangeListener = getEventDispatcher()->addCustomEventListener(
        kExchangeSuccessEvent, [this](cocos2d::EventCustom*) { requestInviteInfo(); });
}

void InviteScene::onExit() {
    // Only this page's own listener: other pages listen to the same name.
    if (exchangeListener) getEventDispatcher()->removeEventListener(exchangeListener);
    // Cleared so that the pointer to the removed listener is not used again.
    exchangeListener = nullptr;
    ZervaScene::onExit();
}

void InviteScene::requestInviteInfo() {
    ptc::GetInviteInfo::request request;
    request.set_m("Yue");
    request.set_a("center");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetInviteInfo::response* response) { onInviteInfo(code, response); },
        kRequestErrorToast, this, this);
}

// Takes one answer and brings the whole page up to date. A failed one returns before any member is
// touched, so the page keeps the figures it had.
void InviteScene::onInviteInfo(int code, const ptc::GetInviteInfo::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    answered = true;
    info = response->result();
    rewardRules = info.users_info().reward();
    // A reference into info, so info has to be assigned first and must not be replaced while this
    // method still uses it.
    const ptc::invite_info_entity& account = info.account_info();

    // Puts the icon 8 after the text and fits the row round both: a text of 200 with an icon of 30
    // puts the icon at 208 and makes the row 238 wide. As the row is anchored at its centre, the
    // pair stays centred whatever the length of the line.
    const auto fillCoinRow = [](Layout* row, Text* label, ImageView* icon, const std::string& line) {
        label->setString(line);
        icon->setVisible(true);
        const float textWidth = label->getContentSize().width;
        row->setContentSize(Size(textWidth + icon->getContentSize().width + 8, 33));
        icon->setPosition(Vec2(textWidth + 8, 16.5f));
    };
    fillCoinRow(ui.gotRow, ui.gotText, ui.gotIcon, Utils::formatLocalized("invite_get_count_lab", account.got_coin()));
    fillCoinRow(ui.notGotRow, ui.notGotText, ui.notGotIcon,
                Utils::formatLocalized("invite_can_get_count_lab", account.not_have_coin()));
    ui.codeLine->setString(Utils::formatLocalized("invite_code_lab", account.invite_code().c_str()));
    ui.pointNumber->setString(Utils::format("%d", account.usable_point()));
    ui.pointLine->setString(Utils::formatLocalized("invite_point_count_lab", account.usable_point()));

    // Captures a copy of the account, since the reference would follow info into later answers.
    // addClickEventListener replaces the former handler, so repeated answers do not add up to
    // several calls per click.
    ui.rulesButton->addClickEventListener([account](cocos2d::Ref*) {
        if (AwardRuleScene* rules = AwardRuleScene::create(account.rule())) {
            cocos2d::Director::getInstance()->pushScene(rules);
        }
    });

    // Must be set before reloadData, which calls back for the count, sizes and cells.
    invitedUsers = info.users_info().data();
    ui.emptyPicture->setVisible(invitedUsers.empty());
    ui.list->reloadData();

    // Reads info at the click, not now, so the dialog opens with the latest account.
    ui.exchangeButton->addClickEventListener([this](cocos2d::Ref*) {
        if (auto* dialog = InvitePointExchangeDialog::create(this, info.account_info())) dialog->show();
    });
    ui.inviteButton->addClickEventListener([this](cocos2d::Ref*) { showInviteQr(); });

    // An exchange dialog still open (the reload an exchange asked for comes
    // while it stands) shows the points left and what they afford now.
    for (cocos2d::Node* child : getChildren()) {
        // The dialog is found among the children because it was created with this page as its
        // parent. refresh takes the account by value, so the dialog keeps a copy of its own.
        if (auto* exchange = dynamic_cast<InvitePointExchangeDialog*>(child)) exchange->refresh(account);
    }
}

ssize_t InviteScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    return static_cast<ssize_t>(invitedUsers.size());
}

// With two or more users the end cells are 175 high: three users give 175 + 140 + 175 = 490. A
// single user gets the plain height.
Size InviteScene::tableCellSizeForIndex(cocos2d::extension::TableView*, ssize_t idx) {
    const ssize_t count = static_cast<ssize_t>(invitedUsers.size());
    if (count < 2) return Size(kRowWidth, kRowHeight);
    return Size(kRowWidth, idx == 0 || idx == count - 1 ? kEndRowHeight : kRowHeight);
}

// Reuses a cell the table has given up, or makes one with a row inside. Since a reused cell may
// come from another index, the row's position, handlers and data are all set again.
cocos2d::extension::TableViewCell* InviteScene::tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    InviteListItem* item = cell ? dynamic_cast<InviteListItem*>(cell->getChildByTag(kItemTag)) : nullptr;
    if (!cell || !item) {
        cell = cocos2d::extension::TableViewCell::create();
        item = InviteListItem::create();
        item->setTag(kItemTag);
        item->setAnchorPoint(Vec2(0, 0.5f));
        item->setPosition(Vec2(35, 70));
        cell->addChild(item);
    }
    const ssize_t count = static_cast<ssize_t>(invitedUsers.size());
    // Heights of the row's centre in its cell. With three users the cells start at 315, 175 and 0,
    // so the centres lie at 422, 282 and 142: evenly 140 apart despite the taller end cells. A
    // lone row sits in the middle of its 140 cell.
    float y = 107;
    if (count == 1) {
        y = 70;
    } else if (idx == count - 1) {
        y = 142;
    }
    item->setPosition(Vec2(35, y));
    item->setVisible(true);
    item->onFocusChanged = [this, item](Widget*, Widget* gained) {
        // Called for a loss of focus too, so only a gain by this very row scrolls the list.
        if (gained == item) keepVisible(item);
    };
    if (idx >= 0 && idx < count) {
        // A copy, which the click handler captures in turn: the next answer replaces invitedUsers,
        // and a reference into it would dangle.
        const ptc::invite_user_entity user = invitedUsers[static_cast<size_t>(idx)];
        item->setData(user);
        item->addClickEventListener([this, user](cocos2d::Ref*) { onRowClicked(user); });
    }
    return cell;
}

// Uses the same test as the row's status words: with all rewards collected the click opens the
// user's profile, otherwise the reward dialog with the rules from the last answer.
void InviteScene::onRowClicked(const ptc::invite_user_entity& user) {
    if (invite_steps::allCollected(user)) {
        if (UserProfileScene* profile = UserProfileScene::create(user.account_id())) {
            cocos2d::Director::getInstance()->pushScene(profile);
        }
        return;
    }
    if (auto* dialog = InviteGetAwardUserDialog::create(this, rewardRules, user)) dialog->show();
}

// Scrolls the list so that a focused row at or beyond its edge comes well inside; a row already
// between the limits leaves it alone. A larger offset moves the content up.
void InviteScene::keepVisible(InviteListItem* item) {
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const Vec2 offset = ui.list->getContentOffset();
    float y = offset.y;
    if (frame.bottom <= 110) {
        // Brings the row's bottom to 180: at bottom 50 and offset -400 the new offset is -400 - 50
        // + 180 = -270, a move up of 130. The limit keeps the list from scrolling past its end.
        y = std::min(std::trunc(offset.y - frame.bottom + 180), ui.list->maxContainerOffset().y);
    } else if (frame.top >= 955) {
        // Brings the row's bottom to 775: at bottom 860 and offset -400 the new offset is -485, a
        // move down of 85. A row 140 high then ends at 915, below the list's upper edge at 945.
        y = std::max(std::trunc(offset.y - (frame.bottom - 775)), ui.list->minContainerOffset().y);
    } else {
        return;
    }
    ui.list->setContentOffset(Vec2(0, y), true);
}

// Works from the last answer in info, which is filled by the time the button has its handler.
// Without an invite code the QR dialog still opens, but no code is set on it and the action is not
// reported.
void InviteScene::showInviteQr() {
    Utils::reportShareSuccess(Global::shareType, Global::shareId);
    const ptc::invite_info_entity& account = info.account_info();
    const bool hasCode = !account.invite_code().empty();
    if (hasCode) Utils::reportAction(148, "url=" + account.invate_url());
    // The parameter is joined with an ampersand, so the address has to carry a query part already.
    const std::string link = Utils::format("%s&type=%s", account.invate_url().c_str(), "qrcode");
    cocos2d::Node* parent = cocos2d::Director::getInstance()->getRunningScene();
    TvShareVideoQrDialog* dialog = TvShareVideoQrDialog::create(parent, link);
    if (!dialog) return;
    if (hasCode) dialog->setInviteCode(account.invite_code());
    dialog->show();
}
