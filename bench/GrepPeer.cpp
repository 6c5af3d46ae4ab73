/*
 * Expresses Litomer's searches as regular expressions for grep, runs a peer program as a timed
 * child process, and brings its output into a form that can be compared. The expressions work byte
 * by byte on Windows-1251 letters, which fits the C locale that run_peer forces on the child.
 * Conditions are mostly written as lookaheads, which consume nothing, so any number of them can be
 * tested from the same start of the line. Nothing is kept between calls.
 */
#include "bench/GrepPeer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>

#include "text/Text.h"

extern char** environ;

namespace litomer::bench {

namespace {

// Characters of a Perl or basic regex that need a backslash outside a class.
bool special(char c) {
    // strchr also finds the string's terminating zero, so '\0' has to be ruled out separately.
    return std::strchr("\\^$.|?*+()[]{}", c) != nullptr && c != '\0';
}

std::string literal(char c) {
    std::string s;
    if (special(c)) s += '\\';
    s += c;
    return s;
}

// The letters as a class body matching each of them in either case.
std::string class_body(const std::string& letters) {
    std::string body;
    for (char c : letters) {
        for (char v : {ansi_upper(c), ansi_lower(c)}) {
            // Keeps a character from entering twice, be it a repeated letter or one without
            // another case: "Пп" gives "Пп", not "ПпПп".
            if (body.find(v) != std::string::npos) continue;
            // Inside a Perl class these four would close it, escape, negate or form a range.
            if (v == ']' || v == '\\' || v == '^' || v == '-') body += '\\';
            body += v;
        }
    }
    return body;
}

// Lookaheads requiring each distinct letter (case-blind) as often as given.
std::string at_least_lookaheads(const std::string& letters) {
    std::map<char, int> counts;
    // Counting by upper case adds both forms of a letter together. "РРеМ" gives Е 1, М 1, Р 2, and
    // Р becomes (?=(?:[^Рр]*[Рр]){2}): twice, skip other letters and take one Р.
    for (char c : letters) ++counts[ansi_upper(c)];
    std::string re;
    for (const auto& [c, n] : counts) {
        const std::string body = class_body(std::string(1, c));
        re += "(?=(?:[^" + body + "]*[" + body + "]){" + std::to_string(n) + "})";
    }
    return re;
}

// A group as a sequence of case-blind letters.
std::string group_regex(const std::string& group) {
    std::string re;
    for (char c : group) re += either_case(c);
    return re;
}

}  // namespace

std::string either_case(char c) {
    if (ansi_upper(c) == ansi_lower(c)) return literal(c);
    return "[" + class_body(std::string(1, c)) + "]";
}

std::string anagram_regex(const std::string& letters) {
    // The counts add up to the length, so "at least as often" becomes "exactly": in a word of 4
    // letters that holds each of т, с, о, п there is no room for another.
    return "^" + at_least_lookaheads(letters) + ".{" + std::to_string(letters.size()) + "}$";
}

std::string known_letters_regex(const std::string& letters) {
    return "^" + at_least_lookaheads(letters);
}

std::string pattern_regex(const std::string& pattern, char unknown, const std::string& excluded) {
    const std::string any = excluded.empty() ? "." : "[^" + class_body(excluded) + "]";
    std::string re;
    for (char c : pattern) {
        // Tested first, so the unknown character can't also be searched for as itself. With '+' as
        // unknown, "п+" becomes "[Пп]."; there are no anchors because grep -x matches whole lines.
        // A '^' is escaped below since "[^]" would begin a negated class.
        if (c == unknown) {
            re += any;
        } else if (ansi_upper(c) != ansi_lower(c)) {
            re += either_case(c);
        } else {
            // A bracket holds any other character literally in a basic regex.
            re += c == '^' ? std::string("\\^") : "[" + std::string(1, c) + "]";
        }
    }
    return re;
}

std::string query_regex(int min_length, int max_length, const std::vector<PositionEntry>& positions,
                        const std::vector<CountEntry>& counts) {
    std::string re =
        "^(?=.{" + std::to_string(min_length) + "," + std::to_string(max_length) + "}$)";
    for (const PositionEntry& p : positions) {
        const std::string g = group_regex(p.group);
        // With from 0, to is not looked at. Otherwise from 2, to 4 skips 1 to 3 characters, none
        // of which may start the group, and then requires the group: its first occurrence begins
        // at 2, 3 or 4.
        if (p.from == 0) {
            re += "(?=.*" + g + "$)";
        } else {
            // No occurrence starts before the one at from..to.
            re += "(?=(?:(?!" + g + ").){" + std::to_string(p.from - 1) + "," +
                  std::to_string(p.to - 1) + "}" + g + ")";
        }
    }
    for (const CountEntry& c : counts) {
        // Each repetition runs up to an occurrence and takes its first letter
        // only, so overlapping occurrences count one by one.
        const std::string g = group_regex(c.group);
        // The closing part allows no further occurrence up to the line's end; without it the upper
        // bound would not hold. For "аа" in "ааа" the repetitions take the first and the second
        // letter, and the last "а" starts none, so the count is 2.
        re += "(?=(?:(?:(?!" + g + ").)*(?=" + g + ").){" + std::to_string(c.from) + "," +
              std::to_string(c.to) + "}(?:(?!" + g + ").)*$)";
    }
    return re;
}

PeerRun run_peer(const std::vector<std::string>& argv, bool discard) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        // Drops the inherited locale settings, LANGUAGE included, so that the LC_ALL=C added below
        // is the only one.
        if (std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG", 4) == 0) continue;
        env_strings.emplace_back(*e);
    }
    env_strings.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    // Pointers are taken only once the vector is complete: a later emplace_back could move the
    // strings and leave them dangling.
    for (std::string& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (std::string& s : args) cargv.push_back(s.data());
    cargv.push_back(nullptr);

    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (discard) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        // Close-on-exec keeps the pipe's own descriptors out of the program started; the copy made
        // as descriptor 1 stays open there. Standard error is not redirected.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    }

    PeerRun run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end, or the read below would never see the end of the
    // output.
    if (!discard) ::close(fds[1]);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        if (!discard) ::close(fds[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    // Read to the end before waiting: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    if (!discard) {
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n > 0) {
                run.output.append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        ::close(fds[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // -1 stands for a child that did not exit normally, such as one ended by a signal.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> folded_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are dropped; a last line without a newline still counts.
        if (end > start)
            lines.push_back(AnsiLowerCase(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    // unique removes neighbours only, so the sort must come first. Lines that differ only in case,
    // such as "Кот" and "кот", end as one, so there can be fewer lines than grep printed.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

}  // namespace litomer::bench
