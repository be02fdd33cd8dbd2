// One cell of the user's short video lists: a quick-save or selection video
// with its cover and name, or one of the two placeholder entries (the arena
// videos entry, the buy-a-position entry).
#pragma once

#include "api/records/media.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class LabelFadeout;

namespace short_video {

// The markers the placeholder entries carry in id, account_id and game_id.
constexpr int kArenaMarker = -2;
constexpr int kBuyPositionMarker = -1;
// The two lists.
constexpr int kQuickList = 0;
constexpr int kSelectionList = 1;

// A real video: id, account_id and game_id all at least 1.
bool isRealVideo(const ptc::MyShortGameVideo& video);
bool isArenaPlaceholder(const ptc::MyShortGameVideo& video);
// The placeholder entry of the marker.
ptc::MyShortGameVideo placeholder(int marker);

}  // namespace short_video

class ShortVideoListItem : public cocos2d::ui::Layout {
public:
    static constexpr const char* kPlayIcon = "video_play_icon.png";
    static constexpr const char* kPauseIcon = "video_pause_icon.png";

    static ShortVideoListItem* create(int listType);

    bool init() override;
    // The entry shown (an element of the list layer's entries) and the kind
    // of list; a null entry only clears the pointer.
    void setVideo(ptc::MyShortGameVideo* entry, int type);
    void setPosition(const cocos2d::Vec2& position) override;

    ptc::MyShortGameVideo* getVideo() const { return video; }
    int getListType() const { return listType; }
    cocos2d::ui::ImageView* getCellPlayIcon() const { return cellPlayIcon; }
    cocos2d::ui::Text* getConvertText() const { return convertText; }
    AnyImageView* getCoverImage() const { return coverImage; }
    LabelFadeout* getNameLabel() const { return nameLabel; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    explicit ShortVideoListItem(int type) : listType(type) {}

    ptc::MyShortGameVideo* video = nullptr;
    int listType;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    AnyImageView* coverImage = nullptr;
    cocos2d::ui::ImageView* nameBar = nullptr;
    LabelFadeout* nameLabel = nullptr;
    cocos2d::ui::ImageView* cellPlayIcon = nullptr;
    cocos2d::ui::ImageView* convertMask = nullptr;
    cocos2d::ui::Text* convertText = nullptr;
};
