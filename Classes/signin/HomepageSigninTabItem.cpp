/*
 * Shows how many days in a row the user has checked in and lets a click check in or make up missed
 * days. Each wallet answer sets signinState, the day counter and the part of the picture strip to
 * cut; a click then reads that state and the stored wallet. With missed days the make-up dialog
 * comes first, and renewing runs the make-up request and then the ordinary check-in. Both requests
 * share one ClickContext, which keeps the tile alive and adds up the experience for a single
 * floating label. A finished check-in asks for the wallet again, which brings the tile up to date.
 */
#include "signin/HomepageSigninTabItem.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "account/RegisterScene.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/PurchasedAccount.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "purchase/SignWardDialog.h"
#include "recharge/RechargeScene.h"
#include "renderer/CCTextureCache.h"
#include "signin/HomepageReddots.h"
#include "signin/HomepageTabWidget.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/ZervaButton.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kSignInAction = 90;
constexpr int kRegisterFromSignIn = 4;
// Used for both the move and the fade of the gain label, so that the label has just faded out when
// it is removed.
constexpr float kGainSeconds = 0.8f;
constexpr int kGainFontSize = 42;

// Closes the dialog once the current frame is over: a button's handler that
// dismissed its own dialog at once would free itself while it runs.
void closeAfterFrame(Dialog* dialog) {
    if (!dialog) return;
    // The RefPtr keeps the dialog alive until the posted task runs, even if its scene lets go of
    // it first; the typed pointer is there for the call to dismiss().
    ui_thread::post([dialog, hold = cocos2d::RefPtr<cocos2d::Ref>(dialog)] {
        dialog->dismiss();
    });
}

void pushScene(cocos2d::ZervaVirtualScene* scene) {
    // A scene's create() may return null, and the director asserts on a null scene.
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

// --- the tile ---------------------------------------------------------------

HomepageSigninTabItem::Geometry HomepageSigninTabItem::geometryFor(int tileWidth) {
    // Tiles wider than kNormalWidth use a strip of three 390 by 190 pictures stacked from the top,
    // at y 0, 190 and 380. onWallet picks one of the three by sign-in state, so a wide strip has
    // to be at least 570 high.
    if (tileWidth > kNormalWidth) {
        return {Rect(0, 0, 390, 190),  Rect(0, 190, 390, 190), Rect(0, 380, 390, 190), Vec2(100, 95),
                Vec2(100, 75),         Vec2(195, 95),          Vec2(195, 175)};
    }
    // The other tiles use 290 by 290 pictures at y 0, 290 and 580, a strip of 870 in height.
    return {Rect(0, 0, 290, 290), Rect(0, 290, 290, 290), Rect(0, 580, 290, 290), Vec2(145, 175),
            Vec2(145, 155),       Vec2(145, 210),         Vec2(145, 275)};
}

HomepageSigninTabItem::~HomepageSigninTabItem() {
    // Id 0 means that no picture was ever asked for. Otherwise the listener is removed under the
    // same address and id that onWallet loaded with.
    if (pictureListenerId != 0 && !record.image().empty()) {
        NetImageCache::getInstance()->removeListener(record.image(), pictureListenerId);
    }
}

// Builds the frame, the counter and the listeners. The picture itself comes later, through
// requestWallet, onWallet and onPicture.
void HomepageSigninTabItem::refreshContent() {
    const Geometry geometry = geometryFor(record.width());

    // The result is null when the sprite frame is not in the cache; the later code looks the child
    // up by tag and copes with its absence.
    if (auto* frame = cocos2d::Sprite::createWithSpriteFrameName(kFrameName)) {
        frame->setPosition(geometry.framePosition);
        addChild(frame, 0, kFrameTag);
    }
    // The counter sits at (960, 30), the middle of this 1920 by 60 holder, and both are anchored
    // at their centre. The number therefore stays centred on counterPosition however many digits
    // it has.
    auto* holder = cocos2d::ui::Layout::create();
    holder->setClippingEnabled(true);
    holder->setContentSize(Size(1920, 60));
    holder->setAnchorPoint(Vec2(0.5f, 0.5f));
    holder->setPosition(geometry.counterPosition);
    addChild(holder, 0, kCounterHolderTag);
    // The digit picture is cut into cells of 32 by 43 starting at the character '0', so '7' takes
    // cell 7 counted from zero. The text must stay within the characters the picture holds.
    if (auto* counter = cocos2d::LabelAtlas::create("0", kCounterDigits, 32, 43, '0')) {
        counter->setAnchorPoint(Vec2(0.5f, 0.5f));
        counter->setPosition(Vec2(960, 30));
        holder->addChild(counter, 0, kCounterTag);
    }

    walletRefresh = [this] { requestWallet(); };

    // Scene graph priority ties the listener to this node: it is paused while the tile is off the
    // stage and removed with the tile, so capturing this is sound. Pushes missed meanwhile are
    // made up for by the refresh in onEnter.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                             [this](cocos2d::EventCustom* event) {
                                                 auto* data = static_cast<GLSEventData*>(event->getUserData());
                                                 // The event is shared by other lobby messages, so
                                                 // only the one with kLobbyPushCode leads to a new
                                                 // wallet request.
                                                 if (data && data->code == kLobbyPushCode) refreshWallet();
                                             }),
        this);

    addClickEventListener([this](cocos2d::Ref*) { onClick(); });

    // Until onPicture has a texture, the placeholder stands alone; a counter reading "0" would
    // pass for a real count. With no strip address in the record it stays that way.
    if (cocos2d::Node* counter = holder->getChildByTag(kCounterTag)) counter->setVisible(false);
    if (cocos2d::Node* frame = getChildByTag(kFrameTag)) frame->setVisible(false);
    if (cocos2d::Node* placeholder = getChildByTag(kPlaceholderTag)) placeholder->setVisible(true);
}

void HomepageSigninTabItem::onEnter() {
    HomepageTabItem::onEnter();
    // Asks on each entry, since the days and the balance may have changed while another scene was
    // on top.
    refreshWallet();
}

void HomepageSigninTabItem::requestWallet() {
    ptc::my_wallet::request request;
    fillRequestIdentity(request, "Signin", "my_wallet");
    // An answer after the tile has gone is dropped: holding the tile for it
    // would keep the whole page when the answer never comes (at the end).
    request.send(
        [this, alive = living.share()](int code, const std::string&, ptc::my_wallet::response* response) {
            // The shared flag is tested before any member is touched, because this may point to a
            // destroyed tile by then.
            if (*alive) onWallet(code, response);
        },
        HTTP_REQUEST_TIMEOUT);
}

void HomepageSigninTabItem::onWallet(int code, ptc::my_wallet::response* response) {
    // A failed answer leaves the previous wallet, state, counter and picture as they were.
    if (code != 0 || !response || response->ret() != 0) return;
    // onClick later takes the numbers of the make-up dialog from this copy.
    wallet = *response;
    const ptc::my_wallet_info_entity& info = wallet.my_wallet_info();
    const Geometry geometry = geometryFor(record.width());
    int days = info.continuously_day();
    // Missed days are tested first and win over is_sign_today. With is_continue 1,
    // last_continuously_day 6 and is_sign_today 0, the tile shows 6 with the missed picture, and a
    // click opens the make-up dialog instead of checking in.
    if (info.is_continue() > 0) {
        canSignin = true;
        days = info.last_continuously_day();
        shownFrame = geometry.missedFrame;
        signinState = kMissedDays;
    } else if (info.is_sign_today() == 0) {
        canSignin = true;
        shownFrame = geometry.notSignedFrame;
        signinState = kNotSignedToday;
    } else {
        canSignin = false;
        shownFrame = geometry.signedFrame;
        signinState = kSignedToday;
    }
    cocos2d::Node* holder = getChildByTag(kCounterHolderTag);
    // The cast yields null when the holder or the counter was not built, and the rest of the
    // answer is still applied.
    if (auto* counter = dynamic_cast<cocos2d::LabelAtlas*>(holder ? holder->getChildByTag(kCounterTag) : nullptr)) {
        counter->setString(Utils::format("%d", days));
    }
    // Dispatching is synchronous, so canSignin and signinState must already hold their new values
    // when the listeners run.
    cocos2d::EventCustom marks(HomepageTabWidget::kTabReddotEvent);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&marks);

    const std::string& strip = record.image();
    if (strip.empty()) return;
    // One id serves all loads of this tile, so the single removal in the destructor is enough.
    if (pictureListenerId == 0) pictureListenerId = NetImageCache::newListenerId();
    // The callback gets its own copy of the rectangle, so a wallet answer that changes shownFrame
    // during the download does not alter what this load cuts out.
    const Rect frame = shownFrame;
    NetImageCache::getInstance()->load(
        strip, pictureListenerId,
        [this, frame, alive = living.share()](int status, const std::string& path) {
            if (*alive) onPicture(status, path, frame);
        },
        [](int, int, float) {}, true);
}

void HomepageSigninTabItem::onPicture(int code, const std::string& path, const Rect& frame) {
    // A failed download keeps the placeholder: there is no file to cut.
    if (code != 0 || path.empty() || !cocos2d::FileUtils::getInstance()->isFileExist(path)) return;
    // The texture cache keys textures by path, so cutting another state's picture from the same
    // file does not decode it again.
    cocos2d::Texture2D* texture = cocos2d::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    cocos2d::SpriteFrame* picture = cocos2d::SpriteFrame::createWithTexture(texture, frame);
    if (!picture) return;
    loadTexture(picture);
    // The counter and the frame appear only now that the picture is in place, and the placeholder
    // goes in the same step, so the two looks never overlap.
    cocos2d::Node* holder = getChildByTag(kCounterHolderTag);
    if (cocos2d::Node* counter = holder ? holder->getChildByTag(kCounterTag) : nullptr) counter->setVisible(true);
    if (cocos2d::Node* frameSprite = getChildByTag(kFrameTag)) frameSprite->setVisible(true);
    if (cocos2d::Node* placeholder = getChildByTag(kPlaceholderTag)) placeholder->setVisible(false);
}

// Makes the state that one click carries through its requests. The callbacks copy the context, so
// the experience sum and the made-up flag sit behind shared pointers: what renewSignIn writes, the
// following signIn reads.
HomepageSigninTabItem::ClickContext HomepageSigninTabItem::newClickContext() {
    const Geometry geometry = geometryFor(record.width());
    // Pairs with the release() in the deleter below. The shared pointer owns this one reference
    // and not the node itself, which stays under the usual reference counting.
    retain();
    ClickContext context;
    // The chain holds the tile until its last request has answered, also
    // when the page was left in between.
    context.tile = std::shared_ptr<HomepageSigninTabItem>(this, [](HomepageSigninTabItem* tile) { tile->release(); });
    context.gainFrom = geometry.gainFrom;
    context.gainTo = geometry.gainTo;
    context.gainedExp = std::make_shared<int>(0);
    context.madeUp = std::make_shared<bool>(false);
    return context;
}

void HomepageSigninTabItem::onClick() {
    reportBannerClick();
    // Before the first good wallet answer the state is unknown; the click is reported but starts
    // nothing.
    if (signinState == kUnknown) return;
    const ClickContext context = newClickContext();
    // A tile already signed today also goes this way, and the service's message tells the user the
    // result.
    if (signinState != kMissedDays) {
        signIn(context);
        return;
    }
    const ptc::my_wallet_info_entity& info = wallet.my_wallet_info();
    RenewSigninDialog* dialog =
        RenewSigninDialog::create(info.interrupt_day(), info.renew_gold(), info.gift_coin(), info.gift_exp());
    if (!dialog) return;
    // The callback is stored in the dialog, so it captures the dialog as a plain pointer; a
    // counted reference would make the dialog hold itself. The copied context does keep the tile
    // alive as long as the dialog exists.
    dialog->setDropCallback([dialog, context](cocos2d::Ref*) {
        signIn(context);
        dialog->closeAfterFrame();
    });
    // Renewing replaces the plain check-in here; renewSignIn calls signIn itself once the days are
    // made up.
    dialog->setRenewCallback([dialog, context](cocos2d::Ref*) {
        renewSignIn(context);
        dialog->closeAfterFrame();
    });
    dialog->show();
}

// Sends the check-in, either straight from a click or as the second step after a make-up, and
// shows everything that follows from a success.
void HomepageSigninTabItem::signIn(const ClickContext& context) {
    ptc::sign_in::request request;
    fillRequestIdentity(request, "Checkin", "checkin");
    requestWithWaiting(
        request,
        [context](int code, const std::string&, ptc::sign_in::response* response) {
            // Worked out ahead of the early returns, because the account has to be refreshed after
            // a paid make-up even when this check-in itself fails.
            const bool signedIn = code == 0 && response && response->ret() == 0;
            // A check-in pays experience and a make-up one charges gold and
            // gives coins: every page shows the account the service now
            // holds, as after a purchase.
            if (signedIn || *context.madeUp) purchased_account::refresh();
            if (code != 0 || !response) return;
            // Shown before ret() is tested, so the user also reads the reason for a refusal.
            ToastManager::showText(response->msg(), EmptyToast::Skip);
            if (response->ret() != 0) return;
            Utils::reportAction(kSignInAction, "");
            // The prompt is for accounts with neither an email nor a phone bound; either one is
            // enough to skip it.
            if (MyUser::getBindEmail().empty() && MyUser::getBindPhone().empty()) showGuestPrompt();
            const ptc::checkin_record_entity& checkin = response->record();
            // A check-in without a coupon leaves the code empty, and no reward dialog opens.
            if (!checkin.gain_coupon().coupon().empty()) {
                if (SignWardDialog* reward = SignWardDialog::create(checkin.gain_coupon())) reward->show();
            }
            requestHomepageReddots();
            // The new wallet answer moves the tile to its signed state and updates the counter;
            // nothing is changed locally in advance.
            context.tile->refreshWallet();
            // Adds to what a make-up has already put there. If the make-up gave 20 and the
            // check-in 10, a single label shows "+30EXP"; after a plain check-in it shows
            // "+10EXP".
            if (checkin.add_exp() > 0) *context.gainedExp += checkin.add_exp();
            if (*context.gainedExp > 0) showGain(context);
            // The reflection is a tile of its own with its own wallet state, so it has to ask
            // separately; a missing one or one of another class is skipped.
            if (auto* mirror = dynamic_cast<HomepageSigninTabItem*>(context.tile->getReflection())) {
                mirror->refreshWallet();
            }
        },
        kRequestErrorToastFailedTransfer);
}

// Pays for the missed days and, on success, goes on to today's check-in with the same context.
void HomepageSigninTabItem::renewSignIn(const ClickContext& context) {
    ptc::renew_signin::request request;
    fillRequestIdentity(request, "Checkin", "renew_signin");
    requestWithWaiting(
        request,
        [context](int code, const std::string&, ptc::renew_signin::response* response) {
            if (code != 0 || !response) {
                // Making the days up charges gold, perhaps for an answer
                // that never came: the account and the tile's wallet are
                // asked again, so the balance and the days say which.
                purchased_account::refresh();
                context.tile->refreshWallet();
                return;
            }
            // This refusal gets the recharge dialog in place of a toast; any other one shows the
            // service's message and ends the chain.
            if (response->ret() == kTooLittleGold) {
                offerRecharge();
                return;
            }
            ToastManager::showText(response->msg(), EmptyToast::Skip);
            if (response->ret() != 0) return;
            // The gain is only noted here. signIn shows it with its own, so it appears once the
            // check-in has succeeded too.
            if (response->record().add_exp() > 0) *context.gainedExp += response->record().add_exp();
            *context.madeUp = true;
            // The context must be complete by now, since signIn reads the sum and the flag from
            // it. Passing it on also keeps the tile alive for the second request.
            signIn(context);
        },
        kRequestErrorToastFailedTransfer);
}

void HomepageSigninTabItem::showGain(const ClickContext& context) {
    auto* gain = cocos2d::Label::createWithSystemFont(Utils::format("+%dEXP", *context.gainedExp), "",
                                                      static_cast<float>(kGainFontSize));
    gain->setAnchorPoint(Vec2(0.5f, 0.5f));
    gain->setPosition(context.gainFrom);
    context.tile->addChild(gain, 0, kGainTag);
    // Move and fade run side by side on the label. RemoveSelf comes after the move in the
    // sequence, so the label takes itself off the tile and needs no other cleanup.
    gain->runAction(cocos2d::Sequence::createWithTwoActions(cocos2d::MoveTo::create(kGainSeconds, context.gainTo),
                                                            cocos2d::RemoveSelf::create()));
    gain->runAction(cocos2d::FadeOut::create(kGainSeconds));
}

// Reached when the service finds too little gold for the make-up. Nothing is resumed after a
// recharge: the user clicks the tile again.
void HomepageSigninTabItem::offerRecharge() {
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setBackKeys({RenewSigninDialog::kBackKey});
    box->setMessage(Utils::getString("blance_to_recharge_tips"));
    box->addButton(Utils::getString("common_cancel"), false);
    box->addButton(
        Utils::getString("recharge_lab"),
        [box](cocos2d::Ref*) {
            pushScene(RechargeScene::create());
            closeAfterFrame(box);
        },
        true);
    box->show();
}

// Offers a guest three ways on: cancel, log in to an existing account after a second question, or
// register.
void HomepageSigninTabItem::showGuestPrompt() {
    VisitorRegisterTipsDialog* prompt = VisitorRegisterTipsDialog::create(nullptr);
    if (!prompt) return;
    prompt->addButton(Utils::getString("common_cancel"), false);
    prompt->addButton(
        Utils::getString("welcom_login"),
        [prompt](cocos2d::Ref*) {
            DialogMessage* confirm = DialogMessage::create(nullptr);
            // Without a confirm dialog the login button just closes the prompt; the scene is
            // replaced only from the confirm dialog's own button.
            if (confirm) {
                confirm->setBackKeys({RenewSigninDialog::kBackKey});
                confirm->setMessage(Utils::getString("visitor_to_login_tips"));
                confirm->addButton(Utils::getString("common_cancel"), true);
                confirm->addButton(
                    Utils::getString("common_sure"),
                    [confirm](cocos2d::Ref*) {
                        // The posted task holds its own reference, so the dialog can still be
                        // dismissed after replaceScene has let the old scene go.
                        closeAfterFrame(confirm);
                        ChatStore::get().clear();
                        if (WelcomScene* welcome = WelcomScene::create(true, true)) {
                            cocos2d::Director::getInstance()->replaceScene(welcome);
                        }
                    },
                    false);
            }
            // Only schedules the closing, so the confirm dialog is already up when the prompt goes
            // away.
            closeAfterFrame(prompt);
            if (confirm) confirm->show();
        },
        false);
    prompt->addButton(
        Utils::getString("common_register"),
        [prompt](cocos2d::Ref*) {
            closeAfterFrame(prompt);
            pushScene(RegisterScene::create(kRegisterFromSignIn));
        },
        true);
    prompt->show();
}

// --- the make-up dialog ------------------------------------------------------

const cocos2d::Color3B RenewSigninDialog::kNumberColour(247, 225, 49);

RenewSigninDialog::RenewSigninDialog(int missedDays, int price, int coins, int experience)
    : Dialog(nullptr), interruptDay(missedDays), renewGold(price), giftCoin(coins), giftExp(experience) {}

// The four numbers are fixed at creation because init() builds the texts from them; the callbacks
// are set afterwards.
RenewSigninDialog* RenewSigninDialog::create(int interruptDay, int renewGold, int giftCoin, int giftExp) {
    return createNode<RenewSigninDialog>(interruptDay, renewGold, giftCoin, giftExp);
}

// The leading :: is needed: inside the class the member's name hides the helper, which takes the
// dialog as an argument.
void RenewSigninDialog::closeAfterFrame() { ::closeAfterFrame(this); }

// Builds the dialog on a panel of 1150 by 785. Items at x 575 are centred on it.
bool RenewSigninDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kBackKey});

    using cocos2d::ui::ImageView;
    using cocos2d::ui::Widget;
    const Size contentSize(1150, 785);
    auto* content = cocos2d::ui::Layout::create();
    content->setContentSize(contentSize);
    setContent(content);

    if (auto* background = ImageView::create("dialog_content_background.png", Widget::TextureResType::PLIST)) {
        background->setScale9Enabled(true);
        // A widget that adapts to its content takes the picture's own size; switching that off
        // lets setContentSize stretch the plate.
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize(contentSize);
        background->setAnchorPoint(Vec2(0, 0));
        background->setPosition(Vec2(0, 0));
        content->addChild(background);
    }
    if (auto* titleBar = ImageView::create("dialog_title_background.png", Widget::TextureResType::PLIST)) {
        titleBar->setScale9Enabled(true);
        titleBar->ignoreContentAdaptWithSize(false);
        titleBar->setContentSize(Size(1150, 77));
        titleBar->setAnchorPoint(Vec2(0, 0));
        titleBar->setPosition(Vec2(0, 682));
        content->addChild(titleBar);
    }
    auto* title = cocos2d::Label::createWithSystemFont(Utils::getString("homepage_renew_signin"), "", 36);
    // The bar covers y 682 to 759, so 720.5 is its middle (682 + 77 / 2).
    title->setPosition(Vec2(575, 720.5f));
    content->addChild(title);
    if (auto* picture = cocos2d::Sprite::create("image/homepage_renew_signin.png")) {
        picture->setPosition(Vec2(575, 500));
        content->addChild(picture);
    }

    addOfferLines(content);
    addChoiceButtons(content);
    // Has to follow addChoiceButtons, which creates renewButton. Renewing is the choice focused at
    // the start.
    FocusManager::setFocus(renewButton);
    return true;
}

// What renewing costs and what it gives, in two lines of words, numbers and icons.
void RenewSigninDialog::addOfferLines(cocos2d::ui::Layout* content) {
    using cocos2d::ui::RichElementImage;
    using cocos2d::ui::RichElementText;
    const cocos2d::Color3B white = cocos2d::Color3B::WHITE;
    auto text = [white](const std::string& words) { return RichElementText::create(0, white, 255, words, "", 36); };
    // Amounts get their own colour and are separate elements, since one rich text element has a
    // single colour.
    auto number = [](int value) {
        return RichElementText::create(0, kNumberColour, 255, Utils::format("%d", value), "", 36);
    };
    auto icon = [white](const char* file) { return RichElementImage::create(0, white, 255, file); };

    firstLine = cocos2d::ui::RichText::create();
    // The number of missed days is part of the translated sentence, while the price follows as an
    // element of its own, with the gold icon behind it.
    firstLine->pushBackElement(text(Utils::formatLocalized("homepage_renew_signin_tips1", interruptDay)));
    firstLine->pushBackElement(number(renewGold));
    firstLine->pushBackElement(icon("image/zerva_gcoin.png"));
    firstLine->pushBackElement(text(Utils::getString("homepage_renew_signin_tips2")));
    firstLine->setPosition(Vec2(575, 290));
    content->addChild(firstLine);

    secondLine = cocos2d::ui::RichText::create();
    secondLine->pushBackElement(text(Utils::getString("homepage_renew_signin_tips3")));
    // The coins and the experience are the make-up's own gift; the experience of the check-in that
    // follows is not included.
    secondLine->pushBackElement(number(giftCoin));
    secondLine->pushBackElement(icon("image/zerva_yuncoin.png"));
    secondLine->pushBackElement(text(Utils::getString("homepage_renew_signin_tips4")));
    secondLine->pushBackElement(number(giftExp));
    secondLine->pushBackElement(icon("image/zerva_exp.png"));
    secondLine->setPosition(Vec2(575, 230));
    content->addChild(secondLine);
}

// Cancel, drop the run of days, or renew it; a choice without its callback only closes.
void RenewSigninDialog::addChoiceButtons(cocos2d::ui::Layout* content) {
    using cocos2d::ui::Widget;
    // The x values are the quarters of the panel: 287.5, 575 and 862.5. Plates 250 wide leave a
    // gap of 37.5 between neighbours, so a wider plate needs new positions.
    auto titled = [content](cocos2d::ui::Button* button, const std::string& key, float x) {
        button->setTitleText(Utils::getString(key));
        button->setTitleFontSize(36);
        // A plate that holds its words, the same for the three buttons:
        // the picture's own size is smaller than a title of four characters.
        button->setScale9Enabled(true);
        button->setContentSize(Size(250, 100));
        button->setPosition(Vec2(x, 120));
        content->addChild(button);
        return button;
    };
    closeButton = titled(cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                                     Widget::TextureResType::PLIST),
                         "common_cancel", 287.5f);
    dropButton = titled(cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                                    Widget::TextureResType::PLIST),
                        "homepage_renew_signin_drop", 575);
    renewButton = titled(ZervaButton::create("button_normal.png", "button_select.png", "",
                                             Widget::TextureResType::PLIST, cocos2d::Color3B::GREEN,
                                             cocos2d::Color3B::WHITE),
                         "homepage_renew_signin_btn_title", 862.5f);

    closeButton->addClickEventListener([this](cocos2d::Ref*) { closeAfterFrame(); });
    dropButton->addClickEventListener([this](cocos2d::Ref* button) {
        // The callback is looked up at the click and not while building, so one set after create()
        // still counts. Once set, it also has to close the dialog, as those from onClick do.
        if (dropCallback) {
            dropCallback(button);
        } else {
            closeAfterFrame();
        }
    });
    renewButton->addClickEventListener([this](cocos2d::Ref* button) {
        if (renewCallback) {
            renewCallback(button);
        } else {
            closeAfterFrame();
        }
    });
}
