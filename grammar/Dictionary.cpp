#include "grammar/Dictionary.h"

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
      dawg_(file_.units(), file_.unit_count(), file_.guide(), file_.guide_units()) {}

Dictionary Dictionary::open(const std::string& path) {
    return Dictionary(GrammarFile::open(path));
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
