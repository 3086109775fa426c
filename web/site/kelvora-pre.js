// Runs inside kelvora.js before the game's main: the browser's side of the platform layer that
// must exist before the first frame (the data folder on IndexedDB, where the assets are, the
// command line from the page's query string).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['KELVORA_ASSETS'] = '/assets';
  // The default data folder of the desktop build ($HOME/.local/share/kelvora), kept in IndexedDB.
  // ENV holds only what is set here until the runtime adds its defaults, so HOME is set too.
  ENV['HOME'] = '/home/web_user';
  var dataDir = ENV['HOME'] + '/.local/share/kelvora';
  FS.mkdirTree(dataDir);
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency('kelvora-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('kelvora: the saved data folder cannot be read from IndexedDB: ' + error);
    removeRunDependency('kelvora-data');
  });

  // Written back after every store write and when the page is hidden; one write back at a time,
  // and one more after it when something was written meanwhile.
  var syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('kelvora: the data folder cannot be written to IndexedDB: ' + error);
      if (again) { again = false; sync(); }
    });
  }
  Module['kelvoraSyncData'] = sync;

  // The fonts are cut to the game's own characters (scripts/web/cut-fonts.py); a character
  // outside the cuts (a player's name) makes the game open a full face in /fonts-full, which is
  // fetched from beside the page at that moment, once. The game waits for it: the fetch is
  // synchronous, the only way to answer an open() from the page's one thread, and rare.
  FS.mkdirTree('/fonts-full');
  var open = FS.open;
  FS.open = function (path, flags, mode) {
    if (typeof path === 'string' && path.indexOf('/fonts-full/') === 0 && !FS.analyzePath(path).exists) {
      var name = path.substring('/fonts-full/'.length);
      console.log('kelvora: fetching the full font ' + name + ' for a character outside the cut fonts');
      try {
        var xhr = new XMLHttpRequest();
        xhr.open('GET', 'fonts/' + encodeURIComponent(name), false);
        xhr.overrideMimeType('text/plain; charset=x-user-defined');
        xhr.send(null);
        if (xhr.status === 200 || xhr.status === 0) {
          var text = xhr.responseText, bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
          FS.writeFile(path, bytes);
        } else {
          console.warn('kelvora: the full font ' + name + ' answered HTTP ' + xhr.status);
        }
      } catch (e) {
        console.warn('kelvora: the full font ' + name + ' cannot be fetched: ' + e);
      }
    }
    return open.apply(this, arguments);
  };

  // Every change to a file of the data folder (the store's pages, the consent, notification and
  // analytics files, the log) schedules a write back, once per turn of the page's event loop.
  var scheduled = false;
  function soon() {
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () { scheduled = false; sync(); }, 0);
  }
  var inData = function (path) { return typeof path === 'string' && path.indexOf(dataDir + '/') === 0; };
  ['write', 'truncate', 'ftruncate'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (target) {
      var path = typeof target === 'string' ? target : target && target.path;
      if (typeof target === 'number') { var stream = FS.getStream(target); path = stream && stream.path; }
      if (inData(path)) soon();
      return original.apply(this, arguments);
    };
  });
  ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      if (inData(path)) soon();
      return original.apply(this, arguments);
    };
  });
});
