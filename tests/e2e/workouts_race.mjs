// A race against an earlier activity in the browser: a first run recorded on the replayed track,
// a race created against it (name, track chosen, goal), the race chosen before the next
// recording, and its details showing that recording as a result with the best time. Screenshots
// on a phone and a desktop. Usage:
//   node workouts_race.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, rowLabels, run, waitForRows, waitForTitle } from "./harness.mjs";
import { chooseWorkoutFor, goHome, openRow, pick, pressNav, recordAndSave, rowValue } from "./workouts_steps.mjs";

const [quenta, output] = process.argv.slice(2);

async function sectionLabels(page, section) {
  return page.$$eval(`${FRONT} .section[data-section="${section}"] .row`, (rows) => rows.map((row) => row.dataset.label));
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", join(scratch, "data"), "--listen", "127.0.0.1:0",
    "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await openRow(page, "Default Profile", "Quenta");

  // The run to race against.
  await openRow(page, "Running", "Running");
  await openRow(page, "Just record", "Timer");
  await recordAndSave(page, 4);
  await goHome(page);
  await chooseWorkoutFor(page, "Running");

  await openRow(page, "Race yourself", "Race Yourself");
  await pressNav(page, "right", "Edit");
  await openRow(page, "Add a race", "New Race");
  await pressNav(page, "right", "Save");
  await page.locator(`${FRONT} [role=alertdialog]`).or(page.locator("[role=alertdialog]")).first().waitFor({ state: "visible", timeout: 10000 });
  check((await page.textContent("[role=alertdialog]")).includes("Choose the activity"), "saving without a track says what is missing");
  await page.click("[role=alertdialog] button");
  await page.locator(`${FRONT} input.text-field`).fill("Beat my first run");
  await page.locator(`${FRONT} input.text-field`).press("Enter");
  await openRow(page, "Choose an activity", "Choose Activity");
  const candidates = await rowLabels(page);
  check(candidates.length === 1, `the recorded run is offered: ${JSON.stringify(candidates)}`);
  await shoot(page, "track-chooser-phone");
  await openRow(page, candidates[0], "New Race");
  await pick(page, "Faster by", [["Sec", "1"]]);
  await rowValue(page, "Faster by", "00:01");
  await shoot(page, "new-race-phone");
  await pressNav(page, "right", "Save");
  await waitForTitle(page, "Race Yourself");
  await waitForRows(page, ["Running : Beat my first run", "Add a race"]);
  await pressNav(page, "right", "Done");
  await shoot(page, "race-list-phone");

  // Chosen outside editing mode, the race starts the recording.
  await openRow(page, "Running : Beat my first run", "Timer");
  await page.locator(`${FRONT} .view.tabBar .tab`, { hasText: "Training" }).waitFor({ state: "visible", timeout: 10000 });
  await shoot(page, "race-recording-phone");
  await recordAndSave(page, 8);
  await goHome(page);
  await chooseWorkoutFor(page, "Running");
  await openRow(page, "Race yourself", "Race Yourself");

  await pressNav(page, "right", "Edit");
  await openRow(page, "Running : Beat my first run", "Race");
  await page.waitForFunction(() => document.querySelectorAll('.layer.front .section[data-section="2"] .row[data-kind="largeSelect"]').length === 1,
    null, { timeout: 10000 });
  const results = await sectionLabels(page, 2);
  const best = await page.textContent(`${FRONT} .section[data-section="3"]`);
  console.log(`results: ${JSON.stringify(results)}; best: ${best}`);
  check(/\d+ (hrs|min|sec)/.test(best), `the best time is shown: ${best}`);
  await shoot(page, "race-details-phone");
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Race");
  await shoot(desktop, "race-details-desktop");
});
