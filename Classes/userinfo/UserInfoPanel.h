// What every panel of the account page does: it builds its widgets into its
// frame node, shows MyUser's values again on a refresh, and wears the
// built-in look or a skin's colours, its frame picture hidden under a
// skin's page background. The page holds one of each and asks them all.
#pragma once

#include "api/records/all.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class UserInfoPanel {
public:
    virtual ~UserInfoPanel() = default;
    virtual void build(cocos2d::Node* panel) = 0;
    virtual void refresh() = 0;
    virtual void showDefaultLook() = 0;
    virtual void showSkinLook(const ptc::skin_color_entity& colours) = 0;
    virtual void showFrame(bool shown) = 0;
};

// A panel and the widgets it keeps, for the page's readers.
template <class Widgets>
class UserInfoPanelOf : public UserInfoPanel {
public:
    const Widgets& widgets() const { return ui; }

protected:
    Widgets ui;
};
