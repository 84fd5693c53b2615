// Sending and sharing through the real application, against the training-log service, Twitter
// and Facebook as local servers: logs in to the training log in the account menu with automatic
// uploads on, signs in to Twitter and Facebook in browser tabs, records a run that is uploaded and
// announced on Twitter once saved, opens it from the history, shares it again on Facebook by hand
// and sends it once more. Checks what the servers received and saves screenshots on a phone and a
// desktop. Usage:
//   node sharing.mjs QUENTA_BINARY OUTPUT_DIRECTORY SHARING_SERVERS_BINARY
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, run, waitForTitle } from "./harness.mjs";
import { back, openRow, recordAndSave } from "./workouts_steps.mjs";

const [quenta, output, servers] = process.argv.slice(2);

async function tapRow(page, label) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
}

async function alertSays(page, message) {
  await page.waitForFunction((text) => [...document.querySelectorAll(".alert p")].some((p) => p.textContent === text),
    message, { timeout: 15000 });
}

async function pressAlertButton(page, title) {
  await page.click(`.alert button:text-is("${title}")`);
  await page.waitForFunction(() => !document.querySelector(".alert"), null, { timeout: 10000 });
}

// Signing in opens the network's page in a new tab, which ends at Quenta's own listener.
async function signInThroughTab(page, label) {
  const tab = page.context().waitForEvent("page");
  await tapRow(page, label);
  const opened = await tab;
  await opened.waitForLoadState();
  await opened.waitForFunction(() => document.body.innerText.includes("Quenta has your answer"), null, { timeout: 15000 });
  await opened.close();
}

// What the servers have received, once `ready` holds for it.
async function received(report, ready, what) {
  for (let attempt = 0; attempt < 60; ++attempt) {
    const seen = await (await fetch(report)).json();
    if (ready(seen)) return seen;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  throw new Error(`${what}: ${JSON.stringify(await (await fetch(report)).json())}`);
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  const report = await start(servers, ["--data-dir", data]);
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0", "--gps", "replay,speed=20"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await openRow(page, "Default Profile", "Quenta");

  // The account menu: log in and switch automatic uploads on.
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, "Settings");
  await openRow(page, "Sharing", "Sharing");
  await openRow(page, "Account and automatic upload", "Veltrano Setup");
  await page.fill(`${FRONT} input[aria-label="User name"]`, "runner");
  await page.press(`${FRONT} input[aria-label="User name"]`, "Tab");
  await page.fill(`${FRONT} input[aria-label="Password"]`, "secret");
  await page.press(`${FRONT} input[aria-label="Password"]`, "Tab");
  await page.click(`${FRONT} input[aria-label="Auto Upload"]`);
  await alertSays(page, "Logged in. New activities will be uploaded.");
  await shoot(page, "account-menu-logged-in-phone");
  await pressAlertButton(page, "OK");
  check(await page.isChecked(`${FRONT} input[aria-label="Auto Upload"]`), "a good login keeps the switch on");
  await back(page, "Sharing");

  // The sharing settings: sign in to both networks in browser tabs, switch Twitter posts on.
  await signInThroughTab(page, "Sign in");
  await page.waitForFunction(() => document.querySelectorAll('.layer.front .row[data-label="Sign out"]').length === 1,
    null, { timeout: 15000 });
  await signInThroughTab(page, "Sign in");
  await page.waitForFunction(() => document.querySelectorAll('.layer.front .row[data-label="Sign out"]').length === 2,
    null, { timeout: 15000 });
  await page.click(`${FRONT} .row[data-label="Post finished activities"] input`);
  await page.fill(`${FRONT} input[aria-label="Address"] >> nth=0`, "friend@example.org");
  await page.press(`${FRONT} input[aria-label="Address"] >> nth=0`, "Tab");
  await shoot(page, "sharing-settings-phone");
  await page.locator(`${FRONT} .row >> nth=0`).scrollIntoViewIfNeeded();
  await shoot(page, "sharing-settings-top-phone");
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Sharing");
  await shoot(desktop, "sharing-settings-desktop");
  await back(page, "Settings");
  await back(page, "Quenta");

  // A run recorded and saved is uploaded at once and announced on Twitter with its link.
  await openRow(page, "Running", "Running");
  await openRow(page, "Just record", "Timer");
  await recordAndSave(page, 6);
  const uploaded = await received(report, (seen) => seen.statuses.length === 1, "the saved run is uploaded and announced");
  check(uploaded.operations.filter((operation) => operation === "ImportFileForUserV4").length === 1,
    `the service got the run once: ${JSON.stringify(uploaded.operations)}`);
  check(/https?:\/\/\S{6,}/.test(uploaded.statuses[0]), `the status carries the activity's link: ${uploaded.statuses[0]}`);
  await shoot(page, "activity-saved-phone");

  // The run opened from the history is sent already; a Facebook share by hand is confirmed.
  await page.click(`${FRONT} .nav-right`);
  await waitForTitle(page, "Quenta");
  await openRow(page, "All activities", "History");
  const name = await page.$eval(`${FRONT} .row`, (row) => row.dataset.label);
  await openRow(page, name, name);
  await page.locator(`${FRONT} .row[data-label="Share this activity"]`).scrollIntoViewIfNeeded();
  await page.waitForSelector(`${FRONT} .row[data-label="Sent to Veltrano"]`);
  await shoot(page, "activity-send-share-phone");
  await tapRow(page, "Share on Facebook");
  await alertSays(page, "Your workout has been uploaded to Facebook.");
  await shoot(page, "activity-shared-facebook-phone");
  await pressAlertButton(page, "OK");
  const shared = await received(report, (seen) => seen.posts.length === 1, "the Facebook post arrives");
  check(shared.statuses.length === 1, `sharing on Facebook posts nothing more on Twitter: ${JSON.stringify(shared.statuses)}`);
  await tapRow(page, "Sent to Veltrano");
  await alertSays(page, "Workout already sent to Veltrano.");
  await pressAlertButton(page, "Ok");
  check((await received(report, () => true, "")).problems.length === 0, "the servers found nothing wrong");

  await desktop.goto(url);
  await waitForTitle(desktop, name);
  await desktop.locator(`${FRONT} .row[data-label="Share this activity"]`).scrollIntoViewIfNeeded();
  await shoot(desktop, "activity-send-share-desktop");
});
