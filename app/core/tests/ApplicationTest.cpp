/*
 * Checks how the core services start and shut down: the order in which they come and go, what the
 * start reports, and the lines left in Data/Log/Log.txt. The fixture's observer sorts the reported
 * names into a created and a destroyed list, so a case can compare whole sequences. Cases that
 * read the log shut the services down first, because the closing lines are written then. The
 * language cases write Custom.ini before StartServices, whose result already reflects the setting.
 */
#include "quadrel/Application.h"
#include "TestDirectory.h"
#include "quadrel/BusinessService.h"
#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/UserService.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using kwtest::FreshTestDirectory;
using quadrel::testing::LogTexts;

class Application : public testing::Test {
protected:
    void SetUp() override {
        quadrel::SetServiceObserver([this](const std::string& name, bool created) {
            (created ? createdOrder : destroyedOrder).push_back(name);
        });
    }
    void TearDown() override {
        // Destroy while the observer is still set, then remove it: its lambda holds this fixture's
        // address, which is no longer valid once the test object is gone.
        quadrel::DestroyServices();
        quadrel::SetServiceObserver(nullptr);
    }
    std::vector<std::string> createdOrder, destroyedOrder;
};

TEST_F(Application, ServicesAreCreatedOnceInStartUpOrder) {
    fs::path directory = FreshTestDirectory();
    quadrel::StartServices(directory.string() + "/", 1033);
    EXPECT_EQ(createdOrder, (std::vector<std::string>{"DataService", "BusinessService", "ToolBarManager",
                                                      "CommandBarManager", "SideBarManager", "UserService"}));
    quadrel::CDataService* first = quadrel::GetDataService();
    EXPECT_EQ(quadrel::GetDataService(), first);
    EXPECT_EQ(quadrel::GetUserService()->ToolBarManager(), quadrel::GetToolBarManager());
    // Still six after the getters above, so they returned existing services and created nothing.
    EXPECT_EQ(createdOrder.size(), 6u);
}

TEST_F(Application, FirstRunLogsPathsLanguageAndLoadLines) {
    fs::path directory = FreshTestDirectory();
    auto result = quadrel::StartServices(directory.string() + "/", 1033);
    EXPECT_FALSE(result.languageLoaded);
    EXPECT_FALSE(result.dataFellBack);
    quadrel::ShutDownServices(result.languageLoaded);
    auto texts = LogTexts(directory / "Data/Log/Log.txt");
    // The exact count guards the fixed indices below. Eight lines come before index 8, four are
    // checked here, and indices 12 to 14 are the three closing lines of the shutdown.
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[8], "DataService::GetDataCustom");
    EXPECT_EQ(texts[9], "Local ID = 1033");
    EXPECT_EQ(texts[10], "Load::DataService");
    EXPECT_EQ(texts[11], "Initialize::DataService");
}

TEST_F(Application, ShutDownLogsInOrderAndDestroysInReverse) {
    fs::path directory = FreshTestDirectory();
    auto result = quadrel::StartServices(directory.string() + "/", 1033);
    // Drops anything recorded so far, so the list compared below holds only what ShutDownServices
    // destroys.
    destroyedOrder.clear();
    quadrel::ShutDownServices(result.languageLoaded);
    auto texts = LogTexts(directory / "Data/Log/Log.txt");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"Save::DataService", "UnInitialize::DataService", "Close Log"}));
    // Not a plain mirror of the creation order: UserService is created last, yet the three bar
    // managers go before it.
    EXPECT_EQ(destroyedOrder,
              (std::vector<std::string>{"SideBarManager", "CommandBarManager", "ToolBarManager",
                                        "UserService", "BusinessService", "DataService"}));
    for (const char* name : {"DataService", "BusinessService", "UserService", "ToolBarManager"})
        EXPECT_FALSE(quadrel::ServiceExists(name)) << name;
}

TEST_F(Application, KoreanSettingOnAnotherLocaleLogs1042) {
    fs::path directory = FreshTestDirectory();
    fs::create_directories(directory / "Data/Ini");
    kwtest::WriteFile(directory / "Data/Ini/Custom.ini", "[INTERFACE]\nDISPLAY_LANGUAGE=1\n");
    auto result = quadrel::StartServices(directory.string() + "/", 1033);
    // Setting 1 overrides the system's 1033, and the locale is reported as 1042 even though no
    // language library gets loaded.
    EXPECT_EQ(result.loggedLocale, 1042);
    EXPECT_FALSE(result.languageLoaded) << "no library in this directory";
    quadrel::ShutDownServices(result.languageLoaded);
    auto texts = LogTexts(directory / "Data/Log/Log.txt");
    EXPECT_EQ(texts[9], "Local ID = 1042");
}

TEST_F(Application, EnglishSettingOnAKoreanSystemLogsMinusOne) {
    fs::path directory = FreshTestDirectory();
    fs::create_directories(directory / "Data/Ini");
    kwtest::WriteFile(directory / "Data/Ini/Custom.ini", "[INTERFACE]\nDISPLAY_LANGUAGE=2\n");
    auto result = quadrel::StartServices(directory.string() + "/", 1042);
    // With setting 2 on a 1042 system the reported value is -1, not 1033.
    EXPECT_EQ(result.loggedLocale, -1);
    quadrel::ShutDownServices(result.languageLoaded);
}

TEST_F(Application, ShutDownWithoutServicesCreatesNone) {
    quadrel::ShutDownServices(false);
    EXPECT_TRUE(createdOrder.empty());
    EXPECT_TRUE(destroyedOrder.empty());
}

} // namespace
