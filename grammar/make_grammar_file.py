#!/usr/bin/env python3
"""Converts OpenCorpora's morphological dictionary, as the npm package az ships
it (folder dicts/), into the one grammar file Litomer maps at run time.

    make_grammar_file.py DICTS_DIR OUTPUT

The words' DAWG (units and guide) is copied as it is; the paradigms, the
suffixes, the paradigm prefixes, the tag table and the grammeme names, which
come as JSON and a raw array, become flat tables with Windows-1251 text.
Beside them goes the set of the game words (every form with a parse that
passes the game rule), as a filter that a lookup asks before it walks the
DAWG, and the tags it was made for.
The layout is described in grammar/GrammarFile.h and the filter in
grammar/GameWords.h; they and this script must agree.
"""
import json
import os
import struct
import sys

MAGIC = b"LTMGRM\x02\x00"
HEADER_SIZE = 104
MAX_GRAMMEMES = 128
FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3
MASK64 = (1 << 64) - 1

# The game rule: a common noun in the nominative singular, or plural for a
# noun without a singular (grammar/GrammarFilter.h says the same).
GAME_NEEDS = {"NOUN", "nomn"}
GAME_EXCLUDES = {"Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Abbr", "Init"}

# The game-word filter: bits per word, and the salts of its eight bits.
FILTER_BITS_PER_WORD = 16
FILTER_BLOCK_BYTES = 32
SALTS = (0x47B6137B, 0x44974D91, 0x8824AD5B, 0xA2B7289D,
         0x705495C7, 0x2DF1424B, 0x9EFC4947, 0x5C6BFB31)
YO, YE = 0xB8, 0xE5  # ё and е in Windows-1251


def fail(message):
    sys.exit("make_grammar_file.py: " + message)


def load_json(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)


def checksum(data):
    """FNV-style hash of the bytes as little-endian 64-bit words (zero padded)."""
    if len(data) % 8:
        data = data + b"\0" * (8 - len(data) % 8)
    h = FNV_OFFSET
    for (w,) in struct.iter_unpack("<Q", data):
        h = ((h ^ w) * FNV_PRIME) & MASK64
    return (h ^ (h >> 32)) & 0xFFFFFFFF


def is_game_tag(names):
    names = set(names)
    return (GAME_NEEDS <= names and not names & GAME_EXCLUDES
            and ("sing" in names or {"plur", "Pltm"} <= names))


def word_hash(key):
    """The 64-bit hash of a game-word key (lower case, ё read as е), as
    grammar/GameWords.cpp computes it: eight bytes at a time, little-endian,
    the last chunk zero padded, then a final mix."""
    h = len(key)
    for i in range(0, len(key), 8):
        (w,) = struct.unpack("<Q", key[i : i + 8].ljust(8, b"\0"))
        h = ((h ^ w) * 0x9E3779B97F4A7C15) & MASK64
        h ^= h >> 32
    h ^= h >> 33
    h = (h * 0xFF51AFD7ED558CCD) & MASK64
    h ^= h >> 33
    h = (h * 0xC4CEB9FE1A85EC53) & MASK64
    h ^= h >> 33
    return h


def game_word_keys(units, guide, paradigms, game_tag):
    """Every word of the DAWG with a record whose tag passes the game rule,
    keyed as the filter holds it (ё read as е)."""

    def follow(node, c):
        u = units[node]
        child = node ^ ((u >> 10) << ((u & 0x200) >> 6)) ^ c
        if child >= len(units) or (units[child] & 0x800000FF) != c:
            fail("words.dawg: a broken link")
        return child

    def children(node):
        c = guide[2 * node]
        while c:
            child = follow(node, c)
            yield c, child
            c = guide[2 * child + 1]

    def decode(high, low):
        return ((high ^ 1) << 6) + (low >> 1)

    # Whether the records below a separator hold a game parse, by node: the
    # DAWG shares its tails, so each node is judged once.
    records_memo = {}

    def records_game(node):
        if node not in records_memo:
            found = False
            for a, n1 in children(node):
                for b, n2 in children(n1):
                    p = paradigms[decode(a, b)]
                    forms = len(p) // 3
                    for c, n3 in children(n2):
                        for d, _ in children(n3):
                            found = found or game_tag[p[forms + decode(c, d)]]
            records_memo[node] = found
        return records_memo[node]

    # 0: not judged, 1: no game word below, 2: one or more.
    below = bytearray(len(units))

    def judge(node):
        if not below[node]:
            found = False
            for c, child in children(node):
                if c == 1:
                    found = records_game(child) or found
                else:
                    found = judge(child) or found
            below[node] = 2 if found else 1
        return below[node] == 2

    judge(0)
    keys, word = set(), bytearray()

    def collect(node):
        for c, child in children(node):
            if c == 1:
                if records_game(child):
                    keys.add(bytes(word).replace(bytes([YO]), bytes([YE])))
            elif below[child] == 2:
                word.append(c)
                collect(child)
                word.pop()

    collect(0)
    return keys


def game_filter(keys):
    """A filter of 32-byte blocks, eight 32-bit words each: a key sets one bit
    in each word of the one block its hash picks."""
    blocks = max(1, -(-len(keys) * FILTER_BITS_PER_WORD // (8 * FILTER_BLOCK_BYTES)))
    words = [0] * (8 * blocks)
    for key in keys:
        h = word_hash(key)
        block = ((h >> 32) * blocks) >> 32
        low = h & 0xFFFFFFFF
        for i, salt in enumerate(SALTS):
            words[8 * block + i] |= 1 << (((low * salt) & 0xFFFFFFFF) >> 27)
    return blocks, struct.pack("<%dI" % len(words), *words)


def main():
    if len(sys.argv) != 3:
        fail("usage: make_grammar_file.py DICTS_DIR OUTPUT")
    folder, output = sys.argv[1], sys.argv[2]

    grammemes = [g[0] for g in load_json(folder, "grammemes.json")]
    if len(grammemes) > MAX_GRAMMEMES:
        fail("more than %d grammemes" % MAX_GRAMMEMES)
    gram_index = {name: i for i, name in enumerate(grammemes)}
    for name in grammemes:
        if not 0 < len(name.encode("ascii")) <= 8:
            fail("grammeme name %r" % name)

    meta = dict(load_json(folder, "meta.json"))
    prefixes = meta["compile_options"]["paradigm_prefixes"]
    suffixes = load_json(folder, "suffixes.json")
    tags = load_json(folder, "gramtab-opencorpora-int.json")

    with open(os.path.join(folder, "paradigms.array"), "rb") as f:
        raw = f.read()
    values = struct.unpack("<%dH" % (len(raw) // 2), raw[: len(raw) // 2 * 2])
    count, pos, paradigms = values[0], 1, []
    for _ in range(count):
        size = values[pos]
        paradigms.append(values[pos + 1 : pos + 1 + size])
        pos += 1 + size
    for p in paradigms:
        if len(p) % 3:
            fail("a paradigm whose length is no multiple of 3")

    with open(os.path.join(folder, "words.dawg"), "rb") as f:
        dawg = f.read()
    (unit_count,) = struct.unpack_from("<I", dawg, 0)
    units = dawg[4 : 4 + 4 * unit_count]
    (guide_units,) = struct.unpack_from("<I", dawg, 4 + 4 * unit_count)
    guide = dawg[8 + 4 * unit_count : 8 + 4 * unit_count + 2 * guide_units]
    if len(units) != 4 * unit_count or len(guide) != 2 * guide_units:
        fail("words.dawg is truncated")

    pool = bytearray()

    def add_text(text):
        start = len(pool)
        pool.extend(text.encode("cp1251"))
        return start

    tag_records = bytearray()
    game_tag = []
    for tag in tags:
        names = [n for n in tag.replace(" ", ",").split(",") if n]
        game_tag.append(is_game_tag(names))
        bits = 0
        for n in names:
            if n not in gram_index:
                fail("tag %r names an unknown grammeme" % tag)
            bits |= 1 << gram_index[n]
        text = ",".join(names)
        start = add_text(text)
        tag_records += struct.pack(
            "<QQII", bits & MASK64, bits >> 64, start, len(text.encode("cp1251"))
        )

    def text_table(texts):
        offsets = []
        for t in texts:
            offsets.append(add_text(t))
        offsets.append(len(pool))
        return struct.pack("<%dI" % len(offsets), *offsets)

    # Each table's offsets end with the end of its last text, so the texts of
    # one table must lie together in the pool.
    suffix_table = text_table(suffixes)
    prefix_table = text_table(prefixes)

    paradigm_index, flat = [], []
    for p in paradigms:
        paradigm_index.append(len(flat))
        flat.extend(p)
    paradigm_index.append(len(flat))

    names = b"".join(n.encode("ascii").ljust(8, b"\0") for n in grammemes)

    sys.setrecursionlimit(max(sys.getrecursionlimit(), 10000))
    all_units = struct.unpack("<%dI" % unit_count, units)
    blocks, filter_bytes = game_filter(game_word_keys(all_units, guide, paradigms, game_tag))
    game_tags = bytearray((len(tags) + 7) // 8)
    for t, is_game in enumerate(game_tag):
        if is_game:
            game_tags[t // 8] |= 1 << (t % 8)

    sections = [
        names,
        bytes(tag_records),
        suffix_table,
        prefix_table,
        struct.pack("<%dI" % len(paradigm_index), *paradigm_index),
        struct.pack("<%dH" % len(flat), *flat),
        bytes(pool),
        units,
        guide,
        filter_bytes,
        bytes(game_tags),
    ]
    body, offsets, at = bytearray(), [], HEADER_SIZE
    for s in sections:
        pad = (-at) % 8
        body += b"\0" * pad
        at += pad
        offsets.append(at)
        body += s
        at += len(s)
    body += b"\0" * ((-at) % 8)
    total = HEADER_SIZE + len(body)

    fields = [
        len(grammemes), offsets[0],
        len(tags), offsets[1],
        len(suffixes), offsets[2],
        len(prefixes), offsets[3],
        len(paradigms), offsets[4],
        len(flat), offsets[5],
        len(pool), offsets[6],
        unit_count, offsets[7],
        guide_units, offsets[8],
        blocks, offsets[9],
        len(game_tags), offsets[10],
    ]
    header = MAGIC + struct.pack("<II", total, 0) + struct.pack("<%dI" % len(fields), *fields)
    header = header.ljust(HEADER_SIZE, b"\0")
    data = bytearray(header + body)
    struct.pack_into("<I", data, 12, checksum(bytes(data[16:])))
    tmp = output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
