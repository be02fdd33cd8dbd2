// The picture guide shown over the ninja store on the first visit.
#pragma once

#include "ninja/PictureGuideDialog.h"

class FirestEnterNinjaStoreDialog : public PictureGuideDialog {
public:
    static FirestEnterNinjaStoreDialog* create();

protected:
    friend struct CreateNodeAccess;
    FirestEnterNinjaStoreDialog()
        : PictureGuideDialog("image/firest_enter_ninja_store_1.png", "image/firest_enter_ninja_store_2.png") {}
};
