#!/usr/bin/env node
// Lighthouse's four scores for the page, not a test: mobile (Lighthouse's
// default), with web/dist/ served gzip-compressed as a host serves it, in
// headless Chromium.
//
//   (cd web/bench && npm ci) && node web/bench/lighthouse.js   (after web/build)

import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import lighthouse from 'lighthouse';
import { contentTypes, distDir, launchBrowser } from '../tests/page_session.js';

const server = createServer(async (request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
  try {
    const body = await readFile(path.join(distDir, path.normalize(name)));
    const headers = { 'Content-Type': contentTypes[path.extname(name)] ?? 'application/octet-stream' };
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && !name.endsWith('.png');
    if (gzip) {
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(gzip ? gzipSync(body, { level: 9 }) : body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

const browser = await launchBrowser();
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(`http://127.0.0.1:${server.address().port}/`, {
    port,
    output: 'json',
    logLevel: 'error',
  });
  const scores = Object.values(lhr.categories).map(({ title, score }) => `${title} ${Math.round(score * 100)}`);
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}: ${scores.join(', ')}`);
  for (const audit of Object.values(lhr.audits)) {
    if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative') {
      console.log(`  ${audit.id}: ${audit.score} ${audit.displayValue ?? ''}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
