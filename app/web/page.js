// The page around the game: starts lumigrid.js with no options, hands it the page's validated
// parameters and its server address, and gives it what only a page has: the safe area, the
// hidden text box that brings up a phone's keyboard, fullscreen, the browser's online events and
// the service worker that keeps the game playable offline.
(function () {
  var statusEl = document.getElementById('status');
  function showStatus(text) { statusEl.textContent = text; statusEl.style.display = text ? 'flex' : 'none'; }
  // The game's log lines carry their level; the console marks the level itself.
  function logLine(text) {
    if (text.indexOf('error: ') === 0) console.error(text.slice(7));
    else if (text.indexOf('warning: ') === 0) console.warn(text.slice(9));
    else console.log(text);
  }
  var files = {};
  try { files = JSON.parse(document.getElementById('lumigrid-files').textContent); } catch (e) { files = {}; }

  // The folder the page came from is where the game server answers: https://host/game/ talks to
  // https://host/game/Lumigrid/..., and no address can send it anywhere else.
  var folder = location.pathname.replace(/[^/]*$/, '').replace(/\/+$/, '');
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // Ctrl+wheel zooms a big board rather than the page. A trackpad's pinch arrives as a Ctrl wheel
  // with no Ctrl key pressed, which SDL cannot tell, so the page hands every Ctrl wheel over
  // itself, before SDL sees it (in SDL's steps: 100 pixels or 3 lines a step, y up).
  canvas.addEventListener('wheel', function (e) {
    if (!e.ctrlKey || !Module.calledRun) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    var perStep = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 / 80 : 100;
    var r = canvas.getBoundingClientRect();
    Module.ccall('lumigrid_ctrl_wheel', null, ['number', 'number', 'number'],
                 [e.clientX - r.left, e.clientY - r.top, -e.deltaY / perStep]);
  }, { capture: true, passive: false });

  var probe = document.getElementById('safe-area-probe');
  var textBox = document.getElementById('text-box');
  var editing = false;

  var page = {
    serverUrl: location.origin + folder,
    parameters: LumigridPageParameters.read(location.href, LumigridPageParameters.table),
    /// [top, right, bottom, left] in CSS pixels.
    safeAreaInsets: function () {
      var s = getComputedStyle(probe);
      return [parseFloat(s.paddingTop) || 0, parseFloat(s.paddingRight) || 0,
              parseFloat(s.paddingBottom) || 0, parseFloat(s.paddingLeft) || 0];
    },
    /// 0: no fullscreen here, 1: available, 2: in fullscreen.
    fullscreenState: function () {
      if (document.fullscreenElement) return 2;
      return document.fullscreenEnabled && document.documentElement.requestFullscreen ? 1 : 0;
    },
    setFullscreen: function (on) {
      var done = on ? document.documentElement.requestFullscreen({ navigationUI: 'hide' })
                    : (document.fullscreenElement ? document.exitFullscreen() : null);
      if (done && done.catch) done.catch(function (e) { console.warn('Lumigrid: fullscreen refused (' + e.message + ')'); });
    },
    /// The game edits a text field (on) with text, or stopped.
    textBox: function (on, text) {
      editing = on;
      if (on) {
        textBox.value = text;
        textBox.focus({ preventScroll: true });
        // Selected: the first letter typed replaces the whole name.
        textBox.select();
      } else {
        textBox.blur();
        textBox.value = '';
      }
    },
  };

  // The text box's value is the field's text; its keys stay away from the game's own keyboard
  // handling, which would count them twice.
  textBox.addEventListener('input', function () {
    if (editing && Module.calledRun) Module.ccall('lumigrid_text_replace', null, ['string'], [textBox.value]);
  });
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    textBox.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type !== 'keydown' || !editing || !Module.calledRun || e.isComposing) return;
      if (e.key === 'Enter') { e.preventDefault(); Module.ccall('lumigrid_text_key', null, ['number'], [0]); }
      else if (e.key === 'Escape') { e.preventDefault(); Module.ccall('lumigrid_text_key', null, ['number'], [1]); }
    });
  });

  window.addEventListener('online', function () {
    if (Module.calledRun) Module.ccall('lumigrid_network_returned', null, [], []);
  });

  var Module = window.Module = {
    canvas: canvas,
    // The game takes no options from the page, whatever its address says.
    arguments: [],
    lumigridPage: page,
    locateFile: function (name, prefix) { return (prefix || '') + (files[name] || name); },
    print: logLine,
    printErr: logLine,
    setStatus: function (text) { if (text) showStatus(text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading Lumigrid…'); },
    onRuntimeInitialized: function () { showStatus(''); },
    onGameEnded: function () { showStatus('Lumigrid has closed. Reload the page to play again.'); },
    onAbort: function () { showStatus('Lumigrid stopped with an error. Reload the page to try again.'); },
  };
  window.addEventListener('error', function () { if (!Module.calledRun) showStatus('Lumigrid could not start in this browser.'); });

  // Offline play: the service worker keeps this build's files; a new build takes over at the next start.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Lumigrid: no offline copy (' + e.message + ')');
      });
    });
  }

  var script = document.createElement('script');
  script.src = files['lumigrid.js'] || 'lumigrid.js';
  script.async = true;
  document.body.appendChild(script);
})();
