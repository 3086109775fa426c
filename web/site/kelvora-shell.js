// The page around the game: one copy per browser, the command line from the query string
// (index.html?args=--seed%207%20--trace%20-), standard output to the console a line a message,
// the canvas at the device's pixel ratio, sound on the first touch, the data folder written
// back when the page is hidden, the offline cache, and a recording (--record -) to download.
(function () {
  'use strict';
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');

  // The options of the desktop executable, split as a shell would on spaces (quotes group).
  function parseArgs(text) {
    var out = [], current = null, quote = null;
    for (var i = 0; i < text.length; ++i) {
      var c = text[i];
      if (quote) {
        if (c === quote) quote = null; else current += c;
      } else if (c === '"' || c === "'") {
        quote = c; if (current === null) current = '';
      } else if (/\s/.test(c)) {
        if (current !== null) { out.push(current); current = null; }
      } else {
        current = (current === null ? '' : current) + c;
      }
    }
    if (current !== null) out.push(current);
    return out;
  }

  var query = new URLSearchParams(location.search);
  var args = parseArgs(query.get('args') || '');
  // The window is the viewport, portrait on a phone; the drawable is that at the pixel ratio
  // (SDL's high-DPI window).
  if (args.indexOf('--width') < 0) args.push('--width', String(Math.max(120, Math.round(innerWidth))));
  if (args.indexOf('--height') < 0) args.push('--height', String(Math.max(120, Math.round(innerHeight))));

  // `--record -` writes the recording to standard output, among the other lines there: the
  // header (the line with "kelvora_input") and the {"f": lines. The page keeps them and offers
  // them as a file when the run ends (its last line is {"f":N,"end":true}).
  var recordIndex = args.indexOf('--record');
  var recording = recordIndex >= 0 && args[recordIndex + 1] === '-' ? [] : null;
  var offered = false;
  function keep(line) {
    if (!recording || offered) return;
    if (line.indexOf('{"f":') === 0 || line.indexOf('"kelvora_input"') > 0) recording.push(line);
    if (/^\{"f":\d+,"end":true\}$/.test(line)) offerRecording();
  }
  function offerRecording() {
    if (!recording || offered || !recording.length) return;
    offered = true;
    var link = document.getElementById('recording');
    link.href = URL.createObjectURL(new Blob([recording.join('\n') + '\n'], { type: 'application/x-ndjson' }));
    link.download = 'kelvora-recording-' + new Date().toISOString().replace(/[:.]/g, '-') + '.jsonl';
    link.hidden = false;
    console.log('kelvora: the recording (' + recording.length + ' lines) is offered for download');
  }

  var started = false;
  function start() {
    if (started) return;
    started = true;
    window.Module = {
      canvas: canvas,
      arguments: args,
      // One record, one message: a tool reading the console reads the trace line by line.
      print: function (line) { console.log(line); keep(line); },
      printErr: function (line) { console.warn(line); },
      setStatus: function (text) { if (!text) return; var m = /\((\d+)\/(\d+)\)/.exec(text);
        message.textContent = m ? 'Loading… ' + Math.round(100 * m[1] / m[2]) + ' %' : ''; },
      onRuntimeInitialized: function () { message.textContent = ''; setTimeout(window.kelvoraRegisterOffline, 15000); },
      kelvoraEnded: function (status) { console.log('kelvora: ended with status ' + status); offerRecording(); },
      onAbort: function (what) { message.textContent = 'The game stopped: ' + what; }
    };
    var script = document.createElement('script');
    script.src = 'kelvora.js';
    document.body.appendChild(script);
  }

  // The page hidden is the application pause (SDL tells the game); the data folder is written
  // back to IndexedDB then too, since a hidden page may be killed without another word.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && window.Module && Module.kelvoraSyncData) Module.kelvoraSyncData();
  });
  window.addEventListener('pagehide', function () {
    if (window.Module && Module.kelvoraSyncData) Module.kelvoraSyncData();
  });

  // Due notifications are shown while the page is open if the player allows it; the browser
  // lets a page ask only from a touch, so the first one asks, once per browser.
  window.addEventListener('touchend', function ask() {
    window.removeEventListener('touchend', ask);
    try {
      if (typeof Notification !== 'undefined' && Notification.permission === 'default' &&
          !localStorage.getItem('kelvora-asked-notifications')) {
        localStorage.setItem('kelvora-asked-notifications', '1');
        Notification.requestPermission();
      }
    } catch (e) {}
  });

  // One copy of the game per browser: a second tab would share the data folder and the store.
  var ALREADY_OPEN = 'Kelvora is already open in another tab or window. Close this one, or close the other and reload.';
  if (navigator.locks && navigator.locks.request) {
    // A reload asks while the page it replaces may still hold the lock for a moment.
    var tries = 0;
    (function ask() {
      navigator.locks.request('kelvora-game', { ifAvailable: true }, function (lock) {
        if (!lock) {
          if (++tries < 10) { setTimeout(ask, 200); return; }
          message.textContent = ALREADY_OPEN;
          console.warn('kelvora: ' + ALREADY_OPEN);
          return;
        }
        start();
        return new Promise(function () {});  // held for the life of the page
      });
    })();
  } else if (window.BroadcastChannel) {
    // Without Web Locks: ask whether another page answers before starting.
    var channel = new BroadcastChannel('kelvora-game');
    var answered = false;
    channel.onmessage = function (e) {
      if (e.data === 'who' && started) channel.postMessage('here');
      if (e.data === 'here' && !started) answered = true;
    };
    channel.postMessage('who');
    setTimeout(function () { if (answered) message.textContent = ALREADY_OPEN; else start(); }, 300);
  } else {
    start();
  }

  // The offline cache is filled once the game runs, so its copies of the big files come from
  // the browser's cache instead of competing with the first load.
  window.kelvoraRegisterOffline = function () {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('kelvora: no offline cache: ' + e); });
  };
})();
