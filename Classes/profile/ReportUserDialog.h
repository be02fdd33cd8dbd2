#pragma once

#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class ReportUserItemLayout;
class TextInput;

// Reports a player: one of the service's reasons, or one the user types
// ("report_other_lab" switches to the field for good). The report goes out
// as a form POST with the chat evidence and the dialog closes at once; the
// service's "return_mes" is toasted when it comes.
class ReportUserDialog : public Dialog {
public:
    static constexpr int kMaxReasonLength = 100;

    static ReportUserDialog* create(cocos2d::Node* parent, int otherAccountId, std::string message);

    ~ReportUserDialog() override;
    bool init() override;
    void onEnter() override;

    void onItemClicked(ReportUserItemLayout* item);
    void showCustomPage();
    void onCancel();
    void onSubmit();

    int getAccountId() const { return otherAccountId; }
    const std::string& getEvidence() const { return message; }
    const std::vector<std::string>& getTitles() const { return titles; }
    cocos2d::ui::ListView* getList() const { return listView; }
    TextInput* getCustomInput() const { return customInput; }
    cocos2d::ui::Layout* getListPage() const { return listPage; }
    cocos2d::ui::Layout* getCustomPage() const { return customPage; }
    cocos2d::ui::Button* getOtherButton() const { return otherButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Text* getSubtitle() const { return subtitle; }

private:
    friend struct CreateNodeAccess;
    ReportUserDialog(cocos2d::Node* parent, int account, std::string evidence)
        : Dialog(parent), otherAccountId(account), message(std::move(evidence)) {}

    void requestTitles();
    void postReport();

    std::vector<std::string> titles;
    std::string reason;
    cocos2d::ui::ListView* listView = nullptr;
    TextInput* customInput = nullptr;
    cocos2d::ui::Layout* listPage = nullptr;
    cocos2d::ui::Layout* customPage = nullptr;
    cocos2d::ui::Button* otherButton = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    cocos2d::ui::Text* subtitle = nullptr;
    ReportUserItemLayout* selectedItem = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    int otherAccountId;
    std::string message;
};
