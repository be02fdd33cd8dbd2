/*
 * Shows the regions as rows with speed and queued users, and turns a click on another region into
 * a confirmed choice. The dialog owns the region map; its rows read it through a pointer and each
 * holds a copy of the callback. Once a second the dialog asks the lobby for region status, and the
 * answer comes back as an event from which each row picks its own region. A click opens the
 * confirmation first and then dismisses the list by a posted step, so cancelling has to build a
 * new list from copies.
 */
#include "start/GameQueueServerDialog.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedScene.h"
#include "start/GameQueueScene.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ButtonPlate.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The parent holds the text once it is added; the returned pointer serves only for further
// styling.
cocos2d::ui::Text* label(cocos2d::Node* parent, const std::string& text, const Vec2& anchor, const Vec2& at) {
    auto* shown = cocos2d::ui::Text::create(text, "", 36);
    shown->setAnchorPoint(anchor);
    shown->setPosition(at);
    parent->addChild(shown);
    return shown;
}

cocos2d::ui::ImageView* panel(cocos2d::Node* parent, const char* frame, const Size& size, const Vec2& anchor,
                              const Vec2& at, bool nineSlice = true) {
    auto* picture = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setScale9Enabled(nineSlice);
    // Has to come before setContentSize: a widget that still adapts to its content takes the
    // picture's own size and ignores the one given.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    parent->addChild(picture);
    return picture;
}

// An unknown region gives -1, which sorts below a region measured at 0.
int lastKbps(int regionId) {
    const auto region = RegionManager::getInstance()->findById(regionId);
    return region ? region->last_speed_test().kbps() : -1;
}

// Levels 1 to 3 are green, blue and amber; any other level falls to the orange default.
cocos2d::Color3B speedColour(int kbps) {
    switch (Utils::getSpeedLevel(kbps)) {
    case 1:
        return cocos2d::Color3B(39, 188, 58);
    case 2:
        return cocos2d::Color3B(38, 138, 200);
    case 3:
        return cocos2d::Color3B(232, 170, 23);
    default:
        return cocos2d::Color3B(222, 93, 9);
    }
}

// Runs after the handler that asks, when the dialog is still on a page: a
// dialog never leaves from inside its own row's click.
void dismissAfterThisHandler(Dialog* dialog) {
    // `hold` is not read: it keeps the dialog alive until the posted step runs. The parent check
    // then turns a second request for the same dialog into a no-op.
    ui_thread::post([dialog, hold = cocos2d::RefPtr<cocos2d::Ref>(dialog)] {
        if (dialog->getParent()) dialog->dismiss();
    });
}

}  // namespace

// ---- The dialog ----------------------------------------------------------------

GameQueueServerDialog* GameQueueServerDialog::create(std::map<int, bool> regions) {
    return createNode<GameQueueServerDialog>(GameQueueScene::dialogParentFor(nullptr), std::move(regions));
}

std::vector<int> GameQueueServerDialog::rowOrder(const std::map<int, bool>& regions) {
    std::vector<std::pair<int, int>> rows;  // kbps, id
    for (const auto& entry : regions) rows.emplace_back(lastKbps(entry.first), entry.first);
    // Compares bandwidth alone. The map yields ascending ids and the stable sort keeps that order
    // on ties: with 3 at 5000, 5 at 8000, 7 unknown and 9 at 5000 the rows are 5, 3, 9, 7.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row.second);
    return ids;
}

bool GameQueueServerDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(Size(1100, 735));
    panel(layout, "dialog_content_background.png", Size(1100, 735), Vec2::ZERO, Vec2::ZERO);
    panel(layout, "dialog_title_background.png", Size(1100, 77), Vec2::ZERO, Vec2(0, 632));
    const Vec2 centre(0.5f, 0.5f);
    label(layout, Utils::getString("obverselist_select_region"), centre, Vec2(550, 670.5f));
    label(layout, Utils::getString("game_queue_server_name"), centre, Vec2(235, 585));
    label(layout, Utils::getString("game_queue_server_speed"), centre, Vec2(565, 585));
    cocos2d::ui::Text* users = label(layout, Utils::getString("game_queue_user_count"), centre, Vec2(925, 585));
    // SVIP is tested first, so it wins when both levels hold; a user with neither gets no icon.
    // usersShown tests in the same order, which keeps icon and count in step.
    const char* level = MyUser::isSvip() ? "svip_icon.png" : MyUser::isVip() ? "vip_icon.png" : nullptr;
    if (level) {
        if (auto* icon = cocos2d::Sprite::createWithSpriteFrameName(level)) {
            icon->setAnchorPoint(Vec2(0, 0.5f));
            // The title is centred on x 925, so half its width plus a gap of 5 places the icon
            // just right of it: a title 200 wide ends at 1025 and the icon starts at 1030.
            icon->setPosition(Vec2(925 + users->getContentSize().width / 2 + 5, 585));
            layout->addChild(icon);
        }
    }

    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBackGroundImageScale9Enabled(true);
    list->setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    list->setContentSize(Size(985, 390));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(550, 160));
    // setCallback finds the list again by this tag.
    list->setTag(kListTag);
    layout->addChild(list);
    DialogGameQueueServerItem* first = nullptr;
    for (int id : rowOrder(regions)) {
        // Passes the address of the member map, not of a copy, so the rows must not be used after
        // the dialog is destroyed.
        DialogGameQueueServerItem* row = DialogGameQueueServerItem::create(&regions, id);
        if (!row) continue;
        list->pushBackCustomItem(row);
        if (!first) first = row;
    }

    auto* test = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    test->setTitleText(Utils::getString("obverselist_test_all"));
    test->setTitleFontSize(36);
    // Four characters at 36 points are wider than the picture.
    button_plate::fitToTitle(test, {200, 80, 30});
    test->setPosition(Vec2(550, 100));
    // The exit event starts the queue page's own exit flow. The dismissal is posted because the
    // clicked button is a child of this dialog and its handler is still running.
    test->addClickEventListener([this](cocos2d::Ref*) {
        if (SpeedScene* speed = SpeedScene::create()) cocos2d::Director::getInstance()->pushScene(speed);
        getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
        dismissAfterThisHandler(this);
    });
    layout->addChild(test);

    setContent(layout);
    // With no regions, or no row that could be created, the test button takes the focus so that
    // the dialog still has a focused control.
    if (first) FocusManager::setFocus(first);
    else FocusManager::setFocus(test);
    schedule(CC_SCHEDULE_SELECTOR(GameQueueServerDialog::update), 1.0f);
    return true;
}

void GameQueueServerDialog::update(float dt) {
    Dialog::update(dt);
    // Only sends the request; the counts reach the rows later through the lobby event they listen
    // to. A tick without a lobby is skipped.
    if (GLS* lobby = GLS::getInstance()) lobby->requestAllRegionStatus();
}

// Call it after create, since it walks the rows that init built. Without content or a tagged list
// it does nothing, and rows added later would not have the callback.
void GameQueueServerDialog::setCallback(std::function<void(int)> callback) {
    auto* list = content ? dynamic_cast<cocos2d::ui::ListView*>(content->getChildByTag(kListTag)) : nullptr;
    if (!list) return;
    for (Widget* item : list->getItems()) {
        if (auto* row = dynamic_cast<DialogGameQueueServerItem*>(item)) row->setCallback(callback);
    }
}

// ---- One row ----------------------------------------------------------------

DialogGameQueueServerItem* DialogGameQueueServerItem::create(std::map<int, bool>* regions, int regionId) {
    return createNode<DialogGameQueueServerItem>(regions, regionId);
}

std::string DialogGameQueueServerItem::speedText(int kbps) {
    // Clamps before dividing, so -1 reads "0.00"; 3072 gives "3.00" and 5000 gives "4.88".
    return Utils::format("%.2f", static_cast<double>(static_cast<float>(std::max(kbps, 0)) / 1024.0f));
}

// With counters 10, 4 and 2, an SVIP user sees 2, a VIP user 4 + 2 = 6 and any other user 10.
int DialogGameQueueServerItem::usersShown(int counter3, int counter4, int counter5) {
    if (MyUser::isSvip()) return counter5;
    if (MyUser::isVip()) return counter4 + counter5;
    return counter3;
}

// Reads the label that init creates, so it needs a row whose init has succeeded.
const std::string& DialogGameQueueServerItem::getUsersText() const { return users->getString(); }

bool DialogGameQueueServerItem::init() {
    if (!Layout::init()) return false;
    // A region the manager does not know keeps an empty name and 0 kbit/s, and its row still
    // appears, with speed "0.00".
    if (const auto region = RegionManager::getInstance()->findById(regionId)) {
        name = region->name();
        kbps = region->last_speed_test().kbps();
    }
    setFocusEnabled(true);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(985, 78));

    cocos2d::ui::Text* title = label(this, name, Vec2(0, 0.5f), Vec2(70, 39));
    // Fixes the name to a column 415 wide, from x 70 to 485, so that a long name wraps instead of
    // running into the speed, which is right-aligned at 515.
    title->ignoreContentAdaptWithSize(false);
    title->setTextAreaSize(Size(415, 0));
    title->setContentSize(Size(415, title->getContentSize().height));
    cocos2d::ui::Text* speed = label(this, speedText(kbps), Vec2(1, 0.5f), Vec2(515, 39));
    speed->setTextColor(cocos2d::Color4B(speedColour(kbps)));
    users = label(this, "-", Vec2(1, 0.5f), Vec2(895, 39));
    if (auto* unit = cocos2d::Sprite::createWithSpriteFrameName("speed_mbps.png")) {
        unit->setAnchorPoint(Vec2(0, 0.5f));
        unit->setPosition(Vec2(525, 39));
        addChild(unit);
    }
    // Added hidden; the two press-state handlers find it by its tag and switch its visibility.
    panel(this, "game_queue_item_press.png", Size(985, 78), Vec2(0.5f, 0.5f), Vec2(492.5f, 39))->setTag(kPressTag);
    getChildByTag(kPressTag)->setVisible(false);
    panel(this, "gamedetail_rank_line.png", Size(950, 2), Vec2(0.5f, 0.5f), Vec2(492.5f, 1), false);
    if (auto* mark = cocos2d::Sprite::createWithSpriteFrameName("speed_select_server.png")) {
        mark->setPosition(Vec2(40, 39));
        // Uses find because operator[] would insert a missing id into the map shared with the
        // dialog and the other rows.
        const auto flag = regions->find(regionId);
        mark->setVisible(flag != regions->end() && flag->second);
        addChild(mark);
    }

    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        // The same event name carries other lobby messages too. The code has to match before the
        // untyped data may be read as a list of region statuses.
        if (!data || data->code != Tarnix::GlsEvent_AllRegionStatus) return;
        // Cleared before the search, so a region absent from the answer, or an answer without
        // data, shows "-" rather than the previous count.
        users->setString("-");
        if (!data->data) return;
        for (const Tarnix::GlsRegionStatus& status : *static_cast<const std::vector<Tarnix::GlsRegionStatus>*>(data->data)) {
            if (status.regionId != regionId) continue;
            users->setString(Utils::format("%d", usersShown(status.counter3, status.counter4, status.counter5)));
            break;
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    return true;
}

void DialogGameQueueServerItem::onClick() {
    // Stays -1 when no region is flagged; if several are, the highest id wins. With {3: false, 5:
    // true} a click on 5 only shows the toast, and a click on 3 asks for confirmation.
    int current = -1;
    for (const auto& entry : *regions) {
        if (entry.second) current = entry.first;
    }
    if (regionId == current) {
        ToastManager::showKey("game_queue_aleady_in");
        return;
    }
    // Stands on the page rather than on the list dialog, which is dismissed below while the
    // question stays open.
    auto* confirm = DialogMessage::create(GameQueueScene::dialogParentFor(this));
    if (!confirm) return;
    // The user count is the text now on the row, so it can still be "-" when no status has
    // arrived.
    confirm->setMessage(Utils::formatLocalized("game_queue_change_server_question", name.c_str(),
                                               speedText(kbps).c_str(), users->getString().c_str()));
    // The row and its dialog are gone by the time the user answers: the
    // answers work from copies taken now.
    const std::map<int, bool> shown = *regions;
    const std::function<void(int)> callback = chosen;
    const int id = regionId;
    confirm->addButton(
        Utils::getString("common_cancel"),
        [confirm, shown, callback](cocos2d::Ref*) {
            // Cancelling leads back to the choice: a new list with the same regions and callback,
            // its rows sorted again by the speeds known at that time.
            if (auto* again = GameQueueServerDialog::create(shown)) {
                again->setCallback(callback);
                again->show();
            }
            dismissAfterThisHandler(confirm);
        },
        false);
    confirm->addButton(
        Utils::getString("common_sure"),
        [confirm, callback, id](cocos2d::Ref*) {
            // The callback is empty if setCallback was not called on the list, and calling an
            // empty std::function throws.
            if (callback) callback(id);
            dismissAfterThisHandler(confirm);
        },
        true);
    confirm->show();
    for (cocos2d::Node* up = getParent(); up; up = up->getParent()) {
        // Matches the exact class, so a dialog derived from GameQueueServerDialog would be passed
        // over. The walk ends at the first match, and the dismissal is posted because this row's
        // click is still running.
        if (typeid(*up) == typeid(GameQueueServerDialog)) {
            dismissAfterThisHandler(static_cast<Dialog*>(up));
            break;
        }
    }
}

void DialogGameQueueServerItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The picture exists only once init has added it, hence the null check here and in the handler
    // below.
    if (cocos2d::Node* press = getChildByTag(kPressTag)) press->setVisible(false);
}

void DialogGameQueueServerItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (cocos2d::Node* press = getChildByTag(kPressTag)) press->setVisible(true);
}
