/*
 * Checks how the business service keeps one context per view and routes notifications, echoes and
 * prompts to the current one. Activating a view creates its context or returns to the existing
 * one, and that choice decides whether a cancel is sent. The recording view and command bar store
 * what reaches them, so the cases can also show that nothing arrived. The fixture connects the bar
 * before a test body runs, since the echoes and prompts are observed through it.
 */
#include "quadrel/BusinessService.h"
#include "quadrel/Strings.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using quadrel::CBusinessService;

struct RecordingView : quadrel::IDrawingView {
    std::vector<std::pair<int, long>> notifications;
    void ViewNotify(int code, long value) override { notifications.emplace_back(code, value); }
    // The object's own address serves as its window, so two recording views never share one and
    // the service can tell them apart.
    const void* ViewWindow() const override { return this; }
};

struct RecordingCommandBar : quadrel::ICommandBar {
    std::vector<std::string> history;
    std::vector<unsigned int> prompts;
    void ClearHistory() override { history.clear(); }
    void AppendHistory(const std::string& line) override { history.push_back(line); }
    // Only the number is kept; the default text and the flag play no part in these cases.
    void ShowPrompt(unsigned int number, const std::string&, bool) override { prompts.push_back(number); }
};

class BusinessService : public testing::Test {
protected:
    void SetUp() override { service.SetCommandBar(&bar); }
    // Declared before the service and so destroyed after it, which keeps the pointer passed in
    // SetUp valid for the service's whole life.
    RecordingCommandBar bar;
    CBusinessService service;
    RecordingView first, second;
};

TEST_F(BusinessService, FirstActivationCreatesAContextWithoutCancelling) {
    service.ActivateViewContext(&first);
    EXPECT_EQ(service.ViewContextCount(), 1u);
    ASSERT_NE(service.Current(), nullptr);
    EXPECT_EQ(service.Current()->view, &first);
    EXPECT_TRUE(first.notifications.empty());
    EXPECT_TRUE(bar.history.empty());
}

TEST_F(BusinessService, ActivatingAgainCancelsAndEchoesViewChange) {
    service.ActivateViewContext(&first);
    service.ActivateViewContext(&second);
    // The third activation finds the record made by the first, so the count stays at 2. The cancel
    // goes to the view being activated, not to the one being left.
    service.ActivateViewContext(&first);
    EXPECT_EQ(service.ViewContextCount(), 2u);
    EXPECT_EQ(service.Current()->view, &first);
    ASSERT_EQ(first.notifications.size(), 1u);
    EXPECT_EQ(first.notifications[0], std::make_pair(quadrel::kNotifyCancel, 1L));
    EXPECT_TRUE(second.notifications.empty());
    ASSERT_EQ(bar.history.size(), 1u);
    EXPECT_EQ(bar.history[0], "View change *ESC*");
    // The line is also kept in the context's own command manager, not just shown on the bar.
    EXPECT_EQ(service.CurrentCommandManager()->EchoHistory(), std::vector<std::string>{"View change *ESC*"});
    EXPECT_EQ(bar.prompts.back(), quadrel::strings::kIdlePrompt);
}

TEST_F(BusinessService, WithoutAViewOnlyTheIdlePromptIsShown) {
    // With no context there is no interpreter to take the word: it is not even echoed, and the
    // idle prompt is shown once.
    service.SendCommandText("Command : ", "erase", quadrel::kSubmitEnter);
    EXPECT_TRUE(bar.history.empty());
    EXPECT_EQ(bar.prompts, std::vector<unsigned int>{quadrel::strings::kIdlePrompt});
}

TEST_F(BusinessService, SelectionCountBelongsToTheCurrentContext) {
    service.ActivateViewContext(&first);
    service.SetCurrentSelectionCount(3);
    service.ActivateViewContext(&second);
    // A new context starts at 0, and the 3 stored for the first view is found again on return.
    EXPECT_EQ(service.CurrentSelectionCount(), 0);
    service.ActivateViewContext(&first);
    EXPECT_EQ(service.CurrentSelectionCount(), 3);
}

TEST_F(BusinessService, ReleaseEmptiesTheListAndTheCurrentRecord) {
    service.ActivateViewContext(&first);
    service.ReleaseViewContexts();
    EXPECT_EQ(service.ViewContextCount(), 0u);
    EXPECT_EQ(service.Current(), nullptr);
    // With no current record the notification is dropped without an error.
    service.NotifyCurrentView(quadrel::kNotifyCancel, 1);
    EXPECT_TRUE(first.notifications.empty());
}

// A closed view keeps its record, but nothing may reach it again, even when a new view is given
// the closed one's window.
TEST_F(BusinessService, ForgottenViewIsNeverNotified) {
    service.ActivateViewContext(&first);
    service.ForgetView(&first);
    EXPECT_EQ(service.Current(), nullptr);
    EXPECT_EQ(service.ViewContextCount(), 1u);
    service.ActivateViewContext(&first);
    // The same pointer gets a second record instead of the forgotten one. As this counts as a
    // first activation, no cancel is sent either.
    EXPECT_EQ(service.ViewContextCount(), 2u);
    EXPECT_TRUE(first.notifications.empty());
}

TEST_F(BusinessService, NotifyReachesTheCurrentView) {
    service.ActivateViewContext(&first);
    service.NotifyCurrentView(quadrel::kNotifyRunCommand, quadrel::kCommandErase);
    ASSERT_EQ(first.notifications.size(), 1u);
    EXPECT_EQ(first.notifications[0], std::make_pair(quadrel::kNotifyRunCommand, quadrel::kCommandErase));
}

} // namespace
