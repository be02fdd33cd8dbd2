#pragma once

#include "saves/FirestEnterSaveDialog.h"

// The two-page guide that follows the user's first save purchase in the
// market, shown until it has been closed once.
class FirestBuySaveDialog : public FirestEnterSaveDialog {
public:
    static constexpr const char* kFirstPage = "image/firest_enter_savemarket_tips1.jpg";
    static constexpr const char* kSecondPage = "image/firest_enter_savemarket_tips2.jpg";

    static FirestBuySaveDialog* create();
    // A dismiss callback: shows the guide while it has never been closed,
    // and lets the closing dialog go.
    static bool showOnce(Dialog* closing);

private:
    friend struct CreateNodeAccess;
    FirestBuySaveDialog() : FirestEnterSaveDialog(nullptr, kFirstPage, kSecondPage) {}
};
