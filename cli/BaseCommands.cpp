/*
 * Adds words to the base, from the command line or from a list, and counts what the base holds.
 * Both ways of adding go through a WriteBatch with a one-second interval, which is closed before
 * the report is returned. The report's lines, added and refused counts give the callers their exit
 * status and, by subtraction, the number of words already there. The statistics walk the keys
 * length by length in a list that belongs to the base.
 */
#include "cli/BaseCommands.h"

#include <chrono>
#include <map>
#include <string>

#include "base/AddFile.h"
#include "base/KeyList.h"
#include "base/WriteBatch.h"
#include "cli/CliError.h"
#include "cli/ErrorText.h"
#include "cli/Utf8Edge.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

using Clock = std::chrono::steady_clock;

// One line on err, overwritten as the import goes (a terminal) or printed
// now and then (a pipe or file).
class ImportMeter {
  public:
    ImportMeter(ImportProgress kind, long long total, std::ostream& err)
        : kind_(kind), total_(total), err_(err) {}
    // A call too soon after the last line shown is dropped: within 100 ms for the bar, within 5 s
    // for printed counts. With last set the wait is ignored, but only the bar draws then; the
    // closing line of a count is left to the caller.
    void show(const AddReport& r, bool last = false) {
        if (kind_ == ImportProgress::none) return;
        const auto now = Clock::now();
        if (!last &&
            now - shown_ < std::chrono::milliseconds(kind_ == ImportProgress::bar ? 100 : 5000))
            return;
        shown_ = now;
        // A total of zero counts as finished, which also avoids dividing by it. For 512 of 2048
        // lines pct is 25, and 25 * 30 / 100 fills 7 cells. The widths below are cast to size_t,
        // so r.lines has to stay within total_.
        const long long pct = total_ > 0 ? r.lines * 100 / total_ : 100;
        if (kind_ == ImportProgress::bar) {
            constexpr int kWidth = 30;
            const int filled = static_cast<int>(pct * kWidth / 100);
            // The carriage return goes back to the start of the line, and the closing escape
            // erases what a longer earlier line left behind it.
            err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
                 << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << pct << "% "
                 << r.lines << "/" << total_ << " added " << r.added << "\x1b[K";
            if (last) err_ << "\n";
        } else if (!last) {
            err_ << "import: " << r.lines << " of " << total_ << " lines, " << r.added
                 << " added\n";
        }
        err_.flush();
    }

  private:
    ImportProgress kind_;
    long long total_;
    std::ostream& err_;
    Clock::time_point shown_{};
};

}  // namespace

AddReport add_words(OpenBase& base, const std::vector<std::string>& words, std::ostream& err) {
    WordBase& wb = base.words_to_add();
    AddReport r;
    WriteBatch batch(wb, std::chrono::seconds(1));
    for (const std::string& utf8 : words) {
        ++r.lines;
        std::string word;
        // The conversion fills word, so the other two tests mean something only after it succeeds.
        // A refused word is skipped and the rest are still added.
        if (!from_utf8(utf8, word) || Trim(word).empty() || !WordBase::can_store(word)) {
            err << "litomer-cli: cannot store \"" << utf8 << "\"\n";
            ++r.refused;
            continue;
        }
        // A word already stored raises neither added nor refused, so it shows up only as the
        // difference from lines.
        if (wb.add_word(word) == WordBase::Added::kAdded) ++r.added;
        batch.tick();
    }
    batch.close();
    return r;
}

AddReport import_words(OpenBase& base, AddFileText file, RunContext& ctx, ImportProgress progress,
                       std::ostream& err) {
    WordBase& wb = base.words_to_add();
    base.ini().reserve(file.line_count());
    AddReport r;
    ImportMeter meter(progress, static_cast<long long>(file.line_count()), err);
    // The progress lines count the words added in memory; after a failed
    // write, the message tells how many of them the file holds.
    const uint64_t written_before = wb.words_written();
    try {
        WriteBatch batch(wb, std::chrono::seconds(1));
        // Pumping comes first, so that a stop it brings in is seen before the next line is added.
        const auto go_on = [&ctx] {
            ctx.pump();
            return ctx.running();
        };
        const auto show = [&](const ImportCounts& c) {
            // Only multiples of 1024 lines reach the meter, which spares the other lines a reading
            // of the clock.
            if ((c.lines & 0x3FF) == 0) meter.show(c);
        };
        r = import_list(wb, file, batch, {go_on, show});
        // Closed inside the try, so that a write error raised here gets the same message as one
        // raised during the import.
        batch.close();
    } catch (const EIniFileException& e) {
        // Counted after the batch ended: its last try to write is in.
        const uint64_t written = wb.words_written() - written_before;
        throw CliError(error_text(e) + "; the import stopped there: " + std::to_string(written) +
                       (written == 1 ? " word of the list was" : " words of the list were") +
                       " written before and stay in the base, the rest was not added");
    }
    // Brings the bar to its final figures, which the 1024-line step or the time limit may have
    // held back, and ends its line.
    meter.show(r, true);
    return r;
}

long long write_stats(OpenBase& base, std::ostream& out) {
    WordBase& wb = base.words();
    wb.refresh();
    const int longest = wb.largest_length_prefix();
    long long words = 0, keys = 0;
    std::map<int, long long> by_length;
    std::string longest_word;
    WordList found;
    // A reference to the base's own list, not a copy: it is emptied for each length and once more
    // at the end, so no keys of this count stay in it.
    KeyList& list = wb.search_keys();
    for (int length = 1; length <= longest; ++length) {
        list.clear();
        const int sections = wb.bucket_count(length);
        for (int k = 0; k < sections; ++k) wb.bucket_keys(length, k, list);
        long long here = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            found.clear();
            here += wb.find_anagrams_at(list, i, found);
            // The strict comparison keeps the first word met among those of equal length. Only the
            // first word of each key is looked at.
            if (!found.empty() && (longest_word.size() < found.front().size()))
                longest_word = found.front();
        }
        keys += static_cast<long long>(list.size());
        if (here > 0) by_length[length] = here;
        words += here;
    }
    list.clear();
    out << "words: " << words << "\n";
    out << "keys: " << keys << "\n";
    if (!longest_word.empty())
        out << "longest word: " << to_utf8(longest_word) << " (" << longest_word.size()
            << " letters)\n";
    for (const auto& [length, count] : by_length)
        out << "length " << length << ": " << count << (count == 1 ? " word\n" : " words\n");
    return words;
}

}  // namespace litomer::cli
