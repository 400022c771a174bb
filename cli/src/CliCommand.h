// quadrel-cli's subcommands. Each one lives in its own file and registers itself with
// KW_CLI_COMMAND, so adding a subcommand never touches the dispatcher.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// Exit codes of the command-line contract.
constexpr int kExitSuccess = 0;
constexpr int kExitLibraryFailure = 1;
constexpr int kExitUsage = 2;

// A usage error: the dispatcher prints the message and the command's usage and exits with kExitUsage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Input that cannot be read, or is no drawing or program Quadrel reads: the dispatcher prints one line,
// "PATH: why", and exits with kExitUsage.
struct UnreadableInput : std::runtime_error {
    UnreadableInput(const std::string& path, const std::string& why)
        : std::runtime_error(path + ": " + why) {}
};

// Positional words and --name value options (a --flag without value holds "").
class Arguments {
public:
    Arguments(std::vector<std::string> words, const std::vector<std::string>& flagsWithoutValue);

    std::size_t PositionalCount() const { return positional_.size(); }
    const std::string& Positional(std::size_t index, const char* what) const;
    // The positional words a command takes, named as its usage names them ("IN", "OUT"): a usage error
    // for more words than names, or for a name without its word.
    template <std::size_t N>
    std::array<std::string, N> Files(const char* const (&names)[N]) const {
        if (positional_.size() > N) {
            std::string expected = names[0];
            for (std::size_t i = 1; i < N; ++i)
                expected += std::string(" and ") + names[i];
            throw UsageError("expected " + expected + " only");
        }
        std::array<std::string, N> files;
        for (std::size_t i = 0; i < N; ++i)
            files[i] = Positional(i, names[i]);
        return files;
    }
    bool Has(const std::string& name) const { return options_.count(name) != 0; }
    std::optional<std::string> Option(const std::string& name) const;
    double OptionDouble(const std::string& name, double fallback) const;
    // "--ids 1,2,3" as identifiers.
    std::vector<unsigned long> OptionIds(const std::string& name) const;
    // "X,Y" as two numbers.
    std::pair<double, double> OptionPoint(const std::string& name) const;
    // Rejects options outside the list, so a typo is a usage error instead of being ignored.
    void AllowOnly(const std::vector<std::string>& names) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

// One option of a command as its help lists it: the option as written and what it does.
struct OptionHelp {
    std::string option;
    std::string meaning;
};

struct Command {
    std::string usage;
    std::vector<std::string> flagsWithoutValue;
    std::function<int(const Arguments&)> run;
    // For `quadrel-cli help COMMAND`: what the command does in one line, each option of the usage,
    // and one command line that runs from the repository's folder.
    std::string summary;
    std::vector<OptionHelp> options;
    std::string example;
};

std::map<std::string, Command>& Registry();

struct Registrar {
    Registrar(const std::string& name, Command command) { Registry().emplace(name, std::move(command)); }
};

double ParseNumber(const std::string& text, const char* what);

} // namespace cli

#define KW_CLI_CONCAT_INNER(a, b) a##b
#define KW_CLI_CONCAT(a, b) KW_CLI_CONCAT_INNER(a, b)
#define KW_CLI_COMMAND(name, ...)                                                                            \
    static const ::cli::Registrar KW_CLI_CONCAT(kwCliRegistrar, __LINE__)(name, ::cli::Command __VA_ARGS__)
