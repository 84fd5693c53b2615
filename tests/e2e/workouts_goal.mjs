// Defines a 2 km goal before a recording: Running, the goal choice, the distance picker, and the
// recording screen with the goal; after a short recording the launch screen offers the goal as
// the quick start. Screenshots on a phone and a desktop. Usage:
//   node workouts_goal.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, run, waitForTitle } from "./harness.mjs";
import { goHome, openRow, pick, recordAndSave } from "./workouts_steps.mjs";

const [quenta, output] = process.argv.slice(2);

await run(output, async ({ start, browse, shoot, scratch }) => {
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", join(scratch, "data"), "--listen", "127.0.0.1:0",
    "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await openRow(page, "Default Profile", "Quenta");
  await openRow(page, "Running", "Running");
  await shoot(page, "workout-choice-phone");
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Running");
  await shoot(desktop, "workout-choice-desktop");

  await openRow(page, "Distance or time goal", "Goal");
  await shoot(page, "goal-choice-phone");
  await openRow(page, "Distance", "Distance Goal");
  await page.click(`${FRONT} .row[data-label="Distance"] .main`);
  await page.locator(`${FRONT} select.picker-column[aria-label="Column 1"]`).selectOption({ label: "2" });
  await page.locator(`${FRONT} select.picker-column[aria-label="Column 3"]`).selectOption({ label: "km" });
  await shoot(page, "distance-picker-phone");
  await page.click(`${FRONT} .picker-done`);
  await waitForTitle(page, "Timer");
  await shoot(page, "recording-with-goal-phone");

  await recordAndSave(page, 3);
  await goHome(page);
  await page.waitForFunction(() => {
    const row = document.querySelector(".layer.front .row[data-label='Running'][data-kind='largeSelect']");
    return row && row.textContent.includes("Distance goal 2.00 km");
  }, null, { timeout: 10000 });
  await shoot(page, "quick-start-phone");
  // A picker closed at nothing stores no goal.
  await page.click(`${FRONT} .section[data-section="2"] .row[data-label="Running"] .main`);
  await waitForTitle(page, "Running");
  await openRow(page, "Distance or time goal", "Goal");
  await openRow(page, "Time", "Time Goal");
  await pick(page, "Time", []);
  await page.locator("[role=alertdialog]").first().waitFor({ state: "visible", timeout: 10000 });
  await shoot(page, "zero-goal-phone");
});
