// What the two membership dialogs share: the offers request, the tab
// buttons and bars, the copy of a charge point that the gold-less prompt
// shows, and the key hooks on a card.
#pragma once

#include <functional>
#include <string>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "base/CCEventKeyboard.h"
#include "core/LivenessToken.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class BuyTitlteBtn;
class HttpGet;
namespace cocos2d {
class Node;
struct Color3B;
}  // namespace cocos2d

namespace vip_offers {

constexpr const char* kSelectedBar = "buygame_type_select_bk.png";
constexpr const char* kNormalBar = "buygame_type_normal_bk.png";
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;
constexpr int kLeftTrigger = 1017;
constexpr int kRightTrigger = 1018;
constexpr int kPurchaseAction = 50;

// offers null: the request failed (transfer, or ret not 0), or the owner
// has left the stage meanwhile.
using OffersCallback = std::function<void(const ptc::vip_info_entity* offers)>;

// Asks for the membership offers. `alive` is the owner's LivenessToken
// share: the request holds no reference of the owner, since a request that
// is cancelled is freed on the HTTP worker, where no node may go. While the
// owner lives `onOffers` runs once with every answer, with the offers only
// for ret 0 while the owner is still on the stage; an answer for an owner
// that has gone is dropped. The returned request is not retained.
HttpGet* requestOffers(cocos2d::Node* owner, LivenessToken::Share alive, OffersCallback onOffers);

// The price a card is bought at: the reduced one when set, else its gold.
int chargedGold(const ptc::chargepoint_entity& point);

// The charge point as the not-enough-gold prompt shows it: the price
// charged as its gold, and the first coupon offer of exactly that price
// (its id and money price), or coupon id -1 and the charge point's own.
ptc::chargepoint_entity goldLessCopy(const ptc::chargepoint_entity& point);

// answer null: the transfer failed (the toast of the failure is shown
// already, and the account asked again).
using PurchaseAnswer = std::function<void(const ptc::chargepoint_entity& copy,
                                          const ptc::purchase_chargepoint::response* answer)>;

// Buys a membership term with gold behind a waiting dialog; the owner
// (the dialog that sells it) is held until the answer has been handled and
// hears it only while it is still on the stage. `copy` is what the
// handler gets back: the charge point as the not-enough-gold prompt shows it.
void buyPeriod(cocos2d::Node* owner, const ptc::chargepoint_entity& point, ptc::chargepoint_entity copy,
               PurchaseAnswer onAnswer);
// The shared signs of a bought term: the "bought" toast and the coupons
// the purchase gained.
void showBought(const ptc::purchase_chargepoint::response& answer);

// A tab of the membership dialogs: no images, only its 36-point title.
BuyTitlteBtn* makeTab(const std::string& title, bool selected, const cocos2d::Vec2& position);
// The 325 x 16 bar under a tab.
cocos2d::ui::ImageView* makeTabBar(bool selected, const cocos2d::Vec2& position);
// The looks of a tab and its bar, selected or not.
void showTabSelected(BuyTitlteBtn* tab, cocos2d::ui::ImageView* bar, bool selected);

// Runs `handler` when the arrow key, its D-pad key or the gamepad's D-pad
// button is released while `widget` holds the focus; a true result stops the
// focus manager's own move. The focus manager moves on release, so the
// handler hears the key before that move.
void onDirectionKey(cocos2d::ui::Widget* widget, cocos2d::EventKeyboard::KeyCode arrow,
                    cocos2d::EventKeyboard::KeyCode dpad, int pad, std::function<bool()> handler);

}  // namespace vip_offers
