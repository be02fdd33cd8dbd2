#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"

namespace cocos2d {
namespace ui {

class ImageView;

// The picture guide of the first entry into the controller editor: full
// pictures one after another, each advanced by a tap, closing after the
// last. Two pages in game (twoPages 1), three on the editor page.
class FirstEnterVGCDialog : public ::Dialog {
public:
    static FirstEnterVGCDialog* create(int twoPages);

    bool init() override;

    // The pages in showing order; the third only with twoPages 0.
    ImageView* getPage(size_t index) const { return index < pageCount ? pages[index] : nullptr; }
    size_t getPageCount() const { return pageCount; }

protected:
    friend struct ::CreateNodeAccess;
    explicit FirstEnterVGCDialog(int twoPages) : ::Dialog(nullptr), twoPages(twoPages) {}

    void turn(size_t from);

    int twoPages;
    ImageView* pages[3] = {nullptr, nullptr, nullptr};
    size_t pageCount = 0;
    bool closing = false;
};

} // namespace ui
} // namespace cocos2d
