// The parts of xterm.js that the page's terminal leaves out (terminal.js),
// each file by its name in xterm.js's sources with what stands in its
// place, and the lines it changes. The page's bill of materials names them
// (.ci/sbom).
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

// Lines of xterm.js the page's terminal does without, each file by its name
// in xterm.js's sources with the texts taken out of it (each found once,
// or the build stops). The page speaks the game's output with a log of its
// own (page/speech.js) and keeps xterm.js's live region silent, so the
// terminal no longer feeds that region: not each character it prints,
// which on a large output cost as much as all the rest of its work, nor
// each key typed, which it kept until the character came back.
export const mended = {
  'common/InputHandler': [
    `      if (screenReaderMode) {
        this._onA11yChar.fire(stringFromCodePoint(code));
      }
`,
  ],
  'browser/AccessibilityManager': [
    `    this.register(this._terminal.onA11yChar(char => this._handleChar(char)));
    this.register(this._terminal.onLineFeed(() => this._handleChar('\\n')));
    this.register(this._terminal.onA11yTab(spaceCount => this._handleTab(spaceCount)));
    this.register(this._terminal.onKey(e => this._handleKey(e.key)));
    this.register(this._terminal.onBlur(() => this._clearLiveRegion()));
`,
  ],
};
