// The VIP privileges page: the account id and the state of both
// memberships on the left with the buy button and one button per tier
// (SVIP above VIP); on the right the tier's privilege banners, loaded the
// first time the tier is shown. Back from the banners returns to the tier
// button; leaving can first show the server's advert for users without
// SVIP.
#pragma once

#include <vector>

#include "api/records/account.h"
#include "api/records/calls_shop.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class BuyVipDetailLayer;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

class BuyVipScene : public ZervaScene {
public:
    static constexpr const char* kSvipDetailPicture = "image/buyvip_scene_svip_detail_bk.png";
    static constexpr const char* kVipDetailPicture = "image/buyvip_scene_vip_detail_bk.png";
    // Left of this (world x) the focus is in the left column.
    static constexpr float kRightAreaLeft = 460;

    static BuyVipScene* create();
    // The id has no effect: the page shows the same at any offer.
    static BuyVipScene* create(int id);

    ~BuyVipScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Asks for one tier's banners behind a waiting dialog; focusAfter moves
    // the focus into them once they are shown.
    void loadPermissions(bool svip, bool focusAfter);
    void refreshVipState();
    // Back from the banners: the focus goes to the tier first.
    bool returnToColumn();
    void onBack();

    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Button* getSvipButton() const { return svipButton; }
    cocos2d::ui::Button* getVipButton() const { return vipButton; }
    BuyVipDetailLayer* getSvipLayer() const { return svipLayer; }
    BuyVipDetailLayer* getVipLayer() const { return vipLayer; }
    cocos2d::ui::ImageView* getDetailBackground() const { return detailBackground; }
    const std::string& getDetailPicture() const { return detailPicture; }
    cocos2d::ui::RichText* getSvipLine() const { return svipLine; }
    cocos2d::ui::RichText* getVipLine() const { return vipLine; }
    cocos2d::ui::RichText* getUserIdLine() const { return userIdLine; }
    cocos2d::ui::Widget* getBackFocusTarget() const { return backFocusTarget; }
    bool isListeningToLobby() const { return lobbyListener != nullptr; }

private:
    friend struct CreateNodeAccess;
    BuyVipScene() = default;
    // The pieces that init builds.
    void addTierButtons();
    void showTierOrLoad(bool svip, bool focusAfter);
    void addStateLines();

    void onPermissionsLoaded(bool svip, bool focusAfter, const ptc::GetVipPermissionBanelList::response& answer);
    void showTier(bool svip, bool focusAfter);
    void setDetailPicture(const char* picture);

    cocos2d::ui::Widget* backFocusTarget = nullptr;
    ptc::balance_action_entity popup;
    cocos2d::EventListenerCustom* lobbyListener = nullptr;
    cocos2d::ui::ImageView* detailBackground = nullptr;
    std::string detailPicture;
    cocos2d::ui::Button* buyButton = nullptr;
    cocos2d::ui::Button* svipButton = nullptr;
    cocos2d::ui::Button* vipButton = nullptr;
    cocos2d::ui::RichText* svipLine = nullptr;
    cocos2d::ui::RichText* vipLine = nullptr;
    cocos2d::ui::RichText* userIdLine = nullptr;
    cocos2d::ui::RichElementText* userIdLabel = nullptr;
    cocos2d::ui::RichElementText* userIdValue = nullptr;
    cocos2d::ui::RichElementText* svipLabel = nullptr;
    cocos2d::ui::RichElementText* vipLabel = nullptr;
    cocos2d::ui::RichElementText* svipValue = nullptr;
    cocos2d::ui::RichElementText* vipValue = nullptr;
    std::vector<ptc::vip_permission_module_entity> svipModules;
    std::vector<ptc::vip_permission_module_entity> vipModules;
    BuyVipDetailLayer* svipLayer = nullptr;
    BuyVipDetailLayer* vipLayer = nullptr;
    // The tier button that took the focus last and still holds it.
    cocos2d::ui::Widget* focusedTierButton = nullptr;
};
