/*
 * Checks how the program's arguments are read, from single options up to the decision whether the
 * game starts. Tables of rows hold the arguments in UTF-8; each loop turns them into CP1251 with
 * W, hands them to the code under test and compares the flags, values and texts that come back.
 * One table goes through StartCommand with the program's own options, the other through
 * ParseCommandLine with two options added, because optional and required values follow different
 * rules. The tests share no state and can run in any order.
 */
#include "common/CommandLine.h"

#include <gtest/gtest.h>

#include "common/Cp1251.h"
#include "common/Version.h"

using namespace zk;

namespace {

// The program's own options and two of the other kinds, as another option
// of the program would add them.
std::vector<TOptionSpec> WithValueOptions() {
    // The program's options stay in the list, so a row such as "--name" followed by "-v" has a
    // real option to stop at.
    std::vector<TOptionSpec> options = ProgramOptions();
    // The 0 stands where --file has its letter "f": --name goes by its long form.
    options.push_back({0, "name", TOptionValue::Optional, "ИМЯ", "имя"});
    options.push_back({'f', "file", TOptionValue::Required, "ФАЙЛ", "файл"});
    return options;
}

} // namespace

// Rows show which request wins. Help beats the version in either form, so "--version --help" and
// "--version /?" both print the usage. "/?" counts when it is the whole argument: "/?=1" and "/h"
// are stray arguments. Letters are not bundled, so "-hv" is one unknown option and not -h with -v.
TEST(CommandLine, StartsTheGameOnlyWithoutArguments) {
    const struct {
        std::vector<std::string> args;
        bool play;
        bool toError;
        // 2 goes with every fault and 0 with every good line, whether it starts the game or prints
        // a text.
        int exitCode;
        const char* textStart; // UTF-8
    } rows[] = {
        {{}, true, false, 0, ""},
        {{"--help"}, false, false, 0, "Использование: zorkubik [ПАРАМЕТР]..."},
        {{"-h"}, false, false, 0, "Использование: zorkubik"},
        {{"--version"}, false, false, 0, "Зоркубик "},
        {{"-v"}, false, false, 0, "Зоркубик "},
        {{"--version", "--help"}, false, false, 0, "Использование:"},
        {{"--fullscreen"}, false, true, 2, "zorkubik: неизвестный параметр «--fullscreen»\n"},
        {{"-x"}, false, true, 2, "zorkubik: неизвестный параметр «-x»\n"},
        {{"/?"}, false, false, 0, "Использование: zorkubik [ПАРАМЕТР]..."},
        {{"--version", "/?"}, false, false, 0, "Использование:"},
        {{"--stats", "/?"}, false, false, 0, "Использование:"},
        {{"/?", "--bad"}, false, true, 2, "zorkubik: неизвестный параметр «--bad»\n"},
        {{"/?=1"}, false, true, 2, "zorkubik: лишний аргумент «/?=1»"},
        {{"/h"}, false, true, 2, "zorkubik: лишний аргумент «/h»"},
        {{"--", "/?"}, false, true, 2, "zorkubik: лишний аргумент «/?»"},
        {{"--stats", "--", "/?"}, true, false, 0, ""},
        {{"-hv"}, false, true, 2, "zorkubik: неизвестный параметр «-hv»\n"},
        {{"--"}, true, false, 0, ""},
        {{"--", "--help"}, false, true, 2, "zorkubik: лишний аргумент «--help»"},
        {{"--", "--"}, false, true, 2, "zorkubik: лишний аргумент «--»"},
        {{"-"}, false, true, 2, "zorkubik: неизвестный параметр «-»\n"},
        {{"--help=yes"}, false, true, 2, "zorkubik: параметр «--help» не принимает значения\n"},
        {{"История.txt"}, false, true, 2, "zorkubik: лишний аргумент «История.txt»"},
        {{""}, false, true, 2, "zorkubik: лишний аргумент «»"},
        // A fault anywhere wins over help: nothing is half done.
        {{"--help", "--bad"}, false, true, 2, "zorkubik: неизвестный параметр «--bad»\n"},
        // The statistics options start no game either, but the shells carry
        // them out; here they only pass, or fail as every option does.
        {{"--stats"}, true, false, 0, ""},
        {{"--stats", "Маша"}, true, false, 0, ""},
        {{"--csv", "итог.csv"}, true, false, 0, ""},
        {{"--csv"}, false, true, 2, "zorkubik: параметру «--csv» нужно значение\n"},
        {{"--stats", "Маша", "Петя"}, false, true, 2, "zorkubik: лишний аргумент «Петя»"},
        {{"--stats", "--", "-Вася"}, true, false, 0, ""},
        {{"--csv", "--", "-итог.csv"}, true, false, 0, ""},
    };
    for (const auto& r : rows) {
        std::vector<std::string> args;
        for (const std::string& a : r.args) args.push_back(W(a));
        const TStartCommand c = StartCommand(args, "zorkubik");
        // The row without arguments has no r.args[0] to show, so it needs a label of its own.
        SCOPED_TRACE(r.args.empty() ? std::string("(none)") : r.args[0]);
        EXPECT_EQ(c.play, r.play);
        EXPECT_EQ(c.toError, r.toError);
        EXPECT_EQ(c.exitCode, r.exitCode);
        // rfind with position 0 can match only at the very start, so this asks for a prefix and
        // leaves the rest of the text free.
        EXPECT_EQ(c.text.rfind(W(r.textStart), 0), 0u) << Utf8FromCp1251(c.text);
        // A line that starts the game may leave the text empty, and back() must not be called on
        // an empty string.
        if (!c.play) {
            EXPECT_EQ(c.text.back(), '\n');
        }
        if (r.toError) {
            EXPECT_NE(c.text.find("zorkubik --help\n"), std::string::npos) << "a fault names the way to the help";
        }
    }
}

TEST(CommandLine, HelpAndVersionTexts) {
    const std::string help = Utf8FromCp1251(HelpText("zorkubik"));
    // The leading line break pins the entry to the start of a line, and the blanks pin the column:
    // in each of the three entries the description begins after 24 characters.
    EXPECT_NE(help.find("\n  -h, --help, /?        показать эту справку и выйти\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  -v, --version         показать версию программы и выйти\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --                    конец параметров: дальше только значения\n"), std::string::npos)
        << help;
    // Lines end in a bare "\n"; a "\r" anywhere in the help fails here.
    EXPECT_EQ(help.find('\r'), std::string::npos);

    const std::string version = Utf8FromCp1251(VersionText());
    EXPECT_EQ(version.rfind("Зоркубик " + ProgramVersion() + "\n", 0), 0u) << version;
    EXPECT_NE(version.find("GPL-3.0-or-later"), std::string::npos);
    // The version is the build's: digits and dots.
    ASSERT_FALSE(ProgramVersion().empty());
    // An empty string would pass this search as well, so emptiness is ruled out just before it.
    EXPECT_EQ(ProgramVersion().find_first_not_of("0123456789."), std::string::npos) << ProgramVersion();
}

// An optional value is taken from the next argument unless that looks like an option: "--name -v"
// leaves the name empty. A value after "=" runs to the end of the argument, so "--file=a=b.csv"
// gives "a=b.csv", and of two --file options the later one counts.
TEST(CommandLine, OptionsWithValues) {
    const auto options = WithValueOptions();
    const struct {
        std::vector<std::string> args;
        const char* error; // UTF-8; empty when the line is good
        const char* name;  // the value of --name, "-" when it is not given
        const char* file;  // the value of --file, "-" when it is not given
    } rows[] = {
        {{"--name"}, "", "", "-"},
        {{"--name", "Петя"}, "", "Петя", "-"},
        {{"--name=Петя"}, "", "Петя", "-"},
        {{"--name="}, "", "", "-"},
        {{"--name", "-v"}, "", "", "-"},
        {{"--file", "a.csv"}, "", "-", "a.csv"},
        {{"-f", "a.csv", "--name", "Вася"}, "", "Вася", "a.csv"},
        {{"--file=a=b.csv"}, "", "-", "a=b.csv"},
        {{"--file", "-"}, "", "-", "-"}, // a value that begins with "-" is taken when one must follow
        {{"--file", "1.csv", "--file", "2.csv"}, "", "-", "2.csv"},
        {{"--file"}, "параметру «--file» нужно значение", "-", "-"},
        {{"-f"}, "параметру «-f» нужно значение", "-", "-"},
        {{"--name", "Петя", "Вася"}, "лишний аргумент «Вася»", "-", "-"},
        // "--" ends the options: what follows is the value of the option
        // just before it, or a stray argument.
        {{"--name", "--", "-Вася"}, "", "-Вася", "-"},
        {{"--name", "--"}, "", "", "-"},
        {{"--name", "--", "--file", "a.csv"}, "лишний аргумент «a.csv»", "-", "-"},
        {{"--file", "--", "-a.csv"}, "", "-", "-a.csv"},
        {{"-f", "--", "--"}, "", "-", "--"},
        {{"--file", "--"}, "параметру «--file» нужно значение", "-", "-"},
        {{"-f", "--"}, "параметру «-f» нужно значение", "-", "-"},
        {{"--file=a.csv", "--", "b.csv"}, "лишний аргумент «b.csv»", "-", "-"},
        {{"--name", "Петя", "--", "-Вася"}, "лишний аргумент «-Вася»", "-", "-"},
        {{"--", "--name"}, "лишний аргумент «--name»", "-", "-"},
        {{"--", "Петя"}, "лишний аргумент «Петя»", "-", "-"},
        // "/?" asks for the help wherever an option may stand, and is a value
        // only where one must follow or after "--".
        {{"--name", "/?"}, "", "", "-"},
        {{"--file", "/?"}, "", "-", "/?"},
        {{"--name", "--", "/?"}, "", "/?", "-"},
    };
    for (const auto& r : rows) {
        std::vector<std::string> args;
        for (const std::string& a : r.args) args.push_back(W(a));
        const TCommandLine line = ParseCommandLine(args, options);
        SCOPED_TRACE(r.args[0]);
        // The error is cut to the length of the expected text, so a row names the fault without
        // what follows it.
        EXPECT_EQ(Utf8FromCp1251(line.error).substr(0, std::string(r.error).size()), r.error);
        // After a fault the values mean nothing: the "-" columns of such rows are fillers and are
        // not compared.
        if (*r.error != '\0') continue;
        EXPECT_EQ(line.Has("name"), std::string(r.name) != "-");
        if (line.Has("name")) {
            EXPECT_EQ(Utf8FromCp1251(line.Value("name")), r.name);
        }
        // "-" in the file column is ambiguous: it marks a missing option, but "--file -" really
        // yields the value "-". A row that begins with --file or -f is therefore compared even
        // then.
        if (std::string(r.file) != "-" || r.args[0] == "--file" || r.args[0] == "-f") {
            EXPECT_EQ(Utf8FromCp1251(line.Value("file")), r.file);
        }
    }
}
