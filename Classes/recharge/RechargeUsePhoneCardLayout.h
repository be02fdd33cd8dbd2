// The phone recharge card panel of the recharge page: a tab per operator
// (China Mobile, China Unicom, China Telecom), a page of card values per
// channel the web API lists, and two lines of tips. Tab i and page i belong
// together by position. The list is asked for once, when the panel is
// built; a panel that has gone by the time it comes hears nothing of it.
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_orders.h"
#include "core/CreateNode.h"
#include "ui/UIPageView.h"
#include "ui/WidgetsForward.h"

class HttpGet;
namespace cocos2d {
namespace extension {
class TableView;
}
}  // namespace cocos2d

class RechargeUsePhoneCardLayout : public cocos2d::Layer {
public:
    static constexpr int kTabs = 3;

    static RechargeUsePhoneCardLayout* create(cocos2d::extension::TableView* methodList);
    ~RechargeUsePhoneCardLayout() override;

    bool init() override;
    // The row of the phone-card method in the list (wherever the server put
    // it), where the panel's left edge leads.
    void setMethodRow(int row);
    int getMethodRow() const { return methodRow; }
    // Gives the focus to the China Mobile tab and shows it.
    bool focusFirstTab();
    // 0, 1 or 2; any other index changes nothing.
    void setSelectTab(int index);
    int getSelectedTab() const { return selectedTab; }

    cocos2d::ui::PageView* getPageView() const { return pageView; }
    cocos2d::ui::Button* getTab(int index) const;
    cocos2d::ui::ImageView* getOperatorIcon(int index) const;
    const std::vector<ptc::pay_channel_entity>& getChannels() const { return channels; }
    bool isListLoading() const { return listHttp != nullptr; }

private:
    friend struct ::CreateNodeAccess;
    explicit RechargeUsePhoneCardLayout(cocos2d::extension::TableView* list) : methodList(list) {}
    // The pieces that init builds.
    void addTips();
    void addOperatorTabs();

    void onPageViewEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type);
    void onPhoneCardListResult(int code, ptc::get_phonecard_paytype_list::response* answer);
    void showTab(int index);
    void linkLeft();

    cocos2d::extension::TableView* methodList = nullptr;
    int methodRow = 0;
    std::vector<ptc::pay_channel_entity> channels;
    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::Button* tabs[kTabs] = {};
    cocos2d::ui::ImageView* icons[kTabs] = {};
    int selectedTab = 0;
    ptc::get_phonecard_paytype_list::request request;
    HttpGet* listHttp = nullptr;
};
