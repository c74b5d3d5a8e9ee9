// The terminal takes the part of the page it is given: as many rows and
// columns as fit there, refitted whenever that part changes (a turned
// phone, a resized window, a soft keyboard that shrinks what is visible).
// Lines longer than the width wrap.
export function followThePage(terminal, fit, widest) {
  const box = terminal.element.parentElement;
  const refit = () => {
    const size = fit.proposeDimensions();
    if (size && size.cols > 0 && size.rows > 0) {
      terminal.resize(Math.min(size.cols, widest), size.rows);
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
