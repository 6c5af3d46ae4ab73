#include "grammar/Dictionary.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "base/Check.h"
#include "text/Text.h"

namespace litomer::grammar {

namespace {

constexpr unsigned char kSeparator = 1;
constexpr char kYe = '\xE5';  // е
constexpr char kYo = '\xB8';  // ё
// The longest word looked up; longer ones have no parse.
constexpr size_t kMaxWord = 256;
// How many ё paths one lookup tries at most (real words need a handful).
constexpr int kBranchBudget = 64;
// A record below the separator: paradigm and form number, two bytes each.
constexpr int kRecordBytes = 4;

uint32_t decode(unsigned char high, unsigned char low) {
    return ((uint32_t{high} ^ 1) << 6) + (low >> 1);
}

}  // namespace

Dictionary::Dictionary(GrammarFile file)
    : file_(std::move(file)),
      dawg_(file_.units(), file_.unit_count(), file_.guide(), file_.guide_units()),
      game_words_(file_.game_blocks(), file_.game_block_count()) {}

Dictionary::Dictionary(GrammarFile file, std::shared_ptr<const void> dawg_copy)
    : file_(std::move(file)),
      dawg_copy_(std::move(dawg_copy)),
      dawg_(static_cast<const char*>(dawg_copy_.get()), file_.unit_count(),
            static_cast<const unsigned char*>(dawg_copy_.get()) + 4 * size_t{file_.unit_count()},
            file_.guide_units()),
      game_words_(file_.game_blocks(), file_.game_block_count()) {}

namespace {

// Memory on 2 MiB pages, where the system offers them.
struct LargePages {
    LargePages(void* m, size_t n) : map(m), length(n) {}
    LargePages(const LargePages&) = delete;
    LargePages& operator=(const LargePages&) = delete;
    ~LargePages() { ::munmap(map, length); }
    void* map;
    size_t length;
};

// The DAWG's units and guide copied onto large pages, or null when the system
// gives no memory for it. A lookup follows a dozen links spread over 5 MB: on
// 4 KiB pages nearly every one missed the address cache, and words looked up
// in no order (a search's answers) took ten times as long as in sorted order.
std::shared_ptr<const void> dawg_on_large_pages(const GrammarFile& f) {
    constexpr size_t kLarge = size_t{2} << 20;
    const size_t units = 4 * size_t{f.unit_count()};
    const size_t bytes = units + 2 * size_t{f.guide_units()};
    const size_t length = (bytes + kLarge - 1) / kLarge * kLarge + kLarge;
    void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    auto owner = std::make_shared<LargePages>(map, length);
    const uintptr_t at = (reinterpret_cast<uintptr_t>(map) + kLarge - 1) & ~(kLarge - 1);
    char* copy = reinterpret_cast<char*>(at);
    ::madvise(copy, length - (at - reinterpret_cast<uintptr_t>(map)), MADV_HUGEPAGE);
    std::memcpy(copy, f.units(), units);
    std::memcpy(copy + units, f.guide(), bytes - units);
    ::mprotect(map, length, PROT_READ);
    return std::shared_ptr<const void>(owner, copy);
}

// Gives back the pages of the file's own DAWG (read once by the checks and the
// copy), so that the dictionary is not resident twice. Only for a mapping of
// the file: the pages are read from it again should they ever be touched.
void release_file_dawg(const GrammarFile& f) {
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(f.units());
    const uintptr_t to =
        reinterpret_cast<uintptr_t>(f.guide()) + 2 * static_cast<uintptr_t>(f.guide_units());
    const uintptr_t begin = (from + page - 1) & ~(page - 1), end = to & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

Dictionary Dictionary::open(const std::string& path) {
    GrammarFile file = GrammarFile::open(path);
    std::shared_ptr<const void> copy = dawg_on_large_pages(file);
    if (!copy) return Dictionary(std::move(file));
    release_file_dawg(file);
    return Dictionary(std::move(file), std::move(copy));
}

Dictionary Dictionary::over(std::string_view bytes, GrammarFile::Check check) {
    return Dictionary(GrammarFile::over(bytes, check));
}

int Dictionary::grammeme(std::string_view name) const {
    for (uint32_t g = 0; g < file_.grammeme_count(); ++g)
        if (file_.grammeme_name(g) == name) return static_cast<int>(g);
    return -1;
}

std::vector<Parse> Dictionary::parses(std::string_view word) const {
    struct Context {
        const GrammarFile* file;
        std::vector<Parse> out;
    } context{&file_, {}};
    walk(
        word,
        [](void* c, uint32_t paradigm, uint32_t form, uint32_t tag, std::string_view spelling) {
            auto& ctx = *static_cast<Context*>(c);
            const GrammarFile& f = *ctx.file;
            const std::string_view prefix = f.prefix(f.form_prefix(paradigm, form));
            const std::string_view suffix = f.suffix(f.form_suffix(paradigm, form));
            if (prefix.size() + suffix.size() > spelling.size())
                throw GrammarError("damaged grammar file: a form shorter than its ending");
            const std::string_view stem =
                spelling.substr(prefix.size(), spelling.size() - prefix.size() - suffix.size());
            std::string lemma(f.prefix(f.form_prefix(paradigm, 0)));
            lemma += stem;
            lemma += f.suffix(f.form_suffix(paradigm, 0));
            ctx.out.push_back({std::move(lemma), tag});
            return false;
        },
        &context);
    return context.out;
}

// One lookup under way: the word in lower case and the dictionary's spelling
// of the path taken (ё where the dictionary has it).
struct Dictionary::Walk {
    char lower[kMaxWord];
    char spelling[kMaxWord];
    size_t length;
    int branches_left;  // ё paths still to try: a damaged DAWG cannot make a lookup endless
    Visit visit;
    void* context;
};

bool Dictionary::walk(std::string_view word, Visit visit, void* context) const {
    if (word.empty() || word.size() > kMaxWord) return false;
    Walk w;  // the letters are written before they are read
    w.length = word.size();
    w.branches_left = kBranchBudget;
    w.visit = visit;
    w.context = context;
    for (size_t i = 0; i < word.size(); ++i) w.lower[i] = ansi_lower(word[i]);
    return walk_from(w, 0, Dawg::kRoot);
}

// Follows the word from position at, trying ё beside each е.
bool Dictionary::walk_from(Walk& w, size_t at, uint32_t node) const {
    for (; at < w.length; ++at) {
        const char c = w.lower[at];
        if (c == kYe && w.branches_left > 0) {
            const uint32_t yo = dawg_.follow(node, static_cast<unsigned char>(kYo));
            if (yo != Dawg::kMissing) {
                --w.branches_left;
                w.spelling[at] = kYo;
                if (walk_from(w, at + 1, yo)) return true;
            }
        }
        node = dawg_.follow(node, static_cast<unsigned char>(c));
        if (node == Dawg::kMissing) return false;
        w.spelling[at] = c;
    }
    const uint32_t records_node = dawg_.follow(node, kSeparator);
    if (records_node == Dawg::kMissing) return false;
    return records(records_node, {w.spelling, w.length}, w.visit, w.context);
}

// Every record below node (depth-first, as the guide orders them).
bool Dictionary::records(uint32_t node, std::string_view spelling, Visit visit,
                         void* context) const {
    uint32_t path[kRecordBytes + 1];
    unsigned char key[kRecordBytes];
    int depth = 0;
    path[0] = node;
    unsigned char label = dawg_.child(node);
    for (;;) {
        // Go down along first children until a record is complete.
        while (depth < kRecordBytes) {
            if (label == 0) throw GrammarError("damaged grammar file: a record cut short");
            const uint32_t next = dawg_.follow(path[depth], label);
            if (next == Dawg::kMissing)
                throw GrammarError("damaged grammar file: a DAWG label without its node");
            key[depth] = label;
            path[++depth] = next;
            label = dawg_.child(next);
        }
        if (!dawg_.has_value(path[depth]))
            throw GrammarError("damaged grammar file: a record without its end");
        const uint32_t paradigm = decode(key[0], key[1]);
        const uint32_t form = decode(key[2], key[3]);
        if (paradigm >= file_.paradigm_count() || form >= file_.form_count(paradigm))
            throw GrammarError("damaged grammar file: a record out of range");
        if (visit(context, paradigm, form, file_.form_tag(paradigm, form), spelling)) return true;
        // Up to the nearest node with a next sibling; siblings come in rising order.
        for (;;) {
            const unsigned char sibling = dawg_.sibling(path[depth]);
            const unsigned char current = key[depth - 1];
            --depth;
            if (sibling != 0) {
                if (sibling <= current)
                    throw GrammarError("damaged grammar file: DAWG siblings out of order");
                label = sibling;
                break;
            }
            if (depth == 0) return false;
        }
    }
}

}  // namespace litomer::grammar
