// Packs the resource folder for the page: the start package (a folder,
// which emscripten's --preload-file loads with the game before its menu)
// and one data package for each screen (web/packages.txt), fetched ahead
// by the page while the child plays (page.js). PNG pictures are stored
// palette-quantized where pngquant finds a palette within its quality
// bound, else as they are (QUALITY below); the quantized pictures are kept
// in a folder by the original's digest, so that an unchanged picture is
// not quantized again.
//
//   node web/pack.mjs --resources DIR --rules web/packages.txt --start DIR --site DIR --cache DIR
//
// It writes SITE/NAME.DIGEST.data for each screen's package, and START/packages.json:
//   { "order": [NAME...], "packages": { NAME: { "url", "bytes", "files": [[path, start, end]...] } } }
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
for (const a of ['resources', 'rules', 'start', 'site', 'cache']) {
  if (!args[a]) {
    console.error(`pack: --${a} is missing`);
    process.exit(2);
  }
}
// The files that are not the game's: the application's icons go with the
// page, and the pseudo-language is for the tests.
const EXCLUDED = [/^assets\/images\/icons\//, /^locale\/en@pseudo\//];
// pngquant's quality bound (0-100): below it the picture is kept as it
// is. Checked by eye on screenshots of the page (docs/behaviour.md).
const QUALITY = '90-100';
// The desktop's sans fonts hold many scripts; the page's keep the
// characters of the languages the game speaks in them (Latin and
// Cyrillic, with punctuation and signs), every glyph of these as it is,
// with its hinting and layout tables, so that a text looks the same.
const SUBSET_FONTS = /^fonts\/LiberationSans-[A-Za-z]+\.ttf$/;
const SUBSET_UNICODES = 'U+0000-024F,U+02B0-036F,U+0400-045F,U+0490-0491,U+2000-206F,U+20A0-20CF,U+2100-2122,U+2190-2193,U+FFFD';
const JOBS = Math.max(1, Number(process.env.WS_JOBS) || 3);

export function parseRules(text) {
  const rules = [];
  const order = [];
  text.split('\n').forEach((line, i) => {
    const t = line.replace(/#.*/, '').trim();
    if (!t) return;
    const [name, pattern, extra] = t.split(/\s+/);
    if (!pattern || extra !== undefined || !/^[a-z_]+$/.test(name) || name === 'start') {
      throw new Error(`rules line ${i + 1}: "${line}" is not "package pattern"`);
    }
    const re = new RegExp('^' + pattern.split('**').map((p) => p.split('*')
      .map((q) => q.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('[^/]*')).join('.*') + '$');
    rules.push({ name, re });
    if (!order.includes(name)) order.push(name);
  });
  return { rules, order };
}

export function packageOf(rules, file) {
  const rule = rules.find((r) => r.re.test(file));
  return rule ? rule.name : 'start';
}

function walk(dir, rel = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const r = rel ? rel + '/' + e.name : e.name;
    if (e.isDirectory()) out.push(...walk(dir, r));
    else out.push(r);
  }
  return out;
}

const run = (cmd, argv) => new Promise((resolve) => execFile(cmd, argv, (err) => resolve(err ? err.code ?? 1 : 0)));
let pngquant = null;
async function compact(file, bytes) {
  if (SUBSET_FONTS.test(file)) return subsetFont(file, bytes);
  if (!file.endsWith('.png') || pngquant === false) return bytes;
  if (pngquant === null) pngquant = (await run('pngquant', ['--version'])) === 0;
  if (!pngquant) {
    console.error('pack: pngquant is not installed; the pictures are stored as they are');
    return bytes;
  }
  const digest = crypto.createHash('sha256').update(bytes).digest('hex');
  // Files of the same bytes (the same picture under two names) share one
  // quantizing: two at once would write and remove the same files.
  if (!quantizing.has(digest)) quantizing.set(digest, quantize(digest, bytes));
  return quantizing.get(digest);
}

const quantizing = new Map();
async function quantize(digest, bytes) {
  const kept = path.join(args.cache, digest + '.png');
  const tooFar = kept + '.kept';  // no palette within the bound
  if (fs.existsSync(kept)) return fs.readFileSync(kept);
  if (fs.existsSync(tooFar)) return bytes;
  const source = path.join(args.cache, digest + '.in.png');
  fs.writeFileSync(source, bytes);
  const code = await run('pngquant', ['--quality', QUALITY, '--speed', '1', '--strip', '--force', '--output', kept + '.tmp', source]);
  fs.rmSync(source);
  if (code === 0 && fs.existsSync(kept + '.tmp') && fs.statSync(kept + '.tmp').size < bytes.length) {
    fs.renameSync(kept + '.tmp', kept);
    return fs.readFileSync(kept);
  }
  fs.rmSync(kept + '.tmp', { force: true });
  fs.writeFileSync(tooFar, '');
  return bytes;
}

async function subsetFont(file, bytes) {
  const digest = crypto.createHash('sha256').update(bytes).update(SUBSET_UNICODES).digest('hex');
  const kept = path.join(args.cache, digest + path.extname(file));
  if (fs.existsSync(kept)) return fs.readFileSync(kept);
  const source = path.join(args.cache, digest + '.in' + path.extname(file));
  fs.writeFileSync(source, bytes);
  const code = await run('pyftsubset', [source, '--unicodes=' + SUBSET_UNICODES, '--layout-features=*', '--glyph-names',
    '--symbol-cmap', '--legacy-cmap', '--notdef-glyph', '--notdef-outline', '--recommended-glyphs', '--name-IDs=*',
    '--name-legacy', '--name-languages=*', '--passthrough-tables', '--output-file=' + kept + '.tmp']);
  fs.rmSync(source);
  if (code !== 0) {
    console.error(`pack: pyftsubset could not cut ${file} down; it is stored whole`);
    return bytes;
  }
  fs.renameSync(kept + '.tmp', kept);
  return fs.readFileSync(kept);
}

async function main() {
  const { rules, order } = parseRules(fs.readFileSync(args.rules, 'utf8'));
  const files = walk(args.resources).filter((f) => !EXCLUDED.some((re) => re.test(f)));
  fs.mkdirSync(args.cache, { recursive: true });
  fs.rmSync(args.start, { recursive: true, force: true });
  fs.mkdirSync(args.site, { recursive: true });
  const contents = new Array(files.length);
  let next = 0;
  await Promise.all(Array.from({ length: JOBS }, async () => {
    while (next < files.length) {
      const i = next++;
      contents[i] = await compact(files[i], fs.readFileSync(path.join(args.resources, files[i])));
    }
  }));
  const packages = {};
  for (const name of order) packages[name] = { url: name + '.data', bytes: 0, files: [], parts: [] };
  let startBytes = 0, before = 0, after = 0;
  files.forEach((f, i) => {
    before += fs.statSync(path.join(args.resources, f)).size;
    after += contents[i].length;
    const name = packageOf(rules, f);
    if (name === 'start') {
      fs.mkdirSync(path.dirname(path.join(args.start, f)), { recursive: true });
      fs.writeFileSync(path.join(args.start, f), contents[i]);
      startBytes += contents[i].length;
      return;
    }
    const p = packages[name];
    p.files.push([f, p.bytes, p.bytes + contents[i].length]);
    p.parts.push(contents[i]);
    p.bytes += contents[i].length;
  });
  for (const name of order) {
    const p = packages[name];
    if (!p.files.length) throw new Error(`package ${name} has no file`);
    // A new build's package has a new name, so that no copy of an older
    // one is taken for it.
    const data = Buffer.concat(p.parts);
    p.url = `${name}.${crypto.createHash('sha256').update(data).digest('hex').slice(0, 12)}.data`;
    delete p.parts;
    fs.writeFileSync(path.join(args.site, p.url), data);
  }
  for (const f of fs.readdirSync(args.site)) {
    if (/^scene_[a-z_]+\.[0-9a-f]{12}\.data$/.test(f) && !order.some((n) => packages[n].url === f)) fs.rmSync(path.join(args.site, f));
  }
  // The list goes with the start package, into the game's files, so
  // that the page knows it before the game starts.
  fs.writeFileSync(path.join(args.start, 'packages.json'), JSON.stringify({ order, packages }) + '\n');
  console.log(`pack: ${files.length} files, ${before} bytes as made, ${after} stored; start ${startBytes} bytes; ` +
    order.map((n) => `${n} ${packages[n].bytes}`).join(', '));
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  main().catch((e) => {
    console.error('pack:', e.message);
    process.exit(1);
  });
}
