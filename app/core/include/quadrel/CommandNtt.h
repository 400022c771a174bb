// The commands of the interpreter: each reads one answer of the user at a time and says what the
// interpreter does next. Inputs are classified and read as coordinates here, shared by all three.
#pragma once

#include <string>

namespace quadrel {

// Classes of one input.
inline constexpr int kInputInvalid = 0;
inline constexpr int kInputEmpty = 1;
inline constexpr int kInputWord = 2;
inline constexpr int kInputValue = 3;
inline constexpr int kInputRelativeValue = 4;

// Answers of a step function.
inline constexpr int kAnswerContinue = 0; // go on with the prompt the step chose
inline constexpr int kAnswerEnd = -1;     // the command ended; the idle prompt follows
inline constexpr int kAnswerRun = 1;      // run the command and end it
inline constexpr int kAnswerRunAgain = 3; // run the command and go on asking

// What a step function chose to show next.
struct CommandPrompt {
    unsigned int number = 0; // 0: the idle prompt
    std::string defaultText;
    bool withDefault = false;
};

// Reads up to three comma-separated numbers into x, y, z: one number n gives (n, n, 0), two give
// (x, y, 0). False, with nothing stored, for any character outside the rules.
bool ParseCoordinates(const std::string& text, double& x, double& y, double& z);

class CCommandNtt {
public:
    virtual ~CCommandNtt() = default;

    // Upper-cases input in place, classifies it and reads its numbers. Also clears point mode and
    // no rectangle. An invalid first character ends the command (step 0) and answers false.
    bool ParseInput(std::string& input, unsigned int& step);

    // One answer of the user. step is the interpreter's step, updated here.
    virtual int Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) = 0;

    int PointMode() const { return pointMode_; }
    int NoRectangle() const { return noRectangle_; }
    int InputKind() const { return inputKind_; }
    unsigned int StepCopy() const { return stepCopy_; }
    double X() const { return x_; }
    double Y() const { return y_; }
    double Z() const { return z_; }

    // Inputs longer than this are refused as invalid.
    static constexpr std::size_t kMaximumInputLength = 255;

protected:
    int pointMode_ = 0;
    int noRectangle_ = 0;
    int inputKind_ = kInputInvalid;
    unsigned int stepCopy_ = 0;
    double x_ = 0, y_ = 0, z_ = 0;
};

class CCommandErase : public CCommandNtt {
public:
    int Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) override;
};

class CCommandExplode : public CCommandNtt {
public:
    int Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) override;
};

class CCommandOffset : public CCommandNtt {
public:
    int Step(std::string input, unsigned int& step, int selectionCount, CommandPrompt& prompt) override;

    // Kept between runs of OFFSET in the same view.
    double Distance() const { return distance_; }
    double ThroughX() const { return throughX_; }
    double ThroughY() const { return throughY_; }

private:
    double distance_ = 0;
    double throughX_ = 0, throughY_ = 0;
};

} // namespace quadrel
