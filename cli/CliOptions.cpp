/*
 * Turns a list of arguments into a CliOptions, or raises CliError at the first thing that does not
 * fit. One pass sorts the arguments into command, operands and options, each option storing its
 * value through its table entry. Checks that need the whole line follow, since an option may stand
 * before the command that has to permit it. The same parser serves the program's command line and,
 * after split_words, each line of a batch.
 */
#include "cli/CliOptions.h"

#include <algorithm>

#include "cli/CliError.h"
#include "cli/CommandTable.h"

namespace litomer::cli {

namespace {

int count_of(const std::vector<std::string>& given, const char* name) {
    return static_cast<int>(std::count(given.begin(), given.end(), name));
}

// The operands a command takes, against those given.
void check_operands(const Command& command, const std::vector<std::string>& operands) {
    const std::string name(command.name);
    const int n = static_cast<int>(operands.size());
    switch (command.operands) {
        case Operands::none:
            if (n > 0)
                throw CliError("the " + name + " command takes no operand: \"" + operands.front() +
                               "\"");
            break;
        case Operands::one:
            // Refuses both no operand and two or more.
            if (n != 1)
                throw CliError("the " + name + " command takes one operand, not " +
                               std::to_string(n) + " (see litomer-cli " + name + " --help)");
            break;
        case Operands::one_or_more:
            if (n == 0) throw CliError("the " + name + " command needs at least one word");
            break;
        case Operands::any:
            break;
    }
}

}  // namespace

CliOptions parse_options(const std::vector<std::string>& args) {
    CliOptions o;
    std::vector<std::string> given;  // options that need a command's leave
    bool options_end = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" are operands, and so is everything after "--", even if
        // it looks like an option.
        if (options_end || a.size() < 2 || a[0] != '-' || a == "-") {
            // The first plain word becomes the command, later ones operands. After "--" no word
            // can become the command.
            if (o.command.empty() && !options_end && !a.empty() && a[0] != '-') {
                o.command = a;
                if (!find_command(a))
                    throw CliError("unknown command \"" + a + "\" (see litomer-cli --help)");
            } else {
                o.operands.push_back(a);
            }
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        std::string name = a, value;
        bool has_value = false;
        // Only long options are split, at the first "=": "--x=a=b" gives the name "--x" and the
        // value "a=b".
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        const Option* option = find_option(name);
        if (!option || option->name == "--") throw CliError("unknown option " + name);
        // Keeps the table's name rather than the spelling typed, so the comparisons below also
        // hold for an alias.
        if (option->scope == Scope::command) given.emplace_back(option->name);
        if (option->value.empty() && has_value)
            throw CliError("option " + name + " takes no value");
        // The next argument is taken as the value even if it begins with "-". "--x=" already has a
        // value, the empty one, and takes nothing more.
        if (!option->value.empty() && !has_value) {
            if (i + 1 >= args.size()) throw CliError("option " + name + " needs a value");
            value = args[++i];
        }
        option->set(o, value);
    }
    if (o.forms && o.headwords) throw CliError("--forms and --headwords exclude each other");
    if (o.game && o.forms)
        throw CliError("--game takes the headwords a game accepts, not all forms");
    // Returns before the command and operand checks, so help can be asked for a command without
    // its operands. The contradictions above are still refused.
    if (o.help || o.version) return o;
    if (o.command.empty()) {
        // --yo may stand for every search of a batch.
        if (o.batch && !given.empty() && count_of(given, "--yo") == static_cast<int>(given.size()))
            return o;
        if (!given.empty()) throw CliError("option " + given.front() + " needs a command");
        // Operands can be here without a command when they followed "--", or were empty or a lone
        // "-".
        if (!o.operands.empty()) throw CliError("unknown command \"" + o.operands.front() + "\"");
        return o;
    }
    // The pointer is not null: a name find_command does not know was refused when it was read.
    const Command& command = *find_command(o.command);
    for (const std::string& g : given)
        if (std::none_of(command.options.begin(), command.options.end(),
                         [&](const CommandOption& c) { return c.name == g; }))
            throw CliError("the " + o.command + " command takes no " + g);
    check_operands(command, o.operands);
    return o;
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    // Each round skips blanks, then takes a word up to the next blank, so " a  b\r" gives "a" and
    // "b". Trailing blanks leave e equal to i and add no empty word.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t e = i;
        while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '\r') ++e;
        if (e > i) words.push_back(line.substr(i, e - i));
        i = e;
    }
    return words;
}

}  // namespace litomer::cli
