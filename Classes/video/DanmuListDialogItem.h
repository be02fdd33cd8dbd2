#pragma once

#include "api/records/account.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class ClippingNode;
}  // namespace cocos2d

// One bullet comment of the comment list: the author's round avatar over a
// head background of his membership, his title frame, nickname, VIP or SVIP
// icon and the comment. A comment of fewer than 15 UTF-16 units gets a
// 122-high row, a longer one 169.
class DanmuListDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 713;
    static constexpr float kShortHeight = 122;
    static constexpr float kLongHeight = 169;
    static constexpr size_t kShortUnits = 15;

    static DanmuListDialogItem* create();
    // The row height of a comment text.
    static float heightFor(const std::string& text);

    bool init() override;
    void setData(ptc::userinfo record);
    const ptc::userinfo& getRecord() const { return record; }

    cocos2d::ui::ImageView* getHeadBackground() const { return headBackground; }
    cocos2d::ClippingNode* getClip() const { return clipNode; }
    AnyImageView* getTitleFrame() const { return titleFrame; }
    cocos2d::ui::ImageView* getMemberIcon() const { return memberIcon; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Text* getMessageText() const { return messageText; }
    cocos2d::ui::ImageView* getSelectedBackground() const { return selectedBackground; }
    // The frame the head background shows.
    const std::string& getHeadFrame() const { return headFrame; }
    const std::string& getMemberFrame() const { return memberFrame; }
    const std::string& getTitleAddress() const { return titleAddress; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    DanmuListDialogItem() = default;
    void layOut(bool shortRow);

    ptc::userinfo record;
    cocos2d::ClippingNode* clipNode = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* titleFrame = nullptr;
    cocos2d::ui::ImageView* headBackground = nullptr;
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* selectedBackground = nullptr;
    cocos2d::ui::ImageView* memberIcon = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Text* messageText = nullptr;
    std::string headFrame;
    std::string memberFrame;
    std::string titleAddress;
};
