// A static server for a built page (web/dist/ by default), as a host serves
// it, which can fail as a network and a host do; and the folder served by
// python3 -m http.server, as README says to serve it.

import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { freePort } from './webkit.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const distDir = path.join(web, 'dist');

// The types of the files the page is made of, as every static server maps
// their extensions.
export const contentTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.txt': 'text/plain',
};

// A plain static server for web/dist/ (or another built page) on a free
// local port; with gzip, it compresses what the browser accepts so, as a
// host does (images are compressed already). Its close() also cuts every
// connection, as when the network goes.
//
// It can fail as a network and a host do: fail(name, way) makes the file
// (a name as in the folder; "*" for every file) answer in one of the ways
// below until heal(); redirects maps a path to the one it is moved to.
// requests lists the paths asked for, in order.
export const kLate = 3000; // ms before a late file is answered
export const failures = {
  missing: (response) => response.writeHead(404).end(),
  error: (response) => response.writeHead(500).end(),
  // the whole length announced, half of it sent, and the connection cut
  cut: (response, body, headers) => {
    response.writeHead(200, { ...headers, 'Content-Length': body.length });
    response.write(body.subarray(0, body.length >> 1), () => response.destroy());
  },
  // a host's page of its own in place of the file
  wrong: (response, body, headers) =>
    response.writeHead(200, headers).end('<!doctype html><title>Not here</title><p>This page is not here.</p>'),
  // the file whole, but only after a while, as over a slow link
  late: (response, body, headers) => setTimeout(() => response.writeHead(200, headers).end(body), kLate),
  // no answer at all
  hang: () => {},
};

// With headers, each file is served with those too, as a host may add them;
// with types, the type of each extension named, as a host may get it wrong;
// with rate, each file sent at that many bytes a second, as over a slow line.
export async function serveDist(
  dir = distDir,
  { gzip = false, redirects = {}, headers: hosts = {}, types = {}, rate = 0 } = {},
) {
  // Every test of a page not built would wait for its menu in vain.
  if (!existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`${dir} holds no built page: run web/build first`);
  }
  const failing = new Map();
  const requests = [];
  const server = createServer(async (request, response) => {
    const asked = new URL(request.url, 'http://localhost').pathname;
    requests.push(asked);
    if (redirects[asked]) {
      response.writeHead(301, { Location: redirects[asked] }).end();
      return;
    }
    const name = asked.replace(/\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    try {
      const body = await readFile(file);
      const type = types[path.extname(file)] ?? contentTypes[path.extname(file)] ?? 'application/octet-stream';
      const headers = { 'Content-Type': type, ...hosts };
      const way = failing.get(path.basename(file)) ?? failing.get('*');
      if (way) {
        failures[way](response, body, headers);
        return;
      }
      const compress = gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && !file.endsWith('.png');
      if (compress) {
        headers['Content-Encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      const sent = compress ? gzipSync(body, { level: 9 }) : body;
      if (rate > 0) {
        sendSlowly(response, sent, rate);
      } else {
        response.end(sent);
      }
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close,
    requests,
    fail: (name, way) => failing.set(name, way),
    heal: () => failing.clear(),
  };
}

// A tenth of a second's worth at a time.
function sendSlowly(response, bytes, rate) {
  const piece = Math.max(1, Math.round(rate / 10));
  let at = 0;
  const next = () => {
    if (response.destroyed) {
      return;
    }
    const end = Math.min(bytes.length, at + piece);
    response.write(bytes.subarray(at, end));
    at = end;
    if (at < bytes.length) {
      setTimeout(next, 100);
    } else {
      response.end();
    }
  };
  next();
}

// The folder served by python3 -m http.server, as README says to serve it:
// it answers a request that names a file's date with 304 when the file is no
// newer.
export async function pythonServer(dir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, String(port)], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; ; tries++) {
    if (
      await fetch(url).then(
        (response) => response.ok,
        () => false,
      )
    ) {
      break;
    }
    if (tries >= 100) {
      throw new Error('python3 -m http.server did not answer');
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { url, close: () => server.kill() };
}
