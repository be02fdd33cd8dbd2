// The picture guide shown over the my-ninjas page on the first visit.
#pragma once

#include "ninja/PictureGuideDialog.h"

class FirestEnterMyNinjaDialog : public PictureGuideDialog {
public:
    static FirestEnterMyNinjaDialog* create();

protected:
    friend struct CreateNodeAccess;
    FirestEnterMyNinjaDialog()
        : PictureGuideDialog("image/firest_enter_myninja_1.png", "image/firest_enter_myninja_2.png") {}
};
