// Steps the workout flows share: opening rows, going back, pickers, the navigation buttons and a
// whole recording on the recording screen.
import { FRONT, waitForTitle } from "./harness.mjs";

export async function openRow(page, label, title) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  if (title) await waitForTitle(page, title);
}

export async function back(page, title) {
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, title);
}

export async function waitForNav(page, side, text) {
  await page.waitForFunction(([side, text]) => {
    const node = document.querySelector(`.layer.front .nav-${side}`);
    return node && node.textContent === text;
  }, [side, text], { timeout: 10000 });
}

export async function pressNav(page, side, text) {
  await waitForNav(page, side, text);
  await page.click(`${FRONT} .nav-${side}`);
}

// The details right after a recording lead home only: the finished recording is not gone back to.
export async function goHome(page) {
  await page.waitForFunction(() => document.querySelector(".layer.front .nav-left") === null, null, { timeout: 10000 });
  await pressNav(page, "right", "Home");
  await waitForTitle(page, "Quenta");
}

// Opens the workout choice of an activity type on the launch screen; once a recording was made,
// the quick-start row above it carries the same label and starts the last workout at once.
export async function chooseWorkoutFor(page, type) {
  await page.locator(`${FRONT} .row[data-label="${type}"] .main`).last().click();
  await waitForTitle(page, type);
}

// Opens the picker of a row, chooses an entry in each named column and closes it with Done.
export async function pick(page, label, choices) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  for (const [column, choice] of choices) {
    await page.locator(`${FRONT} select.picker-column[aria-label="${column}"]`).selectOption({ label: choice });
  }
  await page.click(`${FRONT} .picker-done`);
}

export async function rowValue(page, label, expected) {
  await page.waitForFunction(([label, expected]) => {
    const row = document.querySelector(`.layer.front .row[data-label="${label}"]`);
    return row && row.textContent.includes(expected);
  }, [label, expected], { timeout: 10000 });
}

function barButton(page, title) {
  return page.locator(`${FRONT} .view.button`, { hasText: new RegExp(`^${title}$`) });
}

export async function pressBarButton(page, title) {
  await barButton(page, title).waitFor({ state: "visible", timeout: 15000 });
  await page.waitForFunction((title) => [...document.querySelectorAll(".layer.front .view.button")]
    .some((node) => node.textContent === title && !node.disabled), title, { timeout: 30000 });
  await barButton(page, title).click();
}

async function title(page) {
  return page.evaluate(() => {
    const titles = document.querySelectorAll(".layer .nav-title");
    return titles.length ? titles[titles.length - 1].textContent : "";
  });
}

// Records on the recording screen in front from the first good fix for about `seconds`, then
// stops and saves, unless the workout completed and saved the activity first. Ends on the
// activity's details.
export async function recordAndSave(page, seconds) {
  // The first race or interval training ever recorded is introduced once.
  const introduction = page.locator(".modal-backdrop button:has-text(\"Let's go\")");
  if (await introduction.isVisible()) await introduction.click();
  await pressBarButton(page, "Start");
  await barButton(page, "Stop").waitFor({ state: "visible", timeout: 10000 });
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until && (await title(page)) === "Timer") await page.waitForTimeout(250);
  if ((await title(page)) === "Timer") {
    await pressBarButton(page, "Stop");
    await page.locator(".sheet-box").waitFor({ state: "visible", timeout: 10000 });
    await page.click(".sheet-box button:has-text('Save')");
  }
  await page.waitForFunction(() => document.querySelector(".layer.front .nav-right")?.textContent === "Home", null, { timeout: 10000 });
}
