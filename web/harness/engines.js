// The browser engines the page is tested in, one of them per run, chosen by
// COINS_BROWSER: chromium (the default), firefox or webkit. Each is started
// here, and here alone stands what each cannot check, and why.

import { existsSync } from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webkit.js';

// The first of the programs found on PATH, or the one the variable names.
function findProgram(variable, names) {
  if (process.env[variable]) {
    return process.env[variable];
  }
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH, and ${variable} is not set`);
}

// Chromium's switches for a browser that asks nothing of the network.
const kChromiumArgs = [
  '--disable-gpu',
  '--disable-dev-shm-usage',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  // Chromium will not start as root inside its sandbox; players are not root.
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
];

// The page a browser has open at the address, once it has it.
export async function pageAt(browser, url) {
  for (let tries = 0; tries < 100; tries++) {
    const page = (await browser.pages()).find((candidate) => candidate.url().startsWith(url));
    if (page) {
      return page;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no page at ${url}`);
}

const engines = {
  // Debian's chromium, driven over the DevTools protocol.
  chromium: {
    leftOut: {},
    // Whether the page's accessibility tree has a node of the name (and the
    // role, if one is given), as a screen reader meets it.
    async inAccessibilityTree(page, name, role) {
      const cdp = await page.createCDPSession();
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      await cdp.detach();
      return nodes.some(
        (node) =>
          !node.ignored && (node.name?.value ?? '').trim() === name.trim() && (!role || node.role?.value === role),
      );
    },
    launch() {
      return puppeteer.launch({
        executablePath: findProgram('CHROMIUM', ['chromium', 'chromium-browser']),
        headless: true,
        args: kChromiumArgs,
      });
    },
    // A browser window on the desktop, as a player opens one, its
    // accessibility tree made for the screen reader: the player then types
    // the page's address (see pageAt).
    launchOnDesktop() {
      return puppeteer.launch({
        executablePath: findProgram('CHROMIUM', ['chromium', 'chromium-browser']),
        headless: false,
        defaultViewport: null,
        args: [...kChromiumArgs, '--force-renderer-accessibility', '--window-position=0,0', '--window-size=1200,900'],
      });
    },
  },
  // Debian's Firefox ESR, driven over WebDriver BiDi. BiDi emulates no touch
  // screen: Firefox is told by its preferences that its pointer is coarse,
  // as a phone's is, so the page shows its keys, which a click taps.
  firefox: {
    // Its accessible names have runs of spaces as one.
    async inAccessibilityTree(page, name, role) {
      const quoted = JSON.stringify(name.trim().replace(/\s+/g, ' '));
      return (
        (await page.$(`::-p-aria(${name.trim() ? `[name=${quoted}]` : ''}${role ? `[role="${role}"]` : ''})`)) !== null
      );
    },
    leftOut: {
      installability: 'WebDriver BiDi has no command that asks whether a page can be installed',
      stopWorker: 'WebDriver BiDi has no command that stops a service worker',
      accessibilityTreeWhileLoading: "WebDriver BiDi's accessibility locator answers only once a page has loaded",
      imeComposition: 'WebDriver BiDi has no command that composes text as an input method does',
      scriptsOff: 'WebDriver BiDi cannot turn scripts off for one page',
      finePointer:
        'its pointer is made coarse for the whole browser, so no page in it has a fine one, as a desktop has',
      forcedColors: 'WebDriver BiDi cannot emulate forced colors',
      // Seen with Orca 43.1: at the first Up after the game has written,
      // Firefox gives the rows' old texts with no place on screen, which
      // Orca takes for one line; a second later it reads a row at a key.
      browseModeRows: 'Orca reads every row of the terminal at the first Up after an output',
    },
    launch() {
      return puppeteer.launch({
        browser: 'firefox',
        executablePath: findProgram('FIREFOX', ['firefox-esr', 'firefox']),
        headless: true,
        extraPrefsFirefox: {
          // 1: a coarse pointer, as on a touch screen
          'ui.primaryPointerCapabilities': 1,
          'ui.allPointerCapabilities': 1,
        },
      });
    },
    // A browser window on the desktop, as it comes: it makes its
    // accessibility tree once a screen reader asks.
    launchOnDesktop() {
      return puppeteer.launch({
        browser: 'firefox',
        executablePath: findProgram('FIREFOX', ['firefox-esr', 'firefox']),
        headless: false,
        defaultViewport: null,
      });
    },
  },
  // WebKitGTK, the engine of every browser on an iPhone, driven over
  // classic WebDriver (webkit.js).
  webkit: {
    leftOut: {
      installability: 'WebDriver has no command that asks whether a page can be installed',
      stopWorker: 'WebDriver has no command that stops a service worker',
      // Seen: each file asked for twice, coins.wasm three times.
      cacheForTheCopy:
        "its offline worker finds nothing of the page's first load in the browser's cache, from a server that sends no validators",
      imeComposition: 'WebDriver has no command that composes text as an input method does',
      accessibilityTree: 'WebDriver cannot read the accessibility tree',
      scriptsOff: 'WebDriver cannot turn scripts off for one page',
      pageEvents: "WebDriver reports neither the page's requests nor its errors",
      scriptBeforeLoad: "WebDriver runs no script before the page's own",
      forcedColors: 'WebDriver cannot emulate forced colors',
      scriptWhileLoading:
        'WebKitWebDriver runs no script in a page until its load has ended, and a file that never comes keeps it from ending',
      // Seen in 1 run of about 40 of a file cut short, on this page as on the
      // one before it: the load lasts past 12 s, and no script can look.
      scriptWhileCutLoad:
        'WebKitWebDriver runs no script in a page until its load has ended, and a file cut short can keep it from ending for over 12 s',
    },
    launch: launchWebKit,
  },
};

// Goes to the address and returns once the navigation has begun, not at its
// load, which may never come.
const puppeteerBegin = (page, url) => {
  page.goto(url).catch(() => {});
};
engines.chromium.beginLoad = puppeteerBegin;
engines.firefox.beginLoad = puppeteerBegin;
engines.webkit.beginLoad = (page, url) => page.goto(url, { wait: false });

const name = process.env.COINS_BROWSER ?? 'chromium';
if (!(name in engines)) {
  throw new Error(`COINS_BROWSER=${name}: not one of ${Object.keys(engines).join(', ')}`);
}
export const engine = { name, ...engines[name] };

// Why this engine leaves the check out, or false where it makes it: the
// skip option of node:test.
export function leftOut(check) {
  return engine.leftOut[check] ? `${engine.name}: ${engine.leftOut[check]}` : false;
}
