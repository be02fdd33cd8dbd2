/*
 * Runs a draw from the button's event to the end event: darts leave one by one and circle while
 * the request is out, then brake onto the slots of the answer and explode. The answer is acted on
 * once it has arrived and the least spin is over, whichever comes last. The darts are children
 * with consecutive tags, and their number and the darts still to launch decide when landing or
 * another draw may begin. A draw's end closes the blocking dialog, sends kChouEnd and removes the
 * darts. Refreshing the board is a separate path, which loads the new pictures before announcing
 * the board.
 */
#include "ninja/NinjaStoreDailyLuckyDartLayout.h"

#include <cstdint>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/NinjaStoreBombLayout.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ninja/NinjaStoreDailyLuckyDart.h"
#include "ninja/NinjaStorePrompts.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnDialog.h"
#include "core/PurchasedAccount.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

using cocos2d::Vec2;

namespace {

constexpr int kDrawTimeout = 10000;
constexpr char kLaunchKey[] = "NINJASTOREDAILYLUCKY_LAUNCH";
constexpr char kStopwatchKey[] = "NINJASTOREDAILYLUCKY_STOPWATCH";
constexpr char kRetryKey[] = "NINJASTORECHOU_RETRY_TIMES";
constexpr char kEndDelayKey[] = "NINJASTOREDAILYLUCKYDARTLAYOUT_DELAY";

cocos2d::EventDispatcher* events() { return cocos2d::Director::getInstance()->getEventDispatcher(); }

// The fields common to the draws and the refresh; the action name is what tells them apart. They
// are read at each call, so a request carries the login token of that moment.
template <class Request>
Request drawRequest(const char* action) {
    UserProfile* profile = UserProfile::getInstance();
    Request request;
    request.set_m("G16");
    request.set_a(action);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_version(Global::getVersionCode());
    request.set_pid(Global::getChannelName());
    request.set_odditional_info(UrlCodec::urlEncode(Global::getSceneJson()));
    return request;
}

// A button without charge information gives -1, which checkPrice lets through for any balance of
// zero or more.
int goldPrice(const ptc::turn_button_entity& button) {
    return button.has_chargepoint_info() ? button.chargepoint_info().gold() : -1;
}

}  // namespace

// A draw's answer as the darts need it, kept until the minimum spin is over.
struct NinjaStoreDailyLuckyDartLayout::DrawAnswer {
    int count = 1;
    int price = -1;  // paid, read before the answer changes the record
    int code = 0;
    // Stays false when no response object came, so that an untouched `ret` of 0 isn't taken for a
    // win.
    bool answered = false;
    int ret = 0;
    std::string msg;
    // In dart order: the dart with index i lands on the slot at index i.
    std::vector<int> positions;
    ptc::turn_ten_result_entity result;
    ptc::turn_button_entity button;  // the next draw of this size
};

NinjaStoreDailyLuckyDartLayout* NinjaStoreDailyLuckyDartLayout::create(const ptc::turntable_entity& turntable) {
    return createNode<NinjaStoreDailyLuckyDartLayout>(turntable);
}

// The dialog is created on the running scene and not added to this node, so it has to be closed
// here when the page goes in the middle of a draw.
NinjaStoreDailyLuckyDartLayout::~NinjaStoreDailyLuckyDartLayout() { closeBlockingDialog(); }

// A value that differs from null and is not an address to read through.
void* NinjaStoreDailyLuckyDartLayout::stoppedMark() { return reinterpret_cast<void*>(std::uintptr_t{1}); }

bool NinjaStoreDailyLuckyDartLayout::init() {
    if (!Layout::init()) return false;
    auto listen = [this](const char* event, std::function<void(cocos2d::EventCustom*)> handler) {
        // Scene graph priority ties each listener to this node, so the handlers, which capture
        // `this`, go when the node does.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            cocos2d::EventListenerCustom::create(event, std::move(handler)), this);
    };
    listen(kNinjaStoreTurnChou, [this](cocos2d::EventCustom* e) {
        if (const int* count = static_cast<const int*>(e->getUserData())) onTurnChou(*count);
    });
    listen(daily_lucky::kRefresh, [this](cocos2d::EventCustom*) { onRefresh(); });
    // onDrawAnswer sends this event itself, so the next price check and the next request use the
    // new button.
    listen(daily_lucky::kOneRefresh, [this](cocos2d::EventCustom* e) {
        if (auto* button = static_cast<const ptc::turn_button_entity*>(e->getUserData())) turntable.set_one_times(*button);
    });
    listen(daily_lucky::kTenRefresh, [this](cocos2d::EventCustom* e) {
        if (auto* button = static_cast<const ptc::turn_button_entity*>(e->getUserData())) turntable.set_ten_times(*button);
    });
    // The board changes here and not when the response arrives, so prices and the dart picture
    // stay the old ones until the new images have been loaded.
    listen(daily_lucky::kRefreshEnd, [this](cocos2d::EventCustom* e) {
        if (auto* response = static_cast<const ptc::NinjaStoreRefresh::response*>(e->getUserData())) {
            turntable = response->data();
        }
    });
    listen(ninja_store::kGameStartEvent, [this](cocos2d::EventCustom*) {
        // Cleared first, or landDarts would put itself off until the remaining darts had left.
        // With no positions it then removes the darts on the track and ends the draw.
        pendingDarts = 0;
        landDarts({}, ptc::turn_ten_result_entity(), -1);
        ToastManager::showKey("ninja_store_start_game_tips");
    });
    return true;
}

void NinjaStoreDailyLuckyDartLayout::onEnter() {
    Layout::onEnter();
    // A timer of its own rather than the per-frame update: one call, and so at most one dart, per
    // kLaunchInterval.
    schedule([this](float dt) { update(dt); }, kLaunchInterval, kLaunchKey);
}

void NinjaStoreDailyLuckyDartLayout::onExit() {
    unschedule(kLaunchKey);
    Layout::onExit();
}

void NinjaStoreDailyLuckyDartLayout::update(float) {
    if (pendingDarts <= 0) return;
    addDart(-1);
    // Counted down even if no dart could be created, so that landDarts doesn't wait for it
    // forever.
    --pendingDarts;
}

// Null for an index without a dart. The loops over the darts stop at the first null, so the tags
// must run on from kFirstDart without a gap.
NinjaStoreDailyLuckyDart* NinjaStoreDailyLuckyDartLayout::getDart(int i) const {
    return static_cast<NinjaStoreDailyLuckyDart*>(getChildByTag(kFirstDart + i));
}

void NinjaStoreDailyLuckyDartLayout::addDart(int slot) {
    NinjaStoreDailyLuckyDart* dart = NinjaStoreDailyLuckyDart::create(slot, turntable);
    if (!dart) return;
    dart->setAnchorPoint(Vec2(0.5f, 0.5f));
    dart->setPosition(ninja_store::getTrackPosition(ninja_store::getTrackDistance(slot)));
    // The count doubles as the next free index, so it must match the darts present while darts are
    // being launched.
    dart->setTag(kFirstDart + dartsOnTrack);
    ++dartsOnTrack;
    // 1440 units in one second is kDartSpeed. The two must stay equal: landDarts plans its run-up
    // with that constant, and the brake starts from it.
    dart->runAction(cocos2d::RepeatForever::create(NinjaStoreDailyLuckyDartMoveBy::create(1.0f, 1440)));
    // The spin runs on the picture and not on the dart, so stopping the dart's own actions leaves
    // it turning until the explosion hides it.
    dart->getChildByTag(NinjaStoreDailyLuckyDart::kPicture)
        ->runAction(cocos2d::RepeatForever::create(cocos2d::RotateBy::create(0.3f, 360.0f)));
    addChild(dart);
}

bool NinjaStoreDailyLuckyDartLayout::checkPrice(const ptc::turn_button_entity& button) const {
    // A balance equal to the price is enough.
    if (goldPrice(button) <= MyUser::getGold()) return true;
    ninja_store::showRechargePrompt();
    return false;
}

void NinjaStoreDailyLuckyDartLayout::onTurnChou(int count) {
    if (count != 1 && count != 10) return;
    if (!checkPrice(count == 1 ? turntable.one_times() : turntable.ten_times())) return;
    events()->dispatchCustomEvent(daily_lucky::kChouStart);
    requestDraw(count);
}

// Setting pendingDarts makes the launch timer send the darts off at once, before the server has
// answered. The check on dart 0 also covers a draw whose darts are still landing or exploding,
// since they remain children until removeDarts.
void NinjaStoreDailyLuckyDartLayout::requestDraw(int count) {
    // One draw at a time: the late darts of a draw keep the next one off.
    if (pendingDarts > 0 || getDart(0)) return;
    pendingDarts = count;
    if (Dialog* dialog = Dialog::create(cocos2d::Director::getInstance()->getRunningScene())) {
        dialog->setName(kBlockingDialogName);
        // Neither the back key nor a touch outside closes this dialog; it goes when the draw ends
        // or the page is destroyed.
        dialog->setDismissOnBack(false);
        dialog->setDismissOnTouchOutside(false);
        dialog->setBackKeys(std::set<int>());
        dialog->setShadeType(Dialog::kShadeNone);
        dialog->show();
        blocking = cocos2d::RefPtr<Dialog>(dialog);
    }
    // Both are reset before the request goes out, so nothing left from the previous draw can count
    // as this one's.
    spinDone = false;
    earlyAnswer.reset();
    // One timer for the end of the least spin rather than a stopwatch
    // counting every frame.
    scheduleOnce(
        [this](float) {
            spinDone = true;
            // The move empties earlyAnswer, so the answer is handed on once. If none has come yet,
            // the request's callback sees spinDone and delivers it directly.
            if (std::shared_ptr<DrawAnswer> answer = std::move(earlyAnswer)) onDrawAnswer(answer);
        },
        kMinimumSpin, kStopwatchKey);

    waitingForAnswer = true;
    auto answer = std::make_shared<DrawAnswer>();
    answer->count = count;
    answer->price = goldPrice(count == 1 ? turntable.one_times() : turntable.ten_times());
    // The answer may come after the page has gone: it then touches nothing.
    auto handle = [this, weak = alive.share(), answer](int code) {
        if (!*weak) return;
        waitingForAnswer = false;
        answer->code = code;
        // Together with the timer above, this lets the later of the two events start the landing.
        if (spinDone) {
            onDrawAnswer(answer);
        } else {
            earlyAnswer = answer;
        }
    };
    if (count == 1) {
        drawRequest<ptc::NinjaStoreChouOneTime::request>("turn_one_times")
            .send(
                [answer, handle](int code, const std::string&, ptc::NinjaStoreChouOneTime::response* response) {
                    if (response) {
                        answer->answered = true;
                        answer->ret = response->ret();
                        answer->msg = response->msg();
                        const ptc::turn_one_result_entity& data = response->data();
                        answer->positions = {data.position()};
                        // The single prize is rewritten as a list of one in the ten-draw record,
                        // so landing and the result dialog handle both sizes alike.
                        ptc::turn_result_item_entity prize;
                        prize.set_position(data.position());
                        prize.set_type(data.type());
                        prize.set_star(data.star());
                        prize.set_chip(data.chip());
                        prize.set_pic(data.pic());
                        prize.set_name(data.name());
                        answer->result.set_info({prize});
                        answer->result.set_desc(data.desc());
                        answer->result.set_normal_confirm(data.normal_confirm());
                        answer->result.set_focus_confirm(data.focus_confirm());
                        answer->result.set_normal_again(data.normal_again());
                        answer->result.set_focus_again(data.focus_again());
                        answer->button = data.one_times();
                    }
                    // Called without a response too, so that a failed request still reaches
                    // onDrawAnswer and ends the draw.
                    handle(code);
                },
                kDrawTimeout);
    } else {
        drawRequest<ptc::NinjaStoreChouTenTime::request>("turn_ten_times")
            .send(
                [answer, handle](int code, const std::string&, ptc::NinjaStoreChouTenTime::response* response) {
                    if (response) {
                        answer->answered = true;
                        answer->ret = response->ret();
                        answer->msg = response->msg();
                        answer->result = response->data();
                        for (const auto& prize : response->data().info()) answer->positions.push_back(prize.position());
                        answer->button = response->data().ten_times();
                    }
                    handle(code);
                },
                kDrawTimeout);
    }
}

void NinjaStoreDailyLuckyDartLayout::onDrawAnswer(const std::shared_ptr<DrawAnswer>& answer) {
    unschedule(kStopwatchKey);
    // The transport code, the presence of a response and the server's own `ret` must all be good
    // before a dart may land.
    const bool won = answer->code == 0 && answer->answered && answer->ret == 0;
    if (!won) {
        // A failed draw lands nothing: no more darts leave, those on the
        // track go, and the draw ends.
        const std::string text = answer->code != 0 || !answer->answered
                                     ? waiting_request::failureText(answer->code, false, 0, "")
                                     : (answer->ret == -1024 ? std::string() : answer->msg);
        // An answer with `ret` -1024 has an empty text and ends the draw without a message; for
        // other refusals the server's words are shown, and for a failed request the general
        // failure text.
        if (!text.empty()) {
            if (DialogMessage* message = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene())) {
                message->setMessage(text);
                message->show();
            }
        }
        // Must come before landDarts, which waits as long as darts are pending.
        pendingDarts = 0;
        landDarts({}, ptc::turn_ten_result_entity(), answer->count);
        return;
    }
    // The answer names no balance: the account's record is asked again,
    // so every page that shows the gold shows what the draw cost.
    purchased_account::refresh();
    const bool one = answer->count == 1;
    Utils::reportAction(one ? 126 : 127, Utils::format("price:gold=%d", answer->price));
    // The event carries a bare pointer to this local copy. Dispatching runs the listeners before
    // it returns, so the pointer holds for them, but a listener that needs the button later has to
    // copy it.
    ptc::turn_button_entity next = answer->button;
    events()->dispatchCustomEvent(one ? daily_lucky::kOneRefresh : daily_lucky::kTenRefresh, &next);
    landDarts(answer->positions, answer->result, answer->count);
}

// Replaces each dart's endless run with a run-up and a brake that end exactly on its slot. Darts
// beyond the list of positions are removed.
void NinjaStoreDailyLuckyDartLayout::landDarts(std::vector<int> positions, ptc::turn_ten_result_entity result,
                                               int count) {
    if (pendingDarts > 0) {
        // The answer may be here before the last dart has left. The call is then repeated after
        // kLaunchInterval, with its own copies of the arguments, until all are on the track.
        schedule(
            [this, positions, result, count](float) {
                unschedule(kRetryKey);
                landDarts(positions, result, count);
            },
            kLaunchInterval, kRetryKey);
        return;
    }
    // Shared by the callbacks of all landing darts. It is complete before the first of them can
    // stop, so the dart that brings it to zero is the last.
    auto landing = std::make_shared<int>(0);
    for (int i = 0; NinjaStoreDailyLuckyDart* dart = getDart(i); ++i) {
        // With ten darts and eight positions, darts 8 and 9 go. Removal is at the end of the row,
        // so the remaining tags stay without a gap.
        if (i >= static_cast<int>(positions.size())) {
            dart->removeFromParent();
            --dartsOnTrack;
            continue;
        }
        // The endless run would otherwise go on moving the dart against the new sequence.
        dart->stopAllActions();
        ++*landing;
        const float target = ninja_store::getTrackDistance(positions[static_cast<size_t>(i)]);
        // Where braking must begin, brought into the first lap. For slot 3, at 567, that is 567 -
        // 10368 = -9801, and four laps more make 1719.
        float runUpStart = target - ninja_store::kBrakeDistance;
        while (runUpStart < 0) runUpStart += ninja_store::kLapLength;
        float current = dart->getTrackDistance();
        while (current >= ninja_store::kLapLength) current -= ninja_store::kLapLength;
        // A brake point already passed is met on the next lap. From 1000 to 1719 the run-up is 719
        // units, about half a second; from 2000 it is -281 + 2880 = 2599.
        float runUp = runUpStart - current;
        while (runUp < 0) runUp += ninja_store::kLapLength;
        // The run-up keeps full speed, so the brake joins on without a jolt. Its length is cut to
        // whole units, which shifts the stop by less than one unit. Run-ups differ, so the darts
        // don't all stop together.
        dart->runAction(cocos2d::Sequence::create(
            NinjaStoreDailyLuckyDartMoveBy::create(runUp / ninja_store::kDartSpeed, static_cast<int>(runUp)),
            NinjaStoreDailyLuckyDartBrakeMoveBy::create(),
            cocos2d::CallFunc::create([this, dart, landing, result, count] { stopDart(dart, landing, result, count); }),
            nullptr));
    }
    // With no dart landing, no explosion will come to finish the draw, so it is finished here.
    if (*landing == 0) endDraw();
}

void NinjaStoreDailyLuckyDartLayout::stopDart(NinjaStoreDailyLuckyDart* dart, const std::shared_ptr<int>& landing,
                                              const ptc::turn_ten_result_entity& result, int count) {
    // The dart leaves the count but remains a child with its tag, which keeps the next draw off
    // until removeDarts.
    --dartsOnTrack;
    dart->setUserData(stoppedMark());
    dart->stopAllActions();
    auto* bomb = static_cast<NinjaStoreBombLayout*>(dart->getChildByTag(NinjaStoreDailyLuckyDart::kBomb));
    if (!bomb) return;
    bomb->play([this, dart, landing, result, count](int stage) {
        if (stage == 0) {
            dart->getChildByTag(NinjaStoreDailyLuckyDart::kPicture)->setVisible(false);
            return;
        }
        // The count is lowered at stage 1 alone, as the first condition cuts the others off. With
        // three darts it goes 2, 1, 0, and the third one carries on to the result.
        if (stage != 1 || --*landing > 0) return;
        closeBlockingDialog();
        if (result.has_info() && count > 0) {
            if (NinjaStoreTurnDialog* dialog = NinjaStoreTurnDialog::create(result, count)) dialog->show();
        }
        scheduleOnce(
            [this](float) {
                // Sent after a short pause, and before the darts go, in the same order as in
                // endDraw.
                events()->dispatchCustomEvent(daily_lucky::kChouEnd);
                removeDarts();
            },
            0.4f, kEndDelayKey);
    });
}

void NinjaStoreDailyLuckyDartLayout::closeBlockingDialog() {
    // May be called repeatedly: the reference is dropped below, and a dialog already closed
    // elsewhere isn't dismissed again.
    if (blocking && blocking->isShowing()) blocking->dismiss();
    blocking = cocos2d::RefPtr<Dialog>();
}

void NinjaStoreDailyLuckyDartLayout::endDraw() {
    // The timer and a waiting answer are dropped, so a draw broken off early can't start landing
    // afterwards.
    unschedule(kStopwatchKey);
    earlyAnswer.reset();
    closeBlockingDialog();
    events()->dispatchCustomEvent(daily_lucky::kChouEnd);
    removeDarts();
}

void NinjaStoreDailyLuckyDartLayout::removeDarts() {
    for (int i = 0; NinjaStoreDailyLuckyDart* dart = getDart(i); ++i) dart->removeFromParent();
    // Back to zero, so that the next draw's first dart gets the tag kFirstDart again.
    dartsOnTrack = 0;
}

void NinjaStoreDailyLuckyDartLayout::onRefresh() {
    if (!checkPrice(turntable.freshen())) return;
    // Read now and captured by value, for the report must name the price paid and not that of the
    // new board.
    const int price = goldPrice(turntable.freshen());
    requestWithWaiting(
        drawRequest<ptc::NinjaStoreRefresh::request>("turntable_refresh"),
        [this, price](int code, const std::string&, ptc::NinjaStoreRefresh::response* response) {
            // Any failure leaves the present board and its prices as they are.
            if (code != 0 || !response || response->ret() != 0) return;
            purchased_account::refresh();
            Utils::reportAction(128, Utils::format("price:gold=%d", price));
            onRefreshSuccess(*response);
        },
        kRequestErrorMessage, nullptr, this);
}

void NinjaStoreDailyLuckyDartLayout::onRefreshSuccess(const ptc::NinjaStoreRefresh::response& response) {
    // Kept in a member because the images load after this function has returned, and the event
    // then passes a pointer to it.
    refreshed = response;
    const ptc::turntable_entity& board = refreshed.data();
    imageBatch.clear();
    for (const std::string* url : {&board.middle(), &board.background(), &board.foreground(), &board.flash_bg_one(),
                                   &board.flash_bg_two(), &board.dart()}) {
        // A board may leave addresses empty; those are not put into the batch.
        if (!url->empty()) imageBatch.add(*url);
    }
    for (const ptc::turn_button_entity* button : {&board.one_times(), &board.ten_times(), &board.freshen()}) {
        if (!button->focus().empty()) imageBatch.add(button->focus());
        if (!button->normal().empty()) imageBatch.add(button->normal());
    }
    for (const ptc::prize_entity& prize : board.prize()) {
        if (!prize.pic().empty()) imageBatch.add(prize.pic());
        if (!prize.frame().empty()) imageBatch.add(prize.frame());
    }
    imageBatch.load([this, weak = alive.share()](int, int) {
        // The numbers handed over by the batch are ignored, so the new board is announced whatever
        // they say. The flag is checked first, as the page may have gone during the loading.
        if (*weak) events()->dispatchCustomEvent(daily_lucky::kRefreshEnd, &refreshed);
    });
}
