/*
 * Builds the region page and fills it in steps: init lays out the fixed parts, load fetches the
 * regions and then the red dots, and each list update event makes rebuildRows draw all rows anew.
 * The event is the only way to the rows, so a test dialog elsewhere refreshes the page as the
 * layer's own requests do. The red-dot answer is a member the rows point to, while the regions are
 * read from RegionManager at each rebuild. Callbacks of the requests check a shared flag before
 * they touch the layer, since they may come after it has gone.
 */
#include "speedtest/SpeedLayer.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedRegionItem.h"
#include "speedtest/SpeedTestEvents.h"
#include "speedtest/SpeedTestSelectDialog.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

// Given to each of the two requests on its own, so the pair may take twice as long.
constexpr int kTimeoutMs = 10000;
// The type asked for here is the one whose answer SpeedRegionItem::hasRedDot reads, in type2;
// change both together.
constexpr int kRedDotsOfRegions = 2;
constexpr float kHeadsY = 905;

// The anchor picks the point of the text that sits on the position: with x 1 the text ends there
// and grows to the left.
void addLabel(cocos2d::Node* parent, const std::string& text, const Vec2& anchor, const Vec2& position) {
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
}

// An invisible item of 5 by 5 that keeps the first and last row off the list's edges.
ImageView* spacer() {
    auto* empty = ImageView::create("general_empty.png", Widget::TextureResType::PLIST);
    empty->ignoreContentAdaptWithSize(false);
    empty->setContentSize(Size(5, 5));
    return empty;
}

}  // namespace

SpeedLayer* SpeedLayer::create() {
    return createNode<SpeedLayer>();
}

// Clears the flag shared with the requests under way; their callbacks then only call done.
SpeedLayer::~SpeedLayer() { alive.end(); }

bool SpeedLayer::init() {
    if (!Layer::init()) return false;
    buildPage();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kSpeedUpdateListEvent, [this](cocos2d::EventCustom*) { rebuildRows(); }),
        this);
    // Comes after the listener is in place, because the rows appear only through the event that
    // the answers send.
    load();
    // The first question goes out while the page opens.
    schedule(CC_SCHEDULE_SELECTOR(SpeedLayer::update), 1.0f);
    // The timer fires for the first time after a full second, so this call is what asks at once.
    update(0);
    return true;
}

void SpeedLayer::buildPage() {
    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* back = ImageView::create("scene_back_icon.png", Widget::TextureResType::PLIST);
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(Vec2(90, 995));
    addChild(back);
    addLabel(this, Utils::getString("speed_name"), Vec2(0, 0.5f), Vec2(135, 995));

    // Their right edges line up with the rows' units and queue numbers.
    addLabel(this, Utils::getString("speed_server"), Vec2(0, 0.5f), Vec2(200, kHeadsY));
    // A row's x plus the list's 55 gives the page's x: the Mbps picture ends at 835 in the row, so
    // its head ends at 890. In the same way 1115 gives 1170 and 1390 gives 1445. Moving the list
    // or a column means moving its head too.
    addLabel(this, Utils::getString("speed_speed"), Vec2(1, 0.5f), Vec2(890, kHeadsY));
    addLabel(this, Utils::getString("speed_ping"), Vec2(1, 0.5f), Vec2(1170, kHeadsY));
    addLabel(this, Utils::getString("speed_queue_num"), Vec2(1, 0.5f), Vec2(1445, kHeadsY));

    oneKeyButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    // The painted face is small; stretched to hold its title.
    oneKeyButton->setScale9Enabled(true);
    oneKeyButton->ignoreContentAdaptWithSize(false);
    oneKeyButton->setContentSize(Size(260, 96));
    oneKeyButton->setTitleFontSize(36);
    oneKeyButton->setTitleText(Utils::getString("speed_test_one_key"));
    // Centred over the rows' action column, which lies at 1610 in the row: 1610 + 55 = 1665.
    oneKeyButton->setPosition(Vec2(1665, kHeadsY));
    oneKeyButton->addClickEventListener([](cocos2d::Ref*) {
        if (SpeedTestSelectDialog* choice = SpeedTestSelectDialog::create(SpeedTestSelectDialog::kModeRegionPage)) {
            choice->show();
        }
    });
    addChild(oneKeyButton);
    FocusManager::setFocus(oneKeyButton);

    auto* background = ImageView::create("advset_item_bk.png", Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    // While the widget follows its texture's size, the size set next would have no effect.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(1745, 710));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2(90, 150));
    addChild(background);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(SpeedRegionItem::kWidth, 710));
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(Vec2(55, 150));
    addChild(list);
}

void SpeedLayer::update(float dt) {
    Layer::update(dt);
    GLS::getInstance()->requestAllRegionStatus();
}

void SpeedLayer::load() {
    // The two requests run one after the other behind one waiting dialog,
    // which closes after the second answer (or after the first when it
    // failed). Its wait has a deadline, so nothing here lives on the
    // worker's frame: an answer that comes later finds the layer's flag.
    const auto present = alive.share();
    // Each path below has to call done exactly once, also when the layer is gone or a request
    // failed, or the waiting dialog would stay up until its deadline.
    waiting_request::runBehindWaitingDialog(this, [this, present](std::function<void()> done) {
        if (!*present) {
            done();
            return;
        }
        RegionManager::listRequest().send(
            [this, present, done](int code, const std::string&, ptc::region_list::response* answer) {
                if (!*present) {
                    done();
                    return;
                }
                onRegionList(code, answer, done);
            },
            kTimeoutMs);
    });
}

// Runs only while the layer lives, which load has checked. It passes done on to the second
// request, so the waiting dialog stays open across both.
void SpeedLayer::onRegionList(int code, const ptc::region_list::response* answer, std::function<void()> done) {
    // A failed transfer shows nothing: the page stays as it is.
    if (code != 0) {
        done();
        return;
    }
    // code tells whether the transfer worked, ret whether the service agreed. With a bad ret the
    // old regions stay, and the red dots are still asked for.
    if (answer && answer->ret() == 0) RegionManager::getInstance()->setRegions(answer->regions());
    UserProfile* profile = UserProfile::getInstance();
    ptc::get_reddot_list::request request;
    request.set_m(ptc::get_reddot_list::kModule);
    request.set_a(ptc::get_reddot_list::kAction);
    request.set_type(kRedDotsOfRegions);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    const auto present = alive.share();
    request.send(
        [this, present, done](int reddotCode, const std::string&, ptc::get_reddot_list::response* reddotAnswer) {
            if (*present && reddotCode == 0 && reddotAnswer && reddotAnswer->ret() == 0) {
                // Copied into the member before the event goes out, because rebuildRows sorts by
                // it and hands its address to the new rows.
                reddots = *reddotAnswer;
                dispatchSpeedListUpdate();
            }
            done();
        },
        kTimeoutMs);
}

// The order for std::sort, which needs a strict one: two regions that tie must give false both
// ways. Without red dots, 5000, 2000, -1 and -2 are listed in just that order, and of two regions
// at -1 named "A" and "B", "B" comes first.
bool SpeedLayer::listsBefore(const ptc::Region& a, const ptc::Region& b) const {
    const bool dotA = SpeedRegionItem::hasRedDot(&reddots, a);
    const bool dotB = SpeedRegionItem::hasRedDot(&reddots, b);
    // Compared before the bandwidth, so a region with a red dot stands above even the fastest
    // measured one.
    if (dotA != dotB) return dotA;
    const int ka = a.last_speed_test().kbps();
    const int kb = b.last_speed_test().kbps();
    // Unreachable regions (-2) go last. Anything below -2 counts as -2, so
    // that the order stays consistent whatever the service sends.
    if (ka <= -2) return false;
    if (ka != kb) return ka > kb;
    return b.name() < a.name();
}

void SpeedLayer::rebuildRows() {
    // Sorted as a copy, since the one-key test measures the first regions in the manager's own
    // order.
    std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    std::sort(regions.begin(), regions.end(),
              [this](const ptc::Region& a, const ptc::Region& b) { return listsBefore(a, b); });
    // Old rows go with everything in them, an open pop-up included. The new ones show "-" as their
    // queue until the lobby's next answer.
    list->removeAllItems();
    list->pushBackCustomItem(spacer());
    for (size_t i = 0; i < regions.size(); ++i) {
        // The last region gets no separator line. Because of the spacer in front, region i stands
        // at item i + 1 of the list.
        if (SpeedRegionItem* row = SpeedRegionItem::create(&reddots, regions[i], i + 1 < regions.size())) {
            list->pushBackCustomItem(row);
        }
    }
    list->pushBackCustomItem(spacer());
    list->requestDoLayout();
}
