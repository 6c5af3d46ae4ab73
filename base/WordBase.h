// The word base: words filed in bucket sections under their letter key.
//
// A bucket section is named "<L>_<i>": word length L, bucket index i, each
// holding at most 100 keys. An entry is "<key>=<WORD>|<WORD>...", the words
// trimmed and upper-cased, in the order they were added. The section "0_0" is
// the about section. Every operation that lists sections converts the length
// prefix (text before the first '_') of every section name strictly and
// raises EConvertError "'<prefix>' is not a valid integer value" for the first
// name whose prefix is no number.
//
// A section is a bucket the searches read only when its length is at most
// kMaxWordLength and its index is below the number of sections in the file:
// a base holds no other. Any other section (a hand-edited "[999999999_0]") is
// kept in the file as it is and read by no search.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/IniFile.h"
#include "base/KeyList.h"
#include "base/PendingWords.h"
#include "text/WordList.h"

namespace litomer {

class WordBase {
  public:
    static constexpr size_t kBucketCapacity = 100;
    // The longest word the base stores, in characters (after trimming).
    static constexpr int kMaxWordLength = 255;

    explicit WordBase(IniFile& ini);
    ~WordBase();
    WordBase(const WordBase&) = delete;
    WordBase& operator=(const WordBase&) = delete;

    IniFile& ini() { return ini_; }

    // The longest word length known (raised by add_word, never lowered).
    int longest_length() const { return longest_; }
    void set_longest_length(int n) { longest_ = n; }

    // What add_word did.
    enum class Added {
        kAdded,         // stored (in the file, or in memory inside a batch)
        kAlreadyThere,  // the base holds it already; nothing written
        kRefused,       // can_store refuses it; nothing written
    };
    // Stores word under its letter key unless the base holds it already.
    // A refused word is never copied whole (it may be megabytes long).
    // Raises the longest word length first (also when the word is present).
    // Outside a batch, the folder's lock is taken, the file read again if it
    // changed, the bucket chosen and the file written, all under that lock.
    // Inside a batch (begin_batch) the word goes to memory and is kept
    // until a write of the batch reaches the file (see checkpoint_step).
    // Raises EConvertError for a bad section name, EIniFileException when the
    // file cannot be read or written; nothing is written then.
    Added add_word(std::string_view word);

    // A word made ready to be added: add_word is prepare, then
    // add_prepared. prepare reads nothing of the base but asks for the
    // place of the word's key in its index to be fetched from memory, so a
    // caller that prepares a few words ahead of their turn (an import)
    // does not wait for it.
    struct PreparedWord {
        bool storable = false;  // can_store
        std::string word;       // trimmed, upper case
        std::string key;        // its letter key
    };
    void prepare(std::string_view word, PreparedWord& out) const;
    // As add_word for the word p was prepared from.
    Added add_prepared(PreparedWord& p);
    // The one rule of which words the base can store and read back as they
    // were stored. word is taken as add_word takes it (blanks at its ends
    // are trimmed first). False for a word that is empty, longer than
    // kMaxWordLength, holds "|" (it separates the words of an entry), "="
    // (it ends a key), a blank (it sorts to an end of the key, where a reader
    // of the file cuts it off), a control character (bytes below 0x20 and
    // 0x7F: a line break would split the entry), kNoCp1251Char (a character
    // Windows-1251 lacks was typed), or whose letter key begins with "[" or
    // ";" (the entry would read back as a section header or a comment).
    static bool can_store(std::string_view word);

    // Appends the words stored under word's letter key, lower-cased, in stored
    // order, to results; returns how many. Checks the file on disk first. A
    // word with a blank inside finds nothing (no stored word holds one).
    int find_anagrams(std::string_view word, WordList& results);
    // As find_anagrams, for a letter key as read from the base, without the
    // freshness check (the search engines call refresh() once per length).
    int find_anagrams_of_key(std::string_view key, WordList& results);

    // As find_anagrams_of_key for the i-th key of keys, reading the words
    // where the list found the key when that gives the same answer.
    int find_anagrams_at(const KeyList& keys, size_t i, WordList& results);
    // For a scan that tests the keys of a length before their turn (see
    // search/KeyScan.h): for the line of a key that bucket_keys or
    // length_keys gathered for that length, in a key list still current(),
    // true with the key and the text of its words when find_anagrams_at
    // would read the words right at the key's line (add them with
    // add_words_of); false when it would look the key up (then call it).
    // Changes nothing.
    bool words_in_line(uint32_t line, int length, std::string_view& key,
                       std::string_view& words) const;
    // Appends the words of such a text, lower-cased, in stored order, to
    // results, as find_anagrams_at does; returns how many.
    static int add_words_of(std::string_view words, WordList& results);

    // Room in words for as many words as the base has lines, of the length
    // of most words and then some, taken at once: a search that finds a
    // quarter of the base would otherwise copy its list again at each
    // doubling. Room no word reaches is never touched.
    void make_room_for_words(WordList& words);

    // The key list the searches gather the keys of one length in (one search
    // runs at a time); it keeps its room from search to search.
    KeyList& search_keys() { return search_keys_; }

    // Re-reads the file when it changed on disk.
    void refresh() { ini_.refresh(); }

    // Write batches of words (an import, a list add): the words go to memory
    // and reach the file at the writes of the batch. Each such write takes
    // the folder's lock; when the file changed since this copy was read or
    // written (another program added words meanwhile), it reads the file
    // again and adds this batch's words not yet written once more, then
    // writes. A write that fails (or a word that cannot be added again)
    // raises and loses none of them: they are added again at the next
    // write, whenever the file changed or not. Nested batches are counted.
    void begin_batch();
    // Writes the words waiting, in steps of a MiB or so a call when the last
    // write is at least `every` old (see IniFile::write_step).
    void checkpoint_step(std::chrono::milliseconds every);
    // Writes every word waiting, at once.
    void checkpoint();
    // Ends a batch; the outermost end writes the words waiting.
    void end_batch();
    // True when no word waits to be written.
    bool clean() const { return pending_.empty() && ini_.clean(); }
    // The words of batches that have reached the file since this base was
    // made: the difference over a batch is how many of its words a failed
    // write left in the file.
    uint64_t words_written() const { return pending_.dropped(); }

    // The number of section names whose length prefix equals L. Raises
    // EConvertError as described above. Cached until the sections change.
    int bucket_count(int length);
    // Appends the keys of bucket section "<length>_<index>" to out, as
    // IniFile::peek_keys does for that name, without looking the name up.
    void bucket_keys(int length, int index, KeyList& out);
    // bucket_keys for each bucket of that length in turn (the sections read
    // from memory some buckets ahead). Raises as bucket_count.
    void length_keys(int length, KeyList& out);

    // The largest numeric length prefix among the section names that hold
    // "_", skipping names whose prefix is no number or above kMaxWordLength:
    // the longest word length as start-up works it out, and the only way
    // to get it (a hostile "[2147483647_0]" counts for nothing). 0 for no
    // sections. Reads the file when it changed.
    int largest_length_prefix();

    // Whether the sections listed last hold a name whose length prefix is
    // no number (the cause of EConvertError), and the first such name.
    bool has_bad_section() const { return has_bad_prefix_; }
    const std::string& bad_section() const { return first_bad_section_; }

  private:
    // Stores the upper-cased, trimmed word w under its key k in the copy in
    // memory (and in the file outside a batch); false when already there.
    bool store(const std::string& w, const std::string& k);
    // Under the folder's lock: when the words waiting may be missing from
    // memory (the file changed, or a write failed), reads the file again
    // and adds them again.
    void redo_if_needed();
    // Runs a write of waiting words; on any error the copy is read again and
    // the words are marked to be added again at the next write.
    template <class Write>
    void guarded(Write&& write);
    // The words stored under key, taken as it is.
    int find_by_letter_key(std::string_view key, WordList& results);
    void update_cache();
    // The name of bucket "<length>_<index>", made once.
    const std::string& name_of_bucket(int length, int index);
    // The number of keys of that bucket (0 when there is none). The cache
    // must be current (bucket_count).
    size_t keys_in_bucket(int length, int index);
    // The place of bucket "<length>_<index>" in the section list, or
    // kNoSection when the cache knows none.
    uint32_t bucket_section(int length, int index) const;
    // The index of the bucket of that length that holds key (the lowest one
    // below buckets, as reading them in order would find it), or -1; value
    // gets the key's value there; entries (when given) the number of
    // entries of key in all sections lookups reach.
    int locate_key(int length, int buckets, std::string_view key, std::string_view& value,
                   size_t* entries = nullptr);

    // Turns the waiting words kept as places in the copy in memory into
    // text before that copy is dropped.
    class KeepPendingText final : public IniFile::DropWatch {
      public:
        explicit KeepPendingText(WordBase& base) : base_(base) {}
        void before_drop() override;

      private:
        WordBase& base_;
    };

    IniFile& ini_;
    // Words a batch added since its last write reached the file, in the
    // order added; those before written_mark_ are in the write under way.
    // Kept as the places of their texts in the copy in memory while it
    // lives (see keep_pending_text_).
    PendingWords pending_;
    KeepPendingText keep_pending_text_{*this};
    PendingWords::Mark written_mark_;
    // The waiting words may be missing from memory: the next write reads the
    // file again and adds them again.
    bool redo_ = false;
    KeyList search_keys_;
    int longest_ = 0;
    uint64_t cache_load_generation_ = ~uint64_t{0};
    size_t sections_seen_ = 0;
    static constexpr uint32_t kNoSection = UINT32_MAX;
    std::vector<int> bucket_counts_;  // by length
    // By length and bucket index: the section's place in the file.
    std::vector<std::vector<uint32_t>> bucket_sections_;
    std::vector<int> first_open_;                         // by length: no bucket before it has room
    std::vector<std::vector<std::string>> bucket_names_;  // by length and index
    // The section find_anagrams_at read last: whether it is a bucket, of
    // which length.
    const std::string* parsed_section_ = nullptr;
    uint64_t parsed_generation_ = 0;
    bool parsed_bucket_ = false;
    int parsed_length_ = 0;
    std::string first_bad_prefix_;
    std::string first_bad_section_;
    bool has_bad_prefix_ = false;
    int largest_prefix_ = 0;
};

}  // namespace litomer
