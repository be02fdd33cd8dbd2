// The ninja card: one ninja with one of its skins, its picture on the
// background of its star level, a column of stars and, in the normal size,
// the badge of its owned skins, the level-up mark and the pieces of a ninja
// not yet owned. The owner handles the clicks.
#pragma once

#include <string>

#include "api/records/ninja.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

class NinjaListItemLayout : public cocos2d::ui::Layout {
public:
    static NinjaListItemLayout* create();
    static NinjaListItemLayout* create(bool small, bool showUpgradeMark);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    // skinIndex -1: the ninja's default skin. An index outside the skins
    // shows the default skin too.
    void setNinja(ptc::ninja_entity ninja, int skinIndex);
    void setNinja(ptc::ninja_entity ninja, bool greyWhenNotOwned);
    ptc::ninja_entity getNinja() const { return ninja; }
    // The ninja with only the shown skin, as the skin's buyer hands it on.
    ptc::ninja_entity getNinjaWithSelectedSkin() const;
    const ptc::ninja_skin_entity& getSelectedSkin() const { return selectedSkin; }

    void setSelected(bool selected);
    void setPortraitBackground(const std::string& file);
    void setPortrait(const std::string& path, cocos2d::ui::Widget::TextureResType type);

    cocos2d::ui::ImageView* getFrame() const { return frame; }
    cocos2d::ui::ImageView* getPortraitBackground() const { return portraitBackground; }
    AnyImageView* getPortrait() const { return portrait; }
    cocos2d::ui::Layout* getStarBox() const { return starBox; }
    cocos2d::ui::ImageView* getSkinCountBadge() const { return skinCountBadge; }
    cocos2d::ui::ImageView* getSelectMark() const { return selectMark; }
    cocos2d::ui::ImageView* getUpgradeMark() const { return upgradeMark; }
    cocos2d::ui::ImageView* getPiecesIcon() const { return piecesIcon; }
    cocos2d::LabelAtlas* getPiecesNumber() const { return piecesNumber; }
    bool isSmall() const { return small; }
    // Whether the loaded picture was greyed (a ninja not yet owned).
    bool isPortraitGrey() const { return portraitGrey; }

    static constexpr float kStarScale = 0.734f;
    static constexpr float kSmallStarScale = 0.659f;
    static constexpr float kStarPitch = 26;

protected:
    friend struct ::CreateNodeAccess;
    NinjaListItemLayout(bool small, bool showUpgradeMark) : small(small), showUpgradeMark(showUpgradeMark) {}

private:
    void showFramePicture(bool pressed);

    bool greyWhenNotOwned = true;
    bool small = false;
    bool showUpgradeMark = false;
    bool portraitGrey = false;
    ptc::ninja_entity ninja;
    ptc::ninja_skin_entity selectedSkin;
    cocos2d::ui::ImageView* frame = nullptr;
    cocos2d::ui::ImageView* portraitBackground = nullptr;
    AnyImageView* portrait = nullptr;
    cocos2d::ui::Layout* starBox = nullptr;
    cocos2d::ui::ImageView* skinCountBadge = nullptr;
    cocos2d::ui::ImageView* selectMark = nullptr;
    cocos2d::ui::ImageView* upgradeMark = nullptr;
    cocos2d::ui::ImageView* piecesIcon = nullptr;
    cocos2d::LabelAtlas* piecesNumber = nullptr;
};
