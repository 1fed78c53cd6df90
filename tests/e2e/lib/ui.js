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
