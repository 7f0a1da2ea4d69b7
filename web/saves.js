// The program's save folder (globrain's settings and scores), kept in the
// browser's storage one file at a time. Every tab of the page has its own
// copy of the folder in memory; a save writes only the file the program
// saved, under a lock that all tabs share, and tells the other tabs, which
// take the new file into their copies. So no tab deletes or reverts a file
// another tab saved, and the last save of a file wins.
//
// The store is the one the earlier whole-folder copy used (IndexedDB
// database "/save" version 21, store FILE_DATA, one record per path, opened
// by page.html.in), so saves made before stay.
'use strict';

Module.saves = (function () {
  const storeName = 'FILE_DATA';
  const lockName = 'quintavera-saves';
  let folder = '/save';
  const known = new Map();   // path -> time of the stored copy this tab holds
  const written = new Set(); // paths open for writing
  const due = new Set();     // paths saved by the program, not yet stored
  let storing = null;
  let applying = false;      // our own writes into the folder
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;

  function asPromise(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // The store, opened for each use and closed after it: a connection left
  // open keeps the browser's storage busy now and then. The first is the
  // one the page's first script began opening (page.html.in).
  async function withStore(mode, task) {
    const early = Module.early || {};
    let opening = early.saves;
    early.saves = null;
    if (!opening && early.openSaves) opening = early.openSaves();
    if (!opening) throw new Error('this browser keeps no files');
    const db = await opening;
    try {
      const transaction = db.transaction(storeName, mode);
      const done = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
      const result = await task(transaction.objectStore(storeName));
      await done;
      return result;
    } finally {
      db.close();
    }
  }

  // The stored files: [path, record] for each plain file of the folder.
  async function readStored(paths) {
    const entries = await withStore('readonly', async (store) => {
      if (paths) return Promise.all(paths.map(async (p) => [p, await asPromise(store.get(p))]));
      const [keys, values] = await Promise.all([asPromise(store.getAllKeys()), asPromise(store.getAll())]);
      return keys.map((k, i) => [k, values[i]]);
    });
    return entries.filter(([p, r]) => ourPath(p) && (!r || r.contents instanceof Uint8Array));
  }

  function ourPath(path) {
    return typeof path === 'string' && path.startsWith(folder + '/') &&
      !path.slice(folder.length + 1).includes('/');
  }

  function openByProgram(path) {
    return FS.streams.some((s) => s && s.path === path);
  }

  function exists(path) {
    try {
      return FS.isFile(FS.stat(path).mode);
    } catch (e) {
      return false;
    }
  }

  // Takes stored files into this tab's copy, unless the program has them
  // open or this tab has a save of its own on the way.
  function apply(entries) {
    applying = true;
    try {
      for (const entry of entries) {
        const path = entry[0], record = entry[1];
        if (openByProgram(path) || due.has(path) || written.has(path)) continue;
        if (!record) {
          if (known.has(path) && exists(path)) FS.unlink(path);
          known.delete(path);
          continue;
        }
        const time = record.timestamp instanceof Date ? record.timestamp.getTime() : 0;
        if (known.get(path) === time && exists(path)) continue;
        FS.writeFile(path, record.contents);
        FS.utime(path, time, time);
        known.set(path, time);
      }
    } finally {
      applying = false;
    }
  }

  let loaded = null;
  // Starts reading the stored folder at once, while the program compiles.
  function load() {
    if (!loaded) loaded = readStored(null);
    return loaded;
  }

  function mount(path) {
    folder = path;
    FS.mkdir(folder);
    ENV.VELK = folder;
    addRunDependency('pc-saves');
    load()
      .then((entries) => {
        apply(entries);
        performance.mark('pc-saves');
      })
      .catch((err) => Module.pc.status('Saved files could not be read from this browser: ' + err))
      .finally(() => removeRunDependency('pc-saves'));
    if (channel) {
      channel.onmessage = (e) => {
        const paths = (e.data && e.data.paths || []).filter(ourPath);
        if (paths.length) readStored(paths).then(apply).catch(() => {});
      };
    }
    // A tab the browser froze may have missed the others' news.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') readStored(null).then(apply).catch(() => {});
    });
  }

  function withLock(task) {
    if (navigator.locks && navigator.locks.request) return navigator.locks.request(lockName, task);
    return task();
  }

  // Stores the files saved since the last time, each as the program left
  // it, after taking in what other tabs stored meanwhile.
  async function store() {
    const paths = [...due];
    await withLock(async () => {
      apply(await readStored(null));
      await withStore('readwrite', async (files) => {
        for (const path of paths) {
          due.delete(path);
          if (exists(path)) {
            const stat = FS.stat(path);
            files.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
            known.set(path, stat.mtime.getTime());
          } else if (known.has(path)) {
            files.delete(path); // the program removed it
            known.delete(path);
          }
        }
      });
    });
    if (channel) channel.postMessage({ paths });
  }

  function saved(path) {
    if (applying || !ourPath(path)) return;
    due.add(path);
    if (storing) return;
    storing = Promise.resolve()
      .then(() => new Promise((resolve) => setTimeout(resolve, 0)))
      .then(store)
      .catch((err) => Module.pc.status('Could not keep the saved files in this browser: ' + err))
      .finally(() => {
        storing = null;
        if (due.size) saved([...due][0]);
      });
  }

  if (Module.page && Module.page.saves) load().catch(() => {});

  return {
    mount,
    // What the file system tells: a file opened for writing is saved when
    // closed; a file renamed into the folder (a save's temporary taking its
    // name) or removed from it is saved at once.
    opened(path, flags) {
      const full = path.startsWith('/') ? path : FS.cwd().replace(/\/$/, '') + '/' + path;
      // The open(2) flags: O_WRONLY 1, O_RDWR 2.
      if (!applying && ourPath(full) && (flags & 3) !== 0) written.add(full);
    },
    closed(path) {
      if (!written.delete(path)) return;
      saved(path);
    },
    moved(from, to) {
      if (written.delete(from) || exists(to)) saved(to);
      if (known.has(from)) saved(from);
    },
    deleted(path) {
      if (known.has(path)) saved(path);
    },
    waitStored() {
      return storing || Promise.resolve();
    },
  };
})();
