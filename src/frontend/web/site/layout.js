// The page's layout: the files panel that folds away (folded on a narrow window until
// the user unfolds it), and the screen as large as the page leaves it, in its proportions and crisp.
// The program's 640 x 350 pixels stay on the canvas #screen, which takes the keys and
// the pointer; a scale of whole device pixels (devicePixelRatio) that fills at least
// 90 % of the room shows that canvas itself, pixel for pixel enlarged. Otherwise the
// canvas #view over it shows the screen enlarged by the next whole number, then reduced
// smoothly to the room: sharp at any size. "whole pixels only" keeps whole device pixels
// whenever one fits.
"use strict";

const bandscopeLayout = (() => {
  const kWidth = 640;
  const kHeight = 350;
  const kNarrowPx = 900;        // below this window width the panel starts folded
  const kWholeFillShare = 0.9;  // whole pixels are used when they fill this much
  const main = document.querySelector("main");
  const area = document.getElementById("screen-area");
  const box = document.getElementById("screen-box");
  const screen = document.getElementById("screen");
  const view = document.getElementById("view");
  const fold = document.getElementById("fold");
  const wholeOnly = document.getElementById("whole-pixels");
  const enlarged = document.createElement("canvas");

  const layout = {
    scale: 1,       // device pixels a screen pixel, as shown
    whole: true,    // shown in whole device pixels (the canvas #screen itself)
  };
  let drawPending = false;
  let foldChosen = false;  // the user folded or unfolded the panel: resizing keeps that

  function SetFolded(folded) {
    main.classList.toggle("folded", folded);
    fold.setAttribute("aria-expanded", String(!folded));
    Fit();
  }

  // The device pixels a screen pixel may take: the width of the screen area, the height
  // of the window less what lies above and below the screen.
  function Room() {
    const ratio = window.devicePixelRatio || 1;
    const top = box.getBoundingClientRect().top + window.scrollY;
    const below = area.getBoundingClientRect().bottom - box.getBoundingClientRect().bottom;
    const padding = parseFloat(getComputedStyle(main).paddingBottom) || 0;
    const height = window.innerHeight - top - below - padding;
    return Math.max(0, Math.min(area.clientWidth * ratio / kWidth, height * ratio / kHeight));
  }

  function Fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Room();
    const wholeScale = Math.floor(room);
    layout.whole = wholeScale >= 1 && (wholeOnly.checked || wholeScale >= room * kWholeFillShare);
    layout.scale = layout.whole ? wholeScale : room;
    const width = Math.max(1, Math.round(kWidth * layout.scale));
    const height = Math.max(1, Math.round(kHeight * layout.scale));
    box.style.width = screen.style.width = width / ratio + "px";
    box.style.height = screen.style.height = height / ratio + "px";
    view.hidden = layout.whole;
    if (!layout.whole && (view.width !== width || view.height !== height)) {
      view.width = width;
      view.height = height;
    }
    layout.draw();
  }

  // Shows the screen's canvas on #view, once a frame at most, when it is not shown itself.
  layout.draw = () => {
    if (layout.whole || drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => {
      drawPending = false;
      if (layout.whole) return;
      const factor = Math.max(1, Math.ceil(layout.scale));
      if (enlarged.width !== kWidth * factor) {
        enlarged.width = kWidth * factor;
        enlarged.height = kHeight * factor;
      }
      const big = enlarged.getContext("2d");
      big.imageSmoothingEnabled = false;
      big.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
      const shown = view.getContext("2d");
      shown.imageSmoothingEnabled = true;
      shown.imageSmoothingQuality = "high";
      shown.drawImage(enlarged, 0, 0, view.width, view.height);
    });
  };

  fold.addEventListener("click", () => {
    foldChosen = true;
    SetFolded(!main.classList.contains("folded"));
  });
  wholeOnly.addEventListener("change", Fit);
  window.addEventListener("resize", () => (foldChosen ? Fit() : SetFolded(window.innerWidth < kNarrowPx)));
  // A change of the display's scale (a zoom, another monitor) changes devicePixelRatio.
  function WatchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener("change", () => { Fit(); WatchRatio(); }, { once: true });
  }
  WatchRatio();
  layout.fit = Fit;
  SetFolded(window.innerWidth < kNarrowPx);
  return layout;
})();
