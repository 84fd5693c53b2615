// Drives the account menu, the sharing settings and the send and share sections through the
// browser against local servers: logs in to the training log, signs in to Twitter and Facebook
// in browser tabs, shares an activity not sent yet on Twitter (which sends it first) and then on
// Facebook, and saves screenshots on a phone and a desktop. Usage:
//   node sharing.mjs SHARING_STAGE_BINARY OUTPUT_DIRECTORY
import { DESKTOP, FRONT, PHONE, check, run, waitForTitle } from "./harness.mjs";

const [stage, output] = process.argv.slice(2);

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

await run(output, async ({ start, browse, shoot }) => {
  const url = await start(stage, ["--listen", "127.0.0.1:0"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Activity");
  await shoot(page, "activity-send-share-phone");

  // The account menu: log in and switch automatic uploads on.
  await page.click(`${FRONT} .nav-right`);
  await waitForTitle(page, "Sharing");
  await tapRow(page, "Account and automatic upload");
  await waitForTitle(page, "Veltrano Setup");
  await page.fill(`${FRONT} input[aria-label="User name"]`, "runner");
  await page.press(`${FRONT} input[aria-label="User name"]`, "Tab");
  await page.fill(`${FRONT} input[aria-label="Password"]`, "secret");
  await page.press(`${FRONT} input[aria-label="Password"]`, "Tab");
  await page.click(`${FRONT} input[aria-label="Auto Upload"]`);
  await alertSays(page, "Logged in. New activities will be uploaded.");
  await shoot(page, "account-menu-logged-in-phone");
  await pressAlertButton(page, "OK");
  check(await page.isChecked(`${FRONT} input[aria-label="Auto Upload"]`), "a good login keeps the switch on");
  await page.click(`${FRONT} .nav-right`);
  await waitForTitle(page, "Sharing");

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
  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Sharing");
  await shoot(desktop, "sharing-settings-desktop");
  await page.click(`${FRONT} .nav-back, ${FRONT} .nav-left`);
  await waitForTitle(page, "Activity");

  // Sharing an activity not sent yet: it is sent first, and the tweet goes out with its link.
  await tapRow(page, "Share on Twitter");
  await alertSays(page, "To share you first need to send your activity to Veltrano.");
  await pressAlertButton(page, "Send");
  await alertSays(page, "Workout sent to Veltrano.");
  await shoot(page, "activity-sent-phone");
  await pressAlertButton(page, "Ok");

  // A sent activity is shared again by hand: the Facebook post is confirmed.
  await tapRow(page, "Share on Facebook");
  await alertSays(page, "Your workout has been uploaded to Facebook.");
  await shoot(page, "activity-shared-facebook-phone");
  await pressAlertButton(page, "OK");
  await tapRow(page, "Send to Veltrano");
  await alertSays(page, "Workout already sent to Veltrano.");
  await pressAlertButton(page, "Ok");
  await desktop.goto(url);
  await waitForTitle(desktop, "Activity");
  await shoot(desktop, "activity-send-share-desktop");
});
