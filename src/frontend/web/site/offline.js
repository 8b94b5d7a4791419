// The page offline: its service worker (service-worker.js, made by the build) keeps the
// site's files, so that after one visit the page starts without a network.
"use strict";

if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js").catch((error) => {
      // Without it the page works as before, only not offline.
      console.warn("bandscope: no service worker: " + error.message);
    });
  });
}
