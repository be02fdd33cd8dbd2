// The store of the user's layouts against the local Zerva service and its
// demo data: a first sign-in makes one layout from the service's default and
// uploads it, the next sign-in finds what was uploaded.
#include "ServiceSession.h"

#include "core/LanguageManager.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/VirtualGameControllerLayout.h"

#include "platform/CCFileUtils.h"

namespace {

using Store = CustomVirtualGameControllerManagement;
using namespace localservice_test;

// Runs the store against the local service. SetUp gives the profile a device and a token and
// empties the store; signIn then sends the store's requests and pumps frames until the answers are
// in.
class DemoLayouts : public ServiceSession {
protected:
    void SetUp() override {
        ServiceSession::SetUp();
        cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        ASSERT_TRUE(LanguageManager::getInstance()->loadLanguage("zh-CN"));
        UserProfile* profile = UserProfile::getInstance();
        profile->setDeviceId(kDemoDevice);
        profile->setAccountLoginToken(kDemoToken);
        // The store is a singleton and the current name is set on its class, so what an earlier
        // test left is cleared before the first request.
        CustomVirtualGameControllerManagement::setCurrentName("");
        store()->resetForTesting();
    }
    void TearDown() override {
        store()->resetForTesting();
        ServiceSession::TearDown();
    }

    static Store* store() { return Store::getInstance(); }

    // What the welcome scene does after each sign-in, waited for.
    void signIn() {
        // Forgets the local list, so what the waits below find cannot be left over from the
        // sign-in before.
        store()->clearConfigs();
        store()->requestDefaultConfig();
        // The default must be in before the layouts are requested, because a user without any gets
        // one made from it.
        ASSERT_TRUE(pump.runUntil([] { return store()->getDefaultConfig().first == Store::kDefaultName; }));
        store()->requestConfigs();
        ASSERT_TRUE(pump.runUntil([] { return !store()->getConfigList().empty(); }));
        // A layout made during sign-in is uploaded too; going on sooner would let the next sign-in
        // miss it.
        ASSERT_TRUE(pump.runUntil([] { return !store()->isUploading(); }));
    }
};

TEST_F(DemoLayouts, AFirstSignInUploadsALayoutMadeFromTheServicesDefaultAndTheNextFindsIt) {
    signIn();
    ASSERT_EQ(store()->getConfigList().size(), 1u);
    const std::string first = store()->getConfigList()[0].second;
    auto layout = VirtualGameControllerLayout::read(first);
    ASSERT_TRUE(layout) << "the service's default is a whole layout";
    EXPECT_FLOAT_EQ(layout->settings.opacityPercent, 80) << "the service's default, not the client's file";
    EXPECT_EQ(store()->getCurrentConfigName(), "我的布局");

    // The ampersand and the Chinese characters make the round trip cover the encoding of names as
    // well.
    store()->getConfigList().push_back({"赛车 & 格斗", first});
    store()->saveToServer();
    ASSERT_TRUE(pump.runUntil([] { return !store()->isUploading(); }));

    signIn();
    // One layout came from the first sign-in and one was pushed above.
    ASSERT_EQ(store()->getConfigList().size(), 2u) << "what was uploaded comes back";
    EXPECT_EQ(store()->getConfigList()[1].first, "赛车 & 格斗");
    auto again = VirtualGameControllerLayout::read(store()->getConfigList()[1].second);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->items.size(), layout->items.size());
    EXPECT_EQ(store()->getCurrentConfigName(), "我的布局");
}

} // namespace
