// The confirm and again buttons of a result panel: the server decides their
// look, a normal and a focus picture downloaded through the image cache. The
// button takes its normal picture's size; until then it is an invisible
// 2 x 2 area.
#pragma once

#include <functional>
#include <string>

#include "core/CreateNode.h"
#include "ninja/NinjaStoreButtonPictures.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class NinjaStoreTurnButton : public cocos2d::ui::Layout {
public:
    static constexpr int kButtonTag = 1005;

    static NinjaStoreTurnButton* create(const std::string& normalUrl, const std::string& focusUrl);
    bool init() override;

    // Installed on the clickable part (replacing an earlier one).
    void setClickCallback(std::function<void(cocos2d::Ref*)> callback);
    cocos2d::ui::Button* getButton() const;

protected:
    friend struct ::CreateNodeAccess;
    NinjaStoreTurnButton(const std::string& normalUrl, const std::string& focusUrl)
        : normalUrl(normalUrl), focusUrl(focusUrl) {}

private:
    std::string normalUrl;
    std::string focusUrl;
    NinjaStoreButtonPictures pictures;
};
