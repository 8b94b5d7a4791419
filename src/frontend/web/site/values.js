// "Copy values" and "Download CSV": the numbers of the screen that waits (the
// histogram's counts, a transect's greys, a read-out's pixel), as the window's Ctrl+C
// copies them. The page asks the core at its next wait; the core hands the table back
// through `bandscopePage.values`, and the page copies it as tab-separated text or saves
// it as NAME.csv, named after the table, and says in its status what it did.
"use strict";

(() => {
  const page = window.bandscopePage;
  const wanted = [];  // "copy" or "csv" for each request the core has not answered yet

  function Ask(what) {
    wanted.push(what);
    Post({ kind: kEventValues });
  }
  document.getElementById("copy-values").addEventListener("click", () => Ask("copy"));
  document.getElementById("values-csv").addEventListener("click", () => Ask("csv"));

  // name: the table's, empty on a screen without numbers; notice: what a copy says.
  page.values = async (name, rows, tsv, csv, notice) => {
    const what = wanted.shift();
    if (what === "csv") {
      if (!name) {
        page.status("no values on this screen, nothing downloaded");
        return;
      }
      DownloadBlob(new Blob([csv], { type: "text/csv" }), name + ".csv");
      page.status(`downloaded ${name}.csv with ${rows} ${rows === 1 ? "row" : "rows"}`);
      return;
    }
    if (!name) {
      page.status(notice);
      return;
    }
    try {
      await navigator.clipboard.writeText(tsv);
      page.status(notice);
    } catch (error) {
      page.status("the browser refused the clipboard (" + (error?.name || error) +
                  "): use \"Download CSV\"");
    }
  };
})();
