// WebKitGTK, driven by Debian's WebKitWebDriver over the W3C WebDriver
// protocol (it speaks no BiDi, and puppeteer does not drive WebKit), with
// the page shown in a window that is only a web view (webkit_view.py), on
// an X display of its own (xvfb-run). What the tests ask of a browser and a
// page, as puppeteer names it, is done here with WebDriver's commands; what
// WebDriver has no command for throws, and engines.js names it left out.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const view = path.join(path.dirname(fileURLToPath(import.meta.url)), 'webkit_view.py');
const kElement = 'element-6066-11e4-a52e-4f735466cecf';
// WebDriver's codes for the keys the tests press.
const kKeyCodes = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Escape: '\uE00C',
  Tab: '\uE004',
  Shift: '\uE008',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  Delete: '\uE017',
  F1: '\uE031',
  Control: '\uE009',
  KeyC: 'c',
  KeyD: 'd',
  KeyQ: 'q',
  KeyS: 's',
  KeyU: 'u',
};

// A port of this machine's that nothing listens on.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A WebDriver command: its value, or an error with WebDriver's message.
async function command(base, method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (value && typeof value === 'object' && 'error' in value) {
    throw new Error(`WebDriver ${method} ${route}: ${value.error}: ${value.message}`);
  }
  return value;
}

// WebKitWebDriver on a free port, once it answers. A port found free can be
// taken before the driver binds it (by a server of a test run beside this
// one, which answers no WebDriver command): the driver is then started
// again on another.
async function startDriver() {
  for (let launches = 1; ; launches++) {
    const port = await freePort();
    const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', 'WebKitWebDriver', `--port=${port}`], {
      stdio: 'ignore',
      detached: true,
    });
    const base = `http://127.0.0.1:${port}`;
    for (let tries = 0; tries <= 100; tries++) {
      try {
        if ((await command(base, 'GET', '/status')).ready) {
          return { driver, base };
        }
      } catch (error) {
        if (tries === 100 && launches === 3) {
          process.kill(-driver.pid);
          throw new Error(`WebKitWebDriver did not answer on port ${port}: ${error.message}`, { cause: error });
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    process.kill(-driver.pid);
  }
}

export async function launchWebKit() {
  // The browser's data, a folder for this launch alone (webkit_view.py).
  const data = mkdtempSync(path.join(tmpdir(), 'coins-webkit-data-'));
  const { driver, base } = await startDriver();
  const { sessionId } = await command(base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: view, args: ['--automation', `--data=${data}`] } },
    },
  });
  const session = `/session/${sessionId}`;
  const send = (method, route, body) => command(base, method, session + route, body);
  // The first window stays open, blank: a session ends with its last window.
  const spare = await send('GET', '/window');
  let shown = spare;
  const showWindow = async (handle) => {
    if (shown !== handle) {
      await send('POST', '/window', { handle });
      shown = handle;
    }
  };
  return {
    newPage: async () => {
      const { handle } = await send('POST', '/window/new', { type: 'window' });
      await showWindow(handle);
      return webKitPage(
        (method, route, body) => showWindow(handle).then(() => send(method, route, body)),
        async () => {
          await showWindow(handle);
          await send('DELETE', '/window');
          shown = null;
          await showWindow(spare);
        },
      );
    },
    close: async () => {
      await command(base, 'DELETE', session).catch(() => {});
      process.kill(-driver.pid);
      rmSync(data, { recursive: true, force: true });
    },
  };
}

// A function given as its source, run in the page with the arguments: its
// value, once a promise it returns has settled.
function run(send, source, args) {
  const script = `const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (${source})(...arguments[0])).then(
  (value) => done({ value }), (error) => done({ error: String((error && error.stack) || error) }));`;
  return send('POST', '/execute/async', { script, args: [args] }).then((result) => {
    if (result.error) {
      throw new Error(`in the page: ${result.error}`);
    }
    return result.value;
  });
}

// The element a selector names: CSS, or the one puppeteer query the tests
// use, ::-p-aria([name="…"][role="button"]), a button by its name.
function findElement(send, selector) {
  const aria = selector.match(/^::-p-aria\(\[name="(.*)"\]\[role="button"\]\)$/);
  const script = aria
    ? `return [...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent) === arguments[0]);`
    : 'return document.querySelector(arguments[0]);';
  return send('POST', '/execute/sync', { script, args: [aria ? JSON.parse(`"${aria[1]}"`) : selector] }).then(
    (element) => {
      if (!element) {
        throw new Error(`no element for ${selector}`);
      }
      return element[kElement];
    },
  );
}

// WebDriver's own time limit for a load.
const kPageLoadTimeout = 300000; // ms

function webKitPage(send, close) {
  let touch = false;
  const keyActions = (actions) => send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  const key = (name) => kKeyCodes[name] ?? name;
  const evaluate = (fn, ...args) =>
    typeof fn === 'string' ? send('POST', '/execute/sync', { script: fn, args: [] }) : run(send, String(fn), args);
  // WebDriver emulates no touch screen: on a page whose viewport has one,
  // the page's rules for a coarse pointer are put in force by hand.
  const touchRules = () =>
    evaluate(() => {
      for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
          if (rule instanceof CSSMediaRule && rule.media.mediaText.includes('pointer: coarse')) {
            rule.media.mediaText = rule.media.mediaText.replace('(pointer: coarse)', 'all');
          }
        }
      }
    });
  const navigated = async () => {
    if (touch) {
      await touchRules();
    }
  };
  const page = {
    evaluate,
    async waitForFunction(fn, options = {}, ...args) {
      const until = Date.now() + (options.timeout ?? 30000);
      for (;;) {
        const value = await run(send, String(fn), args);
        if (value) {
          return { jsonValue: async () => value };
        }
        if (Date.now() > until) {
          throw new Error(`waitForFunction timed out: ${fn}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    $eval: (selector, fn, ...args) =>
      run(send, `(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`, [selector, ...args]),
    $$eval: (selector, fn, ...args) =>
      run(send, `(selector, ...rest) => (${fn})([...document.querySelectorAll(selector)], ...rest)`, [
        selector,
        ...args,
      ]),
    async setViewport({ width, height, hasTouch = false }) {
      touch = hasTouch;
      await send('POST', '/window/rect', { width, height });
    },
    // With wait false, returns once the navigation has begun, not at its load.
    async goto(url, { wait = true } = {}) {
      if (!wait) {
        await send('POST', '/timeouts', { pageLoad: 0 });
        await send('POST', '/url', { url }).catch(() => {});
        await send('POST', '/timeouts', { pageLoad: kPageLoadTimeout });
        return null;
      }
      await send('POST', '/url', { url });
      await navigated();
      // The status as the server answers it, or null with no server.
      const status = await fetch(url).then(
        (response) => response.status,
        () => null,
      );
      return { status: () => status };
    },
    async reload() {
      await send('POST', '/refresh', {});
      await navigated();
    },
    async goBack() {
      await send('POST', '/back', {});
    },
    // A click of the mouse at a point of the viewport, in CSS px.
    mouse: {
      click: (x, y) =>
        send('POST', '/actions', {
          actions: [
            {
              type: 'pointer',
              id: 'mouse',
              parameters: { pointerType: 'mouse' },
              actions: [
                { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 },
              ],
            },
          ],
        }),
    },
    title: () => send('GET', '/title'),
    focus: (selector) => run(send, '(selector) => document.querySelector(selector).focus()', [selector]),
    async click(selector) {
      await send('POST', `/element/${await findElement(send, selector)}/click`, {});
    },
    // A tap is a click: WebDriver has no touch screen to tap.
    async tap(selector) {
      await page.click(selector);
    },
    keyboard: {
      press: (name) =>
        keyActions([
          { type: 'keyDown', value: key(name) },
          { type: 'keyUp', value: key(name) },
        ]),
      down: (name) => keyActions([{ type: 'keyDown', value: key(name) }]),
      up: (name) => keyActions([{ type: 'keyUp', value: key(name) }]),
      type: (text) =>
        keyActions(
          [...text].flatMap((c) => [
            { type: 'keyDown', value: c },
            { type: 'keyUp', value: c },
          ]),
        ),
      // Text with no key before it, as a soft keyboard gives it.
      sendCharacter: (text) => run(send, '(text) => document.execCommand("insertText", false, text)', [text]),
    },
    async screenshot({ path: file }) {
      writeFileSync(file, Buffer.from(await send('GET', '/screenshot'), 'base64'));
    },
    close,
  };
  return page;
}
