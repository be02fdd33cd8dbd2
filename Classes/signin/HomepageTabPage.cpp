#include "signin/HomepageTabPage.h"

#include <new>

#include "core/NodeUtils.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabWidget.h"
#include "ui/UIImageView.h"

HomepageTabPage* HomepageTabPage::create(const ptc::homepage_tab_entity& tab) {
    auto* page = new (std::nothrow) HomepageTabPage(tab);
    if (page && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool HomepageTabPage::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setItemsMargin(10);
    setPullMargin(kSpacerSize);
    setScrollBarEnabled(false);
    setClippingEnabled(false);
    setBounceEnabled(true);
    addSpacer();
    const auto& modules = tab->module();
    for (size_t j = 0; j < modules.size(); ++j) {
        if (modules[j].has_show_after()) continue;
        HomepageTabModule* module = HomepageTabModule::create(modules[j]);
        if (!module) continue;
        if (j == 0) firstModule = module;
        if (j + 1 == modules.size()) lastModule = module;
        pushBackCustomItem(module);
    }
    addSpacer();
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) { onTouch(type); });
    return true;
}

void HomepageTabPage::addSpacer() {
    auto* spacer = cocos2d::ui::ImageView::create("general_empty.png", TextureResType::PLIST);
    spacer->ignoreContentAdaptWithSize(false);
    spacer->setContentSize(cocos2d::Size(kSpacerSize, kSpacerSize));
    pushBackCustomItem(spacer);
}

bool HomepageTabPage::canScrollBothWays(bool inclusive) const {
    if (!firstModule || !lastModule) return false;
    const WorldFrame first = NodeUtils::getWorldFrame(firstModule);
    const WorldFrame last = NodeUtils::getWorldFrame(lastModule);
    if (inclusive) return first.left <= 0 && last.right >= kScreenWidth;
    return first.left < 0 && last.right > kScreenWidth;
}

void HomepageTabPage::onTouch(TouchEventType type) {
    switch (type) {
    case TouchEventType::BEGAN:
        swipeStart = getTouchBeganPosition();
        swiping = false;
        break;
    case TouchEventType::MOVED:
        if (!swiping) {
            if (canScrollBothWays(true)) return;
            swipeStart = getTouchMovePosition();
            swiping = true;
        } else if (canScrollBothWays(false)) {
            swipeStart = getTouchBeganPosition();
            swiping = false;
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: {
        if (!swiping) return;
        const float dx = getTouchEndPosition().x - swipeStart.x;
        auto* widget = dynamic_cast<HomepageTabWidget*>(getParent());
        if (widget && dx > kSwipeDistance) widget->selectPreviousTab();
        if (widget && dx < -kSwipeDistance) widget->selectNextTab();
        swiping = false;
        break;
    }
    }
}
