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
