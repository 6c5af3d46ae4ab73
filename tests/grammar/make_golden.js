// Writes the parses that az, the analyser shipped with OpenCorpora's
// dictionary in the same npm package, gives a sample of words: the golden file
// the grammar reader is checked against (GoldenParsesTest).
//
//   node tests/grammar/make_golden.js third_party/az/package /usr/share/hunspell/ru_RU.dic \
//        > tests/grammar/data/az-golden.tsv
//
// The sample: every 60th headword of hunspell-ru as it stands, capitalised and
// in upper case by turns; every form of the first parse of every 12th of them
// (so all paradigms' prefixes and suffixes are met); the words with ё written
// with е; and a few words the dictionary lacks. One line a parse:
// word<TAB>lemma<TAB>grammemes, or word<TAB>- for a word without one.
'use strict';
const fs = require('fs');
const path = require('path');
const [azDir, dicPath] = process.argv.slice(2);
const Az = require(path.resolve(azDir, 'dist/az.js'));

Az.Morph.init(path.resolve(azDir, 'dicts'), (err) => {
  if (err) throw err;
  const options = {ignoreCase: true, stutter: 0, typos: 0, parsers: ['Dictionary']};
  const parse = (w) => Az.Morph(w, options).filter((p) => p.parser === 'Dictionary');
  const lines = fs.readFileSync(dicPath, 'utf8').split('\n').slice(1);
  const words = new Set();
  lines.forEach((line, i) => {
    if (i % 60 !== 0) return;
    const w = line.split('/')[0].trim();
    if (!w) return;
    const k = (i / 60) % 3;
    words.add(k === 0 ? w : k === 1 ? w[0].toUpperCase() + w.slice(1) : w.toUpperCase());
    if ((i / 60) % 12 === 0) {
      const ps = parse(w);
      if (ps.length) {
        for (let f = 0; f < ps[0].formCnt; f++) words.add(ps[0].inflect(f).word);
      }
    }
  });
  for (const w of [...words]) if (w.includes('ё')) words.add(w.replace(/ё/g, 'е'));
  for (const w of ['абвгд', 'литомерище', 'кот-', '-', 'qwerty']) words.add(w);
  const out = [];
  for (const w of [...words].sort()) {
    const ps = parse(w);
    if (!ps.length) out.push(w + '\t-');
    const rows = ps.map((p) => w + '\t' + p.normalize().word + '\t' + p.tag.toString().replace(' ', ','));
    rows.sort();
    out.push(...rows);
  }
  process.stdout.write(out.join('\n') + '\n');
});
