#include "account/MyDeviceLayer.h"

#include <algorithm>
#include <new>

#include "account/MyDeviceItem.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kHeadsY = 905;
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;

void addHead(cocos2d::Node* parent, const char* key, float x) {
    auto* head = cocos2d::Label::createWithSystemFont(Utils::getString(key), "", 36);
    head->setAnchorPoint(Vec2(0, 0.5f));
    head->setPosition(Vec2(x, kHeadsY));
    parent->addChild(head);
}

cocos2d::ui::ImageView* spacer() {
    auto* empty = cocos2d::ui::ImageView::create("general_empty.png", kSheet);
    empty->ignoreContentAdaptWithSize(false);
    empty->setContentSize(Size(5, 5));
    return empty;
}

}  // namespace

MyDeviceLayer* MyDeviceLayer::create() {
    return createNode<MyDeviceLayer>();
}

MyDeviceLayer::~MyDeviceLayer() = default;

bool MyDeviceLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    page_header::addKeyHints(this, {1004, 1005, 1016});
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("mydevice_name")));
    addHead(this, "mydevice_alias_name", 280);
    addHead(this, "mydevice_device_name", 665);
    addHead(this, "mydevice_last_login", 1095);

    auto* panel = cocos2d::ui::ImageView::create("advset_item_bk.png", kSheet);
    panel->setScale9Enabled(true);
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(1600, 710));
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2(160, 150));
    addChild(panel);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(1670, 710));
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(Vec2(125, 150));
    addChild(list);

    auto* update = cocos2d::EventListenerCustom::create(kUpdateEvent, [this](cocos2d::EventCustom*) { refresh(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(update, this);
    refresh();
    return true;
}

void MyDeviceLayer::refresh() {
    ptc::device_list::request request;
    fillRequestIdentity(request, "Client", "device_list");
    // Owned by the layer: an answer after the page has gone touches nothing.
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::device_list::response* response) { onList(code, response); },
        kRequestErrorSilent, this, this);
}

std::vector<ptc::devices_entity> MyDeviceLayer::newestFirst(const std::vector<ptc::devices_entity>& devices) {
    std::vector<ptc::devices_entity> sorted = devices;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ptc::devices_entity& a, const ptc::devices_entity& b) {
        return a.last_login_time() > b.last_login_time();
    });
    if (sorted.size() > kMostShown) sorted.resize(kMostShown);
    return sorted;
}

void MyDeviceLayer::onList(int code, ptc::device_list::response* response) {
    // A failed transfer or a refusal keeps the rows shown.
    if (code != 0 || !response || response->ret() != 0) return;
    const std::vector<ptc::devices_entity> devices = newestFirst(response->devices());
    list->removeAllItems();
    list->pushBackCustomItem(spacer());
    for (size_t i = 0; i < devices.size(); ++i) {
        MyDeviceItem* row = MyDeviceItem::create(devices[i], i + 1 < devices.size());
        if (!row) continue;
        list->pushBackCustomItem(row);
        if (i == 0) FocusManager::setFocus(row);
    }
    list->pushBackCustomItem(spacer());
    list->requestDoLayout();
    list->doLayout();
    list->jumpToTop();
}

std::vector<MyDeviceItem*> MyDeviceLayer::getItems() const {
    std::vector<MyDeviceItem*> rows;
    for (cocos2d::ui::Widget* item : list->getItems()) {
        if (auto* row = dynamic_cast<MyDeviceItem*>(item)) rows.push_back(row);
    }
    return rows;
}
