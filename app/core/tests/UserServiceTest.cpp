/*
 * Checks that the user service makes and shows panes through the pane host it is given, and that
 * it hands out the shared bar managers. A recording host stands in for the window: it stores what
 * CreatePane receives and answers IsPaneOpen from that record. The host must be set before a pane
 * is made, which SetUp does, and TearDown destroys the services while the host still exists.
 */
#include "quadrel/UserService.h"
#include "quadrel/Services.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using quadrel::IPaneHost;

struct RecordingPanes : IPaneHost {
    struct Pane {
        std::string title;
        Side side;
        int width, height;
        bool open;
    };
    std::map<int, Pane> panes;
    std::vector<int> order;
    int changes = 0;
    void CreatePane(int id, const std::string& title, Side side, int width, int height,
                    bool hidden) override {
        panes[id] = {title, side, width, height, !hidden};
        order.push_back(id);
    }
    // The count test comes first because at() throws for an unknown id; such a pane counts as
    // closed.
    bool IsPaneOpen(int id) const override { return panes.count(id) && panes.at(id).open; }
    void SetPaneOpen(int id, bool open) override {
        // Counts every call, even one that changes nothing, so a test can tell whether the service
        // made a needless call.
        panes[id].open = open;
        ++changes;
    }
};

class UserService : public testing::Test {
protected:
    void SetUp() override { quadrel::GetUserService()->SetPaneHost(&host); }
    void TearDown() override { quadrel::DestroyServices(); }
    RecordingPanes host;
};

TEST_F(UserService, PanesAreMadeAtTheirSidesWithTheirTitlesAndSizes) {
    quadrel::CUserService* service = quadrel::GetUserService();
    service->CreateCommandPane(true);
    service->CreateKwikToolsPane(true);
    EXPECT_EQ(host.order, (std::vector<int>{quadrel::kPaneCommand, quadrel::kPaneKwikTools}));
    const auto& command = host.panes.at(quadrel::kPaneCommand);
    EXPECT_EQ(command.title, "Command");
    EXPECT_EQ(command.side, IPaneHost::Side::Bottom);
    EXPECT_EQ(command.width, 200);
    EXPECT_EQ(command.height, 65);
    const auto& kwik = host.panes.at(quadrel::kPaneKwikTools);
    EXPECT_EQ(kwik.title, "Kwik Tools");
    EXPECT_EQ(kwik.side, IPaneHost::Side::Right);
    EXPECT_EQ(kwik.height, 2000);
    EXPECT_EQ(service->LastPaneId(), quadrel::kPaneKwikTools);
}

TEST_F(UserService, CommandBarSettingZeroStartsHiddenAndShowingOpensIt) {
    quadrel::CUserService* service = quadrel::GetUserService();
    service->CreateCommandPane(false);
    EXPECT_FALSE(host.IsPaneOpen(quadrel::kPaneCommand));
    service->ShowPane(quadrel::kPaneCommand, true);
    EXPECT_TRUE(host.IsPaneOpen(quadrel::kPaneCommand));
    service->ShowPane(quadrel::kPaneCommand, true);
    // Creating the pane is not counted and the first ShowPane is; the second finds the pane open
    // and must not reach the host.
    EXPECT_EQ(host.changes, 1) << "an open pane is left alone";
    service->ShowPane(quadrel::kPaneCommand, false);
    EXPECT_FALSE(host.IsPaneOpen(quadrel::kPaneCommand));
}

TEST_F(UserService, TheThreeBarManagersAreTheServiceSlots) {
    quadrel::CUserService* service = quadrel::GetUserService();
    // Compares pointers, so the service must hand out the very same objects as the global getters,
    // not managers of its own.
    EXPECT_EQ(service->ToolBarManager(), quadrel::GetToolBarManager());
    EXPECT_EQ(service->CommandBarManager(), quadrel::GetCommandBarManager());
    EXPECT_EQ(service->SideBarManager(), quadrel::GetSideBarManager());
}

} // namespace
