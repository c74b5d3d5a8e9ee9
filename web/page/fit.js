// The terminal takes the part of the page it is given: as many rows and
// columns as fit there, refitted whenever that part changes (a turned
// phone, a resized window, a soft keyboard that shrinks what is visible).
// Lines longer than the width wrap. A new width is taken by rewrap(resize),
// which calls resize() when the terminal's text can be written again at it.
export function followThePage(terminal, fit, widest, rewrap) {
  const box = terminal.element.parentElement;
  const wanted = () => {
    const size = fit.proposeDimensions();
    return size && size.cols > 0 && size.rows > 0 ? { cols: Math.min(size.cols, widest), rows: size.rows } : null;
  };
  const resize = () => {
    const size = wanted();
    if (size) {
      terminal.resize(size.cols, size.rows);
    }
  };
  const refit = () => {
    const size = wanted();
    if (size && size.cols === terminal.cols) {
      terminal.resize(size.cols, size.rows);
    } else if (size) {
      rewrap(resize);
    }
  };
  const followViewport = () => {
    const height = window.visualViewport?.height ?? window.innerHeight;
    document.documentElement.style.setProperty('--page-height', `${height}px`);
    refit();
  };
  new ResizeObserver(refit).observe(box);
  window.visualViewport?.addEventListener('resize', followViewport);
  window.addEventListener('resize', followViewport);
  followViewport();
}
