// A whole recording from the browser on the bundled track replayed twenty times faster than it
// was run, in a fresh data directory: the default profile, Running from the launch screen, start
// at the first good fix, the numbers moving, the music tab and back, pause and resume, stop,
// save, and the summary of the saved activity. Screenshots on a phone and a desktop. Usage:
//   node recording.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, run, screenState, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);

// The texts the timer's panel draws, read from a full state of the program: the canvas shows
// them as pixels only.
async function panelTexts(page) {
  const state = await screenState(page);
  const drawings = (state.screen.subviews || []).filter((view) => view.kind === "drawing" && view.texts && view.texts.length);
  return drawings.length ? drawings[0].texts : [];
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

await run(output, async ({ start, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  const url = await start(quenta, ["ui", "--data-dir", data, "--listen", "127.0.0.1:0", "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await page.click(`${FRONT} .row[data-label="Default Profile"] .main`);
  await waitForTitle(page, "Quenta");
  await page.click(`${FRONT} .row[data-label="Running"] .main`);
  await waitForTitle(page, "Running");
  await page.click(`${FRONT} .row[data-label="Just record"] .main`);
  await waitForTitle(page, "Timer");
  await shoot(page, "ready-phone");

  // Start is taken once a good fix has come.
  await press(page, "Start");
  await button(page, "Stop").waitFor({ state: "visible", timeout: 10000 });
  const first = await panelTexts(page);
  await page.waitForTimeout(2500);
  const later = await panelTexts(page);
  console.log(`panel: ${JSON.stringify(first)} -> ${JSON.stringify(later)}`);
  check(first.length >= 7, `the panel shows the quality and three statistics: ${JSON.stringify(first)}`);
  check(JSON.stringify(first) !== JSON.stringify(later), "the numbers change while recording");
  check(later.some((text) => /^00:0[2-9]$/.test(text)), `the elapsed time counts: ${JSON.stringify(later)}`);
  await shoot(page, "recording-phone");

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Timer");
  await page.waitForTimeout(300);
  await shoot(desktop, "recording-desktop");

  // Another tab while recording, and back: the timer goes on.
  await page.click(`${FRONT} .view.tabBar .tab >> nth=1`);
  await waitForTitle(page, "Music");
  check((await page.textContent(FRONT)).includes("coming"), "the music panel says it is coming");
  await shoot(page, "music-phone");
  await page.click(`${FRONT} .view.tabBar .tab >> nth=0`);
  await waitForTitle(page, "Timer");
  await button(page, "Stop").waitFor({ state: "visible", timeout: 10000 });

  await press(page, "Pause");
  await press(page, "Resume");
  await button(page, "Pause").waitFor({ state: "visible", timeout: 10000 });

  await press(page, "Stop");
  await page.locator(".sheet-box").waitFor({ state: "visible", timeout: 10000 });
  // The sheet slides up; the picture waits for it to stand still.
  await page.waitForTimeout(600);
  await shoot(page, "stop-choices-phone");
  await page.click(".sheet-box button:has-text('Save')");
  // The details of the saved activity, with a way home.
  await page.waitForFunction(() => /\d+\.\d\d km/.test(document.querySelector(".layer.front").textContent) &&
    document.querySelector(".layer.front .nav-right")?.textContent === "Home", null, { timeout: 10000 });
  await shoot(page, "details-phone");
  await desktop.waitForFunction(() => document.querySelector(".layer.front .nav-right")?.textContent === "Home", null, { timeout: 10000 });
  await shoot(desktop, "details-desktop");
});
