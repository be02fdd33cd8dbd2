// The layouts page on a pumped director, signed in against the test web
// API with the store loaded from it: the fixture of its suites.
#pragma once

#include "api_support/WebApiTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/ListViewItemLayout.h"
#include "vgc/SoftControllerManagementScene.h"
#include "vgc/VGCThumbnail.h"
#include "vgc/VirtualGameControllerCustomScene.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <string>
#include <vector>

namespace vgc_management_test {

using Store = CustomVirtualGameControllerManagement;
using webapitest::WebApiTestServer;

// Places and sizes are strings with fractions in them, not JSON numbers; the preview skips a
// control whose x is a number. The single button is enough to give the preview something to draw.
inline const char* const kLayout =
    R"({"vgc":{"bg":"","w":"1","h":"1","opacityPercent":"50"},"tip":{"x":"0","w":"0","h":"0"},"items":[)"
    R"({"type":"button","name":"a","normal":"a.png","press":"a.png","disable":"a.png","x":"0.5","y":"0.5","w":"0.1","h":"0.1"}]})";

// Builds the server's answer with the layouts in the given order. For the names A and B the inner
// document is {"data":[{"A":...},{"B":...}]}, one single-key object for each name with the same
// layout under both. `text` has to be valid JSON.
inline std::string layoutsAnswer(const std::vector<std::string>& names, const std::string& text = kLayout) {
    Json::Value data(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value record(Json::objectValue);
        Json::Value layout;
        Json::Reader().parse(text, layout);
        record[name] = layout;
        data.append(record);
    }
    Json::Value document(Json::objectValue);
    document["data"] = data;
    // The document is written out as text and that text becomes a string value, so
    // toStyledString() below quotes and escapes it: the setting travels as JSON inside a JSON
    // string.
    Json::Value setting(Json::FastWriter().write(document));
    return WebApiTestServer::success("\"setting\":{\"account_id\":7,\"setting\":" + setting.toStyledString() + "}");
}

class ManagementSceneTest : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override {
        setUp(webapi_test::ProfileKeys::SignedIn);
        store()->resetForTesting();
        MyUser::setVip(true);
        api.answer("setting", "set_handle_setting", WebApiTestServer::success());
    }
    void TearDown() override {
        // The listeners go first. They hold references to vectors that were locals of the finished
        // test body, and leaving the page could still send events into them.
        for (auto* listener : listeners) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        leavePage();
        store()->resetForTesting();
        MyUser::setVip(false);
        tearDown();
    }

    static Store* store() { return Store::getInstance(); }
    static std::string current() { return CustomVirtualGameControllerManagement::currentName(); }

    // Loads the store with these layouts from the server, makes `use`
    // current and opens the page.
    void open(const std::vector<std::string>& names, const std::string& use, const std::string& text = kLayout) {
        load(names, use, text);
        // Read after load() so that only the page's own upload is waited for below; a test that
        // counts from open() onwards starts with that one finished.
        const size_t before = uploads();
        // The sprite sheet and strings first, then the page over a blank one.
        runPage(cocos2d::ZervaVirtualScene::create());
        cocos2d::Director::getInstance()->pushScene(SoftControllerManagementScene::create());
        ASSERT_TRUE(pumpUntil([&] { return ticked() == use; })) << "the current layout is ticked on a later frame";
        ASSERT_TRUE(uploadsReach(before + 1));
    }

    // The store holds these layouts from the server, `use` is current.
    void load(const std::vector<std::string>& names, const std::string& use, const std::string& text = kLayout) {
        api.answerOnce("setting", "get_handle_setting", layoutsAnswer(names, text));
        CustomVirtualGameControllerManagement::setCurrentName(use);
        store()->requestConfigs();
        ASSERT_TRUE(pumpUntil([&] { return store()->getConfigList().size() == names.size(); }));
        ASSERT_TRUE(settled());
    }

    // Counts the recorded upload requests, answered or not. Tests compare it with an earlier
    // reading, and uploadsReach() also waits for the store to finish.
    size_t uploads() const {
        size_t n = 0;
        for (const std::string& query : api.queries()) n += query.find("a=set_handle_setting") != std::string::npos;
        return n;
    }
    bool settled() {
        return pumpUntil([] { return !store()->isUploading(); });
    }
    bool uploadsReach(size_t n) {
        return pumpUntil([&] { return uploads() >= n && !store()->isUploading(); });
    }

    SCFLayer* layer() const { return shown<SCFLayer>(); }
    // The list the case looks at: the page's, or a dialog's.
    virtual cocos2d::ui::ListView* shownList() const { return layer() ? layer()->getList() : nullptr; }
    // Reads the list anew on each call, so rows found before a frame that changes the list
    // shouldn't be kept. An item of another type would come out as null, which labels() and
    // ticked() don't expect.
    std::vector<VgcLayoutRow*> rows() const {
        std::vector<VgcLayoutRow*> out;
        if (!shownList()) return out;
        for (auto* item : shownList()->getItems()) out.push_back(dynamic_cast<VgcLayoutRow*>(item));
        return out;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto* row : rows()) out.push_back(row->isNewRow() ? std::string("+") : row->getLabelText());
        return out;
    }
    // Joins the labels of all ticked rows, so a double tick shows: A and B both ticked give "AB",
    // which matches neither name. No tick gives an empty string.
    std::string ticked() const {
        if (!shownList()) return "<no list>";
        std::string found;
        for (auto* row : rows()) {
            if (row->isTicked()) found += row->getLabelText();
        }
        return found;
    }
    // A closed dialog may still be among the shown nodes, hence the isShowing() test.
    CustomVGCDialog* nameDialog() const {
        for (auto* dialog : shownOf<CustomVGCDialog>()) {
            if (dialog->isShowing()) return dialog;
        }
        return nullptr;
    }
    // Finds the button by its title in the current language, so `key` is the string key of that
    // title; null if no button has it.
    cocos2d::ui::Button* pageButton(const std::string& key) const {
        for (auto* button : shownOf<cocos2d::ui::Button>()) {
            if (button->getTitleText() == Utils::getString(key)) return button;
        }
        return nullptr;
    }
    // Replaces whatever the input held, then presses button 1, the confirming one. The dialog may
    // be gone after that, so the pointer isn't used again.
    void confirmName(const std::string& typed) {
        CustomVGCDialog* dialog = nameDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->getInput()->setString(typed);
        click(dialog->getButton(1));
        pump.frames(2);
    }
    void listen(const char* event, std::vector<std::string>& heard) {
        // What the dialog sends: the rows' own announcements carry their row.
        listeners.push_back(cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            event, [&heard, event](cocos2d::EventCustom* sent) {
                if (!sent->getUserData()) heard.push_back(event);
            }));
    }

    std::vector<cocos2d::EventListenerCustom*> listeners;
};

// named(3) gives L1, L2 and L3; zero gives an empty list.
inline std::vector<std::string> named(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("L" + std::to_string(i));
    return names;
}

} // namespace vgc_management_test
