#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"

namespace cocos2d {
namespace ui {
class Layout;
}
} // namespace cocos2d

// A dialog whose content is an empty container for choice items (drop-down
// lists); callers position their items.
class PopListDialog : public Dialog {
public:
    static PopListDialog* create(cocos2d::Node* parent);
    static PopListDialog* create(cocos2d::Node* parent, const cocos2d::Size& size);

    bool init() override;
    void setListSize(float width, float height);
    void addItem(cocos2d::Node* node);
    cocos2d::ui::Layout* getList() const { return list; }

protected:
    friend struct ::CreateNodeAccess;
    PopListDialog(cocos2d::Node* parent, const cocos2d::Size& size) : Dialog(parent), listSize(size) {}

private:
    cocos2d::Size listSize;
    cocos2d::ui::Layout* list = nullptr;
};
