// A whole recording from the browser on the bundled track replayed twenty times faster than it
// was run, in a fresh data directory: the default profile, a 10-second countdown switched on in
// the settings, Running from the launch screen, start at the first good fix, the countdown in the
// large readout, the numbers moving, the pages of the strip under the timer, the statistics chosen
// on the back of the panel, the music and map tabs and back, the timer sideways and upright again,
// pause and resume, a photo from a file, stop, save, and the summary of the saved activity.
// Screenshots of every tab upright and sideways, on a phone and a desktop. Usage:
//   node recording.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { fileURLToPath } from "node:url";
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, run, screenState, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);
const PHOTO = fileURLToPath(new URL("../../web/icons/icon-192.png", import.meta.url));
const PHONE_SIDEWAYS = { width: PHONE.height, height: PHONE.width };

// The drawn views of the screen with their texts, read from a full state of the program: the
// canvases show them as pixels only.
async function drawings(page) {
  const state = await screenState(page);
  return (state.screen.subviews || []).filter((view) => view.kind === "drawing" && view.texts && view.texts.length)
    .map((view) => ({ id: view.id, hidden: view.hidden, frame: view.frame, texts: view.texts }));
}

// The texts of the visible drawing whose texts include `marker`, or of the first visible one.
async function visibleTexts(page, marker) {
  const shown = (await drawings(page)).filter((view) => !view.hidden);
  const found = marker ? shown.find((view) => view.texts.some((text) => text.includes(marker))) : shown[0];
  return found ? found.texts : [];
}

function button(page, title) {
  return page.locator(`${FRONT} .view.button`, { hasText: new RegExp(`^${title}$`) });
}

async function press(page, title) {
  const target = button(page, title);
  await target.waitFor({ state: "visible", timeout: 15000 });
  await page.waitForFunction((title) => [...document.querySelectorAll(".layer.front .view.button")]
    .some((node) => node.textContent === title && !node.disabled), title, { timeout: 30000 });
  await target.click();
}

async function openRow(page, label, title) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  await waitForTitle(page, title);
}

async function back(page, title) {
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, title);
}

// Taps the strip's page (the drawing under the main panel) on its right half.
async function nextPage(page) {
  const pages = (await drawings(page)).filter((view) => !view.hidden && view.frame.height === 119);
  check(pages.length === 1, `one page of the strip is shown: ${JSON.stringify(pages.map((view) => view.texts[0]))}`);
  const canvas = page.locator(`${FRONT} canvas[data-view="${pages[0].id}"]`);
  const box = await canvas.boundingBox();
  await canvas.click({ position: { x: box.width * 0.8, y: box.height / 2 } });
  return pages[0].texts[0];
}

async function waitForTexts(page, marker, predicate, what) {
  for (let attempt = 0; attempt < 40; ++attempt) {
    const texts = await visibleTexts(page, marker);
    if (predicate(texts)) return texts;
    await page.waitForTimeout(250);
  }
  throw new Error(`${what}: ${JSON.stringify(await visibleTexts(page, marker))}`);
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0", "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await openRow(page, "Default Profile", "Quenta");

  // A short countdown before the recording starts.
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, "Settings");
  await openRow(page, "Countdown", "Countdown");
  await page.locator(`${FRONT} .row[data-label="Countdown"] input.switch`).click();
  await page.click(`${FRONT} .row[data-label="Count down"] .main`);
  await page.locator(`${FRONT} select.picker-column`).selectOption({ label: "10 secs" });
  await page.click(`${FRONT} .picker-done`);
  await back(page, "Settings");
  await back(page, "Quenta");

  await openRow(page, "Running", "Running");
  await openRow(page, "Just record", "Timer");
  await shoot(page, "timer-ready-phone");

  // Start is taken once a good fix has come; the countdown fills the large readout.
  await press(page, "Start");
  const counting = await waitForTexts(page, "Starting in", (texts) => texts.includes("Starting in"), "the countdown shows");
  console.log(`countdown: ${JSON.stringify(counting)}`);
  await shoot(page, "timer-countdown-phone");
  await button(page, "Stop").waitFor({ state: "visible", timeout: 20000 });
  const first = await waitForTexts(page, "GPS", (texts) => !texts.includes("Starting in"), "the countdown gives way");
  await page.waitForTimeout(2500);
  const later = await visibleTexts(page, "GPS");
  console.log(`panel: ${JSON.stringify(first)} -> ${JSON.stringify(later)}`);
  check(first.length >= 7, `the panel shows the quality and three statistics: ${JSON.stringify(first)}`);
  check(JSON.stringify(first) !== JSON.stringify(later), "the numbers change while recording");
  check(later.some((text) => /^00:0[2-9]$/.test(text)), `the elapsed time counts: ${JSON.stringify(later)}`);
  await shoot(page, "timer-recording-phone");

  // Every page of the strip, and round to the first again.
  const seen = [];
  for (let turn = 0; turn < 3; ++turn) {
    seen.push(await nextPage(page));
    await page.waitForTimeout(400);
    await shoot(page, `timer-page-${turn + 1}-phone`);
  }
  console.log(`pages: ${JSON.stringify(seen)}`);
  check(new Set(seen).size === 3, `three different pages: ${JSON.stringify(seen)}`);

  // The back of the panel: the large readout becomes the distance.
  await press(page, "Edit");
  const editor = await waitForTexts(page, "LARGE", (texts) => texts.includes("LARGE"), "the choices show");
  await shoot(page, "timer-edit-phone");
  const editorId = (await drawings(page)).find((view) => !view.hidden && view.texts.includes("LARGE")).id;
  const canvas = page.locator(`${FRONT} canvas[data-view="${editorId}"]`);
  const box = await canvas.boundingBox();
  await canvas.click({ position: { x: box.width * 0.93, y: box.height * 50 / 154 } });
  await waitForTexts(page, "LARGE", (texts) => texts.includes("Distance (km)") && JSON.stringify(texts) !== JSON.stringify(editor), "the large place steps on");
  await press(page, "Done");
  await waitForTexts(page, "GPS", (texts) => texts[1] === "Distance", "the timer shows the distance large");

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Timer");
  await page.waitForTimeout(300);
  await shoot(desktop, "timer-recording-desktop");

  // The other tabs while recording, and back: the timer goes on.
  // No music server runs here, so the music tab says so; the map tab shows the route so far.
  const shows = {
    Music: async () => (await drawings(page)).some((view) => !view.hidden && view.texts.some((text) => /No music (server|library)/.test(text))),
    Map: async () => (await page.$(`${FRONT} .view.map .leaflet-overlay-pane path`)) !== null,
  };
  for (const [index, title] of [[1, "Music"], [2, "Map"]]) {
    await page.click(`${FRONT} .view.tabBar .tab >> nth=${index}`);
    await waitForTitle(page, title);
    for (let attempt = 0; attempt < 40 && !(await shows[title]()); ++attempt) await page.waitForTimeout(250);
    check(await shows[title](), `the ${title} tab shows its content`);
    await shoot(page, `${title.toLowerCase()}-phone`);
    await shoot(desktop, `${title.toLowerCase()}-desktop`);
  }
  await page.click(`${FRONT} .view.tabBar .tab >> nth=0`);
  await waitForTitle(page, "Timer");
  await button(page, "Stop").waitFor({ state: "visible", timeout: 10000 });

  // Sideways and upright again.
  await page.click(`${FRONT} .nav-right`);
  await button(page, "Upright").waitFor({ state: "visible", timeout: 10000 });
  await page.waitForTimeout(500);
  await shoot(page, "timer-sideways-phone-held-upright");
  await shoot(desktop, "timer-sideways-desktop");
  const sideways = await browse(PHONE_SIDEWAYS);
  await sideways.goto(url);
  await button(sideways, "Upright").waitFor({ state: "visible", timeout: 10000 });
  await sideways.waitForTimeout(500);
  await shoot(sideways, "timer-sideways-phone");
  await press(page, "Upright");
  await button(page, "Upright").waitFor({ state: "detached", timeout: 10000 });
  await waitForTitle(page, "Timer");
  await button(page, "Pause").waitFor({ state: "visible", timeout: 10000 });

  await press(page, "Pause");
  await press(page, "Resume");
  await button(page, "Pause").waitFor({ state: "visible", timeout: 10000 });

  // A photo from a file, stored with the activity.
  const answer = page.waitForResponse((response) => response.url().includes("/action") && response.request().postData().includes("\"photo\""));
  await page.locator(`${FRONT} .view.photoPicker input[type=file]`).setInputFiles(PHOTO);
  const reply = await (await answer).json();
  check(reply.ok, `the photo is taken: ${JSON.stringify(reply)}`);

  await press(page, "Stop");
  await page.locator(".sheet-box").waitFor({ state: "visible", timeout: 10000 });
  // The sheet slides up; the picture waits for it to stand still.
  await page.waitForTimeout(600);
  await shoot(page, "stop-choices-phone");
  await page.click(".sheet-box button:has-text('Save')");
  // The details of the saved activity, with a way home and none back into the finished recording.
  await page.waitForFunction(() => /\d+\.\d\d km/.test(document.querySelector(".layer.front").textContent) &&
    document.querySelector(".layer.front .nav-right")?.textContent === "Home" &&
    !document.querySelector(".layer.front .nav-left"), null, { timeout: 10000 });
  await shoot(page, "details-phone");
  await desktop.waitForFunction(() => document.querySelector(".layer.front .nav-right")?.textContent === "Home", null, { timeout: 10000 });
  await shoot(desktop, "details-desktop");
});
