#pragma once

#include <string>

#include "api/records/gameinfo.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace feedback_parts {
// A nine-slice frame of the sheet with caps of 8 on each side, centred in
// and sized to `size`; null when the frame is missing.
cocos2d::ui::Scale9Sprite* insetFrame(const std::string& frame, const cocos2d::Size& size);
}  // namespace feedback_parts

// One row of the feedback type list: the type's text, highlighted while
// pressed or focused.
class FeedBackInfoListItem : public cocos2d::ui::Layout {
public:
    static FeedBackInfoListItem* create();
    ~FeedBackInfoListItem() override;

    bool init() override;
    void setData(ptc::hint_entity type);

    const ptc::hint_entity& getType() const { return type; }
    cocos2d::ui::Text* getLabel() const { return label; }
    cocos2d::ui::Scale9Sprite* getHighlight() const { return highlight; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    FeedBackInfoListItem();

    ptc::hint_entity type;
    cocos2d::ui::Text* label = nullptr;
    cocos2d::ui::Scale9Sprite* highlight = nullptr;
};
