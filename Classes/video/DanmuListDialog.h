// Placeholder: the side panel that lists a video's bullet comments; an empty dialog until its issue builds it.
#pragma once

#include <vector>

#include "api/records/account.h"
#include "ui/Dialog.h"

class DanmuListDialog : public Dialog {
public:
    static DanmuListDialog* create(std::vector<ptc::userinfo>* list, int videoId, bool isFight);

protected:
    DanmuListDialog() : Dialog(nullptr) {}
};
