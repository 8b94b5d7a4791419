// The working folder kept in the browser's storage (IndexedDB), one record a file. The
// program never waits on it: after keys the page stores the files that changed since
// the last store, in the background, and a store that fails is a message and is tried
// again with the next one. The folder belongs to the page's own path, and one tab at a
// time writes it (the Web Locks API): a second tab of the same folder only reads it until
// it takes the folder over or the first one closes.
"use strict";

const bandscopeStorage = (() => {
  const kFiles = "files";
  // Every copy of the site keeps its own folder: the page's path without its file name.
  const folderPath = location.pathname.replace(/[^/]*$/, "");
  const databaseName = "bandscope files " + folderPath;
  const lockName = "bandscope folder " + folderPath;
  // A store or a load that has not answered after this long counts as failed.
  const kAnswerMs = 10000;
  // After a failed store the next one comes this long later, keys or not.
  const kRetryMs = 30000;

  const storage = {
    folder: "",              // the working folder in the program's file system
    writer: true,            // this tab stores the folder; false while another tab does
    again: false,            // files changed while a store was in flight
    failure: "",             // the last store's failure, shown until a store succeeds
    onChange: () => {},      // the folder's files or this tab's role changed
    onNotice: () => {},      // (text): a message for the page and its status line
  };
  let database = null;
  let retryTimer = 0;
  let inFlight = 0;          // transactions of the last store not yet answered
  // name -> { node, timestamp, size, stamp }: each file as it was last stored or loaded,
  // with the stamp of its record, so that changes and another tab's stores can be told.
  const known = new Map();

  function Request(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Resolves to the database, or rejects when the browser refuses it or does not answer.
  function OpenDatabase() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no answer")), kAnswerMs);
      let request;
      try {
        request = indexedDB.open(databaseName, 1);
      } catch (error) {
        clearTimeout(timer);
        return reject(error);
      }
      request.onupgradeneeded = () => request.result.createObjectStore(kFiles);
      request.onsuccess = () => { clearTimeout(timer); resolve(request.result); };
      request.onerror = () => { clearTimeout(timer); reject(request.error); };
    });
  }

  // The stored records: Map name -> { data, stamp }.
  async function ReadStored() {
    const store = database.transaction(kFiles).objectStore(kFiles);
    const [names, records] = await Promise.all([Request(store.getAllKeys()),
                                                Request(store.getAll())]);
    return new Map(names.map((name, i) => [name, records[i]]));
  }

  function FolderNodes() {
    return FS.lookupPath(storage.folder).node.contents;  // MEMFS: name -> node
  }

  // Temporary files of a save in progress start with a full stop and are never stored.
  const Kept = (name, node) => !name.startsWith(".") && FS.isFile(node.mode);

  // A file as it is now; one written in this very millisecond may be written again in
  // it unseen, so it counts as changed at the next store.
  function Snapshot(node, stamp) {
    const timestamp = node.timestamp === Date.now() ? -1 : node.timestamp;
    return { node, timestamp, size: node.usedBytes, stamp };
  }

  const Changed = (name, node) => {
    const was = known.get(name);
    return !was || was.node !== node || was.timestamp !== node.timestamp ||
           was.size !== node.usedBytes;
  };

  // A stored file put into the folder, dated just before now so that a write of the
  // program, even in this millisecond, is told from it.
  // A copy of a file's bytes (an empty file has no contents).
  const Bytes = (node) => (node.contents
    ? Uint8Array.from(node.contents.subarray(0, node.usedBytes)) : new Uint8Array(0));

  function WriteFile(name, record) {
    FS.writeFile(storage.folder + "/" + name, record.data);
    const node = FolderNodes()[name];
    node.timestamp = Date.now() - 1;
    known.set(name, Snapshot(node, record.stamp));
  }

  function Describe(error) {
    if (error?.name === "QuotaExceededError") return "not stored: browser storage full";
    return "not stored: browser storage failed (" + (error?.name || error?.message || error) + ")";
  }

  function Fail(text) {
    storage.failure = text;
    storage.onNotice(text);
  }

  // Brings the stored files into the folder, at the page's start before the program
  // runs, and whenever this tab becomes the writer: a stored file this tab has not
  // changed since it last saw it replaces its copy, one it has changed stays as it is
  // (and is stored next), and a file another tab deleted goes unless it changed here.
  async function Merge() {
    const stored = await ReadStored();
    const nodes = FolderNodes();
    for (const [name, record] of stored) {
      const node = nodes[name];
      const unchangedThere = known.get(name)?.stamp === record.stamp;
      if (node ? Changed(name, node) || unchangedThere : unchangedThere) continue;
      WriteFile(name, record);
    }
    for (const name of [...known.keys()]) {
      if (stored.has(name)) continue;
      const node = nodes[name];
      if (node && !Changed(name, node)) FS.unlink(storage.folder + "/" + name);
      known.delete(name);
    }
  }

  // The folder's files, sorted.
  storage.names = () => {
    const nodes = FolderNodes();
    return Object.keys(nodes).filter((name) => Kept(name, nodes[name])).sort();
  };

  // Stores what changed since the last store, in the background; never waited on.
  // Returns whether anything changed since.
  storage.store = () => {
    if (inFlight > 0) {
      storage.again = true;
      return true;
    }
    const nodes = FolderNodes();
    const puts = [];
    for (const name in nodes) {
      if (Kept(name, nodes[name]) && Changed(name, nodes[name])) puts.push(name);
    }
    const gone = [...known.keys()].filter((name) => !(name in nodes));
    if (puts.length === 0 && gone.length === 0) return false;
    if (!storage.writer) {
      if (!storage.failure) Fail("not stored: another tab of this page keeps these files");
      return true;
    }
    if (!database) return true;
    // A transaction a file, so that one too large for the storage keeps no other out.
    let failed = null;
    const Settle = () => {
      if (--inFlight > 0) return;
      if (failed) {
        Fail(Describe(failed));
        clearTimeout(retryTimer);
        retryTimer = setTimeout(storage.store, kRetryMs);
      } else if (storage.failure) {
        storage.failure = "";
        storage.onNotice("stored again: every file is in the browser's storage");
      }
      storage.onChange();
      if (storage.again) {
        storage.again = false;
        storage.store();
      }
    };
    const Send = (write, stored) => {
      let transaction;
      try {
        transaction = database.transaction(kFiles, "readwrite");
        write(transaction.objectStore(kFiles));
      } catch (error) {
        failed = failed || error;
        return;
      }
      ++inFlight;
      const timer = setTimeout(() => transaction.abort(), kAnswerMs);
      transaction.oncomplete = () => {
        clearTimeout(timer);
        stored();
        Settle();
      };
      transaction.onabort = () => {
        clearTimeout(timer);
        failed = failed || transaction.error || new Error("no answer");
        Settle();
      };
    };
    ++inFlight;  // held until every transaction is sent
    for (const name of puts) {
      const node = nodes[name];
      const snapshot = Snapshot(node, Math.random().toString(36).slice(2) + Date.now().toString(36));
      // The record holds a copy: the program may write the file again meanwhile.
      const record = { data: Bytes(node), stamp: snapshot.stamp };
      Send((store) => store.put(record, name), () => known.set(name, snapshot));
    }
    if (gone.length > 0) {
      Send((store) => gone.forEach((name) => store.delete(name)),
           () => gone.forEach((name) => known.delete(name)));
    }
    Settle();
    return true;
  };

  // This tab writes the folder from now on.
  async function BecomeWriter() {
    try {
      if (database) await Merge();
    } catch (error) {
      Fail(Describe(error));
    }
    storage.writer = true;
    storage.onChange();
    storage.store();
  }

  function BecomeReader() {
    storage.writer = false;
    storage.onChange();
  }

  // Holds the folder's lock until the tab closes or another tab takes it over, after
  // which this tab reads and waits to write again.
  function HoldLock(options, granted, refused) {
    navigator.locks.request(lockName, options, (lock) => {
      if (!lock) return refused();
      granted();
      return new Promise(() => {});
    }).catch(() => {
      BecomeReader();
      WaitForLock();
    });
  }

  // A reader becomes the writer when the writing tab closes.
  function WaitForLock() {
    HoldLock({}, BecomeWriter, () => {});
  }

  // Another tab writes the folder: this one takes it over and that one only reads.
  storage.takeOver = () => {
    if (navigator.locks) HoldLock({ steal: true }, BecomeWriter, () => {});
  };

  // Mounts the folder and fills it with the stored files; resolves when the program may
  // start, whatever the storage does.
  storage.load = async (folder) => {
    storage.folder = folder;
    FS.mkdirTree(folder);
    try {
      database = await OpenDatabase();
      await Merge();
    } catch (error) {
      database = null;
      Fail(Describe(error));
    }
    if (!navigator.locks) return;
    await new Promise((resolve) => HoldLock({ ifAvailable: true }, resolve, () => {
      storage.writer = false;
      resolve();
      WaitForLock();
    }));
  };

  // A folder that is not kept (a lab's): made empty, never loaded nor stored.
  storage.unkept = (folder) => {
    storage.folder = folder;
    FS.mkdirTree(folder);
  };

  // Empties the stored folder; the page then starts again with the first files.
  storage.reset = async () => {
    if (database) {
      const transaction = database.transaction(kFiles, "readwrite");
      transaction.objectStore(kFiles).clear();
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onabort = () => reject(transaction.error);
      });
    }
    known.clear();
  };

  return storage;
})();
