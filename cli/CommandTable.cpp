/*
 * Holds the vocabulary of the command line as data: a vector of options, each with the setter that
 * writes its value into CliOptions, and a vector of commands, each with its runner. The two are
 * tied by option names alone, so a command's option is resolved by searching the options, and its
 * help falls back on the option's when the command gives none. The first request for the commands
 * checks that tie and keeps the result. Both vectors are filled during static initialisation, so
 * another file's static initialiser may run too early to use them.
 */
#include "cli/CommandTable.h"

#include "base/Check.h"
#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CommandRunners.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

// A number of --min or --limit.
int read_count(const std::string& value, const std::string& what) {
    int n = 0;
    // what is the start of the message and names the option: for "--min -3" it reads: --min needs
    // a number of letters, not "-3". Text that is no number fails in the same way, while 0 passes.
    if (!TryStrToInt(value, n) || n < 0) throw CliError(what + ", not \"" + value + "\"");
    return n;
}

// Help of the options that several commands share.
constexpr std::string_view kYoHelp = "ё and е are the same letter for this search";
// Used by the program's help and by the commands that list --game without words of their own;
// phrase and dictionary describe it themselves, so a change of meaning has to be made there too.
constexpr std::string_view kGameHelp =
    "only words a word game takes: a common noun in the nominative singular (plural for nouns "
    "without a singular, as ножницы); no names, places, organisations or abbreviations";
// The setter keeps each SET whole: "--tag NOUN,nomn --tag INFN" gives two entries, the first with
// its comma still inside. The "any of the sets" rule rests on that grouping, which splitting at
// the commas here would lose.
constexpr std::string_view kTagHelp =
    "only words with a parse that has every grammeme of SET (OpenCorpora's names, "
    "comma-separated: NOUN,nomn,sing; INFN); given again, any of the sets may match; with "
    "--game, one parse must pass both";

// The fields of an entry stand in this order: name, alias, value name, help, repeatable, scope,
// setter. The setter of a repeatable option appends to a vector, that of any other assigns, so the
// flag and the setter must be changed together. The lambdas capture nothing, since OptionSetter is
// a plain function pointer. An empty help means that each command listing the option must bring
// its own, which table_is_whole checks. The order of entries is the order of the program's help.
const std::vector<Option> kOptions = {
    {"--base", "", "FILE",
     "the word base to use (default: litomer.INI beside the program, or "
     "$XDG_DATA_HOME/litomer/litomer.INI when that folder cannot be written, as the window "
     "finds it)",
     false, Scope::everywhere, [](CliOptions& o, const std::string& v) { o.base = v; }},
    {"--batch", "", "",
     "read searches from standard input, one a line, and end the words of each with an empty "
     "line; the base is read once. A line is split at blanks and tabs (quotes are no quotes), "
     "so no operand of a batch line holds a blank",
     false, Scope::program, [](CliOptions& o, const std::string&) { o.batch = true; }},
    {"--yo", "", "", kYoHelp, false, Scope::command,
     [](CliOptions& o, const std::string&) { o.yo = true; }},
    {"--game", "", "", kGameHelp, false, Scope::command,
     [](CliOptions& o, const std::string&) { o.game = true; }},
    {"--tag", "", "SET", kTagHelp, true, Scope::command,
     [](CliOptions& o, const std::string& v) { o.tags.push_back(v); }},
    {"--help", "-h", "", "this help; \"litomer-cli COMMAND --help\" for a command", false,
     Scope::everywhere, [](CliOptions& o, const std::string&) { o.help = true; }},
    {"--version", "", "", "the program's version", false, Scope::program,
     [](CliOptions& o, const std::string&) { o.version = true; }},
    {"--", "", "",
     "ends the options: what follows is an operand even when it begins with \"-\" "
     "(litomer-cli anagram -- -кот)",
     false, Scope::everywhere},
    // Options of some commands only: each command says what they do.
    {"--unknown", "", "C", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) { o.unknown = v; }},
    {"--exclude", "", "LETTERS", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) { o.exclude = v; }},
    {"--min", "", "N", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) {
         // The field is optional, so "--min 0" still differs from no --min at all: the first
         // stores 0, the second leaves it unset.
         o.min = read_count(v, "--min needs a number of letters");
     }},
    {"--length", "", "A-B", "", true, Scope::command,
     [](CliOptions& o, const std::string& v) { o.lengths.push_back(v); }},
    {"--pos", "", "GROUP@A-B", "", true, Scope::command,
     [](CliOptions& o, const std::string& v) { o.positions.push_back(v); }},
    {"--count", "", "GROUP@A-B", "", true, Scope::command,
     [](CliOptions& o, const std::string& v) { o.counts.push_back(v); }},
    {"--words", "", "MIN-MAX", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) { o.words = v; }},
    {"--with", "", "WORD", "", true, Scope::command,
     [](CliOptions& o, const std::string& v) { o.with.push_back(v); }},
    {"--limit", "", "N", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) {
         // Storing 0 rather than leaving the field unset matters here: by the help of phrase, 0
         // asks for no limit, while a missing --limit means the default of 1000.
         o.limit = read_count(v, "--limit needs a number of answers (0: no limit)");
     }},
    {"--forms", "", "", "", false, Scope::command,
     [](CliOptions& o, const std::string&) { o.forms = true; }},
    {"--headwords", "", "", "", false, Scope::command,
     [](CliOptions& o, const std::string&) { o.headwords = true; }},
    {"--dic", "", "PATH", "", false, Scope::command,
     [](CliOptions& o, const std::string& v) { o.dic = v; }},
    {"--print", "", "", "", false, Scope::command,
     [](CliOptions& o, const std::string&) { o.print = true; }},
};

// The fields of an entry stand in this order: name, operand names, summary, number of operands,
// options, whether a batch may run it, runner, text, examples. The six searches share one runner,
// which tells them apart by the command's name in CliOptions, so a new search needs handling there
// as well as an entry here. An option given by name alone, as {"--yo"}, shows the option's general
// help; phrase replaces that for --yo, --game and --tag. In the examples of from, "?\?" keeps two
// question marks and a quote from being read as a trigraph.
const std::vector<Command> kCommands = {
    {"anagram",
     "LETTERS",
     "words made of exactly these letters (\"?\" = any letter)",
     Operands::one,
     {{"--yo"}, {"--game"}, {"--tag"}},
     true,
     run_search_command,
     "Words made of exactly these letters, each as often as given. A \"?\" is a blank\n"
     "tile: it stands for any one letter. Without blanks and --yo this is the\n"
     "window's anagram search. A blank inside the letters is kept, as the window\n"
     "keeps it: no stored word holds one, so nothing is found. A word that begins\n"
     "with \"-\" follows \"--\": litomer-cli anagram -- -то.\n",
     {"litomer-cli anagram кошка",
      "litomer-cli anagram 'кот?'        four-letter words of к, о, т and one more",
      "litomer-cli anagram --yo елка     finds ёлка as well"}},
    {"letters",
     "LETTERS",
     "words that hold these letters (and any others)",
     Operands::one,
     {{"--yo"}, {"--game"}, {"--tag"}},
     true,
     run_search_command,
     "Words that hold every letter given, each at least as often as given, and any\n"
     "other letters: the window's known-letters search, shortest words first.\n",
     {"litomer-cli letters ая", "litomer-cli letters ррем"}},
    {"mask",
     "PATTERN",
     "words that fit a pattern (\"+\" = an unknown letter)",
     Operands::one,
     {{"--unknown", "the character that stands for an unknown letter (default \"+\")"},
      {"--exclude", "words holding any of these letters are left out"},
      {"--yo"},
      {"--game"},
      {"--tag"}},
     true,
     run_search_command,
     "Words that fit the pattern, one sign a letter:\n"
     "  +        an unknown letter (--unknown chooses another character)\n"
     "  *        any run of letters, also none\n"
     "  [абв]    one of these letters;  [^абв]  any but these\n"
     "  @        a vowel (а е ё и о у ы э ю я);  #  a consonant (ь, ъ are neither)\n"
     "  other    the letter itself, in either case\n"
     "Inside [...] every character is a letter: \"-\" is the hyphen, no range\n"
     "([а-я] is а, the hyphen or я). The unknown letter is the character exactly\n"
     "as given: with --unknown х, a capital Х is the letter х. \"*\" alone, or runs\n"
     "only, is an error: a pattern needs a letter or an unknown letter.\n"
     "A pattern of letters and unknown letters only is the window's pattern\n"
     "search; a pattern without any unknown letter lists the anagrams of that\n"
     "word, as the window does, with --yo too, and --exclude plays no part then.\n"
     "Blanks inside a pattern are characters, which no stored word holds.\n",
     {"litomer-cli mask 'п++ме+++'", "litomer-cli mask '+а+а+' --exclude уюя",
      "litomer-cli mask '*ость'          every word ending in -ость",
      "litomer-cli mask '[кг]о#@'        e.g. кожа, гора", "litomer-cli mask 'к.т' --unknown ."}},
    {"query",
     "",
     "words by length, letter group position and count",
     Operands::none,
     {{"--length", "the word has A to B letters (\"A\" alone: exactly A)"},
      {"--pos",
       "the group's first occurrence begins at a position from A to B (from 1); GROUP@0 means "
       "the word ends with the group"},
      {"--count", "the group occurs A to B times (overlaps count)"},
      {"--game"},
      {"--tag"}},
     true,
     run_search_command,
     "The window's query: words that meet every criterion given (at least one\n"
     "--length, --pos or --count).\n",
     {"litomer-cli query --length 6-12 --pos пр@1 --pos ть@0 --count о@1-3",
      "litomer-cli query --length 5 --count а@2"}},
    {"from",
     "LETTERS",
     "words made only of these letters, longest first",
     Operands::one,
     {{"--min", "only words of N letters or more"}, {"--yo"}, {"--game"}, {"--tag"}},
     true,
     run_search_command,
     "Every word made only of these letters, each used at most as often as given\n"
     "(the \"words from a word\" game), the longest first. A \"?\" is a blank tile that\n"
     "stands for any one letter.\n",
     {"litomer-cli from апельсин --min 4", "litomer-cli from 'программа?\?'"}},
    {"phrase",
     "LETTERS",
     "every way to write all these letters as words",
     Operands::one,
     {{"--words", "fewest and most words in an answer (default 1-3; \"N\": N)"},
      {"--min", "only words of N letters or more"},
      {"--with",
       "every answer holds this word (it may be any word; it takes its letters first and "
       "counts among the words); repeatable"},
      {"--limit", "stop after N answers (default 1000; 0: no limit)"},
      {"--yo", "ё and е are the same letter"},
      {"--game",
       "only words of the base a word game takes (see litomer-cli --help); words given with "
       "--with are not asked"},
      {"--tag",
       "only words of the base with a parse that has every grammeme of SET (see litomer-cli "
       "--help); words given with --with are not asked"}},
     true,
     run_search_command,
     "Phrase anagrams: every set of words of the base that uses each letter given\n"
     "exactly once. A \"?\" is a blank tile that stands for any one letter; blanks\n"
     "between the letters are left out (a name may be typed as it is written).\n"
     "One answer a line, its words separated by one blank, the longer word first and\n"
     "words of one length alphabetically (ё after е). A set of words comes once,\n"
     "whatever their order. Answers come in the order of their words compared in\n"
     "turn: at the first place two answers differ, the one with the longer word\n"
     "there comes first, or of two words of one length the one first in the\n"
     "alphabet; words given with --with do not take part in this order. Answers are\n"
     "written as they are found; Ctrl-C stops the search with those found so far\n"
     "written (exit status 130).\n",
     {"litomer-cli phrase апельсин --words 1-2",
      "litomer-cli phrase 'лев толстой' --words 2-3 --min 3",
      "litomer-cli phrase программист --with мир --limit 20"}},
    {"add",
     "WORD...",
     "add words to the base",
     Operands::one_or_more,
     {},
     false,
     run_add_command,
     "Adds the words to the base, as the window's add does; words already there are\n"
     "left as they are. Exit status 0 when a word was added, 1 when all were there\n"
     "already, 2 when a word cannot be stored (blank, \"|\", \"=\", or a character the\n"
     "base cannot hold).\n",
     {"litomer-cli add кот котёнок"}},
    {"import",
     "FILE",
     "add every word of a list, one a line",
     Operands::one,
     {},
     false,
     run_import_command,
     "Adds every word of a list, one a line, read and added as the window's import\n"
     "reads and adds add.ini. FILE \"-\" reads the list from the standard input.\n"
     "Shows a progress bar on a terminal and a line now and then otherwise. Ctrl-C\n"
     "ends it cleanly: the words added so far are written, the base is never left\n"
     "half written.\n",
     {"litomer-cli import words.txt", "grep -x '[а-яё-]*' words.txt | litomer-cli import -"}},
    {"stats",
     "",
     "the base's figures",
     Operands::none,
     {},
     false,
     run_stats_command,
     "The number of words and letter keys, the longest word, and the words of each\n"
     "length.\n",
     {"litomer-cli stats --base ~/words/litomer.INI"}},
    {"grammar",
     "[WORD...]",
     "every dictionary parse of each word (or of each line of standard input): word, lemma and "
     "grammemes",
     Operands::any,
     {},
     false,
     run_grammar_command,
     "Every parse OpenCorpora's dictionary gives each word (or each line of standard\n"
     "input when no word is given), one a line: the word, its lemma and its\n"
     "grammemes in OpenCorpora's names, separated by tabs; a word the dictionary\n"
     "lacks gives the word and \"-\". Any case; е is read as ё where the dictionary\n"
     "has ё. Exit status 0 when a word had a parse, 1 when none had, 2 when the\n"
     "dictionary (share/litomer/grammar-ru.bin beside the program's folder) is\n"
     "missing or damaged.\n"
     "Grammemes: parts of speech NOUN ADJF ADJS COMP VERB INFN PRTF PRTS GRND NUMR\n"
     "ADVB NPRO PRED PREP CONJ PRCL INTJ; case nomn gent datv accs ablt loct voct;\n"
     "number sing plur; gender masc femn neut; marks such as Name Surn Patr Geox\n"
     "Orgn Abbr Pltm Sgtm Fixd.\n",
     {"litomer-cli grammar стали    стали<TAB>сталь<TAB>NOUN,inan,femn,plur,nomn ...",
      "litomer-cli letters ая --game    known letters, game words only",
      "litomer-cli mask 'к++а' --tag NOUN,nomn,sing --tag INFN"}},
    {"dictionary",
     "",
     "fill the base from the system's Russian dictionary",
     Operands::none,
     {{"--forms",
       "every word form the dictionary's rules make (the default: about 1.4 million words, for "
       "anagrams and crosswords)"},
      {"--headwords", "only the dictionary's headwords (about 146 thousand)"},
      {"--game",
       "only the headwords a word game takes (common nouns in the nominative singular, see "
       "--game in litomer-cli --help; needs the grammar dictionary)"},
      {"--dic", "this .dic instead, with its .aff beside it (same name)"},
      {"--print",
       "write the words to standard output (UTF-8), one a line, instead of adding them; no "
       "base is touched"}},
     false,
     run_dictionary_command,
     "Fills the base from a hunspell dictionary: the Russian one of the system\n"
     "(ru_RU, package hunspell-ru), looked for in $DICPATH, $XDG_DATA_HOME/hunspell,\n"
     "/usr/share/hunspell and the hunspell folders of $XDG_DATA_DIRS.\n"
     "Words Windows-1251 cannot hold are left out. The words are added as import\n"
     "adds a list: a progress bar on a terminal, words already there left as they\n"
     "are, and Ctrl-C ends it cleanly with the words added so far written.\n",
     {"litomer-cli dictionary", "litomer-cli dictionary --headwords",
      "litomer-cli dictionary --game", "litomer-cli dictionary --print | grep -c .",
      "litomer-cli dictionary --dic ~/dict/ru_yo.dic"}},
};

// The doubled backslash in the printf line leaves "\n" in the shown text, for the shell's printf
// to turn into a line break; a single one would break the example in two. These examples are
// separate from those each command carries.
const std::vector<std::string_view> kProgramExamples = {
    "litomer-cli anagram кошка",
    "litomer-cli from апельсин --min 4",
    "litomer-cli mask 'п++ме*' --exclude уюя",
    "printf 'anagram кот\\nmask к+т\\n' | litomer-cli --batch",
    "litomer-cli phrase апельсин --words 1-2",
};

// Every command's option is an option of the program, and a command's own
// help is there for each option the program's help does not describe.
bool table_is_whole() {
    // "--" alone may lack a setter, as it has nothing to store; an entry added without one would
    // otherwise leave a null function pointer to be called.
    for (const Option& o : kOptions)
        if (!o.set && o.name != "--") return false;
    // Walks kCommands directly and not through commands(): that function is waiting for this
    // result, and entering it again while its static is being initialised is undefined behaviour.
    for (const Command& c : kCommands) {
        // run defaults to nullptr, so an entry that leaves it out still compiles and is caught
        // only here.
        if (!c.run) return false;
        for (const CommandOption& o : c.options) {
            const Option* option = find_option(o.name);
            // A misspelt name finds no option. An option such as --base is turned down as well:
            // its scope is everywhere, so it goes with every command without being listed.
            if (!option || option->scope != Scope::command) return false;
            // Catches an option described in neither place: {"--min"} without help would fail,
            // because the help of --min in kOptions is empty, whereas {"--yo"} passes with the
            // general text.
            if (option_help(o).empty()) return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<Command>& commands() {
    // The tables never change after they are filled, so one check does for the whole run; a local
    // static is initialised on the first call, and only once even when threads arrive together.
    static const bool whole = table_is_whole();
    // Looks at the kept result on every call, not only on the first.
    LITOMER_CHECK(whole,
                  "every option has its setter, and every option of a command is in the table of "
                  "options, with its help");
    // The vector is constant and lives as long as the program, so references and pointers to its
    // entries stay valid.
    return kCommands;
}

const Command* find_command(std::string_view name) {
    // Goes through commands(), so looking up a single command also makes the check. The name must
    // match exactly, in case too; the empty name that CliOptions holds when no command was given
    // matches no entry and yields nullptr.
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

const std::vector<Option>& options() {
    // Handed out without the check, unlike the commands: a caller that uses only the options never
    // triggers it.
    return kOptions;
}

const Option* find_option(std::string_view name) {
    // The test for an empty alias is needed because most options have none: without it an empty
    // name would match the very first entry, --base. "-h" finds --help through its alias. The name
    // must come without its value, since "--min=4" equals no entry.
    for (const Option& o : kOptions)
        if (o.name == name || (!o.alias.empty() && o.alias == name)) return &o;
    // table_is_whole and option_help both rely on nullptr for an unknown name.
    return nullptr;
}

std::string_view option_help(const CommandOption& option) {
    // The command's own words win: --min in from is described by the text given there, while --yo
    // in anagram has none and goes on to the general one.
    if (!option.help.empty()) return option.help;
    const Option* o = find_option(option.name);
    // An unknown name gives an empty text instead of following a null pointer; table_is_whole
    // refuses the empty text, so a listed option does not get this far unnoticed.
    return o ? o->help : std::string_view();
}

std::string_view program_text() {
    // The view refers to a string literal, which lives as long as the program, so callers may keep
    // it. The lines are broken by hand and the text ends with a line break.
    return "The searches of Litomer's word base from a terminal. Words are written one a\n"
           "line on standard output (UTF-8), in the order the window shows them: words\n"
           "of one length in the base's key order (the order in which their letters\n"
           "were first stored), not alphabetically; messages go to standard error.\n";
}

std::string_view exit_status_text() {
    // The numbers are typed out, not taken from kExitFound, kExitNothing, kExitError and
    // kExitInterrupted, which the runners return; a change to those has to be repeated here. The
    // help of add, grammar and phrase quotes exit statuses as well.
    return "0 words found (or the work done), 1 nothing found, 2 an error\n"
           "(also when the words cannot be written; a reader that stops early, as\n"
           "\"| head -1\" does, is a normal end); 130 when Ctrl-C ended the run.\n";
}

const std::vector<std::string_view>& program_examples() {
    // Returns the program's examples as they stand; they are plain text that table_is_whole does
    // not look at, so renaming a command or option means changing them by hand.
    return kProgramExamples;
}

}  // namespace litomer::cli
