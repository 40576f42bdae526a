// Page scripts that write and read back what a profile keeps for a page: a localStorage value, a
// cookie and an IndexedDB record, all under the name "kept".
const openDatabase = `new Promise((resolve, reject) => {
  const open = indexedDB.open('kept', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('records');
  open.onsuccess = () => resolve(open.result);
  open.onerror = () => reject(open.error);
})`;

// Resolves with true once all three hold `value` (the record's transaction has committed).
export const writeKept = (value) => `(async () => {
  localStorage.setItem('kept', '${value}');
  document.cookie = 'kept=${value}; max-age=86400; path=/';
  const db = await ${openDatabase};
  await new Promise((resolve, reject) => {
    const tx = db.transaction('records', 'readwrite');
    tx.objectStore('records').put('${value}', 'kept');
    tx.oncomplete = resolve;
    tx.onabort = () => reject(tx.error);
  });
  db.close();
  return true;
})()`;

// Resolves with { storage, cookie, record }: null, '' and null where nothing is kept.
export const readKept = `(async () => {
  const db = await ${openDatabase};
  const record = await new Promise((resolve, reject) => {
    const get = db.transaction('records').objectStore('records').get('kept');
    get.onsuccess = () => resolve(get.result ?? null);
    get.onerror = () => reject(get.error);
  });
  db.close();
  return { storage: localStorage.getItem('kept'), cookie: document.cookie, record };
})()`;

// What readKept gives after writeKept(value).
export const keptAs = (value) => ({ storage: value, cookie: `kept=${value}`, record: value });
