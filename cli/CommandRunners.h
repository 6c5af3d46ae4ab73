// The functions that run each command of litomer-cli once its command line
// has been read (the table of commands names them). Each returns the exit
// status and raises CliError or the base's errors, which run_cli reports.
#pragma once

namespace litomer::cli {

struct CliOptions;
class CommandEnv;

// anagram, letters, mask, query, from, phrase: the words found (those the
// grammar options keep) on standard output.
int run_search_command(const CliOptions& options, CommandEnv& env);
// add: the words given added to the base.
int run_add_command(const CliOptions& options, CommandEnv& env);
// import: a list added to the base; "-" is the standard input.
int run_import_command(const CliOptions& options, CommandEnv& env);
// stats: the base's figures.
int run_stats_command(const CliOptions& options, CommandEnv& env);
// grammar: each word's parses; needs no base.
int run_grammar_command(const CliOptions& options, CommandEnv& env);
// dictionary: the base filled from a hunspell dictionary, or its words printed.
int run_dictionary_command(const CliOptions& options, CommandEnv& env);

}  // namespace litomer::cli
