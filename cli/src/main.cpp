// quadrel-cli: the editor's jobs from the shell. Subcommands register themselves (CliCommand.h).
#include "CliCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace cli {

std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

Arguments::Arguments(std::vector<std::string> words, const std::vector<std::string>& flagsWithoutValue) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            std::string name = word.substr(2);
            bool isFlag = std::find(flagsWithoutValue.begin(), flagsWithoutValue.end(), name) !=
                          flagsWithoutValue.end();
            if (isFlag) {
                options_[name] = "";
            } else {
                if (i + 1 >= words.size())
                    throw UsageError("option --" + name + " needs a value");
                options_[name] = words[++i];
            }
        } else {
            positional_.push_back(word);
        }
    }
}

const std::string& Arguments::Positional(std::size_t index, const char* what) const {
    if (index >= positional_.size())
        throw UsageError(std::string("missing ") + what);
    return positional_[index];
}

std::optional<std::string> Arguments::Option(const std::string& name) const {
    auto it = options_.find(name);
    if (it == options_.end())
        return std::nullopt;
    return it->second;
}

double Arguments::OptionDouble(const std::string& name, double fallback) const {
    auto value = Option(name);
    return value ? ParseNumber(*value, name.c_str()) : fallback;
}

std::vector<unsigned long> Arguments::OptionIds(const std::string& name) const {
    std::vector<unsigned long> ids;
    auto value = Option(name);
    if (!value)
        return ids;
    std::size_t start = 0;
    while (start <= value->size()) {
        std::size_t comma = value->find(',', start);
        std::string item =
            value->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long id = 0;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        if (item.empty() || error != std::errc() || end != item.data() + item.size())
            throw UsageError("--" + name + ": not an identifier list: " + *value);
        ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

std::pair<double, double> Arguments::OptionPoint(const std::string& name) const {
    auto value = Option(name);
    if (!value)
        throw UsageError("missing --" + name + " X,Y");
    std::size_t comma = value->find(',');
    if (comma == std::string::npos)
        throw UsageError("--" + name + ": expected X,Y, got " + *value);
    return {ParseNumber(value->substr(0, comma), name.c_str()),
            ParseNumber(value->substr(comma + 1), name.c_str())};
}

void Arguments::AllowOnly(const std::vector<std::string>& names) const {
    for (const auto& [name, value] : options_)
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw UsageError("unknown option --" + name);
}

double ParseNumber(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size())
        throw UsageError(std::string(what) + ": not a number: " + text);
    return value;
}

} // namespace cli

namespace {

void PrintUsage() {
    std::fprintf(stderr, "usage: quadrel-cli COMMAND ...\n");
    for (const auto& [name, command] : cli::Registry())
        std::fprintf(stderr, "  quadrel-cli %s %s\n", name.c_str(), command.usage.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return cli::kExitUsage;
    }
    auto found = cli::Registry().find(argv[1]);
    if (found == cli::Registry().end()) {
        std::fprintf(stderr, "quadrel-cli: unknown command '%s'\n", argv[1]);
        PrintUsage();
        return cli::kExitUsage;
    }
    try {
        cli::Arguments arguments(std::vector<std::string>(argv + 2, argv + argc),
                                 found->second.flagsWithoutValue);
        return found->second.run(arguments);
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "quadrel-cli %s: %s\nusage: quadrel-cli %s %s\n", argv[1], error.what(), argv[1],
                     found->second.usage.c_str());
        return cli::kExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quadrel-cli %s: %s\n", argv[1], error.what());
        return cli::kExitLibraryFailure;
    }
}
