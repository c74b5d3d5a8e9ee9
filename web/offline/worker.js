// The page's offline copy. Each build of the page (build.json, written by
// tools/stamp.js: its name and the SHA-256 of each of its files) is kept in
// a cache of its own, and a page is given the files of one build only, from
// that cache: the network never mixes in a file of another.
//
// Which build a page runs is told by its requests, not kept in memory,
// which a browser throws away with the stopped worker: each file a page
// asks for names its build (file.js?build=NAME, as index.html and the
// page's scripts ask). A load (a navigation) is given a build, and which
// page was given which is kept in storage, for the few requests that name
// none (the manifest's icons) and so that a build stays while a page that
// runs it lives, and kGrace after.
//
// At each load the worker asks the server which build it has now, with a
// request no cache can answer. A build it does not hold yet is taken, each
// file checked against its sum: first as the browser's cache holds it,
// where the page has just fetched it, then revalidated, then past every
// cache (a file revalidated by its date, as a plain server does, may be the
// old one). It is written marked whole by its build.json last. The load is
// given the newest whole build the worker holds once that is done, or once
// the server has failed or kept it waiting kNetworkWait. Each file is kept
// with the host's headers that say how it may be used.
//
// Once the page's first menu is on screen it says so (the message
// kShown), and the worker checks that the page's build is whole, every file
// present and matching its sum, and takes again what is not. A copy that
// cannot be kept is told to the page (kNoCopy).
import { kNoCopy, kShown } from '../common/messages.js';

const kNetworkWait = 3000; // ms
const kManifest = 'build.json';
const kPrefix = 'coins-build-';
const kNewest = 'coins-newest';
const kPages = 'coins-pages';
const kPagesEntry = 'pages.json';
// A build stays while a page given it lives, and this long after it was
// last seen alive; the newest stays always.
const kGrace = 60000; // ms
// What the host says of how a file may be used, kept and served with it.
const kKeptHeaders = [
  'Content-Type',
  'Content-Security-Policy',
  'X-Frame-Options',
  'Referrer-Policy',
  'Permissions-Policy',
  'Cross-Origin-Opener-Policy',
  'Cross-Origin-Embedder-Policy',
  'Cross-Origin-Resource-Policy',
  'X-Content-Type-Options',
];
// The files a game needs to start, without which a copy is no copy; the
// others (icons, the licences) are taken where they can be.
const kNeeded = new Set([
  'index.html',
  'start.js',
  'page.js',
  'game.js',
  'coins.wasm',
  'xterm.js',
  'xterm-pty.js',
  'xterm.css',
  'page.css',
]);

self.addEventListener('install', (event) => {
  event.waitUntil(
    takeTheServersBuild()
      .catch(() => {})
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    newestBuild()
      .then((newest) => newest && prune(newest))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data?.kind === kShown && typeof event.data.build === 'string') {
    event.waitUntil(mend(event.data.build).catch(noCopy));
  }
});

// A file's name in the build: its path below the worker's folder, the folder
// itself being index.html.
function fileName(url) {
  const folder = new URL('./', self.location.href);
  if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) {
    return null;
  }
  return decodeURIComponent(url.pathname.slice(folder.pathname.length)) || 'index.html';
}

// What the copy does not hold goes to the network as the browser sent it
// (a navigation's redirects are the browser's to follow).
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const name = event.request.method === 'GET' ? fileName(url) : null;
  if (name === null || name === kManifest) {
    return;
  }
  const build = url.searchParams.get('build');
  let answer;
  if (event.request.mode === 'navigate') {
    answer = aLoad(event, name);
  } else if (build) {
    answer = fileOf(build, name);
  } else {
    answer = buildOfThePage(event.clientId).then((given) => given && fileOf(given, name));
  }
  event.respondWith(answer.then((response) => response ?? fetch(event.request)));
});

async function aLoad(event, name) {
  const taken = takeTheServersBuild();
  event.waitUntil(taken.catch(() => {}));
  const waited = new Promise((resolve) => setTimeout(resolve, kNetworkWait, null));
  const build = (await Promise.race([taken, waited]).catch(() => null)) ?? (await newestBuild());
  const response = build && (await fileOf(build, name));
  if (response) {
    event.waitUntil(pageGiven(event.resultingClientId, build));
  }
  return response;
}

async function fileOf(build, name) {
  if (!(await caches.has(kPrefix + build))) {
    return undefined;
  }
  return (await caches.open(kPrefix + build)).match(name);
}

async function newestBuild() {
  const newest = await (await caches.open(kNewest)).match(kManifest);
  return newest ? (await newest.json()).build : null;
}

// Which page was given which build, and when it was last seen alive, as
// storage keeps it: { [client id]: { build, at } }. One change at a time.
let pagesChanged = Promise.resolve();
async function pages() {
  const kept = await (await caches.open(kPages)).match(kPagesEntry);
  return kept ? kept.json() : {};
}
function changePages(change) {
  pagesChanged = pagesChanged.then(async () => {
    const all = await pages();
    const changed = await change(all);
    await (await caches.open(kPages)).put(kPagesEntry, jsonResponse(all));
    return changed;
  });
  return pagesChanged;
}
function pageGiven(client, build) {
  return changePages((all) => {
    if (client) {
      all[client] = { build, at: Date.now() };
    }
  });
}
async function buildOfThePage(client) {
  return (client && (await pages())[client]?.build) || newestBuild();
}

// The build the server has now, taken whole if it is not held yet; its name.
// Loads that ask at once share one taking.
const taking = new Map();
async function takeTheServersBuild() {
  const response = await fetch(kManifest, { cache: 'no-store' });
  if (!response.ok) {
    throw new Error(`${kManifest}: ${response.status} ${response.statusText}`);
  }
  const manifest = await response.json();
  const { build } = manifest;
  if (!taking.has(build)) {
    taking.set(
      build,
      take(manifest)
        .catch(noCopy)
        .finally(() => taking.delete(build)),
    );
  }
  await taking.get(build);
  return build;
}

async function take(manifest) {
  const cache = await caches.open(kPrefix + manifest.build);
  if (!(await cache.match(kManifest))) {
    await takeFiles(cache, manifest, Object.keys(manifest.files));
    await cache.put(kManifest, jsonResponse(manifest));
  }
  await (await caches.open(kNewest)).put(kManifest, jsonResponse(manifest));
  await prune(manifest.build);
}

// The files named, each checked, into the build's cache. A needed file that
// cannot be had fails the whole; another is left out, and asked of the
// network when a page wants it.
async function takeFiles(cache, manifest, names) {
  const taken = await Promise.allSettled(names.map((name) => fetchChecked(manifest, name)));
  await Promise.all(
    taken
      .filter(({ status }) => status === 'fulfilled')
      .map(({ value: [name, response] }) => cache.put(name, response)),
  );
  const failed = names.findIndex((name, i) => taken[i].status === 'rejected' && kNeeded.has(name));
  if (failed >= 0) {
    throw taken[failed].reason;
  }
}

// Once a page of the build has shown its first menu: every file of its
// build is in the copy and is its own, or is taken again. A build the
// worker does not hold as whole is left to the next load.
async function mend(build) {
  if (!(await caches.has(kPrefix + build))) {
    return;
  }
  const cache = await caches.open(kPrefix + build);
  const held = await cache.match(kManifest);
  if (!held) {
    return;
  }
  const manifest = await held.json();
  const checks = await Promise.all(
    Object.entries(manifest.files).map(async ([name, sum]) => {
      const kept = await cache.match(name);
      return kept && (await sha256(await kept.arrayBuffer())) === sum ? null : name;
    }),
  );
  const lost = checks.filter((name) => name !== null);
  if (lost.length > 0) {
    await takeFiles(cache, manifest, lost);
  }
}

function jsonResponse(value) {
  return new Response(JSON.stringify(value), { headers: { 'Content-Type': 'application/json' } });
}

// The addresses a page of the build may have fetched a file by, so that the
// browser's cache can answer for what the page has just fetched: the build's
// own (page.css?build=NAME), or the plain one (the manifest's icons), and
// index.html as the page was loaded.
async function addressesOf(manifest, name) {
  if (name !== 'index.html') {
    return [`${name}?build=${manifest.build}`, name];
  }
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const loaded = windows.map(({ url }) => new URL(url)).filter((url) => fileName(url) === 'index.html');
  return [...new Set([...loaded.map((url) => url.origin + url.pathname), './'])];
}

// A file as its build has it, as a response of its own (not redirected, as a
// navigation must be given) with the host's headers, or an error: from the
// browser's cache if it holds it, else from the network, revalidated, then
// past every cache.
async function fetchChecked(manifest, name) {
  const sum = manifest.files[name];
  const addresses = await addressesOf(manifest, name);
  const tries = [
    ...addresses.map((address) => [address, { cache: 'only-if-cached', mode: 'same-origin' }]),
    [addresses[0], { cache: 'no-cache' }],
    [addresses[0], { cache: 'reload' }],
  ];
  let failure = new Error(`${name}: not the file the build names (has the server changed it?)`);
  for (const [address, how] of tries) {
    const response = await fetch(address, how).catch(() => null);
    if (!response?.ok) {
      if (how.cache !== 'only-if-cached') {
        failure = new Error(`${name}: ${response ? `${response.status} ${response.statusText}` : 'no answer'}`);
      }
      continue;
    }
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) === sum) {
      const headers = new Headers();
      for (const header of kKeptHeaders) {
        const value = response.headers.get(header);
        if (value !== null) {
          headers.set(header, value);
        }
      }
      return [name, new Response(bytes, { headers })];
    }
  }
  throw failure;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A build that cannot be taken whole: where the worker holds no whole build
// either, every page is told that it will not play offline. (A network
// that fails is no such thing: the copy answers then.)
async function noCopy(error) {
  if (!(await newestBuild())) {
    const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    for (const client of windows) {
      client.postMessage({ kind: kNoCopy, error: String(error?.message ?? error) });
    }
  }
  throw error;
}

// Deletes every build but the newest and those of the pages alive now or
// within kGrace.
async function prune(newest) {
  const alive = new Set(
    (await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map(({ id }) => id),
  );
  const kept = await changePages((all) => {
    const now = Date.now();
    const builds = new Set([newest]);
    for (const [client, entry] of Object.entries(all)) {
      if (alive.has(client)) {
        entry.at = now;
      }
      if (now - entry.at < kGrace) {
        builds.add(entry.build);
      } else {
        delete all[client];
      }
    }
    return builds;
  });
  const names = await caches.keys();
  await Promise.all(
    names
      .filter((name) => name.startsWith(kPrefix) && !kept.has(name.slice(kPrefix.length)))
      .map((name) => caches.delete(name)),
  );
  // Caches of the worker before builds were kept this way.
  await Promise.all(names.filter((name) => /^coins-[0-9a-f]{16}$/.test(name)).map((name) => caches.delete(name)));
}
