/*
 * Offers the best tested regions as cards, highest bandwidth first, and acts on the one picked.
 * The constructor sorts its own copy of the regions; init builds the cards from it and starts the
 * polling. update only sends the question to the lobby: the answer comes back as an event, which
 * each card's listener reads for its own region. A click reaches pick as an index into the sorted
 * list, so that list must keep its order once the cards exist.
 */
#include "speedtest/SpeedBestRegionSelectDialog.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "speedtest/RegionQueue.h"
#include "speedtest/SpeedLevel.h"
#include "speedtest/SpeedTestPanel.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kRegionChosen = 64;
constexpr int kPadB = 1005;
const Size kCardSize(305, 400);
constexpr float kCardY = 250;
// The card width of 305 plus a gap of 40.
constexpr float kCardStep = 345;

cocos2d::ui::Text* label(const std::string& text, float fontSize, const Vec2& anchor, const Vec2& position) {
    auto* shown = cocos2d::ui::Text::create(text, "", fontSize);
    shown->setAnchorPoint(anchor);
    shown->setPosition(position);
    return shown;
}

// The unit's picture carries its word ("Mbps", "ms").
cocos2d::ui::ImageView* icon(const char* frame, const Vec2& position) {
    auto* picture = cocos2d::ui::ImageView::create(frame, cocos2d::ui::Widget::TextureResType::PLIST);
    picture->setAnchorPoint(Vec2(0, 0.5f));
    picture->setPosition(position);
    return picture;
}

// Used for the first text and for each refresh, so both read alike.
std::string queueLine(int count) { return Utils::formatLocalized("speed_test_all_queue", count); }

}  // namespace

SpeedBestRegionSelectDialog* SpeedBestRegionSelectDialog::create(const std::vector<ptc::Region>& best, int mode,
                                                                 Callback callback, bool startGameWording) {
    return createNode<SpeedBestRegionSelectDialog>(best, mode, std::move(callback), startGameWording);
}

SpeedBestRegionSelectDialog::SpeedBestRegionSelectDialog(std::vector<ptc::Region> best, int testMode,
                                                         Callback onPick, bool startGame)
    : Dialog(nullptr),
      regions(std::move(best)),
      mode(testMode),
      callback(std::move(onPick)),
      startGameWording(startGame) {
    // Stable, so regions with equal bandwidth stay in the caller's order.
    std::stable_sort(regions.begin(), regions.end(), [](const ptc::Region& a, const ptc::Region& b) {
        return a.last_speed_test().kbps() > b.last_speed_test().kbps();
    });
}

bool SpeedBestRegionSelectDialog::init() {
    if (!Dialog::init()) return false;
    setDismissOnTouchOutside(false);
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    SpeedTestPanel* panel = SpeedTestPanel::create();
    if (!panel) return false;
    panel->setTitle(Utils::getString("speed_test_all"));
    const Vec2 centre(0.5f, 0.5f);
    // Selects a second set of texts by key, for example "speed_test_all_success_tips1_start_game".
    const char* const suffix = startGameWording ? "_start_game" : "";
    panel->addChild(label(Utils::getString(std::string("speed_test_all_success_tips1") + suffix), 36, centre,
                          Vec2(550, 580)));
    panel->addChild(label(Utils::getString(std::string("speed_test_all_success_tips2") + suffix), 36, centre,
                          Vec2(550, 515)));

    const size_t shown = std::min<size_t>(kMaxCards, regions.size());
    for (size_t i = 0; i < shown; ++i) {
        cocos2d::ui::Button* card = makeCard(regions[i], i);
        // Centres the row on x = 550: one card sits at 550, two at 378 and 723, three at 206, 551
        // and 896. With no regions `shown - 1` would wrap round, but then the loop body does not
        // run.
        card->setPosition(Vec2(550 - 172 * static_cast<float>(shown - 1) + kCardStep * static_cast<float>(i), kCardY));
        panel->addChild(card);
        cards.push_back(card);
    }
    setContent(panel);
    // The first card is the fastest region, so it is the one preselected. front() needs the check,
    // as the list may be empty.
    if (!cards.empty()) FocusManager::setFocus(cards.front());

    // Asks at once, then every second while the dialog is open.
    schedule(CC_SCHEDULE_SELECTOR(SpeedBestRegionSelectDialog::update), 1.0f);
    // The schedule first fires after a full second; this call spares the cards that wait.
    update(0);
    return true;
}

void SpeedBestRegionSelectDialog::update(float dt) {
    Dialog::update(dt);
    GLS::getInstance()->requestAllRegionStatus();
}

// `index` must be the region's place in `regions`, because the click hands it to pick.
cocos2d::ui::Button* SpeedBestRegionSelectDialog::makeCard(const ptc::Region& region, size_t index) {
    auto* card = cocos2d::ui::Button::create("rechargeitem_bk.png", "speed_region_selected.png", "",
                                             cocos2d::ui::Widget::TextureResType::PLIST);
    card->setScale9Enabled(true);
    // Without this the button would take its size from the picture and ignore kCardSize.
    card->ignoreContentAdaptWithSize(false);
    card->setContentSize(kCardSize);

    auto* name = cocos2d::ui::Text::create(region.name(), "", 36);
    name->ignoreContentAdaptWithSize(false);
    name->setContentSize(Size(240, 90));
    // The fixed area makes a long name wrap within 240 units instead of running over the card's
    // edges.
    name->setTextAreaSize(Size(240, 90));
    name->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    name->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    name->setPosition(Vec2(152.5f, 335));
    card->addChild(name);

    card->addChild(icon("speed_mbps.png", Vec2(200, 180)));
    card->addChild(icon("speed_ms.png", Vec2(200, 230)));
    const Vec2 leftMiddle(0, 0.5f);
    const int kbps = region.last_speed_test().kbps();
    // Shown in Mbps with a fraction: 3072 kbps gives 3.0 and 1536 gives 1.5. The 1024.0 keeps the
    // division out of integers, where 1 / 1024 would be 0.
    card->addChild(label(Utils::formatLocalized("speed_test_all_speed", kbps * (1 / 1024.0)), 26, leftMiddle,
                         Vec2(45, 180)));
    card->addChild(label(Utils::formatLocalized("speed_test_all_delay", region.last_speed_test().ping()), 26,
                         leftMiddle, Vec2(45, 230)));
    // Shows 0 until the first answer arrives.
    cocos2d::ui::Text* queue = label(queueLine(0), 26, leftMiddle, Vec2(45, 130));
    card->addChild(queue);
    cocos2d::ui::Text* level = label(speedLevelText(kbps), 36, Vec2(0.5f, 0.5f), Vec2(152.5f, 45));
    level->setTextColor(cocos2d::Color4B(speedLevelColor(kbps)));
    card->addChild(level);

    // Bound to the card: it ends with the card.
    const int regionId = region.id();
    auto* listener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [queue, regionId](cocos2d::EventCustom* event) {
        // Tests whether there is a count, not whether it is above zero: a 0 is written to the
        // card, while an event with another answer leaves the text alone.
        if (const std::optional<int> queued = queuedInRegion(event, regionId)) queue->setString(queueLine(*queued));
    });
    card->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, card);

    card->addClickEventListener([this, index](cocos2d::Ref*) { pick(index); });
    return card;
}

void SpeedBestRegionSelectDialog::pick(size_t index) {
    if (index >= regions.size()) return;
    // A copy, so the report below does not depend on what the callback does.
    const ptc::Region chosen = regions[index];
    if (callback) {
        // The local copy keeps the function alive until it returns, even if the member goes away
        // meanwhile.
        const Callback opener = callback;
        // The pointer leads into this dialog's list, so a callback must copy whatever it needs for
        // longer than the dialog lives.
        opener(&regions[index]);
    } else {
        ToastManager::showKey("speed_select_success");
        // Only the region-list mode saves the choice here; `true` also reports it to the service,
        // unlike the `false` in RegionManager::setRegions.
        if (mode == kModeRegionList) UserProfile::getInstance()->setAccountSelectServer(chosen.id(), true);
    }
    // Sent with or without a callback, for example "ServerId=7_Speed=3072"; the speed is in kbps,
    // not the Mbps on the card.
    Utils::reportAction(kRegionChosen,
                        Utils::format("ServerId=%d_Speed=%d", chosen.id(), chosen.last_speed_test().kbps()));
    dismiss();
}
