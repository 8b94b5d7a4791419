// Labs by link: `index.html?lab=PATH` names a lab file (JSON: a title, files fetched into
// the folder, a key script, optional captions) and `#keys=TEXT` a key script in base64url.
// Either starts the program in a fresh folder (the samples and the lab's files, not the
// stored folder), so that a lab plays the same for every student and Back, which loads
// the page again at the step before, reaches exactly the screen a fresh play does. A step
// is the keys from one comment of the script up to the next, the comment its caption.
"use strict";

(() => {
  const page = window.bandscopePage;
  // The names a file fetched or unpacked into the folder may have: no folders, nothing
  // hidden, no blanks (the program counts a name up to its first blank).
  page.isFolderFileName = (name) =>
    typeof name === "string" && /^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,63}$/.test(name);
  // A lab is a small text; its files are images, LUTs and palettes of a few MB.
  const kMaxLabBytes = 1024 * 1024;
  const kMaxFileBytes = 64 * 1024 * 1024;

  const query = new URLSearchParams(location.search);
  const labPath = query.get("lab");
  const linkKeys = new URLSearchParams(location.hash.slice(1)).get("keys");
  if (labPath === null && linkKeys === null) return;

  page.freshFolder = true;
  const lab = { state: "loading", title: "", steps: [], played: 0, error: "" };
  page.lab = lab;

  // --- Reading a lab -----------------------------------------------------------------

  // Text from base64url (RFC 4648, padding optional) as UTF-8.
  function FromBase64Url(text) {
    const base64 = text.replace(/-/g, "+").replace(/_/g, "/");
    const binary = atob(base64 + "=".repeat((4 - (base64.length % 4)) % 4));
    return new TextDecoder("utf-8", { fatal: true })
      .decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
  }

  // The script cut into steps at its comments (<# text>); keys before the first comment
  // are a step without caption. Cuts fall between tokens, so each step is a script.
  function SplitSteps(script) {
    const steps = [];
    let step = { caption: "", keys: "" };
    const close = () => {
      if (step.caption !== "" || step.keys.trim() !== "") steps.push(step);
    };
    for (let i = 0; i < script.length;) {
      if (script[i] !== "<") {
        step.keys += script[i++];
        continue;
      }
      const end = script.indexOf(">", i);
      const token = end < 0 ? script.slice(i) : script.slice(i, end + 1);
      i += token.length;
      if (token.startsWith("<#")) {
        close();
        step = { caption: token.slice(2, -1).trim(), keys: "" };
      }
      step.keys += token;
    }
    close();
    return steps;
  }

  async function Fetch(url, what, limit) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`cannot fetch ${what} (${url}): ${error.message}`);
    }
    if (!response.ok) {
      throw new Error(`cannot fetch ${what} (${url}): HTTP ${response.status} ${response.statusText}`.trim());
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > limit) throw new Error(`${what} is larger than ${limit} bytes`);
    return bytes;
  }

  // The lab file's fields, checked: a lab that does not say what it means is refused
  // whole rather than played in part.
  function CheckLab(value) {
    if (typeof value !== "object" || value === null || Array.isArray(value)) {
      throw new Error("it is not a JSON object");
    }
    const { title = "", files = [], keys, captions = [] } = value;
    if (typeof title !== "string") throw new Error('"title" is not a string');
    const script = Array.isArray(keys) && keys.every((line) => typeof line === "string")
      ? keys.join("\n") : keys;
    if (typeof script !== "string") {
      throw new Error('"keys" is not a key script (a string, or a list of strings)');
    }
    if (!Array.isArray(captions) || !captions.every((c) => typeof c === "string")) {
      throw new Error('"captions" is not a list of strings');
    }
    if (!Array.isArray(files)) throw new Error('"files" is not a list');
    const wanted = files.map((file, i) => {
      const entry = typeof file === "string" ? { url: file } : file;
      if (typeof entry?.url !== "string") throw new Error(`files[${i}] has no "url"`);
      const name = entry.name ?? entry.url.split("/").pop();
      if (!page.isFolderFileName(name)) {
        throw new Error(`files[${i}]: "${name}" is not a file name for the folder`);
      }
      return { url: entry.url, name };
    });
    return { title, script, captions, files: wanted };
  }

  async function ReadLab() {
    if (labPath === null) return { title: "A session from a link", script: "", captions: [], files: [] };
    const labUrl = new URL(labPath, location.href);
    const bytes = await Fetch(labUrl, `the lab ${labPath}`, kMaxLabBytes);
    let checked;
    try {
      checked = CheckLab(JSON.parse(new TextDecoder().decode(bytes)));
    } catch (error) {
      throw new Error(`the lab ${labPath} does not parse: ${error.message}`);
    }
    for (const file of checked.files) {
      file.bytes = await Fetch(new URL(file.url, labUrl), `the lab's file ${file.name}`,
                               kMaxFileBytes);
    }
    return checked;
  }

  async function Load() {
    const read = await ReadLab();
    let script = read.script;
    if (linkKeys !== null) {
      try {
        script = FromBase64Url(linkKeys);
      } catch {
        throw new Error("the link's keys (#keys=) are not base64url text");
      }
    }
    // The lab's files go in before the program copies the samples, which never replace them.
    for (const file of read.files) FS.writeFile(kWorkFolder + "/" + file.name, file.bytes);
    lab.title = read.title;
    lab.steps = SplitSteps(script).map((step, i) => ({
      keys: step.keys, caption: read.captions[i] ?? step.caption,
    }));
  }

  // --- The lab panel -----------------------------------------------------------------

  const panel = document.createElement("section");
  panel.id = "lab";
  panel.setAttribute("aria-labelledby", "lab-title");
  panel.innerHTML = `<h2 id="lab-title">Lab</h2>
    <p id="lab-step" aria-live="polite"></p>
    <button id="lab-back" type="button" disabled>Back (B)</button>
    <button id="lab-next" type="button" disabled>Next (N)</button>
    <p id="lab-error" role="alert" hidden></p>`;
  document.getElementById("panel").prepend(panel);
  const $ = (id) => document.getElementById(id);

  function Show() {
    $("lab-title").textContent = lab.title || "Lab";
    const count = lab.steps.length;
    const caption = (i) => lab.steps[i].caption || `step ${i + 1}`;
    $("lab-step").textContent = lab.state === "loading" ? "Loading the lab..."
      : lab.state === "failed" ? ""
      : lab.played === 0 ? `At the start of ${count} steps; next: ${caption(0)}`
      : `Step ${lab.played} of ${count}: ${caption(lab.played - 1)}`;
    $("lab-back").disabled = lab.state !== "ready" || lab.played === 0;
    $("lab-next").disabled = lab.state !== "ready" || lab.played === count;
    $("lab-error").hidden = lab.error === "";
    $("lab-error").textContent = lab.error;
  }

  async function PlayTo(step) {
    lab.state = "playing";
    Show();
    const keys = lab.steps.slice(lab.played, step).map((s) => s.keys).join("");
    if (keys !== "") await page.runScript(keys);
    lab.played = step;
    lab.state = "ready";
    Show();
  }

  function Next() {
    if (lab.state === "ready" && lab.played < lab.steps.length) PlayTo(lab.played + 1);
  }

  // The program cannot be wound back, but it plays the same keys the same way: the page
  // loads again and plays from the start to the step before.
  function Back() {
    if (lab.state !== "ready" || lab.played === 0) return;
    const url = new URL(location.href);
    url.searchParams.set("step", String(lab.played - 1));
    lab.state = "loading";
    location.replace(url);
  }

  $("lab-next").addEventListener("click", Next);
  $("lab-back").addEventListener("click", Back);
  // N and B step through the lab wherever the keys are not the program's or typed text.
  document.addEventListener("keydown", (event) => {
    const target = event.target;
    if (target.id === "screen" || target.isContentEditable ||
        ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName)) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === "n" || event.key === "N") Next();
    if (event.key === "b" || event.key === "B") Back();
  });

  Show();
  Module.preRun.push(() => {
    addRunDependency("lab");
    Load().then(() => {
      const step = Number.parseInt(query.get("step") ?? "", 10);
      const target = Number.isNaN(step) ? lab.steps.length
                                        : Math.min(lab.steps.length, Math.max(0, step));
      // Handed over now, the keys play at the program's first wait, before any typed.
      PlayTo(target);
    }, (error) => {
      lab.state = "failed";
      lab.error = error.message;
      Show();
      // Said once the program runs, after the status line is cleared for it.
      (Module.postRun = Module.postRun || []).push(() => page.status(lab.error));
    }).finally(() => removeRunDependency("lab"));
  });
})();
