#!/usr/bin/env node
// Times the published diff-match-patch library (npm package 1.0.5) on the
// texts bench_diffpatch.cpp makes, with the same generator, and prints the
// same digests of the patch texts, so that both the speed and the results
// can be compared.
//
// Run by hand, from a scratch folder outside the tree:
//   mkdir /tmp/dmp && cd /tmp/dmp && npm install diff-match-patch@1.0.5
//   NODE_PATH=/tmp/dmp/node_modules node /work/main/bench/platform/bench_diffpatch.js

'use strict';

const DiffMatchPatch = require('diff-match-patch');

function makeRandom(seed) {
    let state = seed >>> 0;
    // mulberry32; bounded(n) is floor(random() * n).
    return {
        bounded(n) {
            state = (state + 0x6D2B79F5) >>> 0;
            let t = state;
            t = Math.imul(t ^ (t >>> 15), t | 1);
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
            return Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * n);
        },
    };
}

const Words = ('the of and a to in idea map branch topic note link with text colour layout is for on '
    + 'that this are by more some first second last caf\u00e9 na\u00efve &amp; 50% '
    + '&lt;draft&gt; plan review meeting, today. Tuesday: budget (new) \u201cquoted\u201d').split(' ');

function wordsOf(random, length) {
    let text = '';
    while (text.length < length) {
        if (text.length) text += ' ';
        text += Words[random.bounded(Words.length)];
    }
    return text.substring(0, length);
}

function htmlText(random, size) {
    let text = '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">\n'
        + '<html><head><meta name="qrichtext" content="1" /><meta charset="utf-8" /><style type="text/css">\n'
        + 'p, li { white-space: pre-wrap; }\n</style></head>'
        + '<body style=" font-family:\'Sans Serif\'; font-size:9pt; font-weight:400; font-style:normal;">\n';
    const footer = '</body></html>';
    while (text.length + footer.length < size) {
        text += '<p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; '
            + 'margin-right:0px; -qt-block-indent:0; text-indent:0px;">';
        const count = 5 + random.bounded(80);
        for (let i = 0; i < count; ++i) {
            if (i !== 0) text += ' ';
            const word = Words[random.bounded(Words.length)];
            if (random.bounded(15) === 0) text += '<span style=" font-weight:700;">' + word + '</span>';
            else text += word;
        }
        text += '</p>\n';
    }
    return text + footer;
}

function scatterEdits(text, random, count) {
    const places = [];
    for (let i = 0; i < count; ++i) places.push(random.bounded(text.length));
    places.sort((a, b) => b - a);
    let edited = text;
    for (const at of places) {
        const kind = random.bounded(3);
        const length = 1 + random.bounded(20);
        if (kind === 0) {
            edited = edited.substring(0, at) + wordsOf(random, length) + edited.substring(at);
        } else if (kind === 1) {
            edited = edited.substring(0, at) + edited.substring(at + length);
        } else {
            const piece = wordsOf(random, 1 + random.bounded(20));
            edited = edited.substring(0, at) + piece + edited.substring(at + length);
        }
    }
    return edited;
}

// Flat strings, as the C++ side has them.
function flat(text) { return Buffer.from(text, 'utf16le').toString('utf16le'); }

const DefaultTimeout = 0.01; // the program's setting

function oneCharacter(seed, size) {
    const random = makeRandom(seed);
    const text = htmlText(random, size);
    const middle = Math.floor(text.length / 2);
    return { text1: flat(text), text2: flat(text.substring(0, middle) + 'x' + text.substring(middle)),
             timeout: DefaultTimeout };
}
function replacement(seed, size) {
    const random = makeRandom(seed);
    const text = htmlText(random, size);
    const at = Math.floor(text.length / 2) - 50;
    return { text1: flat(text), text2: flat(text.substring(0, at) + wordsOf(random, 100) + text.substring(at + 100)),
             timeout: DefaultTimeout };
}
function scattered(seed, size) {
    const random = makeRandom(seed);
    const text = htmlText(random, size);
    return { text1: flat(text), text2: flat(scatterEdits(text, random, 300)), timeout: 0 };
}

function digest(text) {
    let hash = 2166136261;
    for (let i = 0; i < text.length; ++i) {
        hash ^= text.charCodeAt(i);
        hash = Math.imul(hash, 16777619) >>> 0;
    }
    return hash.toString(16).padStart(8, '0');
}

function kit(timeout) {
    const dmp = new DiffMatchPatch();
    dmp.Diff_Timeout = timeout;
    return dmp;
}

// The fastest of several rounds, each long enough to be timed well.
function time(call) {
    let best = Infinity;
    for (let round = 0; round < 5; ++round) {
        let runs = 0;
        const start = process.hrtime.bigint();
        let elapsed = 0;
        do {
            call();
            ++runs;
            elapsed = Number(process.hrtime.bigint() - start) / 1e6;
        } while (elapsed < 200);
        best = Math.min(best, elapsed / runs);
    }
    return best;
}

function report(name, ms, patchText) {
    console.log(name.padEnd(34) + ms.toFixed(4).padStart(12) + ' ms   patch text of '
                + patchText.length + ' units, digest ' + digest(patchText));
}

const cases = [
    ['1 MB, one character inserted', oneCharacter(1, 1000000)],
    ['1 MB, 100 characters replaced', replacement(2, 1000000)],
    ['50 KB, one character inserted', oneCharacter(3, 50000)],
    ['1 MB, 300 edits, no time-out', scattered(4, 1000000)],
];
for (const [name, c] of cases) {
    const dmp = kit(c.timeout);
    let patches;
    const ms = time(() => { patches = dmp.patch_make(c.text1, c.text2); });
    const [text, applied] = dmp.patch_apply(patches, c.text1);
    if (text !== c.text2 || applied.includes(false)) throw new Error(name + ': the patches do not apply');
    report(name, ms, dmp.patch_toText(patches));
}
{
    const c = scattered(4, 1000000);
    const dmp = kit(c.timeout);
    const patches = dmp.patch_make(c.text1, c.text2);
    let result;
    const ms = time(() => { result = dmp.patch_apply(patches, c.text1); });
    if (result[0] !== c.text2 || result[1].includes(false)) throw new Error('apply: the result differs');
    console.log('apply, 1 MB, 300 edits'.padEnd(34) + ms.toFixed(4).padStart(12) + ' ms');
}
