/*
 * Draws the rows of the cheat item menu, decides from the server's status whether an item may be
 * used, and passes choices on as events. A group row that becomes selected asks for its items; an
 * item row and the row of the last item dispatch a copy of their item if its category is usable
 * and show a toast if not. The group, item and last item rows build their backgrounds once and
 * switch visibility as the focus moves. The no-confirmation switch stands apart: it writes its
 * flag to the game record and reports it to a service.
 */
#include "ingame/GameHackMagicRows.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "api/account/StatisticsReports.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/InGameWidgets.h"
#include "lobby/GameSceneParam.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

using ingame_widgets::makeFocusable;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
const char* const kProcessSecond = "GAME_HACK_MAGIC_MENU_PROCESS_SECOND";
const char* const kUpdateSecond = "GAME_HACK_MAGIC_MENU_UPDATE_SECOND";
const Color4B kGold(227, 207, 45, 255);
const Color4B kGrey(188, 188, 188, 255);
const Color4B kWhite(255, 255, 255, 255);

// Centres the image by the parent's content size, so the parent needs its size before this call. Z
// order 0 keeps the image under the labels, which are added at 1.
ImageView* picture(cocos2d::Node* parent, const char* frame, const Size& size, bool scale9) {
    auto* image = ImageView::create(frame, kSheet);
    if (scale9) image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setPosition(Vec2(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    parent->addChild(image, 0);
    return image;
}

Text* label(cocos2d::Node* parent, const std::string& text, int size, const Vec2& anchor, const Vec2& at) {
    auto* shown = Text::create(text, "", static_cast<float>(size));
    shown->setAnchorPoint(anchor);
    shown->setPosition(at);
    parent->addChild(shown, 1);
    return shown;
}

// The price at the right edge: "%d" of gold in gold colour, the coin after
// it, and the old price struck through left of it when it was higher.
class PriceTag : public cocos2d::ui::Layout {
public:
    static PriceTag* create(float height) {
        auto* tag = createNodeWith<PriceTag>([](PriceTag* made) { return made->Layout::init(); });
        if (!tag) return nullptr;
        // With zero width and the anchor at the right, the tag's own position is the right edge of
        // the coin, and the children extend to the left of it at negative x.
        tag->setContentSize(Size(0, height));
        tag->setAnchorPoint(Vec2(1, 0.5f));
        tag->coin = ImageView::create("zerva_gcoin.png", kSheet);
        tag->coin->setAnchorPoint(Vec2(1, 0.5f));
        tag->addChild(tag->coin);
        tag->price = label(tag, "-", 36, Vec2(1, 0.5f), Vec2::ZERO);
        tag->price->setName("price");
        tag->oldPrice = label(tag, "", 26, Vec2(1, 0.5f), Vec2::ZERO);
        tag->oldPrice->setName("oldPrice");
        tag->oldPrice->setTextColor(kGrey);
        // A solid layout 2 high serves as the line; z order 2 puts it over the old price's text at
        // 1.
        tag->strike = cocos2d::ui::Layout::create();
        tag->strike->setBackGroundColorType(BackGroundColorType::SOLID);
        tag->strike->setBackGroundColor(cocos2d::Color3B(188, 188, 188));
        tag->strike->setAnchorPoint(Vec2(1, 0.5f));
        tag->addChild(tag->strike, 2);
        tag->showNone();
        return tag;
    }
    void showNone() {
        price->setString("-");
        price->setTextColor(kGrey);
        oldPrice->setVisible(false);
        strike->setVisible(false);
        place();
    }
    void show(const ptc::chargepoint_entity& cp, bool usable) {
        price->setString(Utils::format("%d", cp.gold()));
        price->setTextColor(usable ? kGold : kGrey);
        // Only a strictly higher original price counts. Gold 300 with origin 500 shows 300 and a
        // struck 500; with origin 300 or 0 it shows 300 alone.
        const bool discounted = cp.origin_gold() > cp.gold();
        oldPrice->setVisible(discounted);
        strike->setVisible(discounted);
        oldPrice->setString(Utils::format("%d", cp.origin_gold()));
        // Runs after the texts are set, because it measures their widths.
        place();
    }

private:
    // Works from right to left, since each offset depends on the width before it. With a coin 30
    // wide and a price 60 wide, the price ends at -38 and the old price at -38 - 60 - 10 = -108,
    // where the strike line ends too.
    void place() {
        const float y = getContentSize().height / 2;
        coin->setPosition(Vec2(0, y));
        const float priceRight = -coin->getContentSize().width - 8;
        price->setPosition(Vec2(priceRight, y));
        const float oldRight = priceRight - price->getContentSize().width - 10;
        oldPrice->setPosition(Vec2(oldRight, y));
        strike->setContentSize(Size(oldPrice->getContentSize().width, 2));
        strike->setPosition(Vec2(oldRight, y));
    }
    ImageView* coin = nullptr;
    Text* price = nullptr;
    Text* oldPrice = nullptr;
    cocos2d::ui::Layout* strike = nullptr;
};

void dispatchItem(const ptc::cheat_item_entity& item) {
    ptc::cheat_item_entity copy = item;
    // The event carries a pointer to the local copy, so a listener must take what it needs during
    // the dispatch and must not keep the pointer. The copy does not depend on the row that owns
    // the item.
    ui_thread::dispatch(kProcessSecond, &copy);
}

// The switch's reports go out one at a time: two flips faster than an answer
// would otherwise race, and the service could keep the older one. A flip
// made while a report is under way waits for its answer (or failure); only
// the newest waiting flip is sent then. UI thread.
void reportCheatCheck(bool skipped) {
    static bool underWay = false;
    static std::optional<bool> waiting;
    if (underWay) {
        // Replaces an earlier waiting value: the flips on, off, on during one report leave a
        // single on to send.
        waiting = skipped;
        return;
    }
    underWay = true;
    UserProfile* profile = UserProfile::getInstance();
    ptc::StatisticsReports::cheatCheckRequest(profile->getDeviceId(), profile->getAccountLoginToken(), skipped)
        .send(
            [](int, const std::string&, ptc::ret_msg_response*) {
                // Must be cleared before the recursive call, which would otherwise only store its
                // value as waiting and send nothing. The value is likewise taken out of waiting
                // first, so that flips during the next report find it empty.
                underWay = false;
                if (!waiting) return;
                const bool next = *waiting;
                waiting.reset();
                reportCheatCheck(next);
            },
            HTTP_REQUEST_TIMEOUT);
}

} // namespace

// ---- status --------------------------------------------------------------------

bool GameBusinessStatus::usable(int categoryId) const {
    // A category that is not listed counts as unusable, so a status without categories locks every
    // item. If a category is listed twice, one usable entry is enough.
    for (const auto& category : categories) {
        if (category.first == categoryId && category.second) return true;
    }
    return false;
}

GameBusinessStatus GameBusinessStatus::fromList(const Tarnix::GsIntList& list) {
    GameBusinessStatus status;
    status.first = list.values[0];
    status.second = list.values[1];
    status.status = list.values[2];
    // The list holds pairs of category id and flag: [7, 1, 9, 0] makes 7 usable and 9 not. Testing
    // i + 1 drops a lone last value, and unlike size() - 1 it cannot wrap around on an empty list.
    for (size_t i = 0; i + 1 < list.list.size(); i += 2) {
        status.categories.emplace_back(list.list[i], list.list[i + 1] != 0);
    }
    return status;
}

// ---- group row ------------------------------------------------------------------

GameHackMagicFirstMenu* GameHackMagicFirstMenu::create(ptc::cheat_menu_entity group) {
    return createNode<GameHackMagicFirstMenu>(std::move(group));
}

GameHackMagicFirstMenu::~GameHackMagicFirstMenu() = default;

bool GameHackMagicFirstMenu::init() {
    if (!Layout::init()) return false;
    const Size size(410, 75);
    makeFocusable(this, size);
    backgrounds[kNormal] = picture(this, "general_empty.png", size, false);
    backgrounds[kSelected] = picture(this, "game_menu_select.png", size, true);
    auto* active = picture(this, "game_hackmagic_background.png", size, true);
    auto* bar = ImageView::create("game_menu_select.png", kSheet);
    bar->setScale9Enabled(true);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(10, 75));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(Vec2(0, 37.5f));
    // As a child of the active background, the bar appears and disappears with it and needs no
    // handling in showBackground.
    active->addChild(bar);
    backgrounds[kActive] = active;
    inactiveMark = ImageView::create("game_hackmagic_noactived_menu.png", kSheet);
    inactiveMark->setAnchorPoint(Vec2(0, 0.5f));
    inactiveMark->setPosition(Vec2(30, size.height / 2));
    addChild(inactiveMark, 1);
    name = label(this, group.name(), 36, Vec2(0, 0.5f), Vec2(80, size.height / 2));
    // Applies the row's own status to the mark and the name's colour, so both must have been
    // created above. The dialog passes the server's status in later.
    setStatus(status);
    showBackground(kNormal);
    addClickEventListener([this](cocos2d::Ref*) {
        // The click moves the focus on to the items in input mode 1 only, and only once fillItems
        // has set the right link.
        if (FocusManager::getInputMode() == 1 && getRightFocusWidget()) FocusManager::setFocus(getRightFocusWidget());
    });
    return true;
}

void GameHackMagicFirstMenu::setStatus(const GameBusinessStatus& next) {
    status = next;
    const bool usable = isUsable();
    inactiveMark->setVisible(!usable);
    name->setTextColor(usable ? kWhite : kGrey);
}

void GameHackMagicFirstMenu::showBackground(int which) {
    // The state constants are the indexes of backgrounds, so they must stay within 0 to 2. One
    // picture is visible after the call, the other two are hidden.
    for (int i = 0; i < 3; ++i) backgrounds[i]->setVisible(i == which);
}

void GameHackMagicFirstMenu::setState(int next) {
    const int before = state;
    state = next;
    showBackground(next >= 0 && next <= 2 ? next : kNormal);
    // Coming back from an item row is a step from kActive to kSelected; the right list still shows
    // this group then, so it is not rebuilt.
    if (next == kSelected && before == kNormal) {
        ui_thread::dispatch(kUpdateSecond, this);
    }
}

void GameHackMagicFirstMenu::onFocusChange(Widget* lost, Widget* gained) {
    Layout::onFocusChange(lost, gained);
    if (gained == this) {
        setState(kSelected);
        return;
    }
    if (lost != this) return;
    // A group row of category 7 stays marked as kActive when the focus goes to an item of category
    // 7, and returns to kNormal for an item of another category or another group row. For other
    // targets, or none, a selected row becomes kActive, so the group whose items are listed
    // remains recognizable.
    if (auto* item = dynamic_cast<GameHackMagicSecondMenu*>(gained)) {
        setState(item->getCategoryId() == group.game_cate_id() ? kActive : kNormal);
    } else if (dynamic_cast<GameHackMagicFirstMenu*>(gained)) {
        setState(kNormal);
    } else if (state == kSelected) {
        setState(kActive);
    }
}

// ---- item row -------------------------------------------------------------------

GameHackMagicSecondMenu* GameHackMagicSecondMenu::create(int categoryId, ptc::cheat_item_entity item) {
    return createNode<GameHackMagicSecondMenu>(categoryId, std::move(item));
}

GameHackMagicSecondMenu::~GameHackMagicSecondMenu() = default;

bool GameHackMagicSecondMenu::init() {
    if (!Layout::init()) return false;
    const Size size(580, 95);
    makeFocusable(this, size);
    backgrounds[kNormal] = picture(this, "game_hackmagic_second_normal.png", size, true);
    backgrounds[kFocused] = picture(this, "game_hackmagic_second_selected.png", size, true);
    backgrounds[kUnusable] = picture(this, "game_hackmagic_background.png", size, true);
    name = label(this, item.name(), 36, Vec2(0, 0.5f), Vec2(30, size.height / 2));
    auto* tag = PriceTag::create(size.height);
    tag->setPosition(Vec2(size.width - 25, size.height / 2));
    tag->show(item.cp_info(), true);
    addChild(tag, 1);
    setStatus(status);
    addClickEventListener([this](cocos2d::Ref*) {
        // An unusable row can still be focused and clicked. The test is made at the click, against
        // the status the row holds at that time.
        if (status.usable(categoryId)) {
            dispatchItem(item);
        } else {
            ToastManager::showKey("game_business_cannot_used");
        }
    });
    return true;
}

void GameHackMagicSecondMenu::setStatus(const GameBusinessStatus& next) {
    status = next;
    // The look is worked out from the status alone, without regard to the focus, so this call
    // belongs on a row that is not focused yet, as in fillItems.
    setState(status.usable(categoryId) ? kNormal : kUnusable);
}

void GameHackMagicSecondMenu::setState(int next) {
    // A value outside 0 to 2 becomes kNormal, so the stored state is a valid index of backgrounds.
    state = next >= 0 && next <= 2 ? next : kNormal;
    for (int i = 0; i < 3; ++i) backgrounds[i]->setVisible(i == state);
    name->setTextColor(state == kUnusable ? kGrey : kWhite);
}

void GameHackMagicSecondMenu::onFocusChange(Widget* lost, Widget* gained) {
    Layout::onFocusChange(lost, gained);
    if (gained == this) {
        setState(kFocused);
    } else if (lost == this) {
        // kFocused does not tell whether the item is usable, so the look is derived from the
        // status again when the focus leaves.
        setState(status.usable(categoryId) ? kNormal : kUnusable);
    }
}

// ---- last item ------------------------------------------------------------------

GameHackMagicLast::GameHackMagicLast() { item.set_id(-1); }

GameHackMagicLast* GameHackMagicLast::create() { return createNode<GameHackMagicLast>(); }

GameHackMagicLast::~GameHackMagicLast() = default;

bool GameHackMagicLast::init() {
    if (!Layout::init()) return false;
    const Size size(1050, 135);
    makeFocusable(this, size);
    // 990 by 75 inside a row of 1050 by 135 leaves 30 free on each side; the focused picture fills
    // that margin, so the row seems to grow with the focus.
    normalBackground = picture(this, "game_hackmagic_background.png", Size(990, 75), true);
    auto* focused = picture(this, "game_hackmagic_second_selected.png", size, true);
    // Only the 5 by 5 area at 38, 38 stretches in both directions; the corners around it keep
    // their size.
    focused->setCapInsets(cocos2d::Rect(38, 38, 5, 5));
    focused->setVisible(false);
    focusedBackground = focused;
    auto* mark = ImageView::create("game_hackmagic_lasthm.png", kSheet);
    mark->setAnchorPoint(Vec2(0, 0.5f));
    mark->setPosition(Vec2(50, size.height / 2));
    addChild(mark, 1);
    name = label(this, Utils::getString("game_business_no_last_business"), 36, Vec2(0.5f, 0.5f),
                 Vec2(size.width / 2, size.height / 2));
    name->setTextColor(kGrey);
    auto* tag = PriceTag::create(size.height);
    tag->setPosition(Vec2(size.width - 55, size.height / 2));
    addChild(tag, 1);
    // Kept under a base type, because PriceTag is local to this source. setItem casts it back
    // without a check, so nothing but a PriceTag may be stored here.
    price = tag;
    addClickEventListener([this](cocos2d::Ref*) { useItem(); });
    auto* pads = cocos2d::EventListenerController::create();
    pads->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        // The Y button works wherever the focus is, since the listener is not bound to it. The
        // visibility test keeps a hidden row from using its item.
        if (key == cocos2d::Controller::BUTTON_Y && FocusManager::isVisibleInTree(this)) useItem();
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pads, this);
    return true;
}

void GameHackMagicLast::setItem(int category, ptc::cheat_item_entity next, const GameBusinessStatus& nextStatus) {
    categoryId = category;
    item = std::move(next);
    status = nextStatus;
    // Everything from here on reads the members set above: usable needs the status and the
    // category, shownName the item.
    const bool usable = status.usable(categoryId);
    name->setString(shownName());
    name->setTextColor(usable ? kWhite : kGrey);
    static_cast<PriceTag*>(price)->show(item.cp_info(), usable);
}

std::string GameHackMagicLast::shownName() const { return item.nickname().empty() ? item.name() : item.nickname(); }

void GameHackMagicLast::useItem() {
    // The constructor sets the id to -1, so a row that never got an item ends here, as does one
    // with id 0.
    if (item.id() <= 0) {
        ToastManager::showKey("game_business_no_last_business_tips");
    } else if (status.usable(categoryId)) {
        dispatchItem(item);
    } else {
        ToastManager::showKey("game_business_cannot_used");
    }
}

void GameHackMagicLast::onFocusStateChanged(bool focused) {
    focusedBackground->setVisible(focused);
    normalBackground->setVisible(!focused);
}

void GameHackMagicLast::onFocusChange(Widget* lost, Widget* gained) {
    Layout::onFocusChange(lost, gained);
    // Down leads back to the widget the focus came from, be it a group or an item row. Without
    // such a widget the earlier link stays.
    if (gained == this && lost && lost != this) setDownFocusWidget(lost);
}

// ---- no-confirmation switch ---------------------------------------------------------

GameHackMagicNoConfim::GameHackMagicNoConfim(GameSceneParam* param)
    : param(param), paramAlive(param ? param->liveness() : nullptr) {}

GameHackMagicNoConfim* GameHackMagicNoConfim::create(GameSceneParam* param) {
    return createNode<GameHackMagicNoConfim>(param);
}

GameHackMagicNoConfim::~GameHackMagicNoConfim() = default;

bool GameHackMagicNoConfim::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setFocusEnabled(true);
    picture = ImageView::create("game_hackmagic_noconfim_normal.png", kSheet);
    picture->setAnchorPoint(Vec2(0, 0.5f));
    addChild(picture);
    label = Text::create(Utils::getString("game_business_no_confim"), "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label);
    const float height = std::max(picture->getContentSize().height, label->getContentSize().height) + 20;
    const float pictureWidth = picture->getContentSize().width;
    // A picture 40 wide and a text 200 wide give 40 + 15 + 200 = 255. The children are placed only
    // afterwards, because their middle depends on the height found here.
    setContentSize(Size(pictureWidth + 15 + label->getContentSize().width, height));
    picture->setPosition(Vec2(0, height / 2));
    label->setPosition(Vec2(pictureWidth + 15, height / 2));
    // Loads the picture that fits the record's flag, so a choice made earlier shows as soon as the
    // menu opens.
    onFocusStateChanged(false);
    addClickEventListener([this](cocos2d::Ref*) {
        GameSceneParam* game = liveParam();
        // Without a live game record the click changes nothing and sends no report.
        if (!game) return;
        // The flag is true while confirmations are skipped. The negated value goes both to the
        // record and to the report, so the two agree.
        const bool skipped = !game->getCheatCheck();
        game->setCheatCheck(skipped);
        reportCheatCheck(skipped);
        // Comes after setCheatCheck, because it reads the flag from the record again to pick the
        // picture.
        onFocusStateChanged(true);
    });
    return true;
}

void GameHackMagicNoConfim::onFocusStateChanged(bool focused) {
    const GameSceneParam* game = liveParam();
    const bool skipped = game && game->getCheatCheck();
    // The flag outranks the focus: once it is set, the picture is the same with or without focus,
    // and only the text colour shows the difference. A record that is gone counts as flag not set.
    picture->loadTexture(skipped   ? "game_hackmagic_noconfim_select.png"
                         : focused ? "game_hackmagic_noconfim_focus.png"
                                   : "game_hackmagic_noconfim_normal.png",
                         kSheet);
    label->setTextColor(focused ? Color4B(49, 237, 77, 255) : kGrey);
}

std::string GameHackMagicNoConfim::shownPicture() const { return picture->getFileName(); }

void GameHackMagicNoConfim::onFocusChange(Widget* lost, Widget* gained) {
    Layout::onFocusChange(lost, gained);
    // This switch lies below the lists, so here it is the up link that leads back to where the
    // focus came from.
    if (gained == this && lost && lost != this) setUpFocusWidget(lost);
}
