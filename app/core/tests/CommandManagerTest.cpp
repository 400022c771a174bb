// The interpreter's dialogues as the command bar and the view see them.
#include "quadrel/CommandManager.h"
#include "quadrel/Strings.h"
#include "quadrel/ViewNotify.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using quadrel::CCommandManager;
using quadrel::kSubmitCancel;
using quadrel::kSubmitDelete;
using quadrel::kSubmitEnter;

// These numbers identify prompt texts; Shown turns them into words through LoadString.
constexpr unsigned int kIdle = quadrel::strings::kIdlePrompt;
constexpr unsigned int kSelectObject = 64418;
constexpr unsigned int kDistance = 64453;
constexpr unsigned int kObjectToOffset = 64454;
constexpr unsigned int kThroughPoint = 64455;

// One ShowPrompt call as received. The default text is only displayed when withDefault is set.
struct Prompt {
    unsigned int number;
    std::string defaultText;
    bool withDefault;
};

struct RecordingBar : quadrel::ICommandBar {
    std::vector<std::string> history;
    std::vector<Prompt> prompts;
    void ClearHistory() override { history.clear(); }
    void AppendHistory(const std::string& line) override { history.push_back(line); }
    void ShowPrompt(unsigned int number, const std::string& defaultText, bool withDefault) override {
        prompts.push_back({number, defaultText, withDefault});
    }
    // The text the edit field starts with, as the command bar formats it.
    std::string Shown() const {
        // Needs at least one recorded prompt, since back() on an empty vector is undefined;
        // callers test for that first. Prompt 64453 with default 10.000 ends in "<10.000> : ",
        // without a default just in " : ".
        const Prompt& last = prompts.back();
        std::string text = quadrel::LoadString(last.number);
        return last.withDefault ? text + " <" + last.defaultText + "> : " : text + " : ";
    }
};

class Interpreter : public testing::Test {
protected:
    // Types input after the prompt the bar shows, as the command line submits it.
    void Type(const std::string& input, int mode = kSubmitEnter) {
        // Before any prompt has been shown the line starts with the literal "Command : ". The
        // selection count is passed with each input, so a test changes it simply by assigning to
        // selection before typing.
        interpreter.ProcessInput(bar.prompts.empty() ? "Command : " : bar.Shown(), input, mode, selection);
    }
    unsigned int LastPrompt() const { return bar.prompts.back().number; }
    // Counts notifications by code alone, whatever their value.
    int Count(int code) const {
        int count = 0;
        for (const auto& notification : notifications)
            count += notification.first == code;
        return count;
    }

    RecordingBar bar;
    std::vector<std::pair<int, long>> notifications;
    int selection = 0;
    // Comes last because members are initialised in declaration order: the bar and the
    // notification list must exist before the interpreter that is given access to them.
    CCommandManager interpreter{&bar,
                                [this](int code, long value) { notifications.emplace_back(code, value); }};
};

TEST_F(Interpreter, EraseWithTwoSelectedRunsAtOnce) {
    selection = 2;
    Type("erase");
    EXPECT_EQ(bar.history, std::vector<std::string>{"Command : erase"});
    EXPECT_EQ(LastPrompt(), kIdle);
    // The mode is set before the command is run, and exactly these two notifications are sent. The
    // command has already ended when the input returns.
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0], std::make_pair(quadrel::kNotifySetMode, quadrel::kCommandErase));
    EXPECT_EQ(notifications[1], std::make_pair(quadrel::kNotifyRunCommand, quadrel::kCommandErase));
    EXPECT_EQ(interpreter.CurrentCommand(), 0);
    EXPECT_EQ(interpreter.Step(), 0u);
}

TEST_F(Interpreter, EraseWithNothingSelectedAsksTwiceThenEnds) {
    // Upper case works like the lower case used elsewhere. The first empty answer repeats the
    // prompt and the second gives up, so three inputs leave three echoed lines and no run.
    Type("ERASE");
    EXPECT_EQ(LastPrompt(), kSelectObject);
    Type("");
    EXPECT_EQ(LastPrompt(), kSelectObject);
    Type("");
    EXPECT_EQ(LastPrompt(), kIdle);
    EXPECT_EQ(Count(quadrel::kNotifyRunCommand), 0);
    EXPECT_EQ(bar.history,
              (std::vector<std::string>{"Command : ERASE", "Select object : ", "Select object : "}));
    EXPECT_EQ(interpreter.CurrentCommand(), 0);
}

// A selection made at the second "Select object" is erased rather than dropped.
TEST_F(Interpreter, EraseTakesASelectionMadeAtTheSecondPrompt) {
    Type("erase");
    Type("");
    selection = 1;
    Type("");
    EXPECT_EQ(Count(quadrel::kNotifyRunCommand), 1);
    EXPECT_EQ(LastPrompt(), kIdle);
}

TEST_F(Interpreter, EraseAnsweredWithAnotherWordAsksAgain) {
    Type("erase");
    selection = 1;
    // A word is not taken as confirmation even though an object is now selected. The step stays at
    // 1, and the Enter that follows runs the command.
    Type("X");
    EXPECT_EQ(LastPrompt(), kSelectObject);
    EXPECT_EQ(interpreter.Step(), 1u);
    Type("");
    EXPECT_EQ(Count(quadrel::kNotifyRunCommand), 1);
}

TEST_F(Interpreter, ExplodeRunsOnAnyAnswerOnceSomethingIsSelected) {
    Type("Explode");
    EXPECT_EQ(LastPrompt(), 64420u);
    selection = 3;
    // Unlike ERASE, any word will do here, provided the selection is not empty when it arrives.
    Type("whatever");
    ASSERT_EQ(Count(quadrel::kNotifyRunCommand), 1);
    EXPECT_EQ(notifications.back(), std::make_pair(quadrel::kNotifyRunCommand, quadrel::kCommandExplode));
    EXPECT_EQ(LastPrompt(), kIdle);
}

TEST_F(Interpreter, DeleteKeyWithASelectionErasesAndEchoesErase) {
    selection = 1;
    Type("", kSubmitDelete);
    // The key submits an empty line, but the echo shows ERASE as if it had been typed.
    EXPECT_EQ(bar.history, std::vector<std::string>{"Command : ERASE"});
    EXPECT_EQ(Count(quadrel::kNotifyRunCommand), 1);
}

TEST_F(Interpreter, DeleteKeyWithoutASelectionOrDuringACommandDoesNothing) {
    // Idle with nothing selected: the text is neither echoed nor answered with a prompt.
    Type("abc", kSubmitDelete);
    EXPECT_TRUE(bar.history.empty());
    EXPECT_TRUE(bar.prompts.empty());
    Type("o");
    // The number of prompts is noted after OFFSET has started, so the comparison below shows that
    // the key caused no new one. The only history line is the "o" that started the command.
    std::size_t prompts = bar.prompts.size();
    selection = 1;
    Type("1", kSubmitDelete);
    EXPECT_EQ(bar.prompts.size(), prompts);
    EXPECT_EQ(bar.history.size(), 1u);
    EXPECT_EQ(interpreter.CurrentCommand(), quadrel::kCommandOffset);
}

TEST_F(Interpreter, OffsetDialogueWithClicks) {
    Type("O");
    EXPECT_EQ(LastPrompt(), kDistance);
    EXPECT_FALSE(bar.prompts.back().withDefault);
    // Point mode follows the dialogue: on while the distance is asked, off while an object is
    // picked, when the selection rectangle is barred instead, and on again for the through point.
    EXPECT_TRUE(interpreter.PointMode());
    // The offset clears the selection but keeps the view's mode.
    EXPECT_EQ(notifications[0], std::make_pair(quadrel::kNotifyCancel, 0L));
    EXPECT_EQ(notifications[1], std::make_pair(quadrel::kNotifySetMode, quadrel::kCommandOffset));
    Type("10");
    EXPECT_EQ(LastPrompt(), kObjectToOffset);
    EXPECT_FALSE(interpreter.PointMode());
    EXPECT_TRUE(interpreter.NoRectangle());
    EXPECT_DOUBLE_EQ(interpreter.Offset().Distance(), 10);
    // A click beside everything is ignored; a click that picked a line is its point.
    interpreter.FeedPoint(1, 2, 0, false);
    EXPECT_EQ(LastPrompt(), kObjectToOffset);
    interpreter.FeedPoint(50, 0.25, 0, true);
    // A picked point is echoed with three decimals for each coordinate, so 0.25 becomes 0.250.
    EXPECT_EQ(bar.history.back(), "Offset : 50.000,0.250,0.000");
    EXPECT_EQ(LastPrompt(), kThroughPoint);
    EXPECT_TRUE(interpreter.PointMode());
    // The through point needs no picked object: the flag is false, yet the click is accepted and
    // runs the command.
    interpreter.FeedPoint(50, -20, 0, false);
    EXPECT_EQ(bar.history.back(), "Offset : 50.000,-20.000,0.000");
    EXPECT_EQ(notifications.back(), std::make_pair(quadrel::kNotifyRunCommand, quadrel::kCommandOffset));
    EXPECT_DOUBLE_EQ(interpreter.Offset().ThroughX(), 50);
    EXPECT_DOUBLE_EQ(interpreter.Offset().ThroughY(), -20);
    // OFFSET goes on with the next object.
    EXPECT_EQ(LastPrompt(), kObjectToOffset);
    EXPECT_EQ(interpreter.CurrentCommand(), quadrel::kCommandOffset);
}

TEST_F(Interpreter, SecondOffsetOffersTheLastDistanceAndEnterAcceptsIt) {
    Type("offset");
    Type("10");
    // Cancelling ends the command but keeps the distance, which is why the next OFFSET can offer
    // 10.000.
    Type("", kSubmitCancel);
    Type("o");
    EXPECT_EQ(bar.Shown(), "Specify offset distance [Through, Erase, Layer] <10.000> : ");
    Type("");
    EXPECT_EQ(LastPrompt(), kObjectToOffset);
    EXPECT_EQ(bar.history.back(), "Specify offset distance [Through, Erase, Layer] <10.000> : ");
}

TEST_F(Interpreter, EnterWithoutAStoredDistanceAsksAgain) {
    Type("o");
    Type("");
    EXPECT_EQ(LastPrompt(), kDistance);
    // With nothing stored, Enter has no default to accept, so the dialogue stays at step 1.
    EXPECT_EQ(interpreter.Step(), 1u);
}

TEST_F(Interpreter, DistanceThatIsNotANumberIsAskedAgain) {
    Type("o");
    Type("12,abc");
    EXPECT_EQ(LastPrompt(), kDistance);
    // The leading 12 does not make this a number: the whole input counts as a word, and the
    // distance remains 0.
    EXPECT_EQ(interpreter.Offset().InputKind(), quadrel::kInputWord);
    Type("Through");
    EXPECT_EQ(LastPrompt(), kDistance);
    EXPECT_DOUBLE_EQ(interpreter.Offset().Distance(), 0);
}

TEST_F(Interpreter, InvalidInputEndsTheCommandQuietly) {
    Type("o");
    Type("10");
    Type("#");
    EXPECT_EQ(LastPrompt(), kIdle);
    EXPECT_EQ(interpreter.CurrentCommand(), 0);
    // The rejected input is still echoed after its prompt before the command ends.
    EXPECT_EQ(bar.history.back(), "Select object to offset : #");
}

TEST_F(Interpreter, UnknownCommandReturnsToTheIdlePrompt) {
    Type("LINE");
    EXPECT_EQ(bar.history, std::vector<std::string>{"Command : LINE"});
    EXPECT_EQ(LastPrompt(), kIdle);
    // The last notification sets the mode to 0, so no command's mode stays active in the view.
    EXPECT_EQ(notifications.back(), std::make_pair(quadrel::kNotifySetMode, 0L));
}

TEST_F(Interpreter, EscapeAtEveryStepEchoesAndReturnsToIdle) {
    // Each list is typed in full and then cancelled: from idle, at both ERASE prompts, and at
    // successive stages of OFFSET. All share one interpreter, so each round depends on the
    // previous escape having returned it to idle.
    const std::vector<std::vector<std::string>> dialogues = {{},    {"erase"},   {"erase", ""},
                                                             {"o"}, {"o", "10"}, {"o", "10", "1,1"}};
    for (const auto& dialogue : dialogues) {
        for (const std::string& input : dialogue)
            Type(input);
        // Taken before the cancel, which replaces the last prompt with the idle one; the echo must
        // show the prompt that was open.
        std::string shown = bar.prompts.empty() ? "Command : " : bar.Shown();
        // Clears what the dialogue itself sent, so the single notification expected below is the
        // one from the escape.
        notifications.clear();
        Type("typed", kSubmitCancel);
        EXPECT_EQ(bar.history.back(), shown + "typed *ESC*");
        EXPECT_EQ(LastPrompt(), kIdle);
        EXPECT_EQ(interpreter.CurrentCommand(), 0);
        EXPECT_EQ(interpreter.Step(), 0u);
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0], std::make_pair(quadrel::kNotifyCancel, 1L));
    }
}

TEST_F(Interpreter, LongLinesAreEchoedCutAndRefreshedInOrder) {
    Type(std::string(400, 'A'));
    Type("erase", kSubmitCancel);
    // The prompt counts towards the limit: "Command : " and 400 letters make 410 characters before
    // the cut.
    EXPECT_EQ(interpreter.EchoHistory()[0].size(), CCommandManager::kMaximumEchoLength);
    // Stands for a bar last used by another view. The refresh must replace this line with the
    // interpreter's own history, not append to it.
    bar.history = {"another view's line"};
    interpreter.RefreshHistory();
    EXPECT_EQ(bar.history, interpreter.EchoHistory());
    EXPECT_EQ(LastPrompt(), kIdle);
}

TEST_F(Interpreter, ClicksReachOnlyAnOffsetWaitingForThem) {
    interpreter.FeedPoint(1, 1, 0, true);
    Type("erase");
    interpreter.FeedPoint(1, 1, 0, true);
    // Neither the idle click nor the one during ERASE is echoed; the single line is the typed
    // "erase".
    EXPECT_EQ(bar.history.size(), 1u);
    Type("", kSubmitCancel);
    Type("o");
    // At the distance prompt even a click that picked something does not move the dialogue on.
    interpreter.FeedPoint(1, 1, 0, true);
    EXPECT_EQ(LastPrompt(), kDistance);
}

TEST_F(Interpreter, ResetEndsTheCommandWithoutAnEcho) {
    Type("o");
    interpreter.Reset();
    EXPECT_EQ(interpreter.CurrentCommand(), 0);
    // Only the line that started OFFSET is there, while an escape would have added a second one.
    EXPECT_EQ(bar.history.size(), 1u);
    // Read as a new command and not as an answer to the distance prompt, which shows that the
    // dialogue was really left.
    Type("erase");
    EXPECT_EQ(interpreter.CurrentCommand(), quadrel::kCommandErase);
}

} // namespace
