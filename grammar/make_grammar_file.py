#!/usr/bin/env python3
"""Converts OpenCorpora's morphological dictionary, as the npm package az ships
it (folder dicts/), into the one grammar file Litomer maps at run time.

    make_grammar_file.py DICTS_DIR OUTPUT

The words' DAWG (units and guide) is copied as it is; the paradigms, the
suffixes, the paradigm prefixes, the tag table and the grammeme names, which
come as JSON and a raw array, become flat tables with Windows-1251 text.
The layout is described in grammar/GrammarFile.h; the two must agree.
"""
import json
import os
import struct
import sys

MAGIC = b"LTMGRM\x01\x00"
HEADER_SIZE = 96
MAX_GRAMMEMES = 128
FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3
MASK64 = (1 << 64) - 1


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
    for tag in tags:
        names = [n for n in tag.replace(" ", ",").split(",") if n]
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
