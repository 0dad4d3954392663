// A static file server for the built site, on 127.0.0.1 only: for ./run web,
// the browser tests and the benchmark. The site needs nothing more than any
// static host gives it.
//   node serve.mjs SITE [PORT]   (PORT taken: a free one; 0: any free one)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.cpp': 'text/plain; charset=utf-8',
  '.h': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

export async function serve(site, port = 0) {
  const top = path.resolve(site);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.join(top, decodeURIComponent(url.pathname));
    if (!file.startsWith(top)) file = top;
    if (file.endsWith(path.sep) || file === top) file = path.join(file, 'index.html');
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'content-type': 'text/plain' });
        response.end('not found');
        return;
      }
      response.writeHead(200, {
        'content-type': types[path.extname(file)] ?? 'application/octet-stream',
        'cache-control': 'no-cache',
      });
      response.end(data);
    });
  });
  let chosen;
  try {
    chosen = await listen(server, port);
  } catch (error) {
    if (error.code !== 'EADDRINUSE' || port === 0) throw error;
    chosen = await listen(server, 0);
  }
  return { server, url: `http://127.0.0.1:${chosen}/`, port: chosen };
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
