// The licences, read beside the game: the page's Licences link opens them
// in a panel over the game, which goes on as it was, and the panel closes
// by its own button, by Escape, or by the browser's Back. The link itself
// still names licenses.html, which a new tab, or a page without scripts,
// opens on its own. page.js asks for this module at the first click on the
// link, not at the load.

import { kBuild } from './addresses.js';

const kMark = 'licences';
const kFocusToldLater = 100; // ms

// The panel (a dialog) and its text, what takes the focus back when the
// panel closes, and the words that tell licences that cannot be loaded;
// openAsLinked() opens it as the link's click does.
export function licencesBeside(panel, text, backToTheGame, notLoaded) {
  let loaded = null;

  const load = () => {
    loaded ??= fetch(`licenses.txt${kBuild}`)
      .then((response) => (response.ok ? response.text() : Promise.reject(new Error(`${response.status}`))))
      .catch(() => {
        loaded = null;
        return notLoaded;
      });
    return loaded;
  };

  const open = async () => {
    text.textContent = await load();
    if (!panel.open) {
      panel.showModal();
      panel.scrollTop = 0;
      // Its title takes the focus, so that a screen reader says it, and
      // not first its button, nor all of the licences' text at once. A
      // moment after the panel opens: a screen reader told that the page
      // under it has gone takes the focus for moved without a word, and
      // says nothing of a focus given in the same moment (Orca in Firefox).
      setTimeout(() => {
        if (panel.open) {
          const title = panel.querySelector('h2');
          title.tabIndex = -1;
          title.focus();
        }
      }, kFocusToldLater);
    }
  };

  // Closed by the way back in history, so that Back and the panel's own
  // ways close it alike.
  const close = () => {
    if (history.state?.[kMark]) {
      history.back();
    } else {
      closed();
    }
  };
  const closed = () => {
    if (panel.open) {
      panel.close();
    }
    backToTheGame();
  };

  panel.querySelector('button').addEventListener('click', close);
  // Tab goes round the panel's own controls, its button and its text, and
  // does not leave it for the browser's while it is open.
  panel.addEventListener('keydown', (event) => {
    // (WebKitGTK names Shift+Tab's key "Unidentified", its code Tab.)
    const tab = event.key === 'Tab' || event.code === 'Tab';
    if (!tab || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    event.preventDefault();
    const stops = [...panel.querySelectorAll('button, [tabindex="0"]')];
    // From outside them (the title), Tab goes to the first, Shift+Tab to the last.
    const at = stops.indexOf(document.activeElement);
    const from = at === -1 ? (event.shiftKey ? 0 : -1) : at;
    stops[(from + (event.shiftKey ? -1 : 1) + stops.length) % stops.length].focus();
  });
  panel.addEventListener('cancel', (event) => {
    event.preventDefault();
    close();
  });
  window.addEventListener('popstate', () => {
    if (history.state?.[kMark]) {
      open();
    } else {
      closed();
    }
  });
  // A page loaded again with the panel open shows it again.
  if (history.state?.[kMark]) {
    open();
  }
  return {
    openAsLinked() {
      if (!history.state?.[kMark]) {
        history.pushState({ [kMark]: true }, '', '#licences');
      }
      open();
    },
  };
}
