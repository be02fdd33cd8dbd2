// The two-page picture guide shown over the my-ninjas page on the first
// visit: a click (or confirm) on the first page shows the second, one on the
// second closes it; B closes it from either page.
#pragma once

#include "ui/Dialog.h"

namespace cocos2d {
namespace ui {
class ImageView;
}
}  // namespace cocos2d

class FirestEnterMyNinjaDialog : public Dialog {
public:
    static FirestEnterMyNinjaDialog* create();
    bool init() override;

    cocos2d::ui::ImageView* getPage(int index) const { return index == 0 ? firstPage : secondPage; }

protected:
    FirestEnterMyNinjaDialog() : Dialog(nullptr) {}

private:
    cocos2d::ui::ImageView* firstPage = nullptr;
    cocos2d::ui::ImageView* secondPage = nullptr;
};
