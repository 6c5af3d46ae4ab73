/*
 * Turns the options of the command into a PhraseQuery, runs search_phrases over the words of the
 * base and streams the answers out as UTF-8 lines. read_query checks the options first and throws
 * CliError before the search starts. The search then hands its answers to StreamingContext, whose
 * buffer is written out in blocks and once more when the search has returned. The number of
 * answers counted there decides between the exit codes of a finished search.
 */
#include "cli/PhraseCommand.h"

#include <chrono>
#include <ostream>

#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CliRunContext.h"
#include "cli/Utf8Edge.h"
#include "search/PhraseSearch.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

constexpr int kDefaultMostWords = 3;
constexpr int kDefaultLimit = 1000;

// Writes each answer out as it comes, in blocks: when 64 KiB are waiting, or
// a tenth of a second after the last write.
class StreamingContext : public CliRunContext {
  public:
    explicit StreamingContext(std::ostream& out) : out_(out), last_(Clock::now()) {}
    void found(std::string_view line) override {
        append_utf8(line, text_);
        text_ += '\n';
        ++answers_;
        if (text_.size() >= (1u << 16) || Clock::now() - last_ >= std::chrono::milliseconds(100))
            flush();
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        out_.flush();
        text_.clear();
        last_ = Clock::now();
    }
    long long answers() const { return answers_; }

  private:
    using Clock = std::chrono::steady_clock;
    std::ostream& out_;
    std::string text_;
    Clock::time_point last_;
    long long answers_ = 0;
};

// --words: "MIN-MAX" or "N" (exactly N words).
void read_word_range(const std::string& text, int& least, int& most) {
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    // Without a dash, substr(0, npos) is the whole text and b copies it, so "3" gives 3 to 3,
    // while "2-4" gives 2 and 4.
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!TryStrToInt(a, least) || !TryStrToInt(b, most) || least < 1 || most < least)
        throw CliError("--words needs MIN-MAX with 1 <= MIN <= MAX, not \"" + text + "\"");
}

PhraseQuery read_query(const CliOptions& o) {
    PhraseQuery q;
    // Blanks between the words of a phrase are no letters.
    for (char c : from_utf8_or_fail(o.operands.at(0), "the phrase")) {
        if (c == '?') {
            ++q.blanks;
        } else if (static_cast<unsigned char>(c) > ' ') {
            q.letters += c;
        }
    }
    if (q.letters.empty() && q.blanks == 0) throw CliError("the phrase command needs letters");
    q.yo_as_e = o.yo;
    q.min_words = 1;
    q.max_words = kDefaultMostWords;
    if (o.words) read_word_range(*o.words, q.min_words, q.max_words);
    q.min_length = std::max(o.min.value_or(1), 1);
    q.limit = o.limit.value_or(kDefaultLimit);
    for (const std::string& given : o.with) {
        const std::string text = from_utf8_or_fail(given, "--with");
        // A phrase given to --with holds each of its words.
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
            size_t e = i;
            while (e < text.size() && static_cast<unsigned char>(text[e]) > ' ') ++e;
            // Blanks at the end of the text leave e equal to i, so no empty word is pushed.
            if (e > i) q.with.push_back(text.substr(i, e - i));
            i = e;
        }
        if (Trim(text).empty()) throw CliError("--with needs a word");
    }
    return q;
}

}  // namespace

int run_phrase(const CliOptions& options, OpenBase& base, const grammar::GrammarFilter& filter,
               CliStreams& io) {
    PhraseQuery query = read_query(options);
    if (filter.active())
        query.keep_word = [&filter](std::string_view word) { return filter.accepts(word); };
    StreamingContext ctx(io.out);
    const bool whole = search_phrases(base.words(), query, ctx);
    // Writes what found() still holds back; without it the last answers would be lost, also after
    // a stop.
    ctx.flush();
    if (!whole) {
        io.err << "litomer-cli: stopped\n";
        return kExitInterrupted;
    }
    return ctx.answers() > 0 ? kExitFound : kExitNothing;
}

}  // namespace litomer::cli
