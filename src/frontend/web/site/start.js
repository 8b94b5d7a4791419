// When the program cannot start or stops: the page says why and what to do, instead of
// staying at "Loading bandscope..." or a screen that no longer answers. A program that
// stopped (an abort, an exception) can be started again; the folder's files are stored
// first and come back with it.
"use strict";

const bandscopeStart = (() => {
  const status = document.getElementById("status");
  const restart = document.getElementById("restart");
  const start = { running: false, over: false };
  const Trap = (error) => typeof WebAssembly === "object" && error instanceof WebAssembly.RuntimeError;

  function Say(text, offerRestart) {
    start.over = true;
    status.textContent = text;
    status.classList.add("stopped");
    restart.hidden = !offerRestart;
  }

  function CannotStart(reason) {
    if (location.protocol === "file:") {
      return Say("bandscope cannot start from a file opened in the browser, which may not " +
                 "fetch its program: serve the folder with a web server (scripts/web.sh " +
                 "--serve, or any static host) and open its http:// address.", false);
    }
    Say(`bandscope cannot start: ${reason}. Every file of the site must be there ` +
        "(bandscope-core.js, bandscope-core.wasm and bandscope-core.data beside " +
        "index.html); load the page again once they are.", true);
  }

  // The program stopped or could not start; the reason as the runtime gives it.
  start.failed = (what) => {
    if (start.over) return;
    const reason = String(what?.message ?? what ?? "unknown").replace(/\s+/g, " ").trim();
    if (!start.running) return CannotStart(reason);
    bandscopeStorage.store();
    Say(`The program stopped (${reason}). Your files are kept: restart it to go on.`, true);
  };

  if (typeof WebAssembly !== "object") {
    Say("bandscope cannot start: this browser runs no WebAssembly, or it is turned off. " +
        "Use a current Chrome, Edge, Firefox or Safari, with WebAssembly allowed.", false);
  }
  // A file of the site that does not load (a script missing, say) says so at once; so
  // does any error before the program runs, and a trap of the program afterwards.
  window.addEventListener("error", (event) => {
    if (event.target instanceof HTMLScriptElement) {
      start.failed(`${event.target.getAttribute("src")} did not load`);
    } else if (!start.running || Trap(event.error)) {
      start.failed(event.error ?? event.message);
    }
  }, true);
  window.addEventListener("unhandledrejection", (event) => {
    if (!start.running || Trap(event.reason)) start.failed(event.reason);
  });
  restart.addEventListener("click", () => location.reload());
  return start;
})();
