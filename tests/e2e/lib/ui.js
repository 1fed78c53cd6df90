// Finding and using what is on the screen the way a user does: by the words on
// it, never by the page's internal names.

export const SHORT = 15_000;
export const LONG = 120_000;

// An XPath string literal for any text, quotes included.
export function literal(text) {
  if (!text.includes('"')) return `"${text}"`;
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text
    .split('"')
    .map((part) => `"${part}"`)
    .join(`, '"', `)})`;
}

// The innermost elements whose whole visible wording is `text`.
export function byText(text, scope = "//") {
  const same = `normalize-space(.)=${literal(text)}`;
  return `${scope}*[${same}][not(*[${same}])]`;
}

// The innermost elements whose wording starts with `text`.
export function byTextStart(text, scope = "//") {
  const starts = `starts-with(normalize-space(.), ${literal(text)})`;
  return `${scope}*[${starts}][not(*[${starts}])]`;
}

export async function shown(browser, text) {
  const elements = await browser.$$(byText(text));
  for (const element of elements) if (await element.isDisplayed()) return element;
  return undefined;
}

export async function waitShown(browser, text, timeout = SHORT) {
  let found;
  await browser.waitUntil(async () => (found = await shown(browser, text)) !== undefined, {
    timeout,
    timeoutMsg: `"${text}" was not shown within ${timeout / 1000} s`,
  });
  return found;
}

export async function waitGone(browser, text, timeout = SHORT) {
  await browser.waitUntil(async () => (await shown(browser, text)) === undefined, {
    timeout,
    timeoutMsg: `"${text}" was still shown after ${timeout / 1000} s`,
  });
}

export async function click(browser, text, timeout = SHORT) {
  const element = await waitShown(browser, text, timeout);
  await element.click();
}

// Everything the window shows as text, in reading order.
export function screenText(browser) {
  return browser.execute(() => document.body.innerText);
}

// Replaces what a text field holds, as typing does: select all, then type.
export async function typeInto(browser, field, text) {
  await field.click();
  // Fields move the caret to the end a moment after they take the focus.
  await browser.pause(150);
  await browser.keys(["Control", "a"]);
  // One key at a time: the page redraws the field after every key.
  for (const key of text === "" ? ["Backspace"] : [...text]) await browser.keys([key]);
  await until(
    browser,
    async () => (await field.getValue()) === text,
    async () => `typed "${text}" but the field shows "${await field.getValue()}"`,
  );
}

// The text field that follows a label on the screen.
export async function fieldAfter(browser, label, scope = "//") {
  const field = await browser.$(`(${byTextStart(label, scope)}/following::input[1])`);
  await field.waitForDisplayed({ timeout: SHORT });
  return field;
}

// Waits for `condition` to answer something truthy and answers it; the message
// (a text, or a function that makes one) says what did not happen.
export async function until(browser, condition, message, timeout = SHORT) {
  let last;
  try {
    await browser.waitUntil(async () => (last = await condition()), { timeout, interval: 250 });
  } catch (error) {
    const text = typeof message === "function" ? await message() : message;
    throw new Error(`${text} (within ${timeout / 1000} s)`, { cause: error });
  }
  return last;
}

// Waits until the window has drawn again and every finite animation and
// transition has ended, so that what is asked next is what the user sees. A
// busy machine may draw its first frames seconds late.
export async function settle(browser, timeout = LONG) {
  await until(
    browser,
    () =>
      browser.executeAsync((done) => {
        requestAnimationFrame(() =>
          requestAnimationFrame(() =>
            done(
              document
                .getAnimations()
                .filter((animation) => animation.playState === "running")
                .every((animation) => animation.effect?.getComputedTiming().endTime === Infinity),
            ),
          ),
        );
      }),
    "the window did not settle",
    timeout,
  );
}

// How long an element must stay where it is before it is clicked. Two frames
// alone can pass before a page's short timer has even started a smooth scroll.
const STILL_FOR_MS = 200;
const STILL_FOR_FRAMES = 3;

// Waits until a click on the element lands on it as the user would see it land:
// no finite animation or transition running, the element drawn at the same
// place over several frames (so no scroll under way and no layout still
// shifting), and its own middle on top there. An element clipped by a
// scrolling panel is brought into view, as a click would.
export async function steady(browser, element, timeout = LONG) {
  let last;
  await until(
    browser,
    async () => {
      last = await browser.executeAsync(
        (target, stillMs, stillFrames, done) => {
          if (!target.isConnected) return done({ ok: false, why: "it left the page" });
          const place = () => {
            const box = target.getBoundingClientRect();
            return [box.left, box.top, box.width, box.height].join();
          };
          const animating = () =>
            document
              .getAnimations()
              .some(
                (animation) =>
                  animation.playState === "running" &&
                  animation.effect?.getComputedTiming().endTime !== Infinity,
              );
          const describe = (node) =>
            node === null
              ? "nothing"
              : `<${node.tagName.toLowerCase()} class="${node.getAttribute("class") ?? ""}">` +
                ` "${(node.textContent ?? "").trim().slice(0, 40)}"`;
          const start = performance.now();
          const first = place();
          let frames = 0;
          const look = () => {
            if (place() !== first) return done({ ok: false, why: "it is still moving" });
            if (animating()) return done({ ok: false, why: "an animation is still running" });
            frames += 1;
            if (frames < stillFrames || performance.now() - start < stillMs)
              return requestAnimationFrame(look);
            const box = target.getBoundingClientRect();
            const x = box.left + box.width / 2;
            const y = box.top + box.height / 2;
            const hit = document.elementFromPoint(x, y);
            if (hit !== null && (hit === target || target.contains(hit))) return done({ ok: true });
            // Clipped by its scrolling panel or the window: brought in as a click
            // would; an element wholly in view does not move.
            target.scrollIntoView({ block: "nearest", inline: "nearest" });
            return done({ ok: false, why: `its middle shows ${describe(hit)}` });
          };
          requestAnimationFrame(look);
        },
        element,
        STILL_FOR_MS,
        STILL_FOR_FRAMES,
      );
      return last.ok;
    },
    () => `${element.selector} could not be clicked: ${last?.why ?? "the page did not answer"}`,
    timeout,
  );
}

// Waits until everything inside `scope` (a CSS selector) is drawn where it was over several
// frames, no finite animation runs, and at least `charts` charts are drawn there: a view as it
// stands once the page has measured its panels and loaded what they draw.
export async function layoutStill(browser, scope, charts = 0, timeout = LONG) {
  let last;
  await until(
    browser,
    async () => {
      last = await browser.executeAsync(
        (selector, least, stillMs, stillFrames, done) => {
          const place = () => {
            const root = document.querySelector(selector);
            if (root === null) return null;
            return [root, ...root.querySelectorAll("*")]
              .map((el) => {
                const box = el.getBoundingClientRect();
                return `${box.left},${box.top},${box.width},${box.height}`;
              })
              .join(";");
          };
          const animating = () =>
            document
              .getAnimations()
              .some(
                (animation) =>
                  animation.playState === "running" &&
                  animation.effect?.getComputedTiming().endTime !== Infinity,
              );
          const start = performance.now();
          const first = place();
          if (first === null) return done(`nothing matches ${selector}`);
          let frames = 0;
          const look = () => {
            if (place() !== first) return done("it is still moving");
            if (animating()) return done("an animation is still running");
            frames += 1;
            if (frames < stillFrames || performance.now() - start < stillMs)
              return requestAnimationFrame(look);
            const drawn = [...document.querySelectorAll(`${selector} canvas`)].filter((canvas) => {
              const box = canvas.getBoundingClientRect();
              return box.width > 10 && box.height > 10;
            }).length;
            return done(drawn >= least ? "" : `${drawn} of ${least} charts are drawn`);
          };
          requestAnimationFrame(look);
        },
        scope,
        charts,
        STILL_FOR_MS,
        STILL_FOR_FRAMES,
      );
      return last === "";
    },
    () => `${scope} did not come to stand: ${last ?? "the page did not answer"}`,
    timeout,
  );
}

// Every element click of a session waits for the element first: pages slide,
// scroll and fade, and on a busy machine they do so late and slowly.
export function clickWhenSteady(browser) {
  browser.overwriteCommand(
    "click",
    async function (click, options) {
      await this.waitForExist({ timeout: SHORT });
      await steady(browser, this);
      return click(options);
    },
    true,
  );
}

// Whether the middle of an element is on top where it is drawn: not clipped
// away by its panel, not covered, not outside the window.
export function visibleAtCentre(browser, element) {
  return browser.execute((target) => {
    const box = target.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== null && (hit === target || target.contains(hit));
  }, element);
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}
