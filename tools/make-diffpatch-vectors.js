#!/usr/bin/env node
// Writes tests/data/diffpatch/vectors.json: diffs, matches, patch texts and
// patch applications as the published diff-match-patch library (npm package
// diff-match-patch 1.0.5) produces them, for the tests of platform/diffpatch.
//
// Run by hand, never by the build, from a scratch folder outside the tree:
//   mkdir /tmp/dmp && cd /tmp/dmp && npm install diff-match-patch@1.0.5
//   NODE_PATH=/tmp/dmp/node_modules node /work/main/tools/make-diffpatch-vectors.js \
//       /work/main/tests/data/diffpatch/vectors.json
// Optional: --random N (random cases per group, default 60) and --seed S, to
// write a larger set elsewhere for a longer comparison.

'use strict';

const fs = require('fs');
const DiffMatchPatch = require('diff-match-patch');

const args = process.argv.slice(2);
let outFile = null;
let randomCount = 60;
let seed = 20240607;
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--random') randomCount = parseInt(args[++i], 10);
    else if (args[i] === '--seed') seed = parseInt(args[++i], 10);
    else outFile = args[i];
}
if (!outFile) {
    console.error('usage: make-diffpatch-vectors.js OUT.json [--random N] [--seed S]');
    process.exit(2);
}

// The program's settings; vectors say which time-out they were made with.
// A long time-out keeps the results independent of the machine's speed
// while still taking the shortcuts that only a timed diff takes.
const LongTimeout = 60;
function kit(timeout) {
    const dmp = new DiffMatchPatch();
    dmp.Diff_Timeout = timeout;
    dmp.Diff_EditCost = 4;
    dmp.Match_Threshold = 0.5;
    dmp.Match_Distance = 1000;
    dmp.Patch_DeleteThreshold = 0.5;
    dmp.Patch_Margin = 4;
    dmp.Match_MaxBits = 32;
    return dmp;
}

// Small deterministic generator (mulberry32).
let state = seed >>> 0;
function random() {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
function randomInt(n) { return Math.floor(random() * n); }
function pick(list) { return list[randomInt(list.length)]; }

// Pieces of text, with emoji that share their first surrogate and
// characters that the patch text %-encodes.
const Pieces = ['a', 'b', 'c', 'a', 'b', 'x', ' ', ' ', '\n', '.', 'the ', '<p>', '</p>',
                '\u{1F600}', '\u{1F601}', '\u00e9', '%', '\r\n', '\u0416', 'ab', 'ba'];
function randomText(maxPieces) {
    let text = '';
    const n = randomInt(maxPieces + 1);
    for (let i = 0; i < n; ++i) text += pick(Pieces);
    return text;
}
// Edits whole code points, so that the texts stay valid UTF-16.
function mutate(text, edits) {
    let points = Array.from(text);
    for (let e = 0; e < edits; ++e) {
        const at = randomInt(points.length + 1);
        const kind = randomInt(3);
        const length = 1 + randomInt(4);
        if (kind === 0) points.splice(at, 0, ...Array.from(randomText(3)));
        else if (kind === 1) points.splice(at, length);
        else points.splice(at, length, ...Array.from(randomText(2)));
    }
    return points.join('');
}

function splitsPair(diffs) {
    const ends = [[], []];
    for (const [op, text] of diffs) {
        if (!text.length) continue;
        for (const side of [0, 1]) {
            if ((side === 0 && op === 1) || (side === 1 && op === -1)) continue;
            const last = ends[side];
            if (last.length && /[\ud800-\udbff]$/.test(last[0]) && /^[\udc00-\udfff]/.test(text)) return true;
            ends[side] = [text];
        }
    }
    return false;
}
function copyDiffs(diffs) { return diffs.map(d => [d[0], d[1]]); }

const out = {
    about: 'Made by tools/make-diffpatch-vectors.js from diff-match-patch 1.0.5. '
        + 'Settings: diff edit cost 4, match threshold 0.5, match distance 1000, '
        + 'patch delete threshold 0.5, patch margin 4, match bits 32, diff time-out as given.',
    diff: [], match: [], patch: [], apply: [], splitPairs: [],
};

// ---- diffs and clean-ups
function addDiff(name, text1, text2, checklines, timeout) {
    const dmp = kit(timeout);
    const diffs = dmp.diff_main(text1, text2, checklines);
    const semantic = copyDiffs(diffs);
    dmp.diff_cleanupSemantic(semantic);
    const efficiency = copyDiffs(diffs);
    dmp.diff_cleanupEfficiency(efficiency);
    if (splitsPair(diffs) || splitsPair(semantic) || splitsPair(efficiency)) {
        out.splitPairs.push({ name: 'diff ' + name, text1, text2 });
        return;
    }
    out.diff.push({ name, text1, text2, checklines, timeout,
                    diffs: copyDiffs(diffs), semantic, efficiency });
}

addDiff('equal', 'abc', 'abc', true, LongTimeout);
addDiff('both empty', '', '', true, LongTimeout);
addDiff('insert into empty', '', 'abc', true, LongTimeout);
addDiff('delete all', 'abc', '', true, LongTimeout);
addDiff('contained', 'xabcy', 'abc', true, LongTimeout);
addDiff('one character', 'a', 'b', true, LongTimeout);
addDiff('overlap', 'abcxxx', 'xxxdef', true, LongTimeout);
addDiff('word edit', 'The cat sat on the mat.', 'The dog sat on a mat!', true, LongTimeout);
addDiff('half match', '1234567890abcdefghij', 'a345678z90abcdefgXij', true, LongTimeout);
addDiff('half match untimed', '1234567890abcdefghij', 'a345678z90abcdefgXij', true, 0);
{
    let a = '', b = '';
    for (let i = 0; i < 30; ++i) {
        a += 'line ' + i + ' of the first text\n';
        b += (i % 7 === 3 ? 'changed line ' + i : 'line ' + i + ' of the first text') + '\n';
    }
    addDiff('line mode', a, b, true, LongTimeout);
    addDiff('line mode off', a, b, false, LongTimeout);
    addDiff('line mode untimed', a, b, true, 0);
}
for (let i = 0; i < randomCount; ++i) {
    const text1 = randomText(40);
    const text2 = i % 4 === 0 ? randomText(40) : mutate(text1, 1 + randomInt(4));
    const timeout = i % 2 === 0 ? 0 : LongTimeout;
    addDiff('random ' + i, text1, text2, i % 3 !== 0, timeout);
}
for (let i = 0; i < randomCount / 4; ++i) {
    let text1 = '';
    for (let l = 0; l < 12 + randomInt(20); ++l) text1 += randomText(8) + '\n';
    const text2 = mutate(text1, 3 + randomInt(6));
    addDiff('random lines ' + i, text1, text2, true, i % 2 === 0 ? 0 : LongTimeout);
}

// ---- matches
function addMatch(name, text, pattern, loc, threshold, distance) {
    const dmp = kit(LongTimeout);
    dmp.Match_Threshold = threshold;
    dmp.Match_Distance = distance;
    out.match.push({ name, text, pattern, loc, threshold, distance,
                     result: dmp.match_main(text, pattern, loc) });
}
addMatch('exact at loc', 'abcdef', 'de', 3, 0.5, 1000);
addMatch('exact elsewhere', 'abcdef', 'de', 0, 0.5, 1000);
addMatch('fuzzy', 'abcdefghijk', 'efxhi', 0, 0.5, 1000);
addMatch('fuzzy near loc', 'abcdexyzabcde', 'abccde', 4, 0.5, 1000);
addMatch('no match', 'abcdef', 'xyz', 0, 0.5, 1000);
addMatch('strict threshold', 'abcdefghijk', 'efxyhi', 1, 0.4, 1000);
addMatch('loose threshold', 'abcdefghijk', 'efxyhi', 1, 0.6, 1000);
addMatch('zero distance', 'abcdefghijklmnopqrstuvwxyz', 'abcdefg', 24, 0.5, 0);
addMatch('short distance', 'abcdefghijklmnopqrstuvwxyz', 'abcdxxefg', 1, 0.5, 10);
addMatch('loc past the end', 'abcdef', 'def', 99, 0.5, 1000);
addMatch('32 units', 'x'.repeat(20) + 'The quick brown fox jumps over th' + 'y'.repeat(20),
         'The quick brown fax jumps over t', 18, 0.5, 1000);
for (let i = 0; i < randomCount; ++i) {
    const text = randomText(60);
    let pattern = text.substr(randomInt(text.length + 1), 1 + randomInt(32));
    if (random() < 0.6) pattern = mutate(pattern, 1 + randomInt(2));
    if (!pattern.length || pattern.length > 32) pattern = 'ab';
    addMatch('random ' + i, text, pattern, randomInt(text.length + 3),
             pick([0.5, 0.5, 0.3, 0.8, 0.0, 1.0]), pick([1000, 1000, 10, 100, 0]));
}

// ---- patch texts
function addPatch(name, text1, text2, timeout) {
    const dmp = kit(timeout);
    let patch;
    try {
        patch = dmp.patch_toText(dmp.patch_make(text1, text2));
    } catch (e) {
        // The library cannot write a patch that splits a surrogate pair.
        out.splitPairs.push({ name: 'patch ' + name, text1, text2 });
        return;
    }
    out.patch.push({ name, text1, text2, timeout, patch });
}

// As the rich-text editor writes an idea's text.
const Html = '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">\n'
    + '<html><head><meta name="qrichtext" content="1" /><meta charset="utf-8" /><style type="text/css">\n'
    + 'p, li { white-space: pre-wrap; }\nhr { height: 1px; border-width: 0; }\n</style></head>'
    + '<body style=" font-family:\'Sans Serif\'; font-size:9pt; font-weight:400; font-style:normal;">\n'
    + '<p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;">'
    + 'The first paragraph of the idea, with some words in it.</p>\n'
    + '<p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;">'
    + 'A second paragraph: 50% done &amp; more to come.</p></body></html>';
function edit(from, to) { return Html.replace(from, to); }

addPatch('type one character', Html, edit('some words', 'some more words'), 0.01);
addPatch('delete a word', Html, edit('with some words', 'with words'), 0.01);
addPatch('bold words', Html, edit('some words',
    '<span style=" font-weight:700;">some words</span>'), LongTimeout);
addPatch('new paragraph', Html, edit('</p></body>', '</p>\n<p style=" margin-top:0px; margin-bottom:0px; '
    + 'margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;">Third.</p></body>'), LongTimeout);
addPatch('context through a pair', '\u{1F600}'.repeat(5) + 'xyzabc', '\u{1F600}'.repeat(5) + 'xyzQabc', 0.01);
addPatch('emoji', Html, edit('idea,', 'idea \u{1F600},'), 0.01);
addPatch('second emoji', edit('idea,', 'idea \u{1F600},'), edit('idea,', 'idea \u{1F600}\u{1F601},'), 0.01);
addPatch('cyrillic and accents', Html, edit('A second paragraph', 'Второй абзац, naïve'), LongTimeout);
addPatch('large deletion', Html, edit('The first paragraph of the idea, with some words in it.', ''), LongTimeout);
addPatch('everything new', Html, 'plain', LongTimeout);
addPatch('from empty', '', 'new text', 0.01);
addPatch('to empty', 'old text', '', 0.01);
addPatch('no change', Html, Html, 0.01);
addPatch('plain characters', 'abc', "a %\"<>[]{}|\\^`#$&+,/:;=?@!~*'()-_.\t\n\r\u00e9\u20ac\u{1F600}c", 0.01);
addPatch('repeated context', 'abcabcabcabcabcabcabcabcabcabcXabcabcabcabcabcabcabcabcabc',
         'abcabcabcabcabcabcabcabcabcabcYabcabcabcabcabcabcabcabcabc', 0.01);
for (let i = 0; i < randomCount; ++i) {
    const text1 = randomText(50);
    addPatch('random ' + i, text1, mutate(text1, 1 + randomInt(5)), i % 2 === 0 ? 0 : LongTimeout);
}

// ---- applying patches
function piecesPerPatch(dmp, patches) {
    // patch_apply breaks patches longer than the match bits into pieces and
    // reports each piece; the program reports each patch given.
    const padded = dmp.patch_deepCopy(patches);
    dmp.patch_addPadding(padded);
    return padded.map(p => { const one = [p]; dmp.patch_splitMax(one); return one.length; });
}
function addApply(name, patchText, text, timeout) {
    const dmp = kit(timeout);
    const patches = dmp.patch_fromText(patchText);
    const [result, pieces] = dmp.patch_apply(patches, text);
    const applied = [];
    if (patches.length) {
        const counts = piecesPerPatch(dmp, patches);
        let at = 0;
        for (const count of counts) {
            applied.push(pieces.slice(at, at + count).every(x => x));
            at += count;
        }
        if (at !== pieces.length) throw new Error('piece count mismatch in ' + name);
    }
    out.apply.push({ name, patch: patchText, text, timeout, result, applied });
}
function patchOf(text1, text2) {
    const dmp = kit(LongTimeout);
    return dmp.patch_toText(dmp.patch_make(text1, text2));
}

const typed = patchOf(Html, edit('some words', 'some more words'));
addApply('exact', typed, Html, LongTimeout);
addApply('shifted by an earlier edit', typed, edit('The first', 'Now the very first'), LongTimeout);
addApply('context changed a little', typed, edit('with some words in', 'with sone words in'), LongTimeout);
addApply('context gone', typed, 'nothing of the sort', LongTimeout);
addApply('undo after redo', patchOf(edit('some words', 'some more words'), Html),
         edit('some words', 'some more words'), LongTimeout);
addApply('two hunks, one fits', patchOf(Html, edit('first', 'FIRST').replace('second', 'SECOND')),
         edit('A second paragraph', 'Something else entirely'), LongTimeout);
const deletion = patchOf(Html, edit('The first paragraph of the idea, with some words in it.', ''));
addApply('large deletion', deletion, Html, LongTimeout);
addApply('large deletion, text edited', deletion,
         edit('paragraph of the idea', 'paragraph of an idea'), LongTimeout);
addApply('large deletion, text rewritten', deletion,
         edit('paragraph of the idea, with some words', 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'), LongTimeout);
addApply('empty patch text', '', 'abc', LongTimeout);
addApply('into empty text', patchOf('', 'new text'), '', LongTimeout);
addApply('at the edges', patchOf('abcdef', 'Xabcdef' + 'Y'), 'abcdef', LongTimeout);
addApply('emoji shifted', patchOf('I like \u{1F600} a lot', 'I like \u{1F600}\u{1F601} a lot'),
         'Yes: I like \u{1F600} a lot', 0.01);
for (let i = 0; i < randomCount; ++i) {
    const text1 = randomText(50);
    const text2 = mutate(text1, 1 + randomInt(4));
    let patchText;
    try { patchText = patchOf(text1, text2); } catch (e) { continue; }
    addApply('random ' + i, patchText, mutate(text1, randomInt(3)), LongTimeout);
}

// One case a line, so that a new run shows as a readable change.
const groups = Object.keys(out).map(key => {
    const value = out[key];
    if (!Array.isArray(value)) return ' ' + JSON.stringify(key) + ': ' + JSON.stringify(value);
    return ' ' + JSON.stringify(key) + ': [\n' + value.map(x => '  ' + JSON.stringify(x)).join(',\n') + '\n ]';
});
fs.writeFileSync(outFile, '{\n' + groups.join(',\n') + '\n}\n');
console.log('diff ' + out.diff.length + ', match ' + out.match.length + ', patch ' + out.patch.length
            + ', apply ' + out.apply.length + ', split pairs ' + out.splitPairs.length);
