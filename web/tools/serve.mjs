// A static file server for the built site, on 127.0.0.1 only: for ./run web,
// the browser tests and the benchmark. It does what a well-set static host
// does: sends the gzip or Brotli copy the build made beside a file to a
// browser that accepts it, and lets the browser keep the files whose names
// carry their content's hash for good.
//   node serve.mjs SITE [PORT]   (PORT taken: a free one; 0: any free one)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { hashedName, isolation, typeOf } from '../site/facts.mjs';

// The copies a browser may be sent, best first, with the token that its
// Accept-Encoding names them by.
const encodings = [
  { token: 'br', ext: '.br' },
  { token: 'gzip', ext: '.gz' },
];

function accepted(header = '') {
  const tokens = new Map();
  for (const part of header.split(',')) {
    const [token, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    tokens.set(token, q ? Number(q[1]) : 1);
  }
  return (token) => (tokens.get(token) ?? tokens.get('*') ?? 0) > 0;
}

// The file to send for a request and how: the compressed copy the browser
// accepts, if the build made one, else the file itself.
function chosen(file, acceptEncoding) {
  const accepts = accepted(acceptEncoding);
  const copies = encodings.filter((e) => fs.existsSync(file + e.ext));
  const copy = copies.find((e) => accepts(e.token));
  return { send: copy ? file + copy.ext : file, encoding: copy?.token, varies: copies.length > 0 };
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

// `isolate`: false serves as a host that sends no isolation headers does.
export async function serve(site, port = 0, { isolate = true } = {}) {
  const top = path.resolve(site);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400, { 'content-type': 'text/plain' });
      response.end('malformed address');
      return;
    }
    let file = path.join(top, name);
    if (file.endsWith(path.sep) || file === top) file = path.join(file, 'index.html');
    // Only what is inside the site: not a folder beside it whose name starts
    // alike (an escaped "../site-compressed/...").
    const inside = file.startsWith(top + path.sep);
    if (!inside || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    const { send, encoding, varies } = chosen(file, request.headers['accept-encoding']);
    fs.readFile(send, (error, data) => {
      if (error) {
        response.writeHead(500, { 'content-type': 'text/plain' });
        response.end('cannot read the file');
        return;
      }
      const headers = {
        'content-type': typeOf(file),
        'content-length': data.length,
        // A hashed name never changes its content; any other file may.
        'cache-control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      };
      if (encoding) headers['content-encoding'] = encoding;
      if (isolate) Object.assign(headers, isolation);
      if (varies) headers.vary = 'Accept-Encoding';
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  });
  let at;
  try {
    at = await listen(server, port);
  } catch (error) {
    if (error.code !== 'EADDRINUSE' || port === 0) throw error;
    at = await listen(server, 0);
  }
  return { server, url: `http://127.0.0.1:${at}/`, port: at };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port = '8000'] = process.argv.slice(2);
  const wanted = Number(port);
  const { url, port: chosen } = await serve(site, wanted);
  if (wanted !== 0 && chosen !== wanted) console.log(`Port ${wanted} is taken; using ${chosen}.`);
  console.log(`The web edition is at ${url}  (Ctrl-C stops the server)`);
  process.on('SIGINT', () => process.exit(0));
  process.on('SIGTERM', () => process.exit(0));
}
