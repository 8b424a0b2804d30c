// A small static server for the site folder, sending what a host of the
// game should: the right type of each file (application/wasm for the
// game), the headers of the folder's `_headers` file (the page's
// Content-Security-Policy with frame-ancestors, X-Content-Type-Options),
// and "no-cache" with an ETag, so that a device asks again and an
// unchanged file costs a "not modified" answer. Like the usual hosts, it
// sends the game's code and data gzipped to a browser that accepts it
// (each file compressed once, while it is unchanged).
//
//   node web/serve.mjs SITE [PORT]    serves SITE on 127.0.0.1 (PORT, default 8080)
//
// The browser test serves the page through siteServer() as well.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// `_headers`: a line with a path ("*" stands for any characters), then
// the headers for it, indented, "Name: value"; "#" starts a comment.
export function hostHeaders(dir) {
  let text;
  try {
    text = fs.readFileSync(path.join(dir, '_headers'), 'utf8');
  } catch (e) {
    return [];
  }
  const rules = [];
  for (const line of text.split('\n')) {
    if (!line.trim() || line.trim().startsWith('#')) continue;
    if (!/^\s/.test(line)) {
      const pattern = line.trim().split('*').map((p) => p.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*');
      rules.push({ match: new RegExp('^' + pattern + '$'), headers: {} });
    } else if (rules.length) {
      const colon = line.indexOf(':');
      if (colon > 0) rules[rules.length - 1].headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
  }
  return rules;
}

// The types worth compressing (PNG pictures are compressed already).
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest', '.json']);
const gzipped = new Map();  // file -> { tag, body }
function gzipOf(file, tag) {
  const kept = gzipped.get(file);
  if (kept && kept.tag === tag) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
  gzipped.set(file, { tag, body });
  return body;
}

// A host keeps its compressed copies ready (made when the files are put
// up), so that no answer waits for another file to be compressed: every
// compressible file of a served folder is compressed when the folder is.
function compressAhead(dir) {
  let entries;
  try {
    entries = fs.readdirSync(dir, { withFileTypes: true });
  } catch (e) {
    return;
  }
  for (const entry of entries) {
    const file = path.join(dir, entry.name);
    let stat;
    try {
      stat = fs.statSync(file);
    } catch (e) {
      continue;
    }
    if (stat.isDirectory()) compressAhead(file);
    else if (stat.isFile() && compressible.has(path.extname(file))) gzipOf(file, stat.size + '-' + stat.mtimeMs);
  }
}

// routes: [[prefix, folder], ...], the longest prefix first; a route's
// folder may be changed while serving (server.route(prefix, folder)).
// withHostHeaders: false serves the files as a host that sends nothing of
// `_headers` would; withGzip: false sends every file as it is.
// onServe({path, status, bytes, at}) hears of every answer (bytes as
// sent, at: Date.now() when it was sent). hold(path) may return a
// promise, which the answer to that path waits for.
export function siteServer({ routes, withHostHeaders = true, withGzip = true, onServe = () => {}, hold = () => null }) {
  const table = new Map(routes);
  if (withGzip) for (const dir of table.values()) compressAhead(dir);
  const server = http.createServer(async (req, res) => {
    const answer = (status, headers, body) => {
      res.writeHead(status, headers);
      res.end(body);
      onServe({ path: p, status, bytes: body ? body.length : 0, at: Date.now() });
    };
    let p;
    try {
      p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      p = req.url;
      return answer(400, {});
    }
    await hold(p);
    const prefix = [...table.keys()].sort((a, b) => b.length - a.length).find((r) => p.startsWith(r));
    if (prefix === undefined) return answer(404, {});
    const dir = table.get(prefix);
    const rel = p.slice(prefix.length) || 'index.html';
    const file = path.join(dir, path.normalize('/' + (rel.endsWith('/') ? rel + 'index.html' : rel)));
    let stat;
    try {
      stat = fs.statSync(file);
    } catch (e) {
      stat = null;
    }
    if (!stat || !stat.isFile() || path.basename(file) === '_headers') return answer(404, {});
    const zip = withGzip && compressible.has(path.extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const tag = stat.size + '-' + stat.mtimeMs;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'ETag': '"' + tag + (zip ? '-gz' : '') + '"', 'Last-Modified': stat.mtime.toUTCString(),
      'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
    if (zip) headers['Content-Encoding'] = 'gzip';
    if (withHostHeaders) {
      const inSite = '/' + path.relative(dir, file);
      for (const rule of hostHeaders(dir)) if (rule.match.test(inSite)) Object.assign(headers, rule.headers);
    }
    if (req.headers['if-none-match'] === headers.ETag) return answer(304, headers);
    const body = zip ? gzipOf(file, tag) : fs.readFileSync(file);
    answer(200, { ...headers, 'Content-Length': body.length }, body);
  });
  server.route = (prefix, dir) => {
    if (withGzip) compressAhead(dir);
    table.set(prefix, dir);
  };
  return server;
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const site = path.resolve(process.argv[2] || 'build-web/site');
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`serve: no index.html in ${site}`);
    process.exit(1);
  }
  siteServer({ routes: [['/', site]] }).listen(port, '127.0.0.1', () =>
    console.log(`serve: ${site} on http://127.0.0.1:${port}/ (Ctrl+C ends)`));
}
