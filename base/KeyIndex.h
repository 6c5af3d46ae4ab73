// The entries of the word base by key, matched without regard to case
// (Windows-1251 rules): an open-addressing table of line ids, sized to its
// keys (at most 7 in 10 slots taken when sized, 3 in 4 before it grows).
// Entries are hashed by key alone, so the entries of one key in all sections
// share a probe chain. A slot holds the line id + 1 in its low bits and a few bits of
// the hash above, so a probe reads a line's key only when those agree.
//
// The table keeps no keys: the calls that need one take key_of, a function
// from a line id to that line's key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "base/Block.h"
#include "base/Check.h"
#include "text/Text.h"

namespace litomer {

inline uint64_t hash_upper(std::string_view s, uint64_t h = 1469598103934665603ULL) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(ansi_upper(c));
        h *= 1099511628211ULL;
    }
    return h;
}

inline bool equal_upper(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ansi_upper(a[i]) != ansi_upper(b[i])) return false;
    return true;
}

// A table of slots that starts all zero. A large one is a Block: its pages
// come from the system already zero and are touched only as slots are set,
// so sizing a table for a million keys costs no pass over it (an import
// sizes its table before its first word). A small one comes from calloc.
// One taken from a SlotRoom is a part of the room's block, which it keeps
// alive.
class ZeroedSlots {
  public:
    ZeroedSlots() = default;
    explicit ZeroedSlots(size_t n) : size_(n) {
        const size_t bytes = n * sizeof(uint32_t);
        if (bytes >= kLarge) {
            block_ = Block(bytes);  // fresh pages from the system read as zero
            data_ = reinterpret_cast<uint32_t*>(block_.data());
        } else if (n != 0) {
            small_.reset(static_cast<uint32_t*>(std::calloc(n, sizeof(uint32_t))));
            if (!small_) throw std::bad_alloc();
            data_ = small_.get();
        }
    }
    ZeroedSlots(ZeroedSlots&& o) noexcept
        : block_(std::move(o.block_)),
          small_(std::move(o.small_)),
          room_(std::move(o.room_)),
          data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)) {}
    ZeroedSlots& operator=(ZeroedSlots&& o) noexcept {
        block_ = std::move(o.block_);
        small_ = std::move(o.small_);
        room_ = std::move(o.room_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        return *this;
    }
    size_t size() const { return size_; }
    uint32_t& operator[](size_t i) { return data_[i]; }
    const uint32_t& operator[](size_t i) const { return data_[i]; }
    const uint32_t* begin() const { return data_; }
    const uint32_t* end() const { return data_ + size_; }

  private:
    friend class SlotRoom;
    ZeroedSlots(std::shared_ptr<const Block> room, uint32_t* data, size_t n)
        : room_(std::move(room)), data_(data), size_(n) {}
    static constexpr size_t kLarge = size_t{256} << 10;
    struct Free {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    Block block_;
    std::unique_ptr<uint32_t[], Free> small_;
    std::shared_ptr<const Block> room_;
    uint32_t* data_ = nullptr;
    size_t size_ = 0;
};

// Zeroed slots for several tables made at once, in one block: tables that
// are each smaller than a large page get large pages together, whose first
// touch costs far less a byte than that of small pages (the index of every
// key length of a base, built at once). The block goes back to the system
// when the room and every table taken from it are gone.
class SlotRoom {
  public:
    // Room for tables of `slots` slots in all, each rounded up to a cache
    // line (see rounded).
    explicit SlotRoom(size_t slots)
        : block_(std::make_shared<Block>(slots * sizeof(uint32_t))), slots_(slots) {}
    // The slots a table of n slots takes of a room.
    static size_t rounded(size_t n) { return (n + kLine - 1) / kLine * kLine; }
    // The next n slots, all zero; the room must have rounded(n) of them left.
    ZeroedSlots take(size_t n) {
        LITOMER_CHECK(rounded(n) <= slots_ - used_, "SlotRoom::take: more than the room holds");
        auto* at = reinterpret_cast<uint32_t*>(block_->data()) + used_;
        used_ += rounded(n);
        return ZeroedSlots(block_, at, n);
    }

  private:
    static constexpr size_t kLine = 64 / sizeof(uint32_t);
    std::shared_ptr<const Block> block_;
    size_t slots_;
    size_t used_ = 0;
};

class KeyIndex {
  public:
    static constexpr uint32_t kIdBits = 26;
    static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;
    // The largest line id the table can hold.
    static constexpr uint32_t kMaxId = kIdMask - 1;

    static uint64_t hash(std::string_view key) {
        uint64_t h = hash_upper(key);
        return h ^ (h >> 29);
    }

    // A key with its hash, made only here, so that a caller that probes
    // and then inserts the same key hashes it once.
    class Hashed {
      public:
        std::string_view key() const { return key_; }
        uint64_t hash() const { return hash_; }

      private:
        friend class KeyIndex;
        Hashed(std::string_view key, uint64_t h) : key_(key), hash_(h) {}
        std::string_view key_;
        uint64_t hash_;
    };
    static Hashed hashed(std::string_view key) { return Hashed(key, hash(key)); }

    KeyIndex() { reset(0); }

    // Empties the table, sized for that many keys.
    void reset(size_t keys) {
        slots_ = ZeroedSlots();  // the old table goes before the new one comes
        slots_ = ZeroedSlots(slots_for(keys));
        count_ = 0;
    }
    // The same with the table taken from room, which must have
    // SlotRoom::rounded(slots_for(keys)) slots left.
    void reset(size_t keys, SlotRoom& room) {
        slots_ = ZeroedSlots();
        slots_ = room.take(slots_for(keys));
        count_ = 0;
    }
    // The slots a table sized for that many keys has.
    static size_t slots_for(size_t keys) { return std::max<size_t>(64, keys + keys * 3 / 7 + 1); }
    size_t size() const { return count_; }
    // Whether the next insert grows the table (to twice its size).
    bool full() const { return (count_ + 1) * 4 > slots_.size() * 3; }

    // Room for that many keys in all without growing step by step.
    template <class KeyOf>
    void reserve(size_t keys, const KeyOf& key_of) {
        const size_t want = slots_for(keys);
        if (want > slots_.size()) resize(want, key_of);
    }

    // Calls visit(id) for each line whose key equals key (case-blind) until
    // it returns true.
    template <class KeyOf, class Visit>
    void probe(std::string_view key, const KeyOf& key_of, Visit&& visit) const {
        probe(hashed(key), key_of, visit);
    }
    template <class KeyOf, class Visit>
    void probe(const Hashed& hk, const KeyOf& key_of, Visit&& visit) const {
        const std::string_view key = hk.key();
        const uint64_t h = hk.hash();
        const uint32_t fp = fingerprint(h);
        const size_t n = slots_.size();
        for (size_t i = home(h);; i = i + 1 == n ? 0 : i + 1) {
            const uint32_t v = slots_[i];
            if (v == 0) return;
            if ((v & ~kIdMask) != fp) continue;
            const uint32_t id = (v & kIdMask) - 1;
            if (equal_upper(key_of(id), key) && visit(id)) return;
        }
    }

    // Asks for the home slot of a key of that hash to be fetched ahead.
    void prefetch(uint64_t h) const { __builtin_prefetch(&slots_[home(h)]); }

    // Adds line id, whose key has hash h (see hash()).
    template <class KeyOf>
    void insert(uint32_t id, uint64_t h, const KeyOf& key_of) {
        LITOMER_CHECK(id <= kMaxId, "line id beyond the key index");
        if (full()) resize(slots_.size() * 2, key_of);
        place(fingerprint(h) | (id + 1), h);
        ++count_;
    }
    // Adds line id, whose key is hk.
    template <class KeyOf>
    void insert(uint32_t id, const Hashed& hk, const KeyOf& key_of) {
        insert(id, hk.hash(), key_of);
    }

  private:
    static uint32_t fingerprint(uint64_t h) { return static_cast<uint32_t>(h >> 58) << kIdBits; }
    // The low 32 bits of the hash scaled to the table, which may have any
    // size; the fingerprint comes from the high bits.
    size_t home(uint64_t h) const {
        return static_cast<size_t>(((h & 0xFFFFFFFFu) * slots_.size()) >> 32);
    }
    void place(uint32_t slot, uint64_t h) {
        const size_t n = slots_.size();
        size_t i = home(h);
        while (slots_[i] != 0) i = i + 1 == n ? 0 : i + 1;
        slots_[i] = slot;
    }
    template <class KeyOf>
    void resize(size_t size, const KeyOf& key_of) {
        const ZeroedSlots old = std::exchange(slots_, ZeroedSlots(size));
        for (uint32_t v : old)
            if (v != 0) place(v, hash(key_of((v & kIdMask) - 1)));
    }

    ZeroedSlots slots_;  // 0 = empty
    size_t count_ = 0;
};

}  // namespace litomer
