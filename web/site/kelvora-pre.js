// Runs inside kelvora.js before the game's main: the browser's side of the platform layer that
// must exist before the first frame (the data folder on IndexedDB, where the assets are, the
// command line from the page's query string).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['KELVORA_ASSETS'] = '/assets';
  // The default data folder of the desktop build, kept in IndexedDB.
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
});
