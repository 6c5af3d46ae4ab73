/*
 * Builds a bash script as one string by putting lists taken from the option and command tables
 * between fixed pieces of shell code. The helpers format options either as blank-separated words
 * for compgen or as "|" alternatives for a case pattern. A command or option added to the tables
 * therefore reaches the completion without a change here, while the rules for import and --yo are
 * written into the script text itself.
 */
#include "cli/BashCompletion.h"

#include "cli/CommandTable.h"

namespace litomer::cli {

namespace {

// The spellings of the options of a scope, separated by blanks ("--" left out).
std::string option_words(Scope scope) {
    std::string words;
    for (const Option& o : options()) {
        if (o.scope != scope || o.name == "--") continue;
        words += (words.empty() ? "" : " ") + std::string(o.name);
        if (!o.alias.empty()) words += " " + std::string(o.alias);
    }
    return words;
}

// Options whose value is a file name, and options with a value of another kind.
std::string value_options(bool files) {
    std::string words;
    for (const Option& o : options()) {
        // An option without a value belongs to neither list; each other option falls into exactly
        // one, so the two calls together cover all options that take a value.
        if (o.value.empty()) continue;
        const bool file = o.value == "FILE" || o.value == "PATH";
        if (file == files) words += (words.empty() ? "" : "|") + std::string(o.name);
    }
    return words;
}

}  // namespace

std::string bash_completion() {
    std::string commands_list, cases;
    for (const Command& c : commands()) {
        commands_list += (commands_list.empty() ? "" : " ") + std::string(c.name);
        std::string opts;
        for (const CommandOption& o : c.options) opts += " " + std::string(o.name);
        // Each name was added with a blank before it, so " --a --b" is cut to "--a --b"; a command
        // without options gives opts="".
        cases += "        " + std::string(c.name) + ") opts=\"" +
                 opts.substr(opts.empty() ? 0 : 1) + "\" ;;\n";
    }
    const std::string everywhere = option_words(Scope::everywhere);
    // The script first looks at the word before the cursor: a file option offers files, another
    // value option offers nothing. Its loop then finds the command, stopping before the word being
    // typed, and steps over option values so that none is taken for the command. In that case
    // statement the value options must stand before "-*", which would match them too and leave
    // their values unskipped. --yo is added by hand before a command because it has command scope,
    // yet parse_options accepts it with --batch.
    std::string out =
        "# bash completion for litomer-cli; made from its table of commands.\n"
        "_litomer_cli() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\"\" cmd=\"\" opts=\"\" ended=\"\" i w\n"
        "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        "    COMPREPLY=()\n"
        "    case $prev in\n"
        "        " +
        value_options(true) +
        ")\n"
        "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "            return ;;\n"
        "        " +
        value_options(false) +
        ")\n"
        "            return ;;\n"
        "    esac\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        w=${COMP_WORDS[i]}\n"
        "        case $w in\n"
        "            --) ended=1; break ;;\n"
        "            " +
        value_options(true) + "|" + value_options(false) +
        ") ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) [[ -z $cmd ]] && cmd=$w ;;\n"
        "        esac\n"
        "    done\n"
        "    # After \"--\" every word is an operand: no command, no option.\n"
        "    [[ -n $ended && -z $cmd ]] && return\n"
        "    if [[ -z $cmd ]]; then\n"
        "        if [[ $cur == -* ]]; then\n"
        "            COMPREPLY=($(compgen -W \"" +
        everywhere + " " + option_words(Scope::program) +
        " --yo\" -- \"$cur\"))\n"
        "        else\n"
        "            COMPREPLY=($(compgen -W \"" +
        commands_list +
        "\" -- \"$cur\"))\n"
        "        fi\n"
        "        return\n"
        "    fi\n"
        "    case $cmd in\n" +
        cases +
        "    esac\n"
        "    if [[ $cur == -* && -z $ended ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$opts " +
        everywhere +
        "\" -- \"$cur\"))\n"
        "    elif [[ $cmd == import ]]; then\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -F _litomer_cli litomer-cli\n";
    return out;
}

}  // namespace litomer::cli
