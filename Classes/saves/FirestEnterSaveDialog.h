#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The two-page picture guide of the save page: a click (A) turns to the
// second page, then closes it; B closes it from either page.
class FirestEnterSaveDialog : public Dialog {
public:
    static constexpr const char* kFirstPage = "image/firest_enter_save_1.png";
    static constexpr const char* kSecondPage = "image/firest_enter_save_2.png";

    // Over the parent (null: the running scene); the save page passes itself,
    // so the guide goes with the page.
    static FirestEnterSaveDialog* create(cocos2d::Node* parent = nullptr);
    bool init() override;

    cocos2d::ui::ImageView* getFirstPage() const { return firstPage; }
    cocos2d::ui::ImageView* getSecondPage() const { return secondPage; }

protected:
    // A guide of the same two-page kind with other pictures.
    friend struct ::CreateNodeAccess;
    FirestEnterSaveDialog(cocos2d::Node* parent, const char* firstPicture, const char* secondPicture)
        : Dialog(parent), firstPicture(firstPicture), secondPicture(secondPicture) {}

private:
    explicit FirestEnterSaveDialog(cocos2d::Node* parent) : FirestEnterSaveDialog(parent, kFirstPage, kSecondPage) {}

    const char* firstPicture;
    const char* secondPicture;
    cocos2d::ui::ImageView* firstPage = nullptr;
    cocos2d::ui::ImageView* secondPage = nullptr;
};
