// The page around bandscope's WebAssembly core: the screen canvas (layout.js scales
// it), the keyboard, the mouse and touch, the lock toggles, the bell, and the files
// panel. The core calls
// the functions of `bandscopePage` (all calls go from the core to the page, so the core
// can wait for a key as it does natively); the page answers through the pending event
// the core waits on.
"use strict";

const kWidth = 640;
const kHeight = 350;
const kWorkFolder = "/home/web_user/bandscope";
// Event kinds the core's wait returns (low byte); the byte above holds the modifiers.
const kEventKey = 1, kEventScript = 2, kEventTick = 3, kEventPicture = 4, kEventPrintout = 5;
const kEventPointer = 6, kEventValues = 7;
// Pointer event kinds as the core numbers them (pointer/pointer_event.h).
const kClick = 0, kRightClick = 1, kDrag = 2, kWheel = 3;
// A two-finger scroll of this many screen rows is one wheel step: one text row.
const kRowsPerWheelStep = 14;
const kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8, kNum = 16, kScroll = 32;

const screen = document.getElementById("screen");
const context = screen.getContext("2d");
const frame = context.createImageData(kWidth, kHeight);

const page = {
  toggles: { caps: false, num: false, scroll: false },
  events: [],        // keys and requests the core has not taken yet
  waiting: null,     // the resolver of the core's wait, while it waits
  waitTimer: 0,
  script: "",        // a key script handed to the core at its next wait
  pictures: [],      // decoded pictures waiting to be imported (upload.js)
  shots: {},         // name -> ImageData, taken where a script asks for a snapshot
  idle: false,       // the core waits and has nothing to do
  onIdle: null,      // called when the core next waits with nothing to do
  firstIdleAt: 0,    // ms from navigation start to the title screen's wait (bench/web)
};
window.bandscopePage = page;

function ShowToggles() {
  for (const name of ["caps", "num", "scroll"]) {
    document.getElementById(name).classList.toggle("on", page.toggles[name]);
    const button = document.querySelector(`#keybar [data-lock="${name}"]`);
    button.classList.toggle("on", page.toggles[name]);
    button.setAttribute("aria-pressed", String(page.toggles[name]));
  }
}

function Post(event) {
  page.events.push(event);
  Wake();
}

// Hands the next event to the core if it is waiting.
function Wake() {
  if (!page.waiting || page.events.length === 0) return;
  const resolve = page.waiting;
  page.waiting = null;
  page.idle = false;
  clearTimeout(page.waitTimer);
  resolve(page.events.shift());
}

// A key pressed, on the keyboard or on the key bar: { code, key, shiftKey, ctrlKey,
// altKey } as a KeyboardEvent has them.
page.pressKey = (event) => {
  const lock = { CapsLock: "caps", NumLock: "num", ScrollLock: "scroll" }[event.code];
  if (lock) return page.switchLock(lock);
  const modifiers = (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) |
                    (event.altKey ? kAlt : 0) | Modifiers();
  // The character the user's layout typed, when the key typed exactly one.
  const typed = [...event.key].length === 1 ? event.key.codePointAt(0) : 0;
  Post({ kind: kEventKey, code: event.code, typed, modifiers });
};

page.switchLock = (lock) => {
  page.toggles[lock] = !page.toggles[lock];
  ShowToggles();
};

// Every key goes to the program while the screen has the focus, so that keys the browser
// would act on itself (Backspace, F1, Ctrl with an arrow) stay inside the page.
screen.addEventListener("keydown", (event) => {
  event.preventDefault();
  if (event.code === "F12") return Screenshot();
  page.pressKey(event);
});
screen.addEventListener("keyup", (event) => event.preventDefault());

// Undo and Redo as Ctrl+Z and Ctrl+Y pressed on the screen: the core acts on them at the
// main menu only, and the screen keeps the focus for the keys that follow.
for (const [id, code, letter] of [["undo", "KeyZ", "z"], ["redo", "KeyY", "y"]]) {
  document.getElementById(id).addEventListener("click", () => {
    Post({ kind: kEventKey, code, typed: letter.codePointAt(0), modifiers: kCtrl | Modifiers() });
    screen.focus();
  });
}

function Modifiers() {
  return (page.toggles.caps ? kCaps : 0) | (page.toggles.num ? kNum : 0) |
         (page.toggles.scroll ? kScroll : 0);
}

function PostPointer(pointer) {
  Post({ kind: kEventPointer, pointer, modifiers: Modifiers() });
}

// The screen point (640 x 350) under a point of the browser's window, clamped onto it.
function ScreenPointOf(event) {
  const box = screen.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * kWidth / box.width);
  const y = Math.floor((event.clientY - box.top) * kHeight / box.height);
  return { x: Math.min(kWidth - 1, Math.max(0, x)), y: Math.min(kHeight - 1, Math.max(0, y)) };
}

// The mouse and a finger alike: a press and release in place is a click, with a move
// between them a drag that the screen follows while it is held; the right button is a
// right click. Two fingers on the screen scroll as the wheel does.
const pointers = new Map();  // pointerId -> its last screen point, while down
let press = null;            // the click or drag in progress: { id, x, y, last }
let scrolled = 0;            // screen rows two fingers moved, not yet a wheel step
screen.addEventListener("pointerdown", (event) => {
  screen.focus();
  event.preventDefault();
  const at = ScreenPointOf(event);
  if (event.button === 2) return PostPointer({ kind: kRightClick, x: at.x, y: at.y });
  if (event.button !== 0) return;
  screen.setPointerCapture(event.pointerId);
  pointers.set(event.pointerId, at);
  // A second finger makes the gesture a scroll: the first one's press is dropped.
  press = pointers.size === 1 ? { id: event.pointerId, x: at.x, y: at.y, last: at } : null;
  scrolled = 0;
});
screen.addEventListener("pointermove", (event) => {
  if (!pointers.has(event.pointerId)) return;
  const at = ScreenPointOf(event);
  const before = pointers.get(event.pointerId);
  pointers.set(event.pointerId, at);
  if (pointers.size === 2) {
    // Fingers moving up scroll the text on, as the wheel turned towards the user does.
    scrolled += (before.y - at.y) / 2;
    const steps = Math.trunc(scrolled / kRowsPerWheelStep);
    if (steps !== 0) {
      scrolled -= steps * kRowsPerWheelStep;
      PostPointer({ kind: kWheel, steps });
    }
    return;
  }
  if (!press || press.id !== event.pointerId) return;
  if (at.x === press.last.x && at.y === press.last.y) return;
  press.last = at;
  PostPointer({ kind: kDrag, x: press.x, y: press.y, toX: at.x, toY: at.y, held: true });
});
function EndPointer(event, cancelled) {
  if (!pointers.delete(event.pointerId)) return;
  if (!press || press.id !== event.pointerId) return;
  const at = cancelled ? press.last : ScreenPointOf(event);
  const moved = press.last.x !== press.x || press.last.y !== press.y ||
                at.x !== press.x || at.y !== press.y;
  PostPointer(moved ? { kind: kDrag, x: press.x, y: press.y, toX: at.x, toY: at.y }
                    : { kind: kClick, x: press.x, y: press.y });
  press = null;
}
screen.addEventListener("pointerup", (event) => EndPointer(event, false));
screen.addEventListener("pointercancel", (event) => EndPointer(event, true));
screen.addEventListener("contextmenu", (event) => event.preventDefault());
screen.addEventListener("wheel", (event) => {
  event.preventDefault();
  if (event.deltaY !== 0) PostPointer({ kind: kWheel, steps: Math.sign(event.deltaY) });
}, { passive: false });
window.addEventListener("load", () => screen.focus());
// After a button or a choice beside the screen, the keys go to the screen again (the key
// bar keeps the focus where it is, on the screen or on the device keyboard's field).
for (const area of document.querySelectorAll("#bar, #panel, #screen-area > p, #restart")) {
  area.addEventListener("click", (event) => {
    if (event.target.closest("button, input[type=checkbox]")) screen.focus();
  });
}

let audio = null;
function Ring() {
  const bell = document.getElementById("bell");
  bell.classList.add("ringing");
  screen.classList.add("flash");
  setTimeout(() => { bell.classList.remove("ringing"); screen.classList.remove("flash"); }, 150);
  try {
    audio = audio || new AudioContext();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = 800;
    gain.gain.value = 0.1;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  } catch (e) {
    // No audio here: the flash beside the screen is the bell.
  }
}

function DownloadBlob(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function Screenshot() {
  screen.toBlob((blob) => DownloadBlob(blob, "bandscope-screen.png"), "image/png");
}
document.getElementById("screenshot").addEventListener("click", Screenshot);

// The files of the working folder, each with its download and delete buttons; drawn
// again only when the names change, so that a key costs the same with many files.
let listed = null;
function ListFiles() {
  const names = bandscopeStorage.names();
  const key = names.join("/");
  if (key === listed) return;
  listed = key;
  const list = document.getElementById("files");
  list.replaceChildren();
  for (const name of names) {
    const item = document.createElement("li");
    const label = document.createElement("span");
    label.textContent = name;
    const download = document.createElement("button");
    download.textContent = "download";
    download.addEventListener("click", () => {
      DownloadBlob(new Blob([FS.readFile(kWorkFolder + "/" + name)]), name);
    });
    // Types the file's name (up to its full stop, as the program reads names) into the
    // prompt waiting for one.
    const load = document.createElement("button");
    load.textContent = "load";
    load.addEventListener("click", () => {
      if (page.textPrompt) {
        bandscopeKeyBar.type(name.replace(/\..*$/, ""));
      } else {
        page.status("choose a load first (\"Load image.\", say): load types the name at its prompt");
      }
    });
    const remove = document.createElement("button");
    remove.textContent = "delete";
    remove.addEventListener("click", () => {
      FS.unlink(kWorkFolder + "/" + name);
      Persist();
    });
    item.append(label, load, download, remove);
    list.append(item);
  }
}

// Keeps what changed in the browser's storage, in the background.
function Persist() {
  if (bandscopeStorage.store()) ListFiles();
}

function ShowFolderRole() {
  document.getElementById("folder-note").hidden = bandscopeStorage.writer;
  document.getElementById("reset").disabled = !bandscopeStorage.writer;
  ListFiles();
}
bandscopeStorage.onChange = ShowFolderRole;
bandscopeStorage.onNotice = (text) => {
  document.getElementById("storage-note").textContent = text;
  page.status(text);
};
document.getElementById("take-over").addEventListener("click", () => bandscopeStorage.takeOver());
document.getElementById("reset").addEventListener("click", async () => {
  if (!confirm("Delete every file of this page's folder, your saves and uploads too, " +
               "and start again with the first files?")) return;
  try {
    await bandscopeStorage.reset();
    location.reload();
  } catch (error) {
    page.status("the files could not be reset: " + (error?.name || error));
  }
});

document.getElementById("show-printout").addEventListener("click", () => {
  Post({ kind: kEventPrintout });
});
document.getElementById("printout-png").addEventListener("click", () => {
  document.getElementById("printout").toBlob((blob) => DownloadBlob(blob, "printout.png"),
                                             "image/png");
});

// --- Called by the core ----------------------------------------------------------

// The screen as 640 x 350 RGB bytes at ptr.
page.present = (ptr) => {
  const rgb = HEAPU8.subarray(ptr, ptr + kWidth * kHeight * 3);
  const rgba = frame.data;
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    rgba[j] = rgb[i];
    rgba[j + 1] = rgb[i + 1];
    rgba[j + 2] = rgb[i + 2];
    rgba[j + 3] = 255;
  }
  context.putImageData(frame, 0, 0);
  bandscopeLayout.draw();
};

// Waits for the next event; with blinkMs > 0 a tick comes after that long, so that the
// core can draw the next blink phase; textPrompt is true at a prompt for a line of text.
// Resolves to the event.
page.wait = (blinkMs, textPrompt) => new Promise((resolve) => {
  page.waiting = resolve;
  page.textPrompt = textPrompt;
  bandscopeKeyBar.textPrompt(textPrompt);
  if (page.events.length > 0) return Wake();
  page.idle = true;
  page.firstIdleAt = page.firstIdleAt || performance.now();
  if (page.onIdle) {
    const done = page.onIdle;
    page.onIdle = null;
    done();
  }
  if (blinkMs > 0) {
    page.waitTimer = setTimeout(() => {
      if (page.waiting === resolve) {
        page.waiting = null;
        resolve({ kind: kEventTick });
      }
    }, blinkMs);
  }
});

page.takeScript = () => {
  const script = page.script;
  page.script = "";
  return script;
};


page.bell = Ring;

page.setToggles = (caps, num, scroll) => {
  page.toggles = { caps: !!caps, num: !!num, scroll: !!scroll };
  ShowToggles();
};

page.status = (text) => {
  // Once the program stopped, the status line keeps saying so.
  if (!bandscopeStart.over) document.getElementById("status").textContent = text;
};

// The program's status line, in the title as the window has it.
page.title = (text) => {
  document.title = text ? "bandscope - " + text : "bandscope";
};

page.shot = (name) => {
  page.shots[name] = context.getImageData(0, 0, kWidth, kHeight);
};

page.filesChanged = Persist;

// The printout as a grey page: width x height bytes at ptr, 0 black, 255 white.
page.showPrintout = (ptr, width, height) => {
  const canvas = document.getElementById("printout");
  canvas.hidden = width === 0;
  document.getElementById("printout-png").hidden = width === 0;
  if (width === 0) return page.status("nothing printed yet: LPT1.PRN is empty");
  canvas.width = width;
  canvas.height = height;
  const image = canvas.getContext("2d").createImageData(width, height);
  const grey = HEAPU8.subarray(ptr, ptr + width * height);
  for (let i = 0; i < grey.length; ++i) {
    image.data[4 * i] = image.data[4 * i + 1] = image.data[4 * i + 2] = grey[i];
    image.data[4 * i + 3] = 255;
  }
  canvas.getContext("2d").putImageData(image, 0, 0);
};

// For tests and demos: plays a key script (the headless program's language) at the
// core's next wait; resolves when the core waits again with nothing left to play.
page.runScript = (text) => new Promise((resolve) => {
  page.script += text;
  // A script handed over while another plays resolves when both have played.
  const before = page.onIdle;
  page.onIdle = before ? () => { before(); resolve(); } : resolve;
  Post({ kind: kEventScript });
});

var Module = {
  canvas: screen,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  preRun: [() => {
    // A lab or a session link plays in a fresh folder (lab.js), not the stored one.
    if (page.freshFolder) {
      bandscopeStorage.unkept(kWorkFolder);
      return ShowFolderRole();
    }
    addRunDependency("stored-files");
    bandscopeStorage.load(kWorkFolder).then(() => {
      ShowFolderRole();
      removeRunDependency("stored-files");
    });
  }],
  onRuntimeInitialized: () => {
    bandscopeStart.running = true;
    page.status("");
  },
  // The program stopped (an abort) or could not start (its files did not load).
  onAbort: (what) => bandscopeStart.failed(what),
};
