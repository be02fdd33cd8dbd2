/*
 * Lets the user pick which price point of a game to give to a friend. init builds a card for each
 * point that has a gold price, and a click passes that card's gift to choose, which reports it
 * through callback and closes the dialog. The chosen flag limits this to one report per dialog.
 */
#include "purchase/BuyGameToFriendDialog.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/PurchaseLines.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kCellWidth = 340;
constexpr float kRowHeight = 410;
// With more than three cards the pitch widens so that part of the fourth
// shows at the right edge and tells the row scrolls.
constexpr float kScrollingPitch = 353;

}  // namespace

BuyGameToFriendDialog* BuyGameToFriendDialog::create(cocos2d::Node* parent,
                                                     std::vector<ptc::chargepoint_entity> chargepoints,
                                                     ptc::userinfo receiver) {
    return createNode<BuyGameToFriendDialog>(parent, std::move(chargepoints), std::move(receiver));
}

BuyGameToFriendDialog::~BuyGameToFriendDialog() = default;

bool BuyGameToFriendDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});

    cocos2d::ui::Layout* panel = DialogPanel::makePanel(Size(kWidth, kHeight));
    DialogPanel::setTitle(panel, Utils::getString("gift_game_time_lab"));
    if (auto* title = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(DialogPanel::kTagTitle))) {
        title->setFontSize(40);
    }
    setContent(panel);

    // The remark name takes precedence, and the nickname stands in when the remark is empty.
    const std::string name = receiver.remark_name().empty() ? receiver.nickname() : receiver.remark_name();
    receiverLine = cocos2d::ui::Text::create(Utils::formatLocalized("gift_to_user_tips", name.c_str()), "", 40);
    receiverLine->setAnchorPoint(Vec2(0.5f, 0));
    receiverLine->setPosition(Vec2(573.5f, 579));
    panel->addChild(receiverLine);
    panel->addChild(PurchaseLines::balanceLine(true, "%d", 484));
    panel->addChild(PurchaseLines::svipLine());

    cardRow = cocos2d::ui::ListView::create();
    cardRow->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    cardRow->ignoreContentAdaptWithSize(false);
    cardRow->setAnchorPoint(Vec2(0.5f, 0));
    cardRow->setPosition(Vec2(573.5f, 104));
    panel->addChild(cardRow);

    for (size_t i = 0; i < chargepoints.size(); ++i) {
        // Gifts are paid in gold only.
        if (chargepoints[i].gold() <= 0) continue;
        // The tag is the index in the full list, not the card's place in the row: if point 1 has
        // no gold price, the cards carry tags 0 and 2.
        const int tag = static_cast<int>(i);
        // A copy is changed, so the dialog's own list keeps its values. The card and its click
        // handler both receive this gold version.
        ptc::chargepoint_entity gift = chargepoints[i];
        gift.set_buy_way("gold");
        gift.set_less_gold(-1);

        BuyChargePointItemLayout* card = BuyChargePointItemLayout::createInCell(kCellWidth, tag, gift, true);
        if (!card) continue;
        card->addClickEventListener([this, gift](cocos2d::Ref*) { choose(gift); });
        card->setRightFocusWidget(nullptr);
        // The list takes the cell around the card, which is why the focus code below goes from an
        // item to its first child.
        cardRow->pushBackCustomItem(static_cast<cocos2d::ui::Widget*>(card->getParent()));
    }
    // Counts the cards really made, so the size can only be set after the loop. Two cards give a
    // width of 680 and three give 1020; five give 3 x 353 = 1059, which leaves 39 beyond three
    // cells. The centred anchor keeps the row in the middle at each width.
    const size_t cards = cardRow->getItems().size();
    const float pitch = cards > 3 ? kScrollingPitch : kCellWidth;
    cardRow->setContentSize(Size(static_cast<float>(std::min<size_t>(cards, 3)) * pitch, kRowHeight));
    if (cards > 0) {
        FocusManager::setFocus(static_cast<cocos2d::ui::Widget*>(cardRow->getItems().front()->getChildren().front()));
    }
    return true;
}

// init set the focus before the dialog was on the stage, so the focused widget is set once more
// now that the dialog has entered.
void BuyGameToFriendDialog::onEnter() {
    Dialog::onEnter();
    if (cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

void BuyGameToFriendDialog::choose(const ptc::chargepoint_entity& gift) {
    // A second click, on this or another card, can arrive before the dialog is gone. The flag is
    // set before the callback runs, so even a call from within it is ignored.
    if (chosen) return;
    chosen = true;
    if (callback) callback(gift, true);
    dismissLater(this);
}
