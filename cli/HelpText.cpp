#include "cli/HelpText.h"

namespace litomer::cli {

namespace {

const char* const kProgram = R"(Usage: litomer-cli [OPTIONS] COMMAND [ARGUMENTS]
The searches of Litomer's word base from a terminal. Words are written one a
line on standard output (UTF-8), in the order the window shows them: words
of one length in the base's key order (the order in which their letters
were first stored), not alphabetically; messages go to standard error.

Commands:
  anagram LETTERS       words made of exactly these letters ("?" = any letter)
  letters LETTERS       words that hold these letters (and any others)
  mask PATTERN          words that fit a pattern ("+" = an unknown letter)
  query OPTIONS         words by length, letter group position and count
  from LETTERS          words made only of these letters, longest first
  phrase LETTERS        every way to write all these letters as words
  add WORD...           add words to the base
  import FILE           add every word of a list, one a line
  stats                 the base's figures
  grammar [WORD...]     every dictionary parse of each word (or of each line
                        of standard input): word, lemma and grammemes
  dictionary            fill the base from the system's Russian dictionary

Options (before or after the command):
  --base FILE   the word base to use (default: litomer.INI beside the program,
                or $XDG_DATA_HOME/litomer/litomer.INI when that folder cannot
                be written, as the window finds it)
  --batch       read searches from standard input, one a line, and end the
                words of each with an empty line; the base is read once. A
                line is split at blanks and tabs (quotes are no quotes), so
                no operand of a batch line holds a blank
  --yo          ё and е are the same letter for this search
  --game        only words a word game takes: a common noun in the nominative
                singular (plural for nouns without a singular, as ножницы);
                no names, places, organisations or abbreviations
  --tag SET     only words with a parse that has every grammeme of SET
                (OpenCorpora's names, comma-separated: NOUN,nomn,sing; INFN);
                given again, any of the sets may match; with --game, one
                parse must pass both
  -h, --help    this help; "litomer-cli COMMAND --help" for a command
  --version     the program's version
  --            ends the options: what follows is an operand even when it
                begins with "-" (litomer-cli anagram -- -кот)

Exit status: 0 words found (or the work done), 1 nothing found, 2 an error
(also when the words cannot be written; a reader that stops early, as
"| head -1" does, is a normal end); 130 when Ctrl-C ended the run.

Examples:
  litomer-cli anagram кошка
  litomer-cli from апельсин --min 4
  litomer-cli mask 'п++ме*' --exclude уюя
  printf 'anagram кот\nmask к+т\n' | litomer-cli --batch
  litomer-cli phrase апельсин --words 1-2
)";

const char* const kAnagram = R"(Usage: litomer-cli anagram [--yo] LETTERS
Words made of exactly these letters, each as often as given. A "?" is a blank
tile: it stands for any one letter. Without blanks and --yo this is the
window's anagram search. A blank inside the letters is kept, as the window
keeps it: no stored word holds one, so nothing is found. A word that begins
with "-" follows "--": litomer-cli anagram -- -то.

Examples:
  litomer-cli anagram кошка
  litomer-cli anagram 'кот?'        four-letter words of к, о, т and one more
  litomer-cli anagram --yo елка     finds ёлка as well
)";

const char* const kLetters = R"(Usage: litomer-cli letters [--yo] LETTERS
Words that hold every letter given, each at least as often as given, and any
other letters: the window's known-letters search, shortest words first.

Examples:
  litomer-cli letters ая
  litomer-cli letters ррем
)";

const char* const kMask =
    R"(Usage: litomer-cli mask [--unknown C] [--exclude LETTERS] [--yo] PATTERN
Words that fit the pattern, one sign a letter:
  +        an unknown letter (--unknown chooses another character)
  *        any run of letters, also none
  [абв]    one of these letters;  [^абв]  any but these
  @        a vowel (а е ё и о у ы э ю я);  #  a consonant (ь, ъ are neither)
  other    the letter itself, in either case
Inside [...] every character is a letter: "-" is the hyphen, no range
([а-я] is а, the hyphen or я). The unknown letter is the character exactly
as given: with --unknown х, a capital Х is the letter х. "*" alone, or runs
only, is an error: a pattern needs a letter or an unknown letter.
--exclude: words holding any of these letters are left out. A pattern of
letters and unknown letters only is the window's pattern search; a pattern
without any unknown letter lists the anagrams of that word, as the window
does, with --yo too, and --exclude plays no part then. Blanks inside a
pattern are characters, which no stored word holds.

Examples:
  litomer-cli mask 'п++ме+++'
  litomer-cli mask '+а+а+' --exclude уюя
  litomer-cli mask '*ость'          every word ending in -ость
  litomer-cli mask '[кг]о#@'        e.g. кожа, гора
  litomer-cli mask 'к.т' --unknown .
)";

const char* const kQuery =
    R"(Usage: litomer-cli query [--length A-B]... [--pos GROUP@A-B]... [--count GROUP@A-B]...
The window's query: words that meet every criterion given.
  --length A-B     the word has A to B letters ("A" alone: exactly A)
  --pos GROUP@A-B  the group's first occurrence begins at a position from A
                   to B (from 1); GROUP@0 means the word ends with the group
  --count GROUP@A-B  the group occurs A to B times (overlaps count)

Examples:
  litomer-cli query --length 6-12 --pos пр@1 --pos ть@0 --count о@1-3
  litomer-cli query --length 5 --count а@2
)";

const char* const kFrom = R"(Usage: litomer-cli from [--min N] [--yo] LETTERS
Every word made only of these letters, each used at most as often as given
(the "words from a word" game), the longest first. A "?" is a blank tile that
stands for any one letter. --min N: only words of N letters or more.

Examples:
  litomer-cli from апельсин --min 4
  litomer-cli from 'программа??'
)";

const char* const kAdd = R"(Usage: litomer-cli add WORD...
Adds the words to the base, as the window's add does; words already there are
left as they are. Exit status 0 when a word was added, 1 when all were there
already, 2 when a word cannot be stored (blank, "|", "=", or a character the
base cannot hold).

Example:
  litomer-cli add кот котёнок
)";

const char* const kImport = R"(Usage: litomer-cli import FILE
Adds every word of a list, one a line, read and added as the window's import
reads and adds add.ini. FILE "-" reads the list from the standard input. Shows a progress bar on a terminal and a line now and then
otherwise. Ctrl-C ends it cleanly: the words added so far are written, the
base is never left half written.

Examples:
  litomer-cli import words.txt
  grep -x '[а-яё-]*' words.txt | litomer-cli import -
)";

const char* const kGrammar = R"(Usage: litomer-cli grammar [WORD...]
Every parse OpenCorpora's dictionary gives each word (or each line of standard
input when no word is given), one a line: the word, its lemma and its
grammemes in OpenCorpora's names, separated by tabs; a word the dictionary
lacks gives the word and "-". Any case; е is read as ё where the dictionary
has ё. Exit status 0 when a word had a parse, 1 when none had, 2 when the
dictionary (share/litomer/grammar-ru.bin beside the program's folder) is
missing or damaged.

Grammemes: parts of speech NOUN ADJF ADJS COMP VERB INFN PRTF PRTS GRND NUMR
ADVB NPRO PRED PREP CONJ PRCL INTJ; case nomn gent datv accs ablt loct voct;
number sing plur; gender masc femn neut; marks such as Name Surn Patr Geox
Orgn Abbr Pltm Sgtm Fixd.

Examples:
  litomer-cli grammar стали          стали<TAB>сталь<TAB>NOUN,inan,femn,plur,nomn ...
  litomer-cli letters ая --game      known letters, game words only
  litomer-cli mask 'к++а' --tag NOUN,nomn,sing --tag INFN
)";

const char* const kStats = R"(Usage: litomer-cli stats
The number of words and letter keys, the longest word, and the words of each
length.

Example:
  litomer-cli stats --base ~/words/litomer.INI
)";

const char* const kPhrase =
    R"(Usage: litomer-cli phrase [--words MIN-MAX] [--min N] [--with WORD]... [--limit N] [--yo]
                          [--game] [--tag SET]... LETTERS
Phrase anagrams: every set of words of the base that uses each letter given
exactly once. A "?" is a blank tile that stands for any one letter; blanks
between the letters are left out (a name may be typed as it is written).
  --words MIN-MAX  fewest and most words in an answer (default 1-3; "N": N)
  --min N          only words of N letters or more
  --with WORD      every answer holds this word (it may be any word; it takes
                   its letters first and counts among the words); repeatable
  --limit N        stop after N answers (default 1000; 0: no limit)
  --yo             ё and е are the same letter
  --game, --tag    only words of the base that pass them (see litomer-cli
                   --help); words given with --with are not asked
One answer a line, its words separated by one blank, the longer word first and
words of one length alphabetically (ё after е). A set of words comes once,
whatever their order. Answers come in the order of their words compared in
turn: at the first place two answers differ, the one with the longer word
there comes first, or of two words of one length the one first in the
alphabet; words given with --with do not take part in this order. Answers are
written as they are found; Ctrl-C stops the search with those found so far
written (exit status 130).

Examples:
  litomer-cli phrase апельсин --words 1-2
  litomer-cli phrase 'лев толстой' --words 2-3 --min 3
  litomer-cli phrase программист --with мир --limit 20
)";

const char* const kDictionary =
    R"(Usage: litomer-cli dictionary [--forms | --headwords | --game] [--dic PATH] [--print]
Fills the base from a hunspell dictionary: the Russian one of the system
(ru_RU, package hunspell-ru), looked for in $DICPATH, $XDG_DATA_HOME/hunspell,
/usr/share/hunspell and the hunspell folders of $XDG_DATA_DIRS.
  --forms       every word form the dictionary's rules make (the default:
                about 1.4 million words, for anagrams and crosswords)
  --headwords   only the dictionary's headwords (about 146 thousand)
  --game        only the headwords a word game takes (common nouns in the
                nominative singular, see --game in litomer-cli --help;
                needs the grammar dictionary)
  --dic PATH    this .dic instead, with its .aff beside it (same name)
  --print       write the words to standard output (UTF-8), one a line,
                instead of adding them; no base is touched
Words Windows-1251 cannot hold are left out. The words are added as import
adds a list: a progress bar on a terminal, words already there left as they
are, and Ctrl-C ends it cleanly with the words added so far written.

Examples:
  litomer-cli dictionary
  litomer-cli dictionary --headwords
  litomer-cli dictionary --game
  litomer-cli dictionary --print | grep -c .
  litomer-cli dictionary --dic ~/dict/ru_yo.dic
)";

}  // namespace

std::string help_text(const std::string& command) {
    if (command == "anagram") return kAnagram;
    if (command == "letters") return kLetters;
    if (command == "mask") return kMask;
    if (command == "query") return kQuery;
    if (command == "from") return kFrom;
    if (command == "add") return kAdd;
    if (command == "import") return kImport;
    if (command == "stats") return kStats;
    if (command == "phrase") return kPhrase;
    if (command == "grammar") return kGrammar;
    if (command == "dictionary") return kDictionary;
    return kProgram;
}

}  // namespace litomer::cli
