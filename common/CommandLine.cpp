/*
 * Turns the program's arguments into a decision: play the game, or print a text and end with an
 * exit code. StartCommand has ParseCommandLine match the arguments against the ProgramOptions
 * table, then chooses the error, help or version text, in that order of precedence. Other options
 * leave play true and travel on in the parsed line for the caller to act on. HelpText walks the
 * same table, so a new row shows up in both parsing and help. Literals are UTF-8 and go through W,
 * whereas arguments are already Windows-1251 and are inserted unconverted.
 */
#include "common/CommandLine.h"

#include <algorithm>

#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "common/Version.h"

namespace zk {

const std::vector<TOptionSpec>& ProgramOptions() {
    // Built once, on the first call. The parser keeps pointers to rows while it works, and the
    // rows' views refer to string literals, which live as long as the program.
    static const std::vector<TOptionSpec> options{
        {'h', "help", TOptionValue::None, "", "показать эту справку и выйти"},
        {'v', "version", TOptionValue::None, "", "показать версию программы и выйти"},
        {0, "stats", TOptionValue::Optional, "ИМЯ", "напечатать итоги игрока ИМЯ (без имени всех) и выйти"},
        {0, "csv", TOptionValue::Required, "ФАЙЛ", "записать все партии в ФАЙЛ (CSV) и выйти"},
    };
    return options;
}

std::string TCommandLine::Value(std::string_view longName) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    // Has tells a missing option from one given without a value; this method does not.
    const auto it = given.find(longName);
    return it == given.end() ? std::string() : it->second;
}

namespace {

// "/?", which asks for the help as "--help" does.
constexpr std::string_view kWindowsHelp = "/?";

// Where the descriptions of the help text begin.
constexpr size_t kHelpColumn = 24;

std::string Quoted(std::string_view arg) {
    // Only the quotation marks are converted; running the argument through W too would garble its
    // Cyrillic letters.
    std::string text = W("«");
    text += arg;
    text += W("»");
    return text;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<TOptionSpec>& options) {
    TCommandLine line;
    auto fail = [&](std::string_view format, std::string_view arg) {
        // Keeps the first fault; later calls change nothing. The format is converted before the
        // argument is filled in.
        if (line.error.empty()) line.error = Fill(W(format), {Quoted(arg)});
    };
    // After "--" every argument is a value: of the option just before it
    // that waits for one, or else a stray argument.
    bool optionsEnded = false;
    // Set only when the argument after an option is "--", and cleared once a value has been taken:
    // "--csv -- a b" stores a and then reports b as stray.
    const TOptionSpec* waiting = nullptr;
    // The option as the user typed it, kept for the message after the loop, when name is gone.
    std::string waitingName;
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            if (waiting == nullptr) {
                fail("лишний аргумент %s: игра не принимает имён файлов и других аргументов", arg);
                break;
            }
            // Replaces the empty value stored when the option itself was read.
            line.given[std::string(waiting->longName)] = arg;
            waiting = nullptr;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        waiting = nullptr;
        const TOptionSpec* spec = nullptr;
        // The whole argument by default, so that an unknown short option is reported as typed.
        std::string_view name = arg;
        bool inlineValue = false;
        std::string value;
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            // Only the first "=" separates: "--csv=a=b" gives the value "a=b". Without one, eq is
            // npos and substr keeps the whole argument.
            const size_t eq = arg.find('=');
            name = std::string_view(arg).substr(0, eq);
            if (eq != std::string::npos) {
                inlineValue = true;
                value = arg.substr(eq + 1);
            }
            const std::string_view longName = name.substr(2);
            const auto it = std::find_if(options.begin(), options.end(),
                                         [&](const TOptionSpec& o) { return o.longName == longName; });
            if (it != options.end()) spec = &*it;
        } else if (arg == kWindowsHelp) {
            // The way Windows programs are asked for their usage.
            const auto it = std::find_if(options.begin(), options.end(),
                                         [](const TOptionSpec& o) { return o.longName == "help"; });
            if (it != options.end()) spec = &*it;
        } else if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            // Short options are exactly two characters long. "-hv" or a lone "-" matches no
            // branch, leaves spec null and is reported as unknown.
            const auto it = std::find_if(options.begin(), options.end(),
                                         [&](const TOptionSpec& o) { return o.shortName == arg[1]; });
            if (it != options.end()) spec = &*it;
        } else if (arg.empty() || arg[0] != '-') {
            fail("лишний аргумент %s: игра не принимает имён файлов и других аргументов", arg);
            break;
        }
        if (spec == nullptr) {
            fail("неизвестный параметр %s", name);
            break;
        }
        // The test for an optional value: "--stats Вася" takes the name, while in "--stats -h" the
        // -h stays an option of its own. An empty argument is not taken either.
        const bool nextIsValue =
            i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-' && args[i + 1] != kWindowsHelp;
        switch (spec->value) {
        case TOptionValue::None:
            // inlineValue, not value, is tested, so "--help=" is refused even though nothing
            // follows the sign.
            if (inlineValue) fail("параметр %s не принимает значения", name);
            break;
        case TOptionValue::Optional:
            // Advancing i consumes the value; otherwise the next round would report it as a stray
            // argument.
            if (!inlineValue && nextIsValue) value = args[++i];
            // "--opt -- VALUE": the value comes after the end of the options.
            if (!inlineValue && !nextIsValue && i + 1 < args.size() && args[i + 1] == "--") waiting = spec;
            break;
        case TOptionValue::Required:
            // Unlike an optional value, a required one may begin with "-": "--csv -x" stores "-x".
            // Only "--" is held back, which defers the value to the argument after it.
            if (!inlineValue) {
                if (i + 1 < args.size() && args[i + 1] == "--") {
                    waiting = spec;
                    waitingName = name;
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    fail("параметру %s нужно значение", name);
                }
            }
            break;
        }
        // A waiting option is entered now with an empty value, so "--stats --" still counts as
        // given, without a name. Assignment makes a repeated option keep its last value.
        if (line.error.empty()) line.given[std::string(spec->longName)] = value;
    }
    // "--opt --" with nothing after it.
    if (line.error.empty() && waiting != nullptr && waiting->value == TOptionValue::Required)
        fail("параметру %s нужно значение", waitingName);
    return line;
}

std::string HelpText(std::string_view programName) {
    std::string text = Fill(W("Использование: %s [ПАРАМЕТР]..."), {programName});
    text += "\n";
    text += W("Зоркубик: игра на память. Без параметров запускает игру.");
    text += "\n\n";
    text += W("Параметры:");
    text += "\n";
    for (const TOptionSpec& o : ProgramOptions()) {
        // Four spaces take the place of "-h, ", keeping the long names in line.
        std::string names = o.shortName != 0 ? std::string{'-', o.shortName} + ", " : std::string(4, ' ');
        names += "--";
        names += o.longName;
        if (o.longName == "help") names += ", " + std::string(kWindowsHelp);
        // Converted before the row is measured: in Windows-1251 a Cyrillic letter is one byte, so
        // size() counts columns.
        const std::string valueName = W(o.valueName);
        if (o.value == TOptionValue::Required) names += " " + valueName;
        if (o.value == TOptionValue::Optional) names += " [" + valueName + "]";
        std::string row = "  " + names;
        // Descriptions line up in one column; a long name gets a line of its own.
        if (row.size() + 2 > kHelpColumn) {
            row += "\n";
            row += std::string(kHelpColumn, ' ');
        } else {
            // The row "  -h, --help, /?" has 16 characters and gets 8 spaces to reach column 24.
            // The test above guarantees at least two.
            row += std::string(kHelpColumn - row.size(), ' ');
        }
        text += row + W(o.help) + "\n";
    }
    // The 4 is the width of "  --" itself.
    text += "  --" + std::string(kHelpColumn - 4, ' ') + W("конец параметров: дальше только значения") + "\n";
    text += "\n";
    text += W("Настройки «Программа.ini» и история «История.txt» хранятся рядом с программой,\n"
              "а если там нельзя писать, в папке данных пользователя.");
    text += "\n";
    return text;
}

std::string VersionText() {
    std::string text = W("Зоркубик ") + ProgramVersion() + "\n";
    text += CopyrightLine() + "\n";
    text += LicenceLine() + "\n";
    // The warranty sentence by sentence, to stay within a terminal's width.
    std::string warranty = WarrantyLine();
    // Each pass removes one ". " and creates none, so the loop ends. A full stop at the very end
    // has no space after it and stays.
    for (size_t at; (at = warranty.find(". ")) != std::string::npos;) warranty.replace(at, 2, ".\n");
    text += warranty + "\n";
    return text;
}

TStartCommand StartCommand(const std::vector<std::string>& args, std::string_view programName) {
    TStartCommand command;
    command.line = ParseCommandLine(args);
    // A fault outranks everything, so "--help --bogus" prints the error and not the help. With
    // both --help and --version, the help wins.
    if (!command.line.error.empty()) {
        command.play = false;
        command.toError = true;
        command.exitCode = kExitUsage;
        command.text = std::string(programName) + ": " + command.line.error + "\n" +
                       Fill(W("Список параметров: %s --help"), {programName}) + "\n";
    } else if (command.line.Has("help")) {
        command.play = false;
        // exitCode and toError keep their defaults here and for the version: standard output and
        // code 0.
        command.text = HelpText(programName);
    } else if (command.line.Has("version")) {
        command.play = false;
        command.text = VersionText();
    }
    return command;
}

// Takes both strings as Windows-1251 and writes the error code in decimal.
std::string GameNotStartedText(std::string_view programName, std::string_view gamePath, unsigned long error) {
    return std::string(programName) + ": " +
           Fill(W("не удалось запустить игру %s (ошибка %s)"), {Quoted(gamePath), std::to_string(error)}) + "\n";
}

} // namespace zk
