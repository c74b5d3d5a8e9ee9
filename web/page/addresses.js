// The addresses of this build's files. index.html names the build in the
// address of each script it runs (tools/stamp.js), and each file a script
// asks for is asked for under the same name, so that no cache can hand the
// page a file of another build. The addresses are made when the page runs,
// so that web/build's bundler, which makes one script of a module and those
// it imports, leaves what they name to the browser.

export const kBuild = new URL(import.meta.url).search;
export const addressInThisBuild = (name) => new URL(`${name}${kBuild}`, import.meta.url).href;
