// quadrel-cli: the editor's jobs from the shell. Subcommands register themselves (CliCommand.h).
#include "CliCommand.h"
#include "Progress.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace cli {

// Commands register from static objects in other source files, whose order of construction is not
// fixed. A static inside the function is built on first use, so the map exists whichever registers
// first. Being a map, it also lists the commands in alphabetical order in the usage text.
std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

// Sorts the words into options and positional words, which may be mixed in any order. The
// command's list of flags decides whether an option takes the next word: with "all" listed, "--all
// in.dxf" leaves in.dxf as a file.
Arguments::Arguments(std::vector<std::string> words, const std::vector<std::string>& flagsWithoutValue) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A bare "--" and words with a single dash, such as "-5", count as positional.
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            std::string name = word.substr(2);
            bool isFlag = std::find(flagsWithoutValue.begin(), flagsWithoutValue.end(), name) !=
                          flagsWithoutValue.end();
            if (isFlag) {
                options_[name] = "";
            } else {
                if (i + 1 >= words.size())
                    throw UsageError("option --" + name + " needs a value");
                // The next word is taken whatever it looks like, so "--pick -5,3" works. An option
                // given twice keeps its last value.
                options_[name] = words[++i];
            }
        } else {
            positional_.push_back(word);
        }
    }
}

// The reference points into this object and is valid only as long as it lives; what names the
// missing word in the error.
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

// The fallback stands in only for an absent option; a value that is present but not a number
// throws.
double Arguments::OptionDouble(const std::string& name, double fallback) const {
    auto value = Option(name);
    return value ? ParseNumber(*value, name.c_str()) : fallback;
}

// An absent option gives an empty list, while a present but empty one is an error.
std::vector<unsigned long> Arguments::OptionIds(const std::string& name) const {
    std::vector<unsigned long> ids;
    auto value = Option(name);
    if (!value)
        return ids;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing comma is caught: in "1," the second round
    // starts at 2, the size, finds an empty item and throws. "16,17,18" starts rounds at 0, 3 and
    // 6.
    while (start <= value->size()) {
        std::size_t comma = value->find(',', start);
        std::string item =
            value->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long id = 0;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // from_chars skips no blanks and takes no sign here, and stops at the first character that
        // is not a digit. So " 7", "-1" and "7x" are refused, as is a number too large for
        // unsigned long.
        if (item.empty() || error != std::errc() || end != item.data() + item.size())
            throw UsageError("--" + name + ": not an identifier list: " + *value);
        ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

// Unlike the other option readers this one treats an absent option as an error. It splits at the
// first comma, so "1,2,3" fails on "2,3".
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

// Parsing accepts any option name; commands call this first, so that a misspelt option stops them
// before a file is touched.
void Arguments::AllowOnly(const std::vector<std::string>& names) const {
    for (const auto& [name, value] : options_)
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw UsageError("unknown option --" + name);
}

double ParseNumber(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "2mm" is refused. strtod also reads "inf" and "nan", so a
    // caller that needs a range has to test it.
    if (text.empty() || end != text.c_str() + text.size())
        throw UsageError(std::string(what) + ": not a number: " + text);
    return value;
}

} // namespace cli

namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kOptionColumn = 28;

// Prints text in lines of at most kLineWidth characters, each after indent blanks, breaking between
// words; the first line starts at column start (already written).
void PrintWrapped(std::FILE* stream, std::size_t start, std::size_t indent, const std::string& text) {
    std::size_t column = start;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find(' ', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(position, end - position);
        // A column beyond the indent means the line already holds text, so a blank is needed
        // before the word. From column 74 a word of 4 ends at 79 and fits; one of 5 goes to the
        // next line. A word longer than a line is printed whole.
        if (column > indent && column + 1 + word.size() > kLineWidth) {
            std::fprintf(stream, "\n%*s", static_cast<int>(indent), "");
            column = indent;
        } else if (column > indent) {
            std::fputc(' ', stream);
            ++column;
        } else if (column < indent) {
            // Pads a line that starts left of the indent; this can happen only before the first
            // word, since each break sets the column to the indent.
            std::fprintf(stream, "%*s", static_cast<int>(indent - column), "");
            column = indent;
        }
        std::fputs(word.c_str(), stream);
        column += word.size();
        position = end + 1;
    }
    std::fputc('\n', stream);
}

void PrintUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: quadrel-cli COMMAND ARGUMENTS... [--progress]\n"
                         "       quadrel-cli --help | -h | help COMMAND | --version\n\n"
                         "The editor's jobs on DXF drawings and NC programs from the shell. Commands:\n");
    for (const auto& [name, command] : cli::Registry()) {
        std::fprintf(stream, "  quadrel-cli %s", name.c_str());
        // 14 is the length of "  quadrel-cli ", so together with the name it gives the column just
        // written to; changing the printed prefix means changing this number.
        PrintWrapped(stream, 14 + name.size(), 6, command.usage);
        PrintWrapped(stream, 0, 4, command.summary);
    }
    std::fprintf(stream,
                 "\nAny command also takes --progress: reading, editing and saving a drawing, reading a\n"
                 "program and dxf2nc's jobs report how far they came on standard error (a line at every\n"
                 "tenth).\n");
    std::fprintf(stream, "\nExit status: 0 done, 1 the library reported a failure, 2 a usage error or input\n"
                         "that cannot be read. JSON goes to standard output, messages to standard error.\n"
                         "'quadrel-cli help COMMAND' shows a command's options and an example.\n");
}

void PrintCommandHelp(const std::string& name, const cli::Command& command) {
    std::printf("usage: quadrel-cli %s", name.c_str());
    // 19 is the length of "usage: quadrel-cli ", counted the same way.
    PrintWrapped(stdout, 19 + name.size(), 8, command.usage);
    std::printf("\n");
    PrintWrapped(stdout, 0, 0, command.summary);
    if (!command.options.empty()) {
        std::printf("\nOptions:\n");
        for (const cli::OptionHelp& option : command.options) {
            std::printf("  %s", option.option.c_str());
            std::size_t column = 2 + option.option.size();
            // An option that leaves no blank before the meaning's column gets a line of its own.
            // "--ids 1,2,..." ends at column 15 and is padded by 13; "--dialect
            // auto|machine|standard" ends at 33, so its meaning starts on the next line.
            if (column + 1 > kOptionColumn) {
                std::printf("\n");
                column = 0;
            }
            PrintWrapped(stdout, column, kOptionColumn, option.meaning);
        }
    }
    std::printf("\nExample:\n  %s\n", command.example.c_str());
}

bool IsHelpWord(const std::string& word) {
    return word == "--help" || word == "-h";
}

// help, --help, -h and --version, before any command: the exit code, or -1 when the words name a command.
int RunProgramOption(const std::vector<std::string>& words) {
    // Reads the first word without a check; main has already turned away an empty command line.
    if (words[0] == "--version") {
        std::printf("quadrel-cli %s\n", QUADREL_VERSION);
        return cli::kExitSuccess;
    }
    if (IsHelpWord(words[0]) || (words[0] == "help" && words.size() == 1)) {
        PrintUsage(stdout);
        return cli::kExitSuccess;
    }
    // -1 cannot be mistaken for a result, as the exit codes are 0, 1 and 2.
    if (words[0] != "help")
        return -1;
    // The words hold at least two entries here, because "help" alone was answered above.
    auto found = cli::Registry().find(words[1]);
    if (found == cli::Registry().end()) {
        std::fprintf(stderr, "quadrel-cli help: unknown command '%s'\n", words[1].c_str());
        PrintUsage(stderr);
        return cli::kExitUsage;
    }
    PrintCommandHelp(found->first, found->second);
    return cli::kExitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return cli::kExitUsage;
    }
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (int status = RunProgramOption(words); status >= 0)
        return status;
    // The iterator stays in use until the command has run; nothing in main changes the registry
    // meanwhile.
    auto found = cli::Registry().find(words[0]);
    if (found == cli::Registry().end()) {
        std::fprintf(stderr, "quadrel-cli: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return cli::kExitUsage;
    }
    // Looked for before the words are parsed, so help appears even when required files or option
    // values are missing.
    if (std::any_of(words.begin() + 1, words.end(), IsHelpWord)) {
        PrintCommandHelp(found->first, found->second);
        return cli::kExitSuccess;
    }
    // --progress belongs to every command: taken out before the command sees its words.
    std::vector<std::string> commandWords(words.begin() + 1, words.end());
    if (auto progress = std::find(commandWords.begin(), commandWords.end(), "--progress");
        progress != commandWords.end()) {
        // Left in place, it would be parsed as an option with a value and swallow the next word,
        // and AllowOnly would then refuse it.
        commandWords.erase(progress);
        // Has to come before the command runs, because jobs ask for their progress function while
        // it is working.
        cli::ShowProgress(words[0]);
    }
    try {
        // Inside the try block because parsing itself throws UsageError when an option lacks its
        // value.
        cli::Arguments arguments(commandWords, found->second.flagsWithoutValue);
        return found->second.run(arguments);
    } catch (const cli::UnreadableInput& error) {
        // Handlers are tried in order, so this one stands before the one for UsageError; the usage
        // line is left out, since the words were well formed and the file was the trouble.
        std::fprintf(stderr, "quadrel-cli %s: %s\n", argv[1], error.what());
        return cli::kExitUsage;
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "quadrel-cli %s: %s\nusage: quadrel-cli %s %s\n", argv[1], error.what(), argv[1],
                     found->second.usage.c_str());
        return cli::kExitUsage;
    } catch (const std::exception& error) {
        // Other exceptions, running out of memory among them, end with the library's failure code,
        // so scripts can tell them from a wrong command line.
        std::fprintf(stderr, "quadrel-cli %s: %s\n", argv[1], error.what());
        return cli::kExitLibraryFailure;
    }
}
