// A two-page picture guide shown over a page on the user's first visit: a
// click (or confirm) on the first picture shows the second, one on the
// second closes the guide; B closes it from either picture.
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
    std::string firstPicture;
    std::string secondPicture;
    cocos2d::ui::ImageView* firstPage = nullptr;
    cocos2d::ui::ImageView* secondPage = nullptr;
};
