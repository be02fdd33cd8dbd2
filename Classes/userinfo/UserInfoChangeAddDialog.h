/*
 * Declares a dialog that gathers an address over several pages and submits it at the end. Its
 * state has three layers: the fixed server answer in config, the filtered lists that back the
 * pickers, and the values copied out of the widgets as the user moves forward. The show methods
 * open a page, the on...Next methods check input before opening the following one, and the getters
 * expose the widgets, which exist once init has run.
 */
#pragma once

#include <string>
#include <vector>

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"
#include "userinfo/EditDialogFrame.h"

class TextInput;
namespace cocos2d {
class Event;
}  // namespace cocos2d
namespace cocos2d {
namespace ui {
class VerticalGallery;
}  // namespace ui
}  // namespace cocos2d

// The shipping address in five pages of three steps: consignee and phone
// (step 1); province and city, area, and the detail address (step 2); the
// whole read back (step 3). Submit stores it behind a waiting dialog. The
// opener hands in the server's answer with the stored address and the
// region lists; the dialog fetches nothing and keeps nothing on the client.
class UserInfoChangeAddDialog : public Dialog {
public:
    // Name and detail travel in the request's URL.
    static constexpr size_t kMaxNameUnits = 20;
    // Counted in UTF-16 units, used both as the input's limit and as the final cut before sending.
    static constexpr size_t kMaxDetailUnits = 120;

    // Takes the answer by value and moves it into the dialog, so the caller's copy need not
    // outlive the call.
    static UserInfoChangeAddDialog* create(cocos2d::Node* parent, ptc::getAddressConfig::response config);
    ~UserInfoChangeAddDialog() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showContactPage();
    void onContactNext();
    void showRegionPage();
    void onRegionNext();
    void showAreaPage();
    void showDetailPage();
    void onDetailNext();
    void showConfirmPage();
    void onSubmit();
    // Takes the event so that it can stop it; a null event is accepted.
    void onBack(cocos2d::Event* event);
    void moveSelectionUp();
    void moveSelectionDown();

    // Exactly 11 ASCII digits.
    static bool isPhoneNumber(const std::string& text);

    cocos2d::ui::Layout* getContactPage() const { return contactPage; }
    cocos2d::ui::Layout* getRegionPage() const { return regionPage; }
    cocos2d::ui::Layout* getAreaPage() const { return areaPage; }
    cocos2d::ui::Layout* getDetailPage() const { return detailPage; }
    cocos2d::ui::Layout* getConfirmPage() const { return confirmPage; }
    TextInput* getNameInput() const { return nameInput; }
    TextInput* getPhoneInput() const { return phoneInput; }
    TextInput* getDetailInput() const { return detailInput; }
    cocos2d::ui::VerticalGallery* getProvincePicker() const { return provincePicker; }
    cocos2d::ui::VerticalGallery* getCityPicker() const { return cityPicker; }
    cocos2d::ui::VerticalGallery* getAreaPicker() const { return areaPicker; }
    cocos2d::ui::Button* getProvinceFrame() const { return provinceFrame; }
    cocos2d::ui::Button* getCityFrame() const { return cityFrame; }
    cocos2d::ui::Button* getAreaFrame() const { return areaFrame; }
    cocos2d::ui::Button* getContactNext() const { return contactNext; }
    cocos2d::ui::Button* getRegionNext() const { return regionNext; }
    cocos2d::ui::Button* getAreaNext() const { return areaNext; }
    cocos2d::ui::Button* getDetailNext() const { return detailNext; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Text* getRegionLine() const { return regionLine; }
    cocos2d::ui::Text* getNameValue() const { return nameValue; }
    cocos2d::ui::Text* getPhoneValue() const { return phoneValue; }
    cocos2d::ui::Text* getAddressValue() const { return addressValue; }
    const edit_dialog::StepRow& getSteps() const { return steps; }
    // The record at the picker's selection (an empty one with none).
    ptc::province_entity selectedProvince() const;
    // Looks in the filtered cities, so the result belongs to the province the list was last filled
    // for.
    ptc::city_entity selectedCity() const;
    // Gives an empty record until showAreaPage has filled the areas.
    ptc::area_entity selectedArea() const;

private:
    // The constructor is private, so construction goes through createNode, which create calls.
    friend struct CreateNodeAccess;
    UserInfoChangeAddDialog(cocos2d::Node* parent, ptc::getAddressConfig::response response)
        : Dialog(parent), config(std::move(response)) {}

    void buildContactPage(cocos2d::Node* panel);
    void buildRegionPage(cocos2d::Node* panel);
    void buildAreaPage(cocos2d::Node* panel);
    void buildDetailPage(cocos2d::Node* panel);
    void buildConfirmPage(cocos2d::Node* panel);
    void showOnly(cocos2d::ui::Layout* page, int step);
    void setPageListeners(bool on);
    void onProvinceChanged();
    void fillCities(const ptc::province_entity& province);
    void onSaveResult(int code, ptc::SaveAddressConfig::response* response);

    // Never changed after construction; the stored address in it is still read when the area page
    // opens.
    const ptc::getAddressConfig::response config;
    // Set by the picker callbacks and never reset: once true, the stored area is no longer
    // preselected.
    bool changed = false;
    edit_dialog::StepRow steps;
    cocos2d::ui::Layout* contactPage = nullptr;
    TextInput* nameInput = nullptr;
    TextInput* phoneInput = nullptr;
    cocos2d::ui::Button* contactNext = nullptr;
    // The cities of the selected province and, below, the areas of the chosen city. Picker items
    // hold indexes into these lists, so list and picker must be refilled together.
    std::vector<ptc::city_entity> cities;
    std::vector<ptc::area_entity> areas;
    cocos2d::ui::Layout* regionPage = nullptr;
    cocos2d::ui::Layout* areaPage = nullptr;
    cocos2d::ui::Layout* detailPage = nullptr;
    cocos2d::ui::VerticalGallery* provincePicker = nullptr;
    cocos2d::ui::Button* provinceFrame = nullptr;
    cocos2d::ui::VerticalGallery* cityPicker = nullptr;
    cocos2d::ui::Button* cityFrame = nullptr;
    cocos2d::ui::Button* regionNext = nullptr;
    // The checked input, copied on the way forward; submit reads these and not the input fields.
    std::string name;
    std::string phone;
    std::string detail;
    cocos2d::ui::Text* regionLine = nullptr;
    TextInput* detailInput = nullptr;
    cocos2d::ui::Button* detailNext = nullptr;
    cocos2d::ui::VerticalGallery* areaPicker = nullptr;
    cocos2d::ui::Button* areaFrame = nullptr;
    cocos2d::ui::Button* areaNext = nullptr;
    // The province position the cities were last filled for, compared in onProvinceChanged to skip
    // needless refills.
    int lastProvincePosition = 0;
    // Snapshots taken when the area page opens (province, city) and when the detail page opens
    // (area).
    ptc::province_entity chosenProvince;
    ptc::city_entity chosenCity;
    ptc::area_entity chosenArea;
    cocos2d::ui::Layout* confirmPage = nullptr;
    cocos2d::ui::Text* nameValue = nullptr;
    cocos2d::ui::Text* phoneValue = nullptr;
    cocos2d::ui::Text* addressValue = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    // Retained by the dialog between onEnter and onExit, and null outside that time.
    cocos2d::EventListenerKeyboard* keyboard = nullptr;
    cocos2d::EventListenerController* controller = nullptr;
};
