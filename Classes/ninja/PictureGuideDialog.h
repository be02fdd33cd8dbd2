// A two-page picture guide shown over a page on the user's first visit: a
// click (or confirm) on the first picture shows the second, one on the
// second closes the guide. Its pictures ask for any key, so any key or
// gamepad button turns a page as well; Escape and B close the guide from
// either picture.
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class PictureGuideDialog : public Dialog {
public:
    bool init() override;

    cocos2d::ui::ImageView* getPage(int index) const { return index == 0 ? firstPage : secondPage; }

protected:
    PictureGuideDialog(std::string firstPicture, std::string secondPicture)
        : Dialog(nullptr), firstPicture(std::move(firstPicture)), secondPicture(std::move(secondPicture)) {}

private:
    // The first picture gives way to the second, the second closes the guide.
    void turnPage();
    // A stroke that is no confirm: the confirm keys turn the page through the
    // focused picture's click, before the dialog hears their release.
    void onStrokeEnded();

    std::string firstPicture;
    std::string secondPicture;
    cocos2d::ui::ImageView* firstPage = nullptr;
    cocos2d::ui::ImageView* secondPage = nullptr;
    // 0 and 1 the pictures, 2 closing.
    int page = 0;
    // The page when the stroke now ending began; -1: it began before the guide.
    int pageAtStroke = -1;
};
