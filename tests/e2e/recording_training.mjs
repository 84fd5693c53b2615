// An interval training from the browser: a first recording of the seeded "Alternating Pace Every
// 1 Min" training made headless (stopped with Ctrl-C after a few seconds, which saves it) puts it
// in the quick start of the launch screen; from there the
// recording screen opens with its introduction and a Training tab, whose panels follow the
// intervals while the bundled track is replayed twenty times faster than it was run. The timer
// turned sideways from the training tab comes back to it. Screenshots on a phone and a desktop.
// Usage:
//   node recording_training.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { spawn } from "node:child_process";
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, screenState, run, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);
const TRAINING = "Alternating Pace Every 1 Min";

async function drawnTexts(page) {
  const state = await screenState(page);
  return (state.screen.subviews || []).filter((view) => view.kind === "drawing" && !view.hidden && view.texts)
    .map((view) => view.texts);
}

function button(page, title) {
  return page.locator(`${FRONT} .view.button`, { hasText: new RegExp(`^${title}$`) });
}

async function press(page, title) {
  await page.waitForFunction((title) => [...document.querySelectorAll(".layer.front .view.button")]
    .some((node) => node.textContent === title && !node.disabled), title, { timeout: 30000 });
  await button(page, title).click();
}

// Records the training headless on the bundled track until interrupted a few seconds after it
// said that Ctrl-C saves.
async function recordHeadless(data) {
  const record = spawn(quenta, ["record", "--data-dir", data, "--interval", TRAINING, "--speed", "20"],
    { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
  let errors = "";
  const recording = new Promise((resolve) => record.stderr.on("data", (chunk) => {
    errors += chunk;
    if (errors.includes("Ctrl-C")) resolve();
  }));
  record.stdout.resume();
  const ended = new Promise((resolve) => record.on("exit", (code) => resolve(code)));
  await Promise.race([recording, ended]);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  record.kill("SIGINT");
  const code = await ended;
  check(code === 0, `the first interval training is recorded (exit ${code}): ${errors}`);
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  await recordHeadless(data);

  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0", "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Quenta");
  check((await page.textContent(FRONT)).includes(TRAINING), "the quick start offers the training");
  await page.click(`${FRONT} .row[data-label="Running"] .main >> nth=0`);
  await waitForTitle(page, "Timer");
  // The first interval training ever recorded from the screen is introduced once.
  await page.locator(".modal-backdrop .alert").waitFor({ state: "visible", timeout: 10000 });
  await shoot(page, "introduction-phone");
  await page.click(".modal-backdrop .alert button");

  const tabs = await page.locator(`${FRONT} .view.tabBar .tab`).allTextContents();
  check(tabs.length === 4 && tabs[3].includes("Training"), `timer, music, map and training: ${JSON.stringify(tabs)}`);
  await press(page, "Start");
  await button(page, "Stop").waitFor({ state: "visible", timeout: 20000 });

  await page.click(`${FRONT} .view.tabBar .tab >> nth=3`);
  await waitForTitle(page, "Training");
  await page.waitForTimeout(1500);
  const before = await drawnTexts(page);
  await page.waitForTimeout(2500);
  const after = await drawnTexts(page);
  console.log(`training: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  const flat = after.flat();
  check(flat.includes("Intervals"), `the interval panel shows: ${JSON.stringify(flat)}`);
  check(flat.includes("Next interval"), `the time to the next interval shows: ${JSON.stringify(flat)}`);
  check(JSON.stringify(before) !== JSON.stringify(after), "the training view follows the recording");
  await shoot(page, "training-phone");
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Training");
  await desktop.waitForTimeout(500);
  await shoot(desktop, "training-desktop");

  await page.click(`${FRONT} .nav-right`);
  await button(page, "Upright").waitFor({ state: "visible", timeout: 10000 });
  await desktop.waitForTimeout(500);
  await shoot(desktop, "timer-sideways-desktop");
  await press(page, "Upright");
  await button(page, "Upright").waitFor({ state: "detached", timeout: 10000 });
  await waitForTitle(page, "Training");
  await shoot(page, "training-upright-again-phone");
});
