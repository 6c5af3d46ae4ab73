#include "cli/CliOptions.h"

#include <algorithm>
#include <map>

#include "cli/CliError.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

// The options each command takes besides --base, --help and --batch, and its
// number of operands (-1: one or more; -2: any number).
struct CommandRule {
    std::vector<std::string> options;
    int operands;
};

const std::map<std::string, CommandRule>& rules() {
    static const std::map<std::string, CommandRule> r = {
        {"anagram", {{"--yo", "--game", "--tag"}, 1}},
        {"letters", {{"--yo", "--game", "--tag"}, 1}},
        {"mask", {{"--yo", "--unknown", "--exclude", "--game", "--tag"}, 1}},
        {"query", {{"--length", "--pos", "--count", "--game", "--tag"}, 0}},
        {"from", {{"--yo", "--min", "--game", "--tag"}, 1}},
        {"add", {{}, -1}},
        {"import", {{}, 1}},
        {"stats", {{}, 0}},
        {"phrase", {{"--yo", "--min", "--words", "--with", "--limit", "--game", "--tag"}, 1}},
        {"grammar", {{}, -2}},
        {"dictionary", {{"--forms", "--headwords", "--game", "--dic", "--print"}, 0}},
    };
    return r;
}

bool takes_value(const std::string& option) {
    if (option == "--dic") return true;  // the dictionary command's .dic
    static const std::vector<std::string> with_value = {
        "--base", "--unknown", "--exclude", "--min", "--length", "--pos", "--count", "--tag"};
    static const std::vector<std::string> phrase_values = {"--words", "--with", "--limit"};
    return std::find(with_value.begin(), with_value.end(), option) != with_value.end() ||
           std::find(phrase_values.begin(), phrase_values.end(), option) != phrase_values.end();
}

bool is_flag(const std::string& option) {
    return option == "--help" || option == "-h" || option == "--batch" || option == "--yo" ||
           option == "--game" || option == "--forms" || option == "--headwords" ||
           option == "--print" ||
           option == "--version";
}

}  // namespace

const std::vector<std::string>& command_names() {
    // clang-format off
    static const std::vector<std::string> names = {"anagram", "letters", "mask",   "query",
                                                   "from",    "phrase",  "add",    "import",
                                                   "stats",   "grammar", "dictionary"};
    // clang-format on
    return names;
}

bool is_search_command(const std::string& command) {
    return command == "anagram" || command == "letters" || command == "mask" ||
           command == "query" || command == "from" || command == "phrase";
}

CliOptions parse_options(const std::vector<std::string>& args) {
    CliOptions o;
    std::vector<std::string> given;  // options that need a command's leave
    bool options_end = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_end || a.size() < 2 || a[0] != '-' || a == "-") {
            if (o.command.empty() && !options_end && !a.empty() && a[0] != '-') {
                o.command = a;
                if (!rules().count(a))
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
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        if (is_flag(name)) {
            if (has_value) throw CliError("option " + name + " takes no value");
            if (name == "--help" || name == "-h") o.help = true;
            if (name == "--batch") o.batch = true;
            if (name == "--version") o.version = true;
            if (name == "--yo") {
                o.yo = true;
                given.push_back(name);
            }
            if (name == "--game") {
                o.game = true;
                given.push_back(name);
            }
            if (name == "--forms" || name == "--headwords" || name == "--print") {
                given.push_back(name);
                if (name == "--print") o.print = true;
                if (name == "--headwords") o.headwords = true;
                if (std::count(given.begin(), given.end(), "--forms") > 0 && o.headwords)
                    throw CliError("--forms and --headwords exclude each other");
            }
            if (o.game && std::count(given.begin(), given.end(), "--forms") > 0) {
                throw CliError("--game takes the headwords a game accepts, not all forms");
            }
            continue;
        }
        if (!takes_value(name)) throw CliError("unknown option " + name);
        if (!has_value) {
            if (i + 1 >= args.size()) throw CliError("option " + name + " needs a value");
            value = args[++i];
        }
        if (name == "--base") {
            o.base = value;
            continue;
        }
        given.push_back(name);
        if (name == "--unknown") o.unknown = value;
        if (name == "--exclude") o.exclude = value;
        if (name == "--length") o.lengths.push_back(value);
        if (name == "--pos") o.positions.push_back(value);
        if (name == "--count") o.counts.push_back(value);
        if (name == "--words") o.words = value;
        if (name == "--with") o.with.push_back(value);
        if (name == "--limit") {
            int n = 0;
            if (!TryStrToInt(value, n) || n < 0)
                throw CliError("--limit needs a number of answers (0: no limit), not \"" + value +
                               "\"");
            o.limit = n;
        }
        if (name == "--tag") o.tags.push_back(value);
        if (name == "--dic") o.dic = value;
        if (name == "--min") {
            int n = 0;
            if (!TryStrToInt(value, n) || n < 0)
                throw CliError("--min needs a number of letters, not \"" + value + "\"");
            o.min = n;
        }
    }
    if (o.help || o.version) return o;
    if (o.command.empty()) {
        // --yo may stand for every search of a batch.
        if (o.batch && given.size() == 1 && given.front() == "--yo") return o;
        if (!given.empty()) throw CliError("option " + given.front() + " needs a command");
        if (!o.operands.empty()) throw CliError("unknown command \"" + o.operands.front() + "\"");
        return o;
    }
    const CommandRule& rule = rules().at(o.command);
    for (const std::string& g : given)
        if (std::find(rule.options.begin(), rule.options.end(), g) == rule.options.end())
            throw CliError("the " + o.command + " command takes no " + g);
    const int n = static_cast<int>(o.operands.size());
    if (rule.operands == 0 && n > 0)
        throw CliError("the " + o.command + " command takes no operand: \"" + o.operands.front() +
                       "\"");
    if (rule.operands == -1 && n == 0)
        throw CliError("the " + o.command + " command needs at least one word");
    if (rule.operands == 1 && n != 1)
        throw CliError("the " + o.command + " command takes one operand, not " + std::to_string(n) +
                       " (see litomer-cli " + o.command + " --help)");
    return o;
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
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
