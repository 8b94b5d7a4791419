// The key bar under the screen, for touch screens (and on a desktop when asked): the
// keys every screen needs (Esc, Enter, Space, Backspace, H, Y, N, the arrows and the
// three locks) as buttons, and at a text prompt the device's keyboard, whose characters
// become the keys of a US keyboard that type them.
"use strict";

const bandscopeKeyBar = (() => {
  const bar = document.getElementById("keybar");
  const shown = document.getElementById("show-keybar");
  const typing = document.getElementById("typing");
  const typeButton = document.getElementById("type");
  const screen = document.getElementById("screen");
  const touch = navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;

  // The key of a US keyboard typing each character: [code, with Shift].
  const kUsKeys = new Map();
  for (let i = 0; i < 26; ++i) {
    const letter = String.fromCharCode(97 + i);
    kUsKeys.set(letter, [`Key${letter.toUpperCase()}`, false]);
    kUsKeys.set(letter.toUpperCase(), [`Key${letter.toUpperCase()}`, true]);
  }
  const kRows = [["`~", "Backquote"], ["-_", "Minus"], ["=+", "Equal"], ["[{", "BracketLeft"],
                 ["]}", "BracketRight"], ["\\|", "Backslash"], [";:", "Semicolon"],
                 ["'\"", "Quote"], [",<", "Comma"], [".>", "Period"], ["/?", "Slash"],
                 ["0)", "Digit0"], ["1!", "Digit1"], ["2@", "Digit2"], ["3#", "Digit3"],
                 ["4$", "Digit4"], ["5%", "Digit5"], ["6^", "Digit6"], ["7&", "Digit7"],
                 ["8*", "Digit8"], ["9(", "Digit9"]];
  for (const [pair, code] of kRows) {
    kUsKeys.set(pair[0], [code, false]);
    kUsKeys.set(pair[1], [code, true]);
  }
  kUsKeys.set(" ", ["Space", false]);

  function Show(on) {
    bar.hidden = !on;
    shown.checked = on;
    bandscopeLayout.fit();
  }

  // A button presses its key without taking the focus from the screen or the typing.
  for (const button of bar.querySelectorAll("button[data-code]")) {
    button.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => {
      const { code, key } = button.dataset;
      if (button.dataset.lock) return bandscopePage.switchLock(button.dataset.lock);
      bandscopePage.pressKey({ code, key: key || code, shiftKey: false, ctrlKey: false,
                               altKey: false });
    });
  }

  // The device keyboard: what it types becomes keys; its Enter and Backspace too.
  typing.addEventListener("beforeinput", (event) => {
    event.preventDefault();
    const press = (code, key, shiftKey = false) =>
      bandscopePage.pressKey({ code, key, shiftKey, ctrlKey: false, altKey: false });
    if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      return press("Enter", "Enter");
    }
    if (event.inputType.startsWith("deleteContent")) return press("Backspace", "Backspace");
    keyBar.type(event.data || "");
  });
  typing.addEventListener("keydown", (event) => {
    if (event.key === "Enter" || event.key === "Escape" || event.key === "Backspace") {
      event.preventDefault();
      bandscopePage.pressKey(event);
    }
  });
  typeButton.addEventListener("pointerdown", (event) => event.preventDefault());
  typeButton.addEventListener("click", () => typing.focus());

  // At a text prompt on a touch screen the device keyboard opens (where the browser lets
  // a page open it) and the button "type" opens it in any case; elsewhere it closes.
  const keyBar = {
    // Types text as the keys of a US keyboard that type it; a character no US key types
    // goes in on the backquote key, with its own character.
    type(text) {
      for (const character of text) {
        const [code, shiftKey] = kUsKeys.get(character) || ["Backquote", false];
        bandscopePage.pressKey({ code, key: character, shiftKey, ctrlKey: false, altKey: false });
      }
    },
    textPrompt(on) {
      typeButton.hidden = !on;
      if (!on && document.activeElement === typing) screen.focus();
      if (on && touch && !bar.hidden) typing.focus();
    },
  };

  shown.addEventListener("change", () => Show(shown.checked));
  Show(touch);
  return keyBar;
})();
