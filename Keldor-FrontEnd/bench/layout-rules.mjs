// The rules of the layout check, one function that runs inside the page: the headless-Chromium
// check (bench/layout-check.mjs) and the real-window scenario of the end-to-end tests both hand
// it to the page they drive, so the two engines are judged by the same rules. It must stay
// self-contained: it is sent to the page as its source text.
//
// Answers the faults of the screen as it stands, as short descriptions:
// - every visible text fits its box and stays inside the boxes that clip it (text the layout
//   shortens with an ellipsis excepted, but never in a table: names and figures there stay whole);
// - a short text with a figure in it ("0.29% of pot", "Bet 50") stays on one line;
// - no text breaks inside a word of a language that never breaks there: a katakana word
//   (Japanese) or a word of Hangul syllables (Korean, which breaks at spaces);
// - a dropdown shows each of its choices whole;
// - no table needs a sideways scroll bar to show its last columns;
// - every panel in `panels` shows something in its visible area;
// - `matrices` hand matrices are in view, each with AA at its top left;
// - `charts` drawn charts (canvases with a size) are in view;
// - with `strip`, the wide node strip shows its newest node.
export function layoutFaults({ scope, panels = [], matrices = 0, charts = 0, strip = false }) {
  const TOLERANCE = 1.5;
  const faults = [];
  const root = document.querySelector(scope);
  if (!root) return [`nothing matches ${scope}`];
  // Nothing changes while the check runs, so each element's style is read once.
  const styles = new Map();
  const style = (el) => {
    let s = styles.get(el);
    if (!s) {
      const { display, overflowX, overflowY, textOverflow } = getComputedStyle(el);
      s = { display, overflowX, overflowY, textOverflow };
      styles.set(el, s);
    }
    return s;
  };
  const clips = (s) => s.overflowX !== "visible" || s.overflowY !== "visible";
  const scrolls = (s) => /auto|scroll/.test(s.overflowX + s.overflowY);
  const name = (el) => {
    const cls = [...el.classList].map((c) => c.replace(/^_|_[\w-]{5}$/g, "")).join(".");
    return `${el.tagName.toLowerCase()}${cls ? `.${cls}` : ""}`;
  };
  const across = (inner, outer) =>
    inner.left >= outer.left - TOLERANCE && inner.right <= outer.right + TOLERANCE;
  const inside = (inner, outer) =>
    across(inner, outer) &&
    inner.top >= outer.top - TOLERANCE &&
    inner.bottom <= outer.bottom + TOLERANCE;
  const meets = (a, b) =>
    a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
  const shown = (el) =>
    el.checkVisibility({ opacityProperty: true, visibilityProperty: true }) &&
    !el.closest('[aria-hidden="true"], [inert]');
  const viewport = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  // Whether an element is in view, or can be scrolled into view, through every box that clips it.
  const reachable = (el) => {
    let r = el.getBoundingClientRect();
    for (
      let outer = el.parentElement;
      outer && outer !== document.body;
      outer = outer.parentElement
    ) {
      const s = style(outer);
      if (!clips(s)) continue;
      if (scrolls(s)) r = outer.getBoundingClientRect();
      else if (!meets(r, outer.getBoundingClientRect())) return false;
    }
    return meets(r, viewport);
  };

  // Whether a line of the text starts between two letters of one unbreakable word.
  const UNBREAKABLE = [/[\u30a0-\u30ff]/, /[\uac00-\ud7a3]/];
  const breaksInsideWord = (text) => {
    const top = (i) => {
      const range = document.createRange();
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      return range.getClientRects()[0]?.top;
    };
    for (let i = 1, above = top(0); i < text.data.length; i++) {
      const here = top(i);
      const pair = text.data.slice(i - 1, i + 1);
      if (
        here > above + 1 &&
        UNBREAKABLE.some((letters) => letters.test(pair[0]) && letters.test(pair[1]))
      )
        return true;
      if (here !== undefined) above = here;
    }
    return false;
  };

  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    if (!text.data.trim() || !text.parentElement || !shown(text.parentElement)) continue;
    if (text.parentElement.closest("select")) continue;
    const range = document.createRange();
    range.selectNodeContents(text);
    const rect = range.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) continue;
    // The text's own box, its nearest ancestor that is not a plain inline: glyphs may rise above
    // a tight line height, so only its width counts.
    let box = text.parentElement;
    while (box.parentElement && /^(inline|contents)$/.test(style(box).display))
      box = box.parentElement;
    const boxStyle = style(box);
    const ellipsised =
      boxStyle.textOverflow === "ellipsis" && clips(boxStyle) && !box.closest("td, th");
    const label = `"${text.data.trim().slice(0, 40)}" in ${name(box)}`;
    const problems = [];
    if (!ellipsised && !scrolls(boxStyle) && !across(rect, box.getBoundingClientRect()))
      problems.push("does not fit its box");
    const lines = new Set();
    for (const line of range.getClientRects()) if (line.width > 0) lines.add(Math.round(line.top));
    // A figure with its unit or a label with an amount reads as one piece.
    if (lines.size > 1 && /\d/.test(text.data) && text.data.trim().split(/\s+/).length <= 4)
      problems.push("breaks across lines");
    if (lines.size > 1 && breaksInsideWord(text)) problems.push("breaks inside a word");
    // Every box around it, up to the first that scrolls: the text must stay within their width,
    // and within the whole of those that clip it (unless they hide it entirely).
    let hidden = false;
    let spilled = false;
    const own = ellipsised || scrolls(boxStyle) ? box.getBoundingClientRect() : rect;
    for (let el = box.parentElement; el && el !== document.body; el = el.parentElement) {
      const s = style(el);
      if (/^(inline|contents)$/.test(s.display)) continue;
      const outer = el.getBoundingClientRect();
      if (clips(s) && !meets(own, outer)) hidden = true;
      else if (clips(s) && !scrolls(s) && !inside(own, outer))
        problems.push(`is cut by ${name(el)}`);
      else if (!spilled && !across(own, outer)) {
        spilled = true;
        problems.push(`spills out of ${name(el)}`);
      }
      if (scrolls(s) || hidden) break;
    }
    if (hidden || !meets(rect, viewport)) continue;
    if (!scrolls(boxStyle) && (rect.left < -TOLERANCE || rect.right > innerWidth + TOLERANCE))
      problems.push("leaves the window");
    if (problems.length) faults.push(`${label} ${problems.join(", ")}`);
  }

  // A dropdown draws its chosen text itself, clipped to its box less its padding: each of its
  // choices, measured in the dropdown's own font, must fit there.
  for (const select of root.querySelectorAll("select")) {
    if (!shown(select)) continue;
    const s = getComputedStyle(select);
    const room = select.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
    const probe = document.createElement("span");
    probe.style.cssText = "position: fixed; visibility: hidden; white-space: pre";
    for (const key of ["fontFamily", "fontSize", "fontWeight", "fontStretch", "letterSpacing"])
      probe.style[key] = s[key];
    document.body.append(probe);
    for (const option of select.options) {
      probe.textContent = option.text;
      const needed = probe.getBoundingClientRect().width;
      if (needed > room + TOLERANCE)
        faults.push(
          `dropdown choice "${option.text}" needs ${Math.ceil(needed)} px, has ${Math.floor(room)}`,
        );
    }
    probe.remove();
  }

  // Tables show all their columns: none sits behind a sideways scroll bar.
  for (const table of root.querySelectorAll("table")) {
    if (!shown(table)) continue;
    let scroller = table.parentElement;
    while (scroller && scroller !== document.body && !scrolls(style(scroller)))
      scroller = scroller.parentElement;
    if (!scroller || scroller === document.body) continue;
    if (scroller.scrollWidth > scroller.clientWidth + TOLERANCE)
      faults.push(
        `a table in ${name(scroller)} is ${scroller.scrollWidth} px wide, ${scroller.clientWidth} px show`,
      );
  }

  // Panels that must show content: some visible text or drawing inside their visible area.
  for (const selector of panels) {
    const panel = root.querySelector(selector);
    if (!panel) {
      faults.push(`${selector} is missing`);
      continue;
    }
    const area = panel.getBoundingClientRect();
    const body = [...panel.querySelectorAll("span, div, td, th, canvas, svg, button")].filter(
      (el) =>
        shown(el) &&
        !el.closest('[role="tablist"]') &&
        el.getBoundingClientRect().width > 0 &&
        meets(el.getBoundingClientRect(), area) &&
        (el.tagName === "CANVAS" || el.tagName === "svg" || el.textContent.trim() !== ""),
    );
    if (body.length === 0) faults.push(`${selector} is empty`);
  }

  // Hand matrices: as many visible as the view shows, each with AA at its top left.
  const grids = [...root.querySelectorAll('[class*="_matrix_"]')].filter(
    (el) => el.children.length === 169 && shown(el),
  );
  const visible = grids.filter((grid) => {
    const cells = [...grid.children].map((cell) => ({ cell, r: cell.getBoundingClientRect() }));
    const first = cells.reduce((a, b) =>
      b.r.top < a.r.top - 1 || (Math.abs(b.r.top - a.r.top) <= 1 && b.r.left < a.r.left) ? b : a,
    );
    const name = first.cell.textContent.trim().slice(0, 3);
    if (!/^AA/.test(name)) faults.push(`a hand matrix starts with ${name}, not AA`);
    return reachable(first.cell);
  });
  if (visible.length < matrices)
    faults.push(`${visible.length} hand matrices in view, ${matrices} expected`);

  // Charts: drawn, at a size, where they can be seen.
  const drawn = [...root.querySelectorAll("canvas")].filter((canvas) => {
    const r = canvas.getBoundingClientRect();
    return shown(canvas) && r.width > 10 && r.height > 10 && reachable(canvas);
  });
  if (drawn.length < charts) faults.push(`${drawn.length} charts drawn, ${charts} expected`);

  // The wide strip ends on its newest node (the narrow one centres the active node instead).
  if (strip) {
    const scroller = root.querySelector('[data-testid="node-strip"]');
    const last = scroller?.lastElementChild;
    if (!last || !inside(last.getBoundingClientRect(), scroller.getBoundingClientRect()))
      faults.push("the newest node is out of the strip's view");
  }
  return faults;
}
