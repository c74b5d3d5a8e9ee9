// The parts of xterm.js that the page's terminal leaves out (terminal.js),
// each file by its name in xterm.js's sources with what stands in its
// place. The page's bill of materials names them (.ci/sbom).
// Each is a part that does nothing here: the page sets no overview ruler
// (drawn only when one is set), adds no decorations, registers no joined
// characters (so no cell is ever one of joined characters), and registers
// no link provider, nor writes the game a link (OSC 8), so no text is ever
// a link to find under the pointer.
export const leftOut = {
  'browser/decorations/OverviewRulerRenderer': 'export class OverviewRulerRenderer {}',
  'browser/decorations/BufferDecorationRenderer': `import { Disposable } from 'common/Lifecycle';
    export class BufferDecorationRenderer extends Disposable {}`,
  'browser/services/CharacterJoinerService': `export class CharacterJoinerService {
    register() { return -1; }
    deregister() { return false; }
    getJoinedCharacters() { return []; }
  }
  export class JoinedCellData {}`,
  'browser/Linkifier': `import { Disposable } from 'common/Lifecycle';
    import { EventEmitter } from 'common/EventEmitter';
    export class Linkifier extends Disposable {
      currentLink = undefined;
      onShowLinkUnderline = this.register(new EventEmitter()).event;
      onHideLinkUnderline = this.register(new EventEmitter()).event;
    }`,
  'browser/OscLinkProvider': `export class OscLinkProvider {
    provideLinks(y, callback) { callback(undefined); }
  }`,
};
