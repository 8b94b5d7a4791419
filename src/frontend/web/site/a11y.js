// The screen for a screen reader: a live region holding the screen's text as 25 rows
// (the text of a snapshot's .txt), each row changed only when its text changes, so that
// a screen reader reads out the rows that changed; and the words the program gives for
// what a graphics screen draws beyond its text (the histogram's statistics and cursor,
// the stretches' lines, the read-outs, a selection's corners, a transect's end points).
// F6 on the screen gives the focus to the panel, since every other key is the program's.
"use strict";

(() => {
  const page = window.bandscopePage;
  const kRows = 25;

  const region = document.createElement("section");
  region.id = "screen-reader";
  region.className = "visually-hidden";
  region.setAttribute("aria-label", "the screen as text");
  region.innerHTML = `<div id="screen-text" aria-live="polite" aria-atomic="false"></div>
    <p id="screen-description" aria-live="polite"></p>`;
  document.getElementById("screen-area").append(region);
  const rows = [];
  for (let i = 0; i < kRows; ++i) {
    const row = document.createElement("div");
    rows.push(row);
    document.getElementById("screen-text").append(row);
  }

  page.screenText = (text, description) => {
    text.split("\n").slice(0, kRows).forEach((line, i) => {
      if (rows[i].textContent !== line) rows[i].textContent = line;
    });
    const words = document.getElementById("screen-description");
    if (words.textContent !== description) words.textContent = description;
  };

  // Ahead of the page's own key handling, which gives the screen's keys to the program.
  window.addEventListener("keydown", (event) => {
    if (event.target.id !== "screen" || event.code !== "F6") return;
    if (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    document.querySelector("#panel button, #panel input")?.focus();
  }, true);
})();
