// Builds an interval training in the browser: a new training with its two default intervals and
// a fast minute added, the minute moved to the top and one interval deleted, then saved and
// opened again. Screenshots of the editors on a phone and a desktop. Usage:
//   node workouts_intervals.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, rowLabels, run, waitForRows, waitForTitle } from "./harness.mjs";
import { back, openRow, pick, pressNav, rowValue, waitForNav } from "./workouts_steps.mjs";

const [quenta, output] = process.argv.slice(2);
const ADD = ["Add distance interval", "Add time interval"];

async function intervalRows(page) {
  const rows = await page.$$eval(`${FRONT} .section[data-section="1"] .row`, (nodes) => nodes.map((node) => node.dataset.label));
  return rows.filter((label) => !label.startsWith("Add "));
}

async function waitForIntervals(page, expected) {
  await page.waitForFunction((expected) => {
    const rows = [...document.querySelectorAll('.layer.front .section[data-section="1"] .row')]
      .map((node) => node.dataset.label).filter((label) => !label.startsWith("Add "));
    return JSON.stringify(rows) === JSON.stringify(expected);
  }, expected, { timeout: 10000 });
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", join(scratch, "data"), "--listen", "127.0.0.1:0"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await openRow(page, "Default Profile", "Quenta");
  await openRow(page, "Interval trainings", "Interval Trainings");
  const seeded = await rowLabels(page);
  check(seeded.length === 3, `the ready-made trainings are listed: ${JSON.stringify(seeded)}`);
  await shoot(page, "list-phone");

  await pressNav(page, "right", "Edit");
  await openRow(page, "Add interval training", "Training");
  await waitForIntervals(page, ["Slow 0.50 Mile", "Fast 0.50 Mile"]);
  await page.locator(`${FRONT} input.text-field`).fill("Track Tuesday");
  await page.locator(`${FRONT} input.text-field`).press("Enter");

  await openRow(page, "Add time interval", "Time Interval");
  await pick(page, "Time", [["Min", "1"]]);
  await rowValue(page, "Time", "01:00");
  await pick(page, "Pace", [["Column 1", "Fast"]]);
  await rowValue(page, "Pace", "Fast");
  await shoot(page, "pace-interval-phone");
  await pressNav(page, "right", "Done");
  await waitForNav(page, "right", "Edit");
  await back(page, "Training");
  await waitForIntervals(page, ["Slow 0.50 Mile", "Fast 0.50 Mile", "Fast 00:01:00"]);

  // The minute moves to the top, one step at a time.
  for (const expected of [["Slow 0.50 Mile", "Fast 00:01:00", "Fast 0.50 Mile"], ["Fast 00:01:00", "Slow 0.50 Mile", "Fast 0.50 Mile"]]) {
    await page.click(`${FRONT} .row[data-label="Fast 00:01:00"] button[aria-label="Move up"]`);
    await waitForIntervals(page, expected);
  }
  await page.click(`${FRONT} .row[data-label="Slow 0.50 Mile"] .control.delete`);
  await page.click(`${FRONT} .row[data-label="Slow 0.50 Mile"] .confirm-delete`);
  await waitForIntervals(page, ["Fast 00:01:00", "Fast 0.50 Mile"]);
  await pick(page, "Repeat", [["Column 1", "3X"]]);
  await rowValue(page, "Repeat", "3X");
  await shoot(page, "editor-editing-phone");

  await pressNav(page, "right", "Done");
  await waitForNav(page, "right", "Edit");
  check(!(await page.$(`${FRONT} .row[data-label="Add time interval"]`)), "the add rows go with editing mode");
  await shoot(page, "editor-saved-phone");
  await back(page, "Interval Trainings");
  await waitForRows(page, [...seeded, "Track Tuesday", "Add interval training"]);
  await pressNav(page, "right", "Done");
  await waitForRows(page, [...seeded, "Track Tuesday"]);

  // Stored: opened again, the training shows what was saved.
  await openRow(page, "Track Tuesday", "Training");
  await waitForIntervals(page, ["Fast 00:01:00", "Fast 0.50 Mile"]);
  await rowValue(page, "Repeat", "3X");
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Training");
  await shoot(desktop, "editor-desktop");
  console.log(`intervals: ${JSON.stringify(await intervalRows(page))}`);
});
