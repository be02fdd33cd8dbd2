/*
 * Takes the store from its request to the finished pages. init lays out the fixed frame and
 * registers the listeners, and the first onEnter sends the request. The answer is copied, the
 * pictures of the daily draw are loaded, and the end of that load builds an entry and a hidden
 * page for each category that can be shown. Entry and page share one index, and a
 * kNinjaStoreUpdate event carrying such an index makes showPage switch pages.
 */
#include "ninja/NinjaStoreScene.h"

#include <new>

#include "api/records/ninja.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "ninja/FirestEnterNinjaStoreDialog.h"
#include "ninja/NinjaStoreCategorySeries.h"
#include "ninja/NinjaStoreDailyLucky.h"
#include "ninja/NinjaStorePages.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

constexpr int kReportOpened = 112;

// isShown tests these values as a range, so they must stay contiguous; a new type needs a case in
// pageOf and a new upper bound there.
enum CategoryType : int { kDailyLucky = 1, kDailySouls = 2, kMysteryScrolls = 3, kMyScrolls = 4 };

// Each page receives the category's info unparsed and reads it itself. An unknown type gives null,
// which buildStore skips.
cocos2d::Node* pageOf(const ptc::ninja_store_category_entity& category) {
    switch (category.type()) {
        case kDailyLucky:
            return NinjaStoreDailyLucky::create(category.info());
        case kDailySouls:
            return NinjaStoreDailyNinjaSoul::create(category.info());
        case kMysteryScrolls:
            return NinjaStoreMysteryScroll::create(category.info());
        case kMyScrolls:
            return NinjaStoreMyScroll::create(category.info());
        default:
            return nullptr;
    }
}

bool isShown(const ptc::ninja_store_category_entity& category) {
    return category.type() >= kDailyLucky && category.type() <= kMyScrolls;
}

// The draw's pictures, in the order they are shown.
void addDrawPictures(const ptc::daily_lucky_entity& draw, NetImageBatch& loader) {
    for (const std::string* url : {&draw.middle(), &draw.background(), &draw.foreground(), &draw.flash_bg_one(),
                                   &draw.flash_bg_two(), &draw.dart()}) {
        loader.add(*url);
    }
    for (const ptc::turn_button_entity* button : {&draw.one_times(), &draw.ten_times(), &draw.freshen()}) {
        loader.add(button->focus());
        loader.add(button->normal());
    }
    // Two pictures per prize: ten prizes add twenty to the batch, after the draw's six and the
    // buttons' six.
    for (const ptc::prize_entity& prize : draw.prize()) {
        loader.add(prize.pic());
        loader.add(prize.frame());
    }
}

}  // namespace

NinjaStoreScene* NinjaStoreScene::create() {
    return createNode<NinjaStoreScene>();
}

bool NinjaStoreScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* column = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_bk.png");
    column->setScale9Enabled(true);
    // An image view that adapts to its content takes its texture's size and ignores one set from
    // outside, so this is turned off for the 460 x 1080 column.
    column->ignoreContentAdaptWithSize(false);
    column->setContentSize(cocos2d::Size(460, 1080));
    column->setAnchorPoint(Vec2::ZERO);
    column->setPosition(Vec2::ZERO);
    addChild(column);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("ninja_store_name")));

    auto* container = cocos2d::ui::Layout::create();
    container->setContentSize(cocos2d::Size(1920, 1080));
    addChild(container, 0, kCategoryContainerTag);
    categories = container;

    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kNinjaStoreUpdate,
                                             [this](cocos2d::EventCustom* event) {
                                                 // An event without an index leaves the current page
                                                 // as it is.
                                                 if (const auto* index = static_cast<const int*>(event->getUserData())) {
                                                     showPage(*index);
                                                 }
                                             }),
        this);
    // A click on the selected entry: nothing follows it in the store.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kNinjaStoreFocusToRight, [](cocos2d::EventCustom*) {}), this);

    Utils::reportAction(kReportOpened, "");
    return true;
}

void NinjaStoreScene::onEnter() {
    ZervaScene::onEnter();
    // onEnter runs again when a scene pushed on top, such as the tasks, is popped. The flag keeps
    // that from requesting and building the store a second time.
    if (requested) return;
    requested = true;
    requestStore();
}

void NinjaStoreScene::requestStore() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::NinjaStore::request request;
    request.set_m(ptc::NinjaStore::kModule);
    request.set_a(ptc::NinjaStore::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_version(Global::getVersionCode());
    request.set_pid(Global::getChannelName());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::NinjaStore::response* response) { onStoreResult(code, response); },
        kRequestErrorMessage, this, this);
}

void NinjaStoreScene::onStoreResult(int code, ptc::NinjaStore::response* response) {
    // Two kinds of failure end here with a toast and no entries: a failed request, told by its
    // code or a missing response, and below it an answer whose own ret is not 0.
    if (code != 0 || !response) {
        ToastManager::showText(httpFailureText(code));
        return;
    }
    if (response->ret() != 0) {
        ToastManager::showText(Utils::formatLocalized("common_web_error", response->ret(), response->msg()));
        return;
    }
    // Stays on screen through the picture load; buildStore removes it.
    loading = ProcessWidget::create(1);
    loading->setAnchorPoint(Vec2(0.5f, 0.5f));
    loading->setPosition(Vec2(960, 540));
    addChild(loading);

    // Copied because buildStore reads the categories after the pictures have loaded, when this
    // call has long returned.
    store = *response;
    imageLoader.clear();
    for (const ptc::ninja_store_category_entity& category : store.data()) {
        // Just the daily draw is parsed ahead, for its picture addresses. If the parse fails no
        // picture is added for it, and the store is still built.
        if (category.type() != kDailyLucky) continue;
        ptc::daily_lucky_entity draw;
        if (draw.parse(category.info())) addDrawPictures(draw, imageLoader);
    }
    // The batch goes with the scene and withdraws its pictures' callbacks;
    // a completion already on its way finds the scene gone and builds nothing.
    imageLoader.load([this, alive = alive.share()](int, int) {
        // The two numbers the batch reports are not looked at, so the store is built whatever they
        // say.
        if (*alive) buildStore();
    });
}

void NinjaStoreScene::buildStore() {
    if (loading) {
        loading->removeFromParent();
        loading = nullptr;
    }
    // Counts the categories built so far, not their place in the answer. For the types 2, 9, 4 the
    // entries get index 0 and 1, the heights 890 and 802 and the page tags 5000 and 5001.
    int index = 0;
    for (const ptc::ninja_store_category_entity& category : store.data()) {
        if (!isShown(category)) continue;
        NinjaStoreCategorySeries* entry = NinjaStoreCategorySeries::create(category, index);
        cocos2d::Node* page = pageOf(category);
        // Skipped before the index moves on, so the page tags stay without a gap; showPage stops
        // at the first missing one.
        if (!entry || !page) continue;
        entry->setAnchorPoint(Vec2(0.5f, 0.5f));
        entry->setPosition(Vec2(230, kFirstEntryY - kEntryStep * index));
        categories->addChild(entry);

        page->setTag(kFirstPageTag + index);
        page->setAnchorPoint(Vec2::ZERO);
        page->setPosition(Vec2(460, 0));
        page->setVisible(false);
        addChild(page);

        // Selects the first entry as a click by the user would. This comes after its page was
        // added under its tag, so a page switch set off by the click can find it.
        if (index == 0) {
            if (const auto& click = entry->getClickEventListener()) click(entry);
            FocusManager::setFocus(entry);
        }
        ++index;
    }

    if (UserProfile::getInstance()->getCustomIsFirestEnterNinjaStoreDialog()) {
        if (FirestEnterNinjaStoreDialog* guide = FirestEnterNinjaStoreDialog::create()) {
            // The flag is cleared when the guide is dismissed, not when it is shown, so a guide
            // that was never closed appears again on the next visit.
            guide->setDismissCallback([](Dialog*) {
                UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(false);
                return true;
            });
            guide->show();
        }
    }
}

// Walks the tags upward from the first page until none is found. With three pages and index 1,
// page 0 is hidden, 1 shown, 2 hidden, and the missing page 3 ends the loop. An index without a
// page hides them all.
void NinjaStoreScene::showPage(int index) {
    for (int i = 0;; ++i) {
        cocos2d::Node* page = getPage(i);
        if (!page) return;
        page->setVisible(i == index);
    }
}
