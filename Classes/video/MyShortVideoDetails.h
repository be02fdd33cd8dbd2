// The selected video's details on "my short videos": over the preview its
// game (or selection) name with the top icon; under it, on the name bar, the
// record time on the left and on the right either the quick-save video's
// expiry or the selection video's thumbs and plays.
#pragma once

#include "api/records/media.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class MyShortVideoDetails {
public:
    // The bar under the preview; built before the player, which covers its top.
    void buildRow(cocos2d::Node* page);
    // The name over the preview.
    void buildName(cocos2d::Node* page);

    // Empty, with the selection's counts hidden.
    void clear();
    void showQuick(const ptc::MyShortGameVideo& video);
    // A selection video: its thumbs and plays, right-aligned before the count.
    void showSelection(const ptc::MyShortGameVideo& video);
    void setName(const std::string& name);
    void placeTopIcon();
    // The thumbs icon, the play count and its icon: a selection video's.
    void showSelectionCounts(bool shown);
    void hideThumbIcon();

    cocos2d::ui::Text* getGameNameText() const { return gameNameText; }
    cocos2d::ui::Text* getExpireText() const { return expireText; }
    cocos2d::ui::ImageView* getTopIcon() const { return topIcon; }

private:
    cocos2d::ui::Text* recordTimeText = nullptr;
    cocos2d::ui::ImageView* thumbIcon = nullptr;
    cocos2d::ui::Text* playCountText = nullptr;
    cocos2d::ui::ImageView* watchIcon = nullptr;
    cocos2d::ui::Text* expireText = nullptr;
    cocos2d::ui::Text* gameNameText = nullptr;
    cocos2d::ui::ImageView* topIcon = nullptr;
};
