// Sessions typed key by key into the page, in the engine COINS_BROWSER names. Each is
// checked twice against text worked out by hand: the bytes the game wrote,
// and the terminal's screen, where each typed line stands echoed at the
// point the game waited for it, and the page's note follows the end.

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { defaultSetting, t, text } from '../harness/expected_text.js';
import {
  asScreen,
  leftOut,
  losingGameOfFive,
  openGame,
  pasteText,
  playSession,
  press,
  randDraws,
  state,
  typeKeys,
  userTakesAllThree,
  written,
} from '../harness/play.js';
import { distDir } from '../harness/server.js';
import { servedPage } from './served_page.js';

const served = servedPage();

const play = (steps, options) => playSession(served.browser, served.server.url, steps, options);

test('the sample game, with a typing mistake put right by Backspace and another by Ctrl-U', async () => {
  await play([
    { shown: t.defaultMenu, keys: 'n\n' },
    { shown: t.coinPrompt, keys: '5\b4\n', echo: '4\n' },
    { shown: text('menu', { ...defaultSetting, coins: 4 }), keys: 'p\n' },
    { shown: text('userTurn', { turn: 1 }), keys: '22\x155\n', echo: '5\n' },
    { shown: t.ruleViolation + t.userPrompt, keys: '3\n' },
    {
      shown:
        text('userTook', { take: 3, from: 4, left: 1 }) +
        text('computerTakesTheLastCoin', { turn: 2, take: 1, from: 1, left: 0 }),
      keys: 'c\n',
    },
    { shown: text('menu', { ...defaultSetting, coins: 4 }), keys: 'q\n' },
  ]);
});

test('every setting key, a key that is no command, and refused numbers', async () => {
  await play([
    { shown: t.defaultMenu, keys: 'l\n' },
    { shown: t.losing + text('menu', { ...defaultSetting, endRule: 'L' }), keys: 'w\n' },
    { shown: t.winning + t.defaultMenu, keys: 'c\n' },
    { shown: t.computerFirst + text('menu', { ...defaultSetting, firstMover: 'C' }), keys: 'u\n' },
    { shown: t.userFirst + t.defaultMenu, keys: 'm\n' },
    { shown: t.maxPrompt, keys: '0\n' },
    { shown: t.maxRefusal + t.maxPrompt, keys: '2\n' },
    { shown: text('menu', { ...defaultSetting, maxTake: 2 }), keys: 'n\n' },
    { shown: t.coinPrompt, keys: '-1\n' },
    { shown: t.coinRefusal + t.coinPrompt, keys: 'abc\n' },
    { shown: t.coinRefusal + t.coinPrompt, keys: '7\n' },
    { shown: text('menu', { ...defaultSetting, coins: 7, maxTake: 2 }), keys: 'P\n' },
    { shown: text('menu', { ...defaultSetting, coins: 7, maxTake: 2 }).repeat(2), keys: 'q\n' },
  ]);
});

test('a whole game where taking the last coin loses, then Ctrl-D at the menu', async () => {
  await play(
    [
      { shown: t.defaultMenu, keys: 'l\n' },
      { shown: t.losing + text('menu', { ...defaultSetting, endRule: 'L' }), keys: 'n 5\n' },
      { shown: t.coinPrompt + text('menu', { ...defaultSetting, coins: 5, endRule: 'L' }), keys: 'p\n' },
      ...losingGameOfFive,
      { shown: text('menu', { ...defaultSetting, coins: 5, endRule: 'L' }), keys: '\x04', echo: '' },
    ],
    { after: '\n' },
  );
});

test('a whole game where taking the last coin wins, the user taking it', async () => {
  await play(userTakesAllThree);
});

// The computer moves first on 12 coins, at most 3 a move, and the user
// always takes one coin: each random take comes from the draws of the web
// build's own rand(), emscripten's.
test("random moves follow the web build's own rand()", async () => {
  const draws = randDraws(12);
  const steps = [
    { shown: t.defaultMenu, keys: 'c\n' },
    { shown: t.computerFirst + text('menu', { ...defaultSetting, firstMover: 'C' }), keys: 'p\n' },
  ];
  let shown = '';
  let remaining = 12;
  for (let turn = 1, drawn = 0; remaining > 0; turn++) {
    if (turn % 2 === 0) {
      shown += text('userTurn', { turn });
      steps.push({ shown, keys: '1\n' });
      remaining -= 1;
      shown =
        remaining === 0 ? t.userWinsByLastCoin : text('userTook', { take: 1, from: remaining + 1, left: remaining });
      continue;
    }
    const wins = remaining <= 3;
    const take = wins ? remaining : (draws[drawn++] % 3) + 1;
    shown += text(wins ? 'computerTurnToWin' : 'computerTurnAtRandom', {
      turn,
      take,
      from: remaining,
      left: remaining - take,
    });
    remaining -= take;
    if (remaining === 0) {
      shown += t.computerWinsByLastCoin;
    }
  }
  steps.push({ shown, keys: 'c\n' }, { shown: text('menu', { ...defaultSetting, firstMover: 'C' }), keys: 'q\n' });
  await play(steps);
});

// Ctrl-D after digits hands them over without a line end, and the number
// may go on: the game waits again. Ctrl-D once more ends the input there,
// and the number stands.
test('Ctrl-D in the middle of a number', async () => {
  await play(
    [
      { shown: t.defaultMenu, keys: 'n\n' },
      { shown: t.coinPrompt, keys: '4\x04', echo: '4' },
      { shown: '', keys: '\x04', echo: '' },
    ],
    { after: text('menu', { ...defaultSetting, coins: 4 }) + '\n' },
  );
});

test('Ctrl-C ends the game as on a terminal, and typing after the end changes nothing', async () => {
  await play(
    [
      { shown: t.defaultMenu, keys: 'p\n' },
      { shown: text('userTurn', { turn: 1 }), keys: '2\x03', echo: '2' },
    ],
    { status: 130, afterEnd: 'q\n' },
  );
});

// Ctrl-S holds what the terminal shows, the echo and the game's answer
// alike; Ctrl-Q shows them in the order they came.
test('Ctrl-S holds the echo and the output, and Ctrl-Q shows them in order', async () => {
  const page = await openGame(served.browser, served.server.url);
  for (const key of '\x13n\n') {
    await press(page, key);
  }
  await page.waitForFunction((shown) => coins.stdout.length > shown, { timeout: 10000 }, t.defaultMenu.length);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await state(page)).screen, asScreen(t.defaultMenu), 'shown while stopped');
  await typeKeys(page, '\x11');
  await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
  assert.equal((await state(page)).screen, asScreen(`${t.defaultMenu}n\n${t.coinPrompt}`));
  await page.close();
});

// A character past U+FFFF, typed as a key, reaches the game as its UTF-8,
// and the terminal echoes it as it is.
test('an emoji typed at the coin prompt reaches the game whole, and is refused', async () => {
  const page = await openGame(served.browser, served.server.url);
  await typeKeys(page, 'n\n\u{1F600}\n');
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt + t.coinRefusal + t.coinPrompt);
  const screen = (await state(page)).screen.split('\n');
  assert.ok(screen.includes(`${t.coinPrompt.split('\n').at(-1)}\u{1F600}`), 'the echo is not the emoji');
  await page.close();
});

// A key that names no character adds nothing to a line, where the
// terminal would have sent an escape sequence: the move typed after it is
// the move.
test('arrows, Home, Delete, Escape and F1 pressed before a move add nothing to it', async () => {
  const page = await openGame(served.browser, served.server.url);
  await typeKeys(page, 'n\n3\np\n');
  for (const key of ['ArrowUp', 'ArrowLeft', 'Home', 'Delete', 'Escape', 'F1']) {
    await page.keyboard.press(key);
  }
  await typeKeys(page, '1\n');
  const ofThree = text('menu', { ...defaultSetting, coins: 3 });
  assert.equal(
    await written(page),
    t.defaultMenu +
      t.coinPrompt +
      ofThree +
      text('userTurn', { turn: 1 }) +
      text('userTook', { take: 1, from: 3, left: 2 }) +
      text('computerTakesTheLastCoin', { turn: 2, take: 2, from: 2, left: 0 }),
  );
  assert.ok(
    (await state(page)).screen.split('\n').some((line) => line.endsWith(`${t.userPrompt}1`)),
    'the echo is not 1',
  );
  await page.close();
});

test('after q, typing changes nothing', async () => {
  await play([{ shown: t.defaultMenu, keys: 'q\n' }], { afterEnd: 'n\n5\n' });
});

test(
  'the page loads only files that web/dist holds, the game compiled to WebAssembly among them',
  { skip: leftOut('pageEvents') },
  async () => {
    const page = await served.browser.newPage();
    const loaded = [];
    const failures = [];
    page.on('response', (response) => loaded.push([new URL(response.url()).pathname, response.status()]));
    page.on('requestfailed', (request) => failures.push(request.url()));
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(served.server.url);
    await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
    await page.close();
    assert.deepEqual(failures, []);
    for (const [file, status] of loaded) {
      assert.equal(status, 200, file);
      assert.ok(file === '/' || existsSync(path.join(distDir, file)), file);
    }
    assert.ok(
      loaded.some(([file]) => file.endsWith('.wasm')),
      'no WebAssembly module was loaded',
    );
  },
);

// A line pasted whole, as the console game takes a line of any length: far
// longer than the call stack holds as arguments.
test('a pasted line of 200,000 characters is answered, at the coin prompt and at the menu', async () => {
  const page = await openGame(served.browser, served.server.url);
  const errors = [];
  if (!leftOut('pageEvents')) {
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    page.on('pageerror', (error) => errors.push(error.message));
  }
  const paste = (text) => pasteText(page, text);
  await typeKeys(page, 'n\n');
  await paste('0'.repeat(199999) + '5');
  await typeKeys(page, '\n');
  const menuOf5 = text('menu', { ...defaultSetting, coins: 5 });
  const menuOf7 = text('menu', { ...defaultSetting, coins: 7 });
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt + menuOf5);
  await paste('n' + ' '.repeat(199998) + '7');
  await typeKeys(page, '\n');
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt + menuOf5 + t.coinPrompt + menuOf7);
  // Each pasted line is echoed whole before the game's answer to it.
  const screen = asScreen(
    `${t.defaultMenu}n\n${t.coinPrompt}${'0'.repeat(199999)}5\n${menuOf5}` +
      `n${' '.repeat(199998)}7\n${t.coinPrompt}${menuOf7}`,
  );
  assert.equal((await state(page)).screen, screen);
  assert.deepEqual(errors, []);
  await page.close();
});

// The policy allows what the page needs and no more.
// A page open for thousands of games keeps only the newest part of what the
// game wrote for its watchers, and says how much it let go.
test('a long session keeps a bounded record of the output, its newest bytes', async () => {
  const page = await openGame(served.browser, served.server.url);
  await pasteText(page, 'x'.repeat(3000));
  await typeKeys(page, '\n');
  // Each key that is no command shows the menu twice.
  const all = t.defaultMenu.repeat(1 + 2 * 3000);
  const dropped = await page.evaluate(() => (void coins.stdout, coins.stdoutDropped));
  assert.ok(dropped > 0 && dropped < all.length, `${dropped} of ${all.length} bytes let go`);
  assert.equal(await written(page), all.slice(dropped));
  await page.close();
});

test(
  'the page keeps its content security policy through a whole game',
  { skip: leftOut('scriptBeforeLoad') },
  async () => {
    const page = await served.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.policyViolations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.policyViolations.push(`${event.violatedDirective}: ${event.blockedURI}`),
      );
    });
    await page.goto(served.server.url);
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    assert.deepEqual(policy.split(/;\s*/).sort(), [
      "base-uri 'none'",
      "default-src 'self'",
      "form-action 'none'",
      "object-src 'none'",
      "script-src 'self' 'wasm-unsafe-eval'",
      "style-src 'self' 'unsafe-inline'",
    ]);
    await page.waitForFunction(() => coins.waiting);
    await typeKeys(page, 'n\n4\np\n5\n3\nc\nq\n');
    assert.equal(await page.evaluate(() => coins.exitStatus), 0);
    assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
    // What the policy refuses is counted: an inline script.
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.ran = true;';
      document.body.append(script);
    });
    await page.waitForFunction(() => window.policyViolations.length === 1);
    assert.equal(await page.evaluate(() => window.ran), undefined);
    await page.close();
  },
);

// The page hands the game's worker the code compiled if its own compile
// has ended by the time the worker runs, and else the bytes, which the
// worker compiles (WebKit ends the page's compile late). Here the page's
// compile never ends.
test(
  'the game plays when the page has not compiled its code: the worker is given the bytes and compiles them',
  { skip: leftOut('scriptBeforeLoad') },
  async () => {
    const page = await served.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      WebAssembly.compile = () => new Promise(() => {});
      window.codeGiven = [];
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message, ...rest) {
        if (message?.code !== undefined) {
          window.codeGiven.push(Object.prototype.toString.call(message.code));
        }
        return post.call(this, message, ...rest);
      };
    });
    await page.goto(served.server.url);
    await page.waitForFunction(() => coins.waiting);
    await typeKeys(page, 'n\n4\n');
    assert.equal(await written(page), t.defaultMenu + t.coinPrompt + text('menu', { ...defaultSetting, coins: 4 }));
    assert.deepEqual(await page.evaluate(() => window.codeGiven), ['[object ArrayBuffer]']);
    await page.close();
  },
);

// A font whose letters are not all one cell wide ("fi" joined into one
// glyph, say) is drawn with letters pulled apart to the cells: xterm.js
// spaces such glyphs out. The terminal's scrollbar is as dark as it is.
test('every letter of the menu fills its cell, and the scrollbar is dark', async () => {
  const page = await openGame(served.browser, served.server.url);
  // The terminal draws on its next frame after the game's output arrives.
  await page.waitForFunction(() => /first move/.test(document.querySelector('.xterm-rows').textContent));
  const drawn = await page.evaluate(() => ({
    spacedOut: [...document.querySelectorAll('.xterm-rows span')]
      .filter((span) => span.style.letterSpacing && span.style.letterSpacing !== '0px')
      .map((span) => span.textContent),
    scrollbar: getComputedStyle(document.querySelector('.xterm-viewport')).scrollbarColor,
  }));
  assert.deepEqual(drawn.spacedOut, []);
  assert.notEqual(drawn.scrollbar, 'auto');
  await page.close();
});
