/*
 * Lays out the command table as plain text. usage_parts() and option_label() make the pieces,
 * append_entry() sets a label and its text in two columns, and append_wrapped() breaks the lines.
 * Widths are counted in characters, not bytes, so that Cyrillic text lines up. help_text() decides
 * between the help of one command and that of the program.
 */
#include "cli/HelpText.h"

#include <algorithm>
#include <vector>

#include "cli/CommandTable.h"

namespace litomer::cli {

namespace {

constexpr size_t kWidth = 79;

// Columns a UTF-8 text takes: one a character.
size_t columns(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "имя" has 6 bytes and
    // takes 3 columns.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Appends the words to out, which already holds `used` columns of its last
// line, a blank between them, filling lines up to kWidth and starting each
// new line with `indent` blanks.
void append_wrapped(std::string& out, size_t used, size_t indent,
                    const std::vector<std::string>& words) {
    size_t column = used;
    bool first = true;
    for (const std::string& word : words) {
        const size_t w = columns(word);
        // The 1 is the blank before the word: at column 70 a word of 8 columns still fits (79),
        // one of 9 starts a new line. The first word is placed without this test, and a word wider
        // than the line is not cut.
        if (!first && column + 1 + w > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += w;
        first = false;
    }
    out += '\n';
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = text.find(' ', i);
        if (e == std::string_view::npos) e = text.size();
        // Blanks in a row give no empty words, which would otherwise show as doubled blanks.
        if (e > i) words.emplace_back(text.substr(i, e - i));
        i = e + 1;
    }
    return words;
}

void append_wrapped(std::string& out, size_t used, size_t indent, std::string_view text) {
    append_wrapped(out, used, indent, words_of(text));
}

}  // namespace

std::vector<std::string> usage_parts(const Command& c) {
    std::vector<std::string> parts = {"litomer-cli", std::string(c.name)};
    for (const CommandOption& co : c.options) {
        // Every option a command lists must be in the table of options, as the result is used
        // without a test.
        const Option* o = find_option(co.name);
        // The option and its value form one string, so wrapping cannot part "--min" from "N".
        std::string part = "[" + std::string(co.name);
        if (!o->value.empty()) part += " " + std::string(o->value);
        parts.push_back(part + (o->repeatable ? "]..." : "]"));
    }
    if (!c.operand_names.empty()) parts.emplace_back(c.operand_names);
    return parts;
}

namespace {

// A line of a two-column list: the label after two blanks, the text from
// column `at` (on the next line when the label reaches it).
void append_entry(std::string& out, std::string_view label, std::string_view text, size_t at) {
    out += "  ";
    out += label;
    size_t used = 2 + columns(label);
    // At least two blanks must part label and text. With at = 24, a label of 20 columns keeps its
    // text beside it (22 + 2 = 24); one of 21 sends it to the next line. The test also keeps at -
    // used below from going under zero.
    if (used + 2 > at) {
        out += '\n';
        used = 0;
    }
    out.append(at - used, ' ');
    append_wrapped(out, at, at, text);
}

std::string program_help() {
    std::string out = "Usage: litomer-cli [OPTIONS] COMMAND [ARGUMENTS]\n";
    out += program_text();
    out += "\nCommands:\n";
    for (const Command& c : commands()) {
        std::string label(c.name);
        if (!c.operand_names.empty()) label += " " + std::string(c.operand_names);
        append_entry(out, label, c.summary, 24);
    }
    out += "\nOptions (before or after the command):\n";
    for (const Option& o : options())
        if (!o.help.empty()) append_entry(out, option_label(o.name), o.help, 16);
    out += "\nExit status: ";
    out += exit_status_text();
    out += "\nExamples:\n";
    for (std::string_view e : program_examples()) out += "  " + std::string(e) + "\n";
    return out;
}

std::string command_help(const Command& c) {
    std::string out;
    // The usage, wrapped under the command's first option.
    out += "Usage: ";
    // 7 is the width of "Usage: ". The indent adds "litomer-cli" (11), the command's name and a
    // blank after each: 7 + 11 + 1 + 1 = 20, so for "grammar" the lines go on at column 27.
    append_wrapped(out, 7, 20 + c.name.size(), usage_parts(c));
    out += c.text;
    if (!c.options.empty()) {
        out += "\nOptions:\n";
        size_t at = 0;
        for (const CommandOption& o : c.options)
            at = std::max(at, 2 + columns(option_label(o.name)) + 2);
        // The widest label sets the text column, but one long label may not push all texts to the
        // right: past 24, append_entry() puts the text under its label.
        at = std::min<size_t>(at, 24);
        for (const CommandOption& o : c.options)
            append_entry(out, option_label(o.name), option_help(o), at);
    }
    out += c.examples.size() > 1 ? "\nExamples:\n" : "\nExample:\n";
    for (std::string_view e : c.examples) out += "  " + std::string(e) + "\n";
    return out;
}

}  // namespace

std::string option_label(std::string_view name) {
    const Option* o = find_option(name);
    // A name that is not in the table is its own label.
    if (!o) return std::string(name);
    std::string label = o->alias.empty() ? "" : std::string(o->alias) + ", ";
    label += o->name;
    if (!o->value.empty()) label += " " + std::string(o->value);
    return label;
}

std::string help_text(const std::string& command) {
    const Command* c = find_command(command);
    // A command that is not found gives the program's help, not an error.
    return c ? command_help(*c) : program_help();
}

}  // namespace litomer::cli
