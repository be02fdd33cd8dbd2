#pragma once

#include <string>

#include "api/records/calls_social.h"
#include "api/records/gameinfo.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class FeedBackButton;
class HeadFileUpload;
class LoadingDialog;
class PopListDialog;
class TextInput;

// The feedback page: a type from the service's list, the text (at least
// 10 UTF-16 units), a contact and at most one picture, sent as one
// multipart POST. The picture passes PictureFileCheck before the page keeps
// it; the page holds a private copy, and what goes out is a fresh checked
// copy of it, deleted when the answer has come. A successful answer empties
// the form and brings back the service's preselected type.
class AdviseScene : public ZervaScene {
public:
    static constexpr const char* kPictureEvent = "set_feedback_pic_action";
    static constexpr int kMinContentUnits = 10;
    static constexpr long kDefaultUploadTimeoutMs = 60000;

    static AdviseScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onSubmit();
    void sendFeedBack();
    void onFeedBackSent(int code, const std::string& body);
    void onFeedBackTypes(int code, const std::string& body, ptc::GetFeedBackList::response* response);
    void showTypeList();
    void onTypeChosen(const ptc::hint_entity& type);
    void onPictureChosen(const std::string& path);
    void clearPicture();

    // The time limit of the upload (tests shorten it); a stalled upload
    // ends with code 28.
    static void setUploadTimeoutMs(long milliseconds);
    static long uploadTimeoutMs();

    TextInput* getContentInput() const { return contentInput; }
    TextInput* getContactInput() const { return contactInput; }
    FeedBackButton* getTypeButton() const { return typeButton; }
    PopListDialog* getTypeListDialog() const { return typeListDialog; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Button* getSelectPictureButton() const { return selectPictureButton; }
    cocos2d::ui::Button* getClearPictureButton() const { return clearPictureButton; }
    cocos2d::ui::ImageView* getPreview() const { return preview; }
    const std::string& getPicturePath() const { return picturePath; }
    const ptc::hint_entity& getSelectedType() const { return selectedType; }
    const ptc::hint_entity& getDefaultType() const { return defaultType; }
    bool isSending() const { return upload != nullptr; }
    // The address of the last upload, as it was sent.
    const std::string& getLastUploadUrl() const { return lastUploadUrl; }

protected:
    friend struct CreateNodeAccess;
    AdviseScene();
    ~AdviseScene() override;

private:
    void addBackdrop(const cocos2d::Size& visible);
    void addPictureChoice();
    void requestTypes();
    void closeLoading();
    void endUpload();

    cocos2d::ui::ImageView* logoView = nullptr;
    cocos2d::ui::ImageView* preview = nullptr;
    cocos2d::ui::Button* selectPictureButton = nullptr;
    cocos2d::ui::Button* clearPictureButton = nullptr;
    std::string picturePath;
    TextInput* contentInput = nullptr;
    TextInput* contactInput = nullptr;
    PopListDialog* typeListDialog = nullptr;  // retained once the list has come
    FeedBackButton* typeButton = nullptr;
    ptc::hint_entity selectedType;
    ptc::hint_entity defaultType;

    cocos2d::ui::Button* submitButton = nullptr;
    HeadFileUpload* upload = nullptr;     // retained while it runs
    std::string uploadCopy;               // the copy it sends, deleted after the answer
    LoadingDialog* loading = nullptr;     // retained while shown
    std::string lastUploadUrl;
};
