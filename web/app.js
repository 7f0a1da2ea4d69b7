// The page as an installed app (after platform.js): the site's service
// worker, asked for once the program shows its first picture so that it
// fetches nothing while the program is still arriving; and on a touch
// screen held upright, a word to turn it, as the screen is wider than tall.
'use strict';

(function (pc) {
  function register() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((err) => {
      pc.status('This page will not work offline: ' + err.message);
    });
  }

  function portraitNotice() {
    const notice = document.createElement('div');
    notice.id = 'turn';
    notice.textContent = 'Turn the device on its side: the screen is wider than it is tall.';
    notice.style.cssText = 'position:fixed;inset:0;display:none;align-items:center;' +
      'justify-content:center;padding:2em;text-align:center;background:#000;color:#fff;' +
      'font:20px/1.5 sans-serif;z-index:1';
    document.body.appendChild(notice);
    const upright = matchMedia('(orientation: portrait)');
    const update = () => {
      notice.style.display = upright.matches && navigator.maxTouchPoints > 0 ? 'flex' : 'none';
    };
    upright.addEventListener('change', update);
    update();
  }

  const present = pc.present;
  let shown = false;
  pc.present = function (...args) {
    present.apply(this, args);
    if (shown) return;
    shown = true;
    register();
    portraitNotice();
  };
})(Module.pc);
