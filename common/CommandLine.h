#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The program's command line. With no argument the game starts as it always
// has; the options only ever print something and end, or (options that
// carry a value) tell the program where to look before it starts. Texts are
// Windows-1251, the arguments as well.

// Whether an option takes a value: none, one that may follow ("--opt" or
// "--opt VALUE", the next argument taken unless it begins with "-"), or one
// that must ("--opt VALUE"). Either form may also be written "--opt=VALUE".
// "/?" is "--help", as Windows programs take it, and is never taken for an
// optional value. An argument "--" ends the options: the one after it is the
// value of the option just before it that takes one ("--stats -- -Вася"),
// any other a stray argument ("-- /?" too).
enum class TOptionValue { None, Optional, Required };

struct TOptionSpec {
    char shortName;            // "-h"; 0 when the option has no short form
    std::string_view longName; // "help", written "--help"
    TOptionValue value;
    std::string_view valueName; // shown in the help text: "ФАЙЛ"
    std::string_view help;      // one line of the help text (UTF-8, converted once)
};

// Every option the program knows, in the order the help text lists them. A
// new option is one row here and the place in the shells that acts on it.
const std::vector<TOptionSpec>& ProgramOptions();

// The options found, each under its long name, with its value ("" when it
// has none); an option given twice keeps its last value.
struct TCommandLine {
    std::map<std::string, std::string, std::less<>> given;
    std::string error; // the first fault found; empty when the line is good

    bool Has(std::string_view longName) const { return given.find(longName) != given.end(); }
    // The option's value, or "" when it was not given or has none.
    std::string Value(std::string_view longName) const;
};

// Reads the arguments that follow the program's name against the table.
TCommandLine ParseCommandLine(const std::vector<std::string>& args,
                              const std::vector<TOptionSpec>& options = ProgramOptions());

// The help text and the version text, each ending in a line break.
std::string HelpText(std::string_view programName);
std::string VersionText();

// What the program does with its command line before anything else: start
// the game, or print a text (to the standard output, or to the error output
// when it reports a fault) and end with the exit code.
struct TStartCommand {
    bool play = true;
    bool toError = false;
    int exitCode = 0;
    std::string text;
    TCommandLine line; // the options, for those that the game acts on
};

constexpr int kExitUsage = 2;

TStartCommand StartCommand(const std::vector<std::string>& args, std::string_view programName);

// What the console companion of the Windows program prints when the game it
// hands a command line on to could not be started: the game's path and the
// system's error code; a line for the error output.
std::string GameNotStartedText(std::string_view programName, std::string_view gamePath, unsigned long error);

} // namespace zk
