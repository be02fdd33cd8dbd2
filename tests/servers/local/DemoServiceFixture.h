#pragma once

// A page suite's fixture against the local service and its demo data, as
// `scripts/run --local` shows them: the client talks to the service's web API
// as the demo player's signed-in device, and every answer the service gave
// must fit the client's records when the case ends.
//
//   class SaveDemo : public localservice::DemoServiceFixture<SavesFixture> { ... };
//
// For the client's suites only: it sets the client's own profile.

#include <gtest/gtest.h>

#include <string>

#include "LocalService.h"
#include "core/UserProfile.h"

namespace localservice {

template <class Fixture>
class DemoServiceFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(service.start(&error)) << error;
        UserProfile* profile = UserProfile::getInstance();
        profile->setOptionWebURL(service.webUrl());
        profile->setDeviceId("demo-device-1");
        profile->setAccountLoginToken("demo-token-1");
    }
    void TearDown() override {
        Fixture::TearDown();
        leaveService();
        service.stop();
        std::string text;
        for (const std::string& problem : service.problems()) text += "  " + problem + "\n";
        EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
    }
    // What the case opened to the service beyond its web API (a lobby
    // session), closed after the page fixture and before the service stops.
    virtual void leaveService() {}

    LocalService service;
};

}  // namespace localservice
