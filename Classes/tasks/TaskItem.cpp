/*
 * Draws one task as a row with its name, goal, rewards and, depending on the task's state, a
 * button, a progress text or both, and carries out the claiming of its reward. init() builds
 * hidden widgets, setTask() fills, measures and shows them, and onEnter() listens for events named
 * after the task's id, so setTask() has to come before the row enters the scene. A click on the
 * button either sends a claim or raises the activity event; both come back to the row through
 * those events. A successful claim marks the stored task as claimed, greys the button and asks for
 * a refresh.
 */
#include "tasks/TaskItem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "api/social/CommonKeys.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "platform/System.h"
#include "core/PurchasedAccount.h"
#include "signin/GoAnyWhere.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kActionWidth = 254;
constexpr float kActionHeight = 80;
constexpr float kTextX = 32;
constexpr float kRewardGap = 46;     // between two entries of a reward row
constexpr float kIconLabelGap = 20;  // between an icon and its label
constexpr float kRowPadding = 10;    // added to the panel per reward row
const Color4B kGoalNormal(188, 188, 188, 255);
const Color4B kGoalHighlighted(255, 255, 255, 154);
const Color3B kClaimGreen(58, 232, 68);
const Color3B kClaimedGrey(188, 188, 188);
constexpr int kRechargeAction = 8;
constexpr int kBuyVipAction = 5;

// A date the service left empty is no date, as much as its "0": a reward
// never claimed must not read as claimed.
bool isSet(bool present, const std::string& value) { return present && !value.empty() && value != "0"; }

// One reward of the panel: its icon frame and its label.
struct Reward {
    // Holds string literals, so a plain pointer stays valid for as long as the entry lives.
    const char* icon;
    std::string label;
};

// The order of the checks is the order in which the rewards appear in the panel. Amounts arrive as
// text and count when they read above 0, though the text itself is shown: "50" becomes " x 50",
// while "0" or "" adds nothing. Account title, scroll and coupon need both a title and a positive
// id; the other two need just their text.
std::vector<Reward> rewardsOf(const ptc::task_entity& task) {
    std::vector<Reward> rewards;
    auto amount = [&](const std::string& value, const char* icon) {
        if (!value.empty() && TaskItem::readInt(value) > 0) rewards.push_back({icon, " x " + value});
    };
    amount(task.gain_gold(), "zerva_gcoin.png");
    amount(task.gain_coin(), "zerva_yuncoin.png");
    amount(task.gain_exp(), "zerva_exp.png");
    if (!task.gain_title_title().empty() && task.gain_title_id() > 0) {
        rewards.push_back({"task_item_accounttitle_icon.png", " " + task.gain_title_title()});
    }
    if (!task.gain_scroll_title().empty() && task.gain_scroll_id() > 0) {
        rewards.push_back({"task_item_ninjascroll_icon.png", " " + task.gain_scroll_title()});
    }
    if (!task.gain_chargepoint_name().empty()) rewards.push_back({"zerva_chargepoint.png", task.gain_chargepoint_name()});
    if (!task.gain_title().empty()) rewards.push_back({"task_item_user_title_icon.png", task.gain_title()});
    if (!task.gain_coupon_title().empty() && task.gain_coupon_id() > 0) {
        rewards.push_back({"task_item_coupon_cion.png", task.gain_coupon_title()});
    }
    return rewards;
}

// The anchor at the middle of the left edge is what setTask() relies on when it places a text by
// its x and half its height. Texts start hidden because they have no content or position before a
// task is set.
cocos2d::ui::Text* makeText(float fontSize) {
    auto* text = cocos2d::ui::Text::create("", "", fontSize);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    text->setVisible(false);
    return text;
}

}  // namespace

TaskItem* TaskItem::create() {
    return createNode<TaskItem>();
}

// The claim's callback captures this row, so a request still under way has to be cancelled before
// the row is gone.
TaskItem::~TaskItem() { dropPendingClaim(); }

// Text without leading digits reads as 0 and anything after the digits is ignored, so "12abc"
// gives 12. Values beyond the range of int are clamped to its ends instead of wrapping when long
// is wider than int.
int TaskItem::readInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Cuts digits off, never rounding up, so that a progress cannot look further on than it is: 12345
// becomes 12340 and prints as 12.34K, 123456 becomes 123.4K and 1234567 becomes 1234K. Values
// below 1000, negative ones included, print unchanged.
std::string TaskItem::abbreviate(int value) {
    if (value < 1000) return std::to_string(value);
    int shown = value;
    // From ten million on, whole thousands are taken by integer division, without the float below:
    // 12345678 gives 12345K.
    if (value >= 10000000) return std::to_string(value / 1000) + "K";
    if (value >= 1000000) {
        shown = value / 1000 * 1000;
    } else if (value >= 100000) {
        shown = value / 100 * 100;
    } else if (value >= 10000) {
        shown = value / 10 * 10;
    }
    std::ostringstream out;
    // The stream prints up to six significant digits and drops trailing zeros, so 1000 reads 1K
    // and 1500 reads 1.5K.
    out << static_cast<float>(shown) / 1000.0f << "K";
    return out.str();
}

TaskItem::State TaskItem::stateOf(const ptc::task_entity& task) {
    if (isSet(task.has_get_reward_date(), task.get_reward_date())) return State::Claimed;
    if (isSet(task.has_complete_date(), task.complete_date())) return State::Claimable;
    if (task.has_action_page()) return State::ToDo;
    return State::InProgress;
}

// The texts and the button are children of the background and are placed in its coordinates; the
// focus frame is a child of the row itself, added after the background so that it draws over it.
// Sizes and positions here are provisional until setTask() has measured the texts.
bool TaskItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;

    background = cocos2d::ui::Button::create("tasksscene_taskitem_normal.png", "tasksscene_taskitem_press.png", "",
                                             Widget::TextureResType::PLIST);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(700, 0));
    // Lets touches on the row also reach the listeners behind it.
    background->setSwallowTouches(false);
    background->setScale9Enabled(true);
    background->setCapInsetsNormalRenderer(Rect(4, 4, 12, 12));
    background->setCapInsetsPressedRenderer(Rect(64, 32, 175, 64));
    background->setTitleText("");
    background->onFocusChanged = [this](Widget*, Widget* gained) { setHighlighted(gained == background); };
    // A click anywhere on the row is a click on its button.
    background->addClickEventListener([this](cocos2d::Ref*) {
        // A disabled button, as on a claimed task, stops clicks on the row too; a task in progress
        // has no click listener, so nothing happens there.
        if (actionButton->isEnabled() && actionButton->getClickEventListener()) {
            actionButton->getClickEventListener()(actionButton);
        }
    });
    addChild(background);

    nameText = makeText(36);
    goalText = makeText(26);
    goalText->setTextColor(kGoalNormal);
    // A height of 0 lets the text wrap at 910 and grow downwards as needed; setTask() reads the
    // resulting height to size the row.
    goalText->setTextAreaSize(Size(910, 0));
    rewardTitle = makeText(30);
    rewardTitle->setString(Utils::getString("tasks_taskitem_rewardtitle"));
    rewardPanel = cocos2d::ui::Layout::create();
    rewardPanel->setAnchorPoint(Vec2(0, 0.5f));
    rewardPanel->ignoreContentAdaptWithSize(false);
    rewardPanel->setContentSize(Size(0, 0));
    rewardPanel->setVisible(false);
    progressText = cocos2d::ui::Text::create("", "", 30);
    progressText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    progressText->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    progressText->setVisible(false);
    for (Widget* child : std::initializer_list<Widget*>{nameText, goalText, rewardTitle, rewardPanel, progressText}) {
        child->setPosition(Vec2(0, 0));
        background->addChild(child);
    }

    actionButton = cocos2d::ui::Button::create("tasksscene_taskitem_do_normal.png", "tasksscene_taskitem_do_press.png",
                                               "", Widget::TextureResType::PLIST);
    actionButton->ignoreContentAdaptWithSize(false);
    actionButton->setContentSize(Size(kActionWidth, kActionHeight));
    actionButton->setTitleFontSize(36);
    actionButton->setTitleText("");
    actionButton->setVisible(false);
    actionButton->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType) {
        if (actionButton->isEnabled()) setHighlighted(true);
    });
    actionButton->onFocusChanged = [this](Widget*, Widget* gained) {
        if (gained != actionButton) {
            setHighlighted(false);
            return;
        }
        // Comes before the frame is resized below, because setHighlighted() gives the frame a
        // slightly smaller size and an offset that would otherwise replace the full row size used
        // for focus.
        setHighlighted(true);
        actionButton->setBrightStyle(Widget::BrightStyle::HIGHLIGHT);
        actionButton->setTitleColor(Color3B::WHITE);
        focusFrame->setContentSize(getContentSize());
        focusFrame->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    };
    background->addChild(actionButton);

    focusFrame = cocos2d::ui::ImageView::create("tasksscene_taskitem_frame.png", Widget::TextureResType::PLIST);
    focusFrame->ignoreContentAdaptWithSize(false);
    focusFrame->setScale9Enabled(true);
    focusFrame->setCapInsets(Rect(35, 35, 28, 28));
    focusFrame->setVisible(false);
    addChild(focusFrame);
    return true;
}

void TaskItem::onEnter() {
    cocos2d::ui::Layout::onEnter();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    const std::string& id = task.id();
    // These listeners are tied to names, not to this node, so they do not end with it: onExit()
    // has to remove them, using the same id. Changing the task's id while the row is in the scene
    // would leave the old names registered.
    dispatcher->addCustomEventListener(kCompleteOkPrefix + id, [this](cocos2d::EventCustom* e) { onClaimAnswer(e); });
    dispatcher->addCustomEventListener(kCompleteFailedPrefix + id, [this](cocos2d::EventCustom*) { onClaimFailed(); });
    dispatcher->addCustomEventListener(kActivityPrefix + id, [this](cocos2d::EventCustom*) { onActivity(); });
}

void TaskItem::onExit() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    for (const char* prefix : {kCompleteOkPrefix, kCompleteFailedPrefix, kActivityPrefix}) {
        // Removes by name, which takes off all listeners of that name, not just this row's.
        dispatcher->removeCustomEventListeners(prefix + task.id());
    }
    setHighlighted(false);
    cocos2d::ui::Layout::onExit();
}

// The x of the centre of the button, which keeps 40 free between its right edge and the
// background's. The progress text is centred on the same x.
float TaskItem::buttonX() const { return kBackgroundWidth - kActionWidth / 2 - 40; }

std::string TaskItem::progress() const {
    return abbreviate(readInt(task.accumulate_value())) + "/" + abbreviate(readInt(task.accumulate_goal()));
}

// Rewards are laid out first because the panel's height goes into everything above it. The state
// then decides what stands on the right: a button, a progress text or both.
void TaskItem::setTask(const ptc::task_entity& record) {
    task = record;
    nameText->setString(task.task_name());
    goalText->setString(task.task_goal());
    addRewards();

    const float nameH = nameText->getContentSize().height;
    const float goalH = goalText->getContentSize().height;
    const float panelH = rewardPanel->getContentSize().height;
    const float titleH = rewardTitle->getContentSize().height;
    // The 96 is 28 below the panel, 20 on either side of the goal and 28 above the name. With
    // heights of 40 for the name, 30 for the goal and 50 for the panel, the background is 216
    // high; the name's centre lies at 28 + 50 + 20 + 30 + 20 + 20 = 168, its top at 188, leaving
    // 28.
    const float backgroundH = nameH + goalH + panelH + 96;
    rewardPanel->setPosition(Vec2(kTextX, 28 + panelH / 2));
    // Lines the title's top up with the panel's top, so it stands beside the first row of rewards
    // however many rows follow.
    rewardTitle->setPosition(Vec2(kTextX, 28 + panelH - titleH / 2));
    goalText->setPosition(Vec2(kTextX, 28 + panelH + 20 + goalH / 2));
    nameText->setPosition(Vec2(kTextX, 28 + panelH + 20 + goalH + 20 + nameH / 2));
    background->setContentSize(Size(kBackgroundWidth, backgroundH));
    setContentSize(Size(kRowWidth, backgroundH + 70));
    background->setPosition(Vec2(kRowWidth / 2, (backgroundH + 70) / 2));
    for (Widget* shown : std::initializer_list<Widget*>{nameText, goalText, rewardTitle, rewardPanel}) {
        shown->setVisible(true);
    }

    // Both numbers must be there and not empty; otherwise a task in progress shows the unfinished
    // text and a task to do shows its button alone.
    const bool hasProgress = task.has_accumulate_value() && task.has_accumulate_goal() &&
                             !task.accumulate_value().empty() && !task.accumulate_goal().empty();
    const float middle = backgroundH / 2;
    switch (getState()) {
        case State::Claimed:
            showClaimed();
            if (task.task_type() == "1") setVisible(false);
            break;
        case State::Claimable:
            actionButton->setTitleColor(kClaimGreen);
            actionButton->setTitleText(Utils::getString("tasks_taskitem_gainreward"));
            actionButton->setPosition(Vec2(buttonX(), middle));
            actionButton->setVisible(true);
            actionButton->addClickEventListener([this](cocos2d::Ref*) { requestReward(); });
            break;
        case State::ToDo: {
            actionButton->setTitleText(Utils::getString("tasks_taskitem_todo"));
            actionButton->setVisible(true);
            const std::string event = kActivityPrefix + task.id();
            // Captures the event's name by value, so the click does not reach into the row. The
            // listener from onEnter() picks the event up and runs onActivity().
            actionButton->addClickEventListener([event](cocos2d::Ref*) {
                ui_thread::dispatch(event);
            });
            if (hasProgress) {
                // The button's top edge lies at the background's middle. The text is placed from
                // the row's height, which is 70 more than the background's, so its lower edge ends
                // 35 above the button.
                actionButton->setPosition(Vec2(buttonX(), middle - kActionHeight / 2));
                progressText->setString(progress());
                progressText->setPosition(
                    Vec2(buttonX(), getContentSize().height / 2 + progressText->getContentSize().height / 2));
                progressText->setVisible(true);
            } else {
                actionButton->setPosition(Vec2(buttonX(), middle));
            }
            break;
        }
        case State::InProgress:
            progressText->setString(hasProgress ? progress() : Utils::getString("tasks_taskitem_unfinished"));
            progressText->setPosition(Vec2(buttonX(), middle));
            progressText->setVisible(true);
            // No button is shown in this state, so the background itself takes the focus; without
            // it the row could not be reached by moving the focus.
            background->setFocusEnabled(true);
            break;
    }
}

// Works in two passes. The first measures the entries and breaks them into rows; the second sets
// positions, which must wait because y counts upwards from the panel's bottom and the panel's
// height is known only after the last row.
void TaskItem::addRewards() {
    rewardPanel->removeAllChildren();
    // Where each entry stands: its row's offset from the panel's top, the
    // row's height after the entry, and its x inside the row.
    struct Placed {
        cocos2d::ui::ImageView* icon;
        cocos2d::ui::Text* label;
        int x;
        int rowTop;
        int rowHeight;
    };
    std::vector<Placed> placed;
    // Entries begin right of the reward title, whose width is added in the second pass; the
    // wrapping below leaves it out.
    const int x0 = static_cast<int>(rewardTitle->getContentSize().width);
    int w = 0;
    int h = 0;
    int d = 0;
    int widest = 0;
    int rows = 0;
    for (const Reward& reward : rewardsOf(task)) {
        auto* icon = cocos2d::ui::ImageView::create(reward.icon, Widget::TextureResType::PLIST);
        auto* label = cocos2d::ui::Text::create(reward.label, "", 30);
        label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
        label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
        const Size iconSize = icon->getContentSize();
        const Size labelSize = label->getContentSize();
        const int entryW = static_cast<int>(iconSize.width + kIconLabelGap + labelSize.width);
        const int entryH = static_cast<int>(std::max(iconSize.height, labelSize.height));
        int x = 0;
        // The first entry opens a row without a width test, and one too wide for the limit gets a
        // row of its own instead of being dropped. With 300 used and an entry 150 wide, the new
        // width would be 300 + 46 + 150 = 496: if that is below kRewardWrap the entry goes at x
        // 346, otherwise it starts the next row at 0.
        if (rows == 0 || w + static_cast<int>(kRewardGap) + entryW >= kRewardWrap) {
            // Moves down by the height of the row just finished, so it must run before that height
            // is replaced by the new entry's.
            if (rows > 0) d += h;
            ++rows;
            w = entryW;
            h = entryH;
        } else {
            x = w + static_cast<int>(kRewardGap);
            w += static_cast<int>(kRewardGap) + entryW;
            h = std::max(h, entryH);
        }
        widest = std::max(widest, w);
        placed.push_back({icon, label, x, d, h});
    }
    const int rowsHeight = d + h + static_cast<int>(kRowPadding) * rows;
    // Without rewards the rows add up to 0, and the title's height keeps room for the title.
    const float panelH = std::max(static_cast<float>(rowsHeight), rewardTitle->getContentSize().height);
    rewardPanel->setContentSize(Size(static_cast<float>(std::max(widest, 1)), panelH));
    for (const Placed& entry : placed) {
        const Size iconSize = entry.icon->getContentSize();
        const float y = panelH - static_cast<float>(entry.rowTop) - static_cast<float>(entry.rowHeight) / 2;
        const float iconX = static_cast<float>(x0 + entry.x) + iconSize.width / 2;
        entry.icon->setPosition(Vec2(iconX, y));
        entry.label->setPosition(
            Vec2(iconX + iconSize.width / 2 + kIconLabelGap + entry.label->getContentSize().width / 2, y));
        // Until this point the icon and label have no parent and live on their automatic release
        // alone, so they must be added within the same call that created them.
        rewardPanel->addChild(entry.icon);
        rewardPanel->addChild(entry.label);
    }
}

// Used for a task that arrives claimed and for one claimed just now. It reads the background's
// height, so the row must have its size already.
void TaskItem::showClaimed() {
    actionButton->setOpacity(169);
    actionButton->setTitleColor(kClaimedGrey);
    actionButton->setTitleText(Utils::getString("tasks_taskitem_gained"));
    actionButton->setPosition(Vec2(buttonX(), background->getContentSize().height / 2));
    // Being disabled also keeps setHighlighted() from turning the title white and the background
    // from passing clicks on.
    actionButton->setEnabled(false);
    actionButton->setVisible(true);
    background->setFocusEnabled(true);
}

void TaskItem::setHighlighted(bool highlighted) {
    const Size size = getContentSize();
    if (highlighted) {
        goalText->setTextColor(kGoalHighlighted);
        background->setBrightStyle(Widget::BrightStyle::HIGHLIGHT);
        if (actionButton->isEnabled()) {
            actionButton->setBrightStyle(Widget::BrightStyle::HIGHLIGHT);
            actionButton->setTitleColor(Color3B::WHITE);
        }
        focusFrame->setContentSize(Size(size.width - 3, size.height - 4));
        focusFrame->setPosition(Vec2(size.width / 2 + 1, size.height / 2 + 1));
        focusFrame->setVisible(true);
        // Lifts the row over its neighbours, which normally stand at 1, so that they do not cover
        // its frame.
        setLocalZOrder(2);
        return;
    }
    goalText->setTextColor(kGoalNormal);
    background->setBrightStyle(Widget::BrightStyle::NORMAL);
    actionButton->setBrightStyle(Widget::BrightStyle::NORMAL);
    // Highlighting turned the title white; a claimable task needs its green back, while the title
    // for a task to do stays white.
    if (getState() == State::Claimable) actionButton->setTitleColor(kClaimGreen);
    focusFrame->setVisible(false);
    setLocalZOrder(1);
}

// Cancels before giving up the reference taken in requestReward(), then clears the pointer so that
// a further call does nothing.
void TaskItem::dropPendingClaim() {
    if (!pendingClaim) return;
    HttpClient::cancel(pendingClaim);
    pendingClaim->release();
    pendingClaim = nullptr;
}

void TaskItem::requestReward() {
    Utils::reportAction(kClaimAction, task.id());
    // A second click replaces the first claim: its answer never comes.
    dropPendingClaim();
    auto request = ptc::withCommonKeys<ptc::taskreward::request>("Task", "get_task_reward");
    request.set_task_id(task.id());
    request.set_version(Global::getVersionCode());
    // The answer reaches the row through the event named after the task;
    // the callback only lets go of the request, which the row's end
    // cancels first.
    const std::string id = task.id();
    pendingClaim = request.send(
        [this, id](int code, const std::string&, ptc::taskreward::response* answer) {
            // The answer is used after this callback has returned, so it is copied. The posted
            // function shares ownership of the copy, which keeps the plain pointer handed to the
            // event valid while the listeners run. A missing answer leaves a default response.
            auto copy = std::make_shared<ptc::taskreward::response>();
            if (answer) *copy = *answer;
            // A code of 0 means just that the exchange worked; whether the reward was granted is
            // for onClaimAnswer() to read from the answer's own result.
            const std::string event = (code == 0 ? kCompleteOkPrefix : kCompleteFailedPrefix) + id;
            ui_thread::post([event, copy] {
                ui_thread::dispatch(event, copy.get());
            });
            if (pendingClaim) {
                pendingClaim->release();
                pendingClaim = nullptr;
            }
        },
        kClaimTimeoutMs);
    // Keeps the request alive while the row points to it. The matching release is in the callback
    // above or in dropPendingClaim(), and whichever runs clears the pointer, so it happens once.
    if (pendingClaim) pendingClaim->retain();
}

void TaskItem::onClaimAnswer(cocos2d::EventCustom* event) {
    auto* answer = static_cast<ptc::taskreward::response*>(event->getUserData());
    if (!answer) return;
    // A grow task's row leaves its list on success; it lives on until the
    // refresh below has gone out.
    cocos2d::RefPtr<TaskItem> keep(this);
    if (answer->ret() == 0) {
        // The answer names no balance: the account's record, asked again,
        // brings the reward's coins to every page that shows them.
        purchased_account::refresh();
        ToastManager::showKey("tasks_taskitem_gainrewardok");
        // Any value other than empty or "0" counts as set, so "1" makes stateOf() report the task
        // as claimed without waiting for a new record.
        task.set_get_reward_date("1");
        task.set_get_reward_time("1");
        showClaimed();
        if (task.task_type() == "1") leaveList();
    } else {
        const std::string msg =
            answer->msg().empty() ? Utils::getString("tasks_taskitem_gainrewardfailed") : answer->msg();
        ToastManager::showText(msg + "(code:" + std::to_string(answer->ret()) + ")");
    }
    Utils::dispatchAdShow("receive_task");
    // Goes out after a refusal as well as after a success.
    ui_thread::dispatch(kRefreshEvent);
}

// Climbs through the parents because the row may sit inside a list's item instead of being one. A
// list that does not know the row gives a negative index and the search goes on upwards; if none
// owns it, the row is simply taken from its parent.
void TaskItem::leaveList() {
    // Through the list, so that it forgets the row as well.
    for (cocos2d::Node* up = getParent(); up; up = up->getParent()) {
        if (auto* list = dynamic_cast<cocos2d::ui::ListView*>(up)) {
            const ssize_t index = list->getIndex(this);
            if (index >= 0) {
                list->removeItem(index);
                return;
            }
        }
    }
    removeFromParent();
}

// Reached when the request itself failed. The task is left as it was, so the button stays enabled
// and the claim can be tried again.
void TaskItem::onClaimFailed() { ToastManager::showKey("tasks_taskitem_gainrewardfailed"); }

// The action and its parameters are copied first, so nothing after the jump reads from the row. An
// action page that is not a number is passed on as 0.
void TaskItem::onActivity() {
    const int action = readInt(task.action_page());
    const std::string params = task.action_params();
    GoAnyWhere(action, params);
    if (action == kRechargeAction) System::sendAnalyticsEvent("EnterRechargeSceneWithTask");
    if (action == kBuyVipAction) System::sendAnalyticsEvent("EnterBuyvipSceneWithTask");
}
