// The page's offline copy. Each build of the page (build.json, written by
// tools/stamp.js: its name and the SHA-256 of each of its files) is kept
// whole in a cache of its own, and a page is given the files of one build
// only, from that cache: the network never mixes in a file of another.
//
// At each load the worker asks the server which build it has now, with a
// request no cache can answer. A build it does not hold yet is taken whole,
// each file checked against its sum (a file revalidated by its date, as a
// plain server does, may be the old one: it is then asked for again, past
// every cache), and only then written, marked whole by its build.json last.
// The load is given the newest whole build the worker holds once that is
// done, or once the server has failed or kept it waiting kNetworkWait.
const kNetworkWait = 3000; // ms
const kManifest = 'build.json';
const kPrefix = 'coins-build-';
const kNewest = 'coins-newest';
// A build stays while a page given it in the last kInUse may still ask for
// its files; the newest stays always.
const kInUse = 60000; // ms

// The build each page (client) was given at its load, and when.
const given = new Map();

self.addEventListener('install', (event) => {
  event.waitUntil(takeTheServersBuild().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    newestBuild()
      .then((newest) => newest && prune(newest))
      .then(() => self.clients.claim()),
  );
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
  const name = event.request.method === 'GET' ? fileName(new URL(event.request.url)) : null;
  if (name === null || name === kManifest) {
    return;
  }
  const answer = event.request.mode === 'navigate' ? aLoad(event, name) : aFileOfTheLoad(event, name);
  event.respondWith(answer.then((response) => response ?? fetch(event.request)));
});

async function aLoad(event, name) {
  const taken = takeTheServersBuild();
  event.waitUntil(taken.catch(() => {}));
  const waited = new Promise((resolve) => setTimeout(resolve, kNetworkWait, null));
  const build = (await Promise.race([taken, waited]).catch(() => null)) ?? (await newestBuild());
  const response = build && (await fileOf(build, name));
  if (response) {
    given.set(event.resultingClientId, { build, at: Date.now() });
  }
  return response;
}

async function aFileOfTheLoad(event, name) {
  const build = given.get(event.clientId)?.build ?? (await newestBuild());
  return build && fileOf(build, name);
}

async function fileOf(build, name) {
  return (await caches.open(kPrefix + build)).match(name);
}

async function newestBuild() {
  const newest = await (await caches.open(kNewest)).match(kManifest);
  return newest ? (await newest.json()).build : null;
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
      take(manifest).finally(() => taking.delete(build)),
    );
  }
  await taking.get(build);
  return build;
}

async function take(manifest) {
  const cache = await caches.open(kPrefix + manifest.build);
  if (!(await cache.match(kManifest))) {
    const files = await Promise.all(Object.entries(manifest.files).map(([name, sum]) => fetchChecked(name, sum)));
    await Promise.all(files.map(([name, response]) => cache.put(name, response)));
    await cache.put(kManifest, manifestResponse(manifest));
  }
  await (await caches.open(kNewest)).put(kManifest, manifestResponse(manifest));
  await prune(manifest.build);
}

function manifestResponse(manifest) {
  return new Response(JSON.stringify(manifest), { headers: { 'Content-Type': 'application/json' } });
}

// A file as its build has it, as a response of its own (not redirected, as a
// navigation must be given), or an error.
async function fetchChecked(name, sum) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(name, { cache });
    if (!response.ok) {
      throw new Error(`${name}: ${response.status} ${response.statusText}`);
    }
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) === sum) {
      const headers = { 'Content-Type': response.headers.get('Content-Type') ?? '' };
      return [name, new Response(bytes, { headers })];
    }
  }
  throw new Error(`${name}: not the file the build names`);
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Deletes every build but the newest and those still in use.
async function prune(newest) {
  const now = Date.now();
  const kept = new Set([newest]);
  for (const [client, { build, at }] of given) {
    if (now - at < kInUse) {
      kept.add(build);
    } else {
      given.delete(client);
    }
  }
  const names = await caches.keys();
  await Promise.all(
    names
      .filter((name) => name.startsWith(kPrefix) && !kept.has(name.slice(kPrefix.length)))
      .map((name) => caches.delete(name)),
  );
  // Caches of the worker before builds were kept this way.
  await Promise.all(names.filter((name) => /^coins-[0-9a-f]{16}$/.test(name)).map((name) => caches.delete(name)));
}
