// Handing in a session: the program keeps every key of the session as a key script,
// written as the window's --record writes one (pointer events as their tokens), and
// hands it to the page at each wait. "Download session" saves it; played by
// `bandscope --headless --keys FILE` in a folder with the same files it ends on the same
// screen. "Copy link" makes it a #keys= link, when the link is short enough to pass on.
"use strict";

(() => {
  const page = window.bandscopePage;
  // Longer links are cut by mail programs and chat tools; a file is the way then.
  const kMaxLinkLength = 8000;

  page.sessionKeys = "";
  page.session = (text) => {
    page.sessionKeys = text;
  };

  function ToBase64Url(text) {
    const bytes = new TextEncoder().encode(text);
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  // The page's address with the session as #keys=; a lab's link keeps its ?lab=, so that
  // the lab's files are fetched again and the keys from the link played on them.
  function SessionLink() {
    const url = new URL(location.pathname, location.origin);
    const lab = new URLSearchParams(location.search).get("lab");
    if (lab !== null) url.searchParams.set("lab", lab);
    url.hash = "keys=" + ToBase64Url(page.sessionKeys);
    return url.href;
  }

  const section = document.createElement("section");
  section.id = "hand-in";
  section.setAttribute("aria-labelledby", "hand-in-title");
  section.innerHTML = `<h2 id="hand-in-title">Hand in</h2>
    <button id="download-session" type="button">Download session</button>
    <button id="copy-link" type="button">Copy link</button>
    <label id="session-link-label" hidden>The link:
      <input id="session-link" type="text" readonly></label>`;
  const files = [...document.querySelectorAll("#panel h2")].find((h) => h.textContent === "Files");
  document.getElementById("panel").insertBefore(section, files || null);

  document.getElementById("download-session").addEventListener("click", () => {
    DownloadBlob(new Blob([page.sessionKeys], { type: "text/plain" }), "session.keys");
  });

  document.getElementById("copy-link").addEventListener("click", async () => {
    const link = SessionLink();
    const label = document.getElementById("session-link-label");
    if (link.length > kMaxLinkLength) {
      label.hidden = true;
      page.status(`the session is too long for a link (${link.length} characters, at most ` +
                  `${kMaxLinkLength}): hand it in with "Download session"`);
      return;
    }
    const field = document.getElementById("session-link");
    field.value = link;
    label.hidden = false;
    try {
      await navigator.clipboard.writeText(link);
      page.status("the session's link is on the clipboard");
    } catch {
      // The browser keeps its clipboard to itself here: the link is shown to copy.
      field.select();
      page.status("the browser refused the clipboard: copy the link shown below the button");
    }
  });
})();
