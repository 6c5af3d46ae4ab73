/*
 * Writes the two manual pages as roff source, section by section. The litomer-cli page walks the
 * same command table as --help and takes its usage from usage_parts(), so the two agree; the
 * window's page is fixed text around the version. Table texts pass through roff_escape() once,
 * before requests and font changes are put around them. A request such as .SH or .TP works only at
 * the start of a line, so the piece before it must end with a line break.
 */
#include "cli/ManPage.h"

#include "cli/CommandTable.h"
#include "cli/HelpText.h"

namespace litomer::cli {

namespace {

std::string header(std::string_view name, std::string_view version) {
    // The coding line tells groff's preprocessor that the page is UTF-8.
    std::string out = ".\\\" -*- coding: UTF-8 -*-\n";
    out += ".\\\" Made from the table of commands of litomer-cli; not edited by hand.\n";
    out += ".TH " + std::string(name) + " 1 \"\" \"Litomer " + std::string(version) +
           "\" \"User Commands\"\n";
    return out;
}

// A help text as roff: lines that begin with a blank are kept as they are
// (tables of signs), the others are joined into filled paragraphs.
std::string paragraphs(std::string_view text) {
    std::string out;
    // Holds whether roff is in no-fill mode, so that .nf and .fi are written only where the kind
    // of line changes.
    bool kept = false;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = text.find('\n', i);
        if (e == std::string_view::npos) e = text.size();
        const std::string_view line = text.substr(i, e - i);
        // An empty line counts as filled text: it ends a kept block and stays as the gap between
        // paragraphs.
        const bool as_is = !line.empty() && line[0] == ' ';
        if (as_is != kept) {
            out += as_is ? ".nf\n" : ".fi\n";
            kept = as_is;
        }
        // Escaped line by line, because roff_escape() guards only the first character of what it
        // is given.
        out += roff_escape(line) + "\n";
        i = e + 1;
    }
    // Without this, a text ending in a table would leave the rest of the page unfilled.
    if (kept) out += ".fi\n";
    return out;
}

std::string bold(std::string_view text) {
    // Takes raw text: a string already escaped would have its backslashes escaped again.
    return "\\fB" + roff_escape(text) + "\\fR";
}

// An option's label for a .TP entry: "\fB\-\-min\fR \fIN\fR".
std::string option_entry(const Option& o) {
    std::string label = o.alias.empty() ? "" : bold(o.alias) + ", ";
    label += bold(o.name);
    if (!o.value.empty()) label += " \\fI" + roff_escape(o.value) + "\\fR";
    return label;
}

std::string examples(const std::vector<std::string_view>& lines) {
    // .nf keeps each example on its own line; .fi and .RE undo the mode and the indent for what
    // follows.
    std::string out = ".PP\n.RS 4\n.nf\n";
    for (std::string_view e : lines) out += roff_escape(e) + "\n";
    return out + ".fi\n.RE\n";
}

}  // namespace

std::string roff_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            // A bare "-" may be set as a hyphen, which fails when an option is copied from the
            // page; "\-" gives the minus sign.
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A leading "." or "'" would make the line a request. "\&" has no width and takes the first
    // place; it is added after the loop so that its own backslash is not escaped.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string cli_man_page(std::string_view version) {
    std::string out = header("LITOMER-CLI", version);
    out +=
        ".SH NAME\nlitomer-cli \\- the searches of Litomer's Russian word base from a terminal\n";
    // The synopsis left-aligned and unhyphenated: it is read as commands.
    out += ".SH SYNOPSIS\n.ad l\n.nh\n";
    out += bold("litomer-cli") + " [\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n";
    // One line a command; a line breaks only between the parts of its usage.
    for (const Command& c : commands()) {
        // Filling would run the commands' usages together; .br starts each on a new line.
        out += ".br\n";
        const std::vector<std::string> parts = usage_parts(c);
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string part = roff_escape(parts[i]);
            for (size_t at = part.find(' '); at != std::string::npos; at = part.find(' ', at + 2))
                part.replace(at, 1, "\\ ");
            // The program's name goes to bold() raw, as bold() escapes it. The plain blank between
            // parts is where a line may break.
            out += (i == 0 ? bold(parts[i]) : part) + (i + 1 < parts.size() ? " " : "\n");
        }
    }
    // .ad and .hy end the left alignment and the ban on hyphens set for the synopsis.
    out += ".ad\n.hy\n.SH DESCRIPTION\n" + paragraphs(program_text());
    out += ".SH COMMANDS\n";
    for (const Command& c : commands()) {
        std::string title(c.name);
        if (!c.operand_names.empty()) title += " " + std::string(c.operand_names);
        // The quotes make a title with blanks one argument of .SS.
        out += ".SS \"" + roff_escape(title) + "\"\n";
        out += paragraphs(c.text);
        // .TP takes the next line as the label and what follows as its indented text, so the label
        // must stay on one line.
        for (const CommandOption& co : c.options)
            out += ".TP\n" + option_entry(*find_option(co.name)) + "\n" +
                   roff_escape(option_help(co)) + "\n";
        out += examples(c.examples);
    }
    out += ".SH OPTIONS\nThese options stand before or after the command.\n";
    for (const Option& o : options())
        if (!o.help.empty()) out += ".TP\n" + option_entry(o) + "\n" + roff_escape(o.help) + "\n";
    out += ".SH \"EXIT STATUS\"\n" + paragraphs(exit_status_text());
    out += ".SH EXAMPLES\n" + examples(program_examples());
    // The fixed texts from here on are roff already, with "\-" written by hand, and must not go
    // through roff_escape().
    out += ".SH FILES\n.TP\n" + bold("litomer.INI") +
           "\nThe word base, beside the program, or in $XDG_DATA_HOME/litomer/ "
           "(~/.local/share/litomer/) when the program's folder cannot be written.\n"
           ".TP\n" +
           bold("/usr/share/litomer/grammar-ru.bin") +
           "\nThe grammar dictionary (OpenCorpora, CC BY\\-SA 3.0) of \\-\\-game, \\-\\-tag "
           "and grammar.\n";
    // .BR sets its arguments in bold and roman by turns and joins them without a blank: a bold
    // name, then a plain "(1),".
    out += ".SH \"SEE ALSO\"\n.BR litomer (1),\n.BR hunspell (5)\n";
    return out;
}

std::string window_man_page(std::string_view version) {
    std::string out = header("LITOMER", version);
    out +=
        ".SH NAME\nlitomer \\- Russian word tool: anagrams, known letters, patterns, "
        "queries\n";
    out += ".SH SYNOPSIS\n" + bold("litomer") + "\n";
    out += ".SH DESCRIPTION\n" + bold("litomer") +
           " opens Litomer's window over a base of Russian words kept in one file. It "
           "answers four searches: the anagrams of some letters, the words that hold known "
           "letters, the words that fit a pattern with unknown letters, and a combined query "
           "on word length, the position and the count of letter groups, the grammar of the "
           "words and the letters they are made from. Words are added one by one, as a list, "
           "or from the Russian hunspell dictionary, which the first start offers. The nine "
           "\"?\" buttons of the window explain each area.\n"
           ".PP\nThe same searches run from a terminal with " +
           bold("litomer-cli") + "(1).\n";
    out += ".SH FILES\n.TP\n" + bold("litomer.INI") +
           "\nThe word base, beside the program, or in $XDG_DATA_HOME/litomer/ "
           "(~/.local/share/litomer/) when the program's folder cannot be written.\n"
           ".TP\n" +
           bold("add.ini") +
           "\nThe word list that the window's import adds, read from the folder Litomer was "
           "started from (the working directory).\n"
           ".TP\n" +
           bold("/usr/share/litomer/grammar-ru.bin") +
           "\nThe grammar dictionary (OpenCorpora, CC BY\\-SA 3.0).\n";
    out += ".SH \"SEE ALSO\"\n.BR litomer\\-cli (1)\n";
    return out;
}

}  // namespace litomer::cli
