// Runs before the game's main: the user's data folder is the browser's IndexedDB, read in full before
// the game loads its settings and progress; the game asks for each write after a save.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  FS.mkdir('/persist');
  try {
    FS.mount(IDBFS, {}, '/persist');
  } catch (e) {
    console.warn('[files] no browser storage, nothing is kept after this page: ' + e);
    return;
  }
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[files] browser storage could not be read: ' + err);
    removeRunDependency('persist');
  });
}]);
