// For a test file: web/dist/ served and a browser started before its tests,
// both ended after them.

import { after, before } from 'node:test';
import { launchBrowser } from '../harness/play.js';
import { serveDist } from '../harness/server.js';

export function servedPage() {
  const served = {};
  before(async () => {
    served.server = await serveDist();
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}
