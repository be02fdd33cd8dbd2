// One privilege banner of the VIP privileges page: a picture in the
// rectangle the server gave it inside its column, a placeholder sized to
// the banner until the picture has come, and a focus frame that brings the
// banner and its column to the front while it is focused or pressed.
#pragma once

#include <string>

#include "api/records/calls_shop.h"
#include "ui/AnyImageView.h"

class VipPremissionBanelItem : public AnyImageView {
public:
    static constexpr int kTagPlaceholder = 9001;
    static constexpr int kTagFocusFrame = 0;
    static constexpr int kTagRedDot = 101;
    static constexpr int kTagMark = 102;

    // The placeholder frame for a banner of this size.
    static const char* placeholderFrame(int width, int height);
    // Whether a picture address names a remote picture ("http" in any case).
    static bool isRemote(const std::string& address);
    // Whether a server-given local name may be loaded: a relative resource
    // name that does not climb out of the resource folder.
    static bool isSafeResourceName(const std::string& name);

    ~VipPremissionBanelItem() override;
    bool init() override;

    virtual void loadPicture() = 0;
    virtual bool hasMark();

    const ptc::vip_permission_banel_entity& getBanner() const { return banner; }

protected:
    explicit VipPremissionBanelItem(const ptc::vip_permission_banel_entity& record);

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void bringToFront(bool front);

    ptc::vip_permission_banel_entity banner;
};

class VipPremissionImageViewItem : public VipPremissionBanelItem {
public:
    static VipPremissionImageViewItem* create(const ptc::vip_permission_banel_entity& record);

    void loadPicture() override;

protected:
    friend struct CreateNodeAccess;
    explicit VipPremissionImageViewItem(const ptc::vip_permission_banel_entity& record)
        : VipPremissionBanelItem(record) {}
};
