/*
 * Builds the exchange-code panel and carries a typed code from the input to the web service and on
 * to the success page. The constructor stores the code, init lays out the widgets, and the
 * exchange button runs redeem, whose answer arrives in onRedeemed. These steps share the member
 * code: it pre-fills the input, goes into the request, is handed to the success page and is
 * emptied only after that. linkLeft joins the panel to the method list for focus movement.
 */
#include "recharge/ExchangeLayer.h"

#include <new>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "core/PurchasedAccount.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargeSuccessScene.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kSize(1346, 708);
// Half of kSize's width (1346 / 2), so both must change together.
constexpr float kCentreX = 673;
const cocos2d::Color4B kGrey(188, 188, 188, 255);

// y is the bottom edge, because the anchor is (0.5, 0): the exchange button at 427 with height 128
// ends at 555, below the input that starts at 568. The pictures are PLIST frames, so their sheet
// must already be loaded.
cocos2d::ui::Button* panelButton(const std::string& key, float y) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(330, 128));
    button->setTitleText(Utils::getString(key));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(kCentreX, y));
    return button;
}

}  // namespace

ExchangeLayer* ExchangeLayer::create(std::string code) {
    return createNode<ExchangeLayer>(std::move(code));
}

bool ExchangeLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kSize);
    const char* rules[] = {"exchange_tips1", "exchange_tips2", "exchange_tips3", "exchange_tips4"};
    // Rows go down by 53 from 159, so the fourth line lands at 0, the panel's bottom edge. Each
    // bullet is anchored at its middle and sits 13 higher than its line, half the font size of 26.
    for (int i = 0; i < 4; ++i) {
        auto* line = cocos2d::ui::Text::create(Utils::getString(rules[i]), "", 26);
        line->setTextColor(kGrey);
        line->setAnchorPoint(Vec2::ZERO);
        line->setPosition(Vec2(276, static_cast<float>(159 - 53 * i)));
        addChild(line);
        auto* bullet =
            cocos2d::ui::ImageView::create("played_timeline_current_point.png", Widget::TextureResType::PLIST);
        bullet->setAnchorPoint(Vec2(0, 0.5f));
        bullet->setPosition(Vec2(244, static_cast<float>(172 - 53 * i)));
        addChild(bullet);
    }

    auto* prompt = cocos2d::ui::Text::create(Utils::getString("input_exchangecode_lab"), "", 32);
    prompt->setAnchorPoint(Vec2(0.5f, 0));
    prompt->setPosition(Vec2(kCentreX, 667));
    addChild(prompt);
    input = TextInput::create(true);
    input->setContentSize(Size(620, 66));
    input->setFontSize(36);
    input->setFocusEnabled(true);
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setPosition(Vec2(kCentreX, 568));
    addChild(input);
    exchangeButton = panelButton("exchange_btn_title", 427);
    exchangeButton->addClickEventListener([this](cocos2d::Ref*) { redeem(); });
    addChild(exchangeButton);
    historyButton = panelButton("exchange_payhistory_btn_title", 290);
    historyButton->addClickEventListener([](cocos2d::Ref*) {
        if (PayHistoryScene* history = PayHistoryScene::create()) cocos2d::Director::getInstance()->pushScene(history);
    });
    addChild(historyButton);
    if (!code.empty()) input->setString(code);
    return true;
}

void ExchangeLayer::onEnter() {
    Layer::onEnter();
    // cocos2d also runs onEnter when a page pushed over this one is popped, so a code still held
    // in the member is put back into the input then.
    if (input && !code.empty()) input->setString(code);
}

void ExchangeLayer::setMethodList(cocos2d::extension::TableView* list) {
    methodList = list;
    linkLeft();
}

// Looks the row's button up again on each call. Without a button the old links stay. setMethodRow
// does not relink by itself, so the row has to be set before setMethodList or focusInput for it to
// count.
void ExchangeLayer::linkLeft() {
    // The row of this method, wherever the server listed it.
    Widget* button = recharge::columnButton(methodList, methodRow);
    if (!button) return;
    for (Widget* widget : {static_cast<Widget*>(historyButton), static_cast<Widget*>(input),
                           static_cast<Widget*>(exchangeButton)}) {
        widget->setLeftFocusWidget(button);
    }
}

bool ExchangeLayer::focusInput() {
    if (!input) return false;
    linkLeft();
    FocusManager::setFocus(input);
    return true;
}

void ExchangeLayer::redeem() {
    code = input->getString();
    // The size is in bytes and nothing is trimmed: 16 characters plus a trailing space make 17 and
    // end in the toast, with no request sent.
    if (code.size() != kCodeLength) {
        ToastManager::showKey("exchange_code_formant_error");
        return;
    }
    fillRequestIdentity(request, "money", "use_card");
    request.set_card(code);
    requestWithWaiting(
        request,
        [this](int status, const std::string&, ptc::use_zerva_card::response* answer) { onRedeemed(status, answer); },
        kRequestErrorToastFailedTransfer, nullptr, this);
}

void ExchangeLayer::onRedeemed(int status, ptc::use_zerva_card::response* answer) {
    if (status != 0 || !answer) {
        // The service may have taken the code before the answer was lost:
        // what the account holds is asked again, so the balance says.
        purchased_account::answerLost(status);
        return;
    }
    // A refused code stays in the member and in the input, so the user can correct it.
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    // The answer names no balance the pages could show: the account's
    // record is asked again, and its announcement reaches every page.
    purchased_account::refresh();
    if (RechargeSuccessScene* success = RechargeSuccessScene::create(answer->msg(), code, true)) {
        cocos2d::Director::getInstance()->pushScene(success);
    }
    // Comes after the success page has been given the code. With the member empty, onEnter does
    // not write the redeemed code back when that page is popped.
    code.clear();
}
