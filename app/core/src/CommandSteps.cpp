// The step functions of ERASE, EXPLODE and OFFSET.
#include "quadrel/CommandNtt.h"

#include "kw/Text.h"

namespace quadrel {

namespace {

constexpr unsigned int kEraseSelectPrompt = 64418;
constexpr unsigned int kExplodeSelectPrompt = 64420;
constexpr unsigned int kOffsetDistancePrompt = 64453;
constexpr unsigned int kOffsetObjectPrompt = 64454;
constexpr unsigned int kOffsetThroughPrompt = 64455;

// The two commands that act on the selection ask for one at most twice: a second answer that still
// finds nothing selected ends the command.
int SelectionStep(unsigned int& step, unsigned int selectPrompt, CommandPrompt& prompt) {
    // With nothing selected, step goes from 0 to 1 and from 1 to 2, prompting each time; the third
    // call finds 2, resets it to 0 for the next start and ends the command.
    if (step >= 2) {
        step = 0;
        return kAnswerEnd;
    }
    ++step;
    prompt.number = selectPrompt;
    return kAnswerContinue;
}

} // namespace

int CCommandErase::Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) {
    if (!ParseInput(input, step))
        return kAnswerEnd;
    int answer = kAnswerContinue;
    if (selectionCount == 0) {
        answer = SelectionStep(step, kEraseSelectPrompt, prompt);
    } else if (input.empty() || input == "ERASE") {
        // With a selection present, an empty answer or the command's own name is enough to run.
        answer = kAnswerRun;
    } else {
        // Other input asks for a selection again. Starting from 1 rather than 0 leaves
        // SelectionStep one more prompt before it gives up.
        step = 1;
        prompt.number = kEraseSelectPrompt;
    }
    stepCopy_ = step;
    return answer;
}

int CCommandExplode::Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) {
    if (!ParseInput(input, step))
        return kAnswerEnd;
    // Unlike ERASE, which looks at the text, any input that parses runs the command as soon as
    // something is selected.
    int answer = selectionCount == 0 ? SelectionStep(step, kExplodeSelectPrompt, prompt) : kAnswerRun;
    stepCopy_ = step;
    return answer;
}

// Works as a loop over step: 0 asks for the distance, 1 takes it, 2 takes the object, 3 takes the
// through point and returns to 2. What counts is the kind of input ParseInput found; an answer of
// the wrong kind repeats the question.
int CCommandOffset::Step(std::string input, unsigned int& step, int /*selectionCount*/,
                         CommandPrompt& prompt) {
    if (!ParseInput(input, step))
        return kAnswerEnd;
    int answer = kAnswerContinue;
    auto askObject = [&] {
        step = 2;
        pointMode_ = 0;
        noRectangle_ = -1;
        prompt.number = kOffsetObjectPrompt;
    };
    auto askThrough = [&] {
        step = 3;
        pointMode_ = -1;
        noRectangle_ = -1;
        prompt.number = kOffsetThroughPrompt;
    };
    switch (step) {
    case 0:
        step = 1;
        pointMode_ = -1;
        noRectangle_ = -1;
        prompt.number = kOffsetDistancePrompt;
        // Offers the distance of the previous run as the default: 12.5 is shown as "12.500". An
        // empty answer at step 1 then keeps distance_ itself, not the rounded text.
        if (distance_ > 0) {
            char text[64];
            kw::FormatText(text, sizeof text, "%.3f", distance_);
            prompt.defaultText = text;
            prompt.withDefault = true;
        }
        break;
    case 1:
        if (inputKind_ == kInputValue) {
            // A typed number arrives in x_, the same field that holds the point's x coordinate in
            // step 3.
            distance_ = x_;
            askObject();
        } else if (inputKind_ == kInputEmpty && distance_ != 0) {
            askObject();
        } else {
            // Reached by an empty answer while no distance is known (distance_ is 0), or by input
            // that is not a value.
            step = 1;
            prompt.number = kOffsetDistancePrompt;
        }
        break;
    case 2:
        if (inputKind_ == kInputValue)
            askThrough();
        else
            askObject();
        break;
    case 3:
        if (inputKind_ == kInputValue) {
            // The point must be stored before the answer goes back, because the run that follows
            // reads it from this object.
            throughX_ = x_;
            throughY_ = y_;
            askObject();
            // The step is already 2 again, so after the run the user can pick another object
            // without giving the distance anew.
            answer = kAnswerRunAgain;
        } else {
            step = 3;
            pointMode_ = -1;
            prompt.number = kOffsetThroughPrompt;
        }
        break;
    default:
        // A step outside 0 to 3 ends the command and clears its state, so the next start begins
        // with the distance.
        pointMode_ = 0;
        noRectangle_ = 0;
        step = 0;
        answer = kAnswerEnd;
        break;
    }
    stepCopy_ = step;
    return answer;
}

} // namespace quadrel
