// The share, report and bullet-comment dialogs on a pumped director against
// the test web API: the browser, the clipboard and the action router are
// recorders, and the social networks' app ids are the case's.
#pragma once

#include <string>
#include <vector>

#include "GlueTestSupport.h"
#include "api_support/WebApiTestSupport.h"
#include "core/CoreSettings.h"

namespace share_test {

class ShareFixture : public glue_test::GlueFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The networks' ids; an empty id refuses the network's shares.
    void setAppIds(const std::string& wechat, const std::string& qq, const std::string& weibo);
    // The web API calls of an action so far, in order.
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& action) const;
    bool waitForCalls(const std::string& action, size_t count);
    // Every dialog of a type on the running scene (not deeper than its children).
    template <class D>
    std::vector<D*> dialogs() const {
        return glue_test::childrenOf<D>(window());
    }
    // Toasts shown since the last call (taken off the scene).
    std::vector<std::string> takeToasts();
    // Frames until a toast shows (an answer's failure toast comes after
    // the answer, whenever that is), then takeToasts().
    std::vector<std::string> waitForToasts();
    // A touch on the widget, then frames until no waiting dialog is left.
    void tapAndSettle(cocos2d::Node* widget);

    std::vector<std::string> opened;  // addresses handed to the browser
    std::vector<std::string> copied;  // texts put on the clipboard
    std::vector<std::pair<int, std::string>> routed;  // the router's actions
    CoreSettings::SocialKeys savedKeys;
};

}  // namespace share_test
