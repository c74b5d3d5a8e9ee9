#!/usr/bin/env node
// Lighthouse's four scores for the page, not a test: mobile (Lighthouse's
// default), with web/dist/ served gzip-compressed as a host serves it, in
// headless Chromium.
//
//   (cd web/bench && npm ci) && node web/bench/lighthouse.js   (after web/build)

import lighthouse from 'lighthouse';
import { launchBrowser } from '../harness/play.js';
import { distDir, serveDist } from '../harness/server.js';

const server = await serveDist(distDir, { gzip: true });

const browser = await launchBrowser();
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(server.url, {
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
