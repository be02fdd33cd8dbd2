// The VIP privilege pages: a list of one picture row per privilege on the
// left, and on the right the page of the focused row, its picture and the
// host it lives on. The pages themselves are server web pages; there is no
// browser engine in the window, so a row's click (or A) opens its page in
// the system browser. The buy button opens the VIP purchase dialog and
// leaves.
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_shop.h"

class AnyImageView;
namespace cocos2d {
namespace ui {
class Button;
class Layout;
class ListView;
class Text;
class Widget;
}  // namespace ui
}  // namespace cocos2d

class VipPrerogativeLayer : public cocos2d::Layer {
public:
    // How long the focus rests on a row before the right side follows it.
    static constexpr float kFocusRestSeconds = 0.8f;
    static constexpr float kListHeight = 818;

    // initialPageId: the page to preselect (-1: none).
    static VipPrerogativeLayer* create(int initialPageId);

    ~VipPrerogativeLayer() override;
    bool init() override;

    void loadPages();
    void showPendingPage(float elapsed);

    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Widget* getFocusItem() const { return focusItem; }
    int getCurrentIndex() const { return currentIndex; }
    const std::vector<ptc::vip_page_info_entity>& getPages() const { return pages; }
    const ptc::vip_page_info_entity& getCurrentPage() const { return currentPage; }
    const ptc::vip_page_info_entity& getPendingPage() const { return pendingPage; }
    // The page the right side shows.
    const ptc::vip_page_info_entity& getShownPage() const { return shownPage; }
    AnyImageView* getPagePicture() const { return pagePicture; }
    cocos2d::ui::Text* getPageHost() const { return pageHost; }
    // The list's scroll towards the preselected row, in percent (-1: none).
    float getPreselectScrollPercent() const { return preselectScrollPercent; }

private:
    explicit VipPrerogativeLayer(int pageId) : initialPageId(pageId) {}

    void onPagesLoaded(const ptc::GetVipPermissionList::response& answer);
    void showPage(const ptc::vip_page_info_entity& page);
    void openPage(const ptc::vip_page_info_entity& page);

    int initialPageId = -1;
    ptc::vip_page_info_entity currentPage;
    ptc::vip_page_info_entity pendingPage;
    ptc::vip_page_info_entity shownPage;
    cocos2d::ui::Widget* focusItem = nullptr;
    int currentIndex = 0;
    cocos2d::ui::Layout* pagePanel = nullptr;
    AnyImageView* pagePicture = nullptr;
    cocos2d::ui::Text* pageHost = nullptr;
    std::vector<ptc::vip_page_info_entity> pages;
    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    float preselectScrollPercent = -1;
};
