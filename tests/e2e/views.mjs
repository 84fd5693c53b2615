// Every view kind through the browser: tab bar, segmented control, a drawing with every kind of
// operation and taps on it, images, a chart, a framed page with calls, a photo from the file
// chooser, a presented screen, landscape, and a map with a route that the user pans. Screenshots
// of each on a phone and a desktop. Usage: node views.mjs UI_GALLERY_BINARY OUTPUT_DIRECTORY
import { DESKTOP, PHONE, check, run, waitForTitle } from "./harness.mjs";

const [gallery, output] = process.argv.slice(2);

// A small PNG (2 x 2 pixels).
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGN4Eq4HRAwQCgAqYgWlFWg3sQAAAABJRU5ErkJggg==", "base64");

async function waitForLabel(page, pattern) {
  await page.waitForFunction((source) => [...document.querySelectorAll(".view.label .text")].some((node) => new RegExp(source).test(node.textContent)),
    pattern, { timeout: 15000 });
}

async function canvasHasInk(page, selector) {
  return page.$eval(selector, (canvas) => {
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let ink = 0;
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) ink += 1;
    return { ink, width: canvas.width, cssWidth: canvas.getBoundingClientRect().width };
  });
}

async function tour(page, shoot, viewport) {
  await page.click(".layer.front .nav-right");
  await waitForTitle(page, "Views");

  // The drawing: every operation leaves ink, drawn at the screen's pixel density.
  const drawing = ".view.drawing";
  await page.waitForSelector(drawing);
  await page.waitForTimeout(300);
  const ink = await canvasHasInk(page, drawing);
  check(ink.ink > 1000, `the drawing has ink: ${JSON.stringify(ink)}`);
  check(ink.width >= ink.cssWidth * 1.9, `the drawing is crisp on a dense screen: ${JSON.stringify(ink)}`);
  const box = await page.locator(drawing).boundingBox();
  await page.mouse.click(box.x + box.width * 0.25, box.y + box.height * 0.5);
  await waitForLabel(page, "^tap: \\d+,\\d+$");
  const tapped = await page.$$eval(".view.label .text", (nodes) => nodes.map((n) => n.textContent).find((t) => t.startsWith("tap:")));
  const [x, y] = tapped.slice(5).split(",").map(Number);
  const width = await page.$eval(drawing, (canvas) => Number(canvas.dataset.width));
  const height = await page.$eval(drawing, (canvas) => Number(canvas.dataset.height));
  check(Math.abs(x - width * 0.25) <= 2 && Math.abs(y - height * 0.5) <= 2, `the tap is reported in the view's points: ${tapped}`);

  await page.click(".view.segmented .segment >> nth=1");
  await waitForLabel(page, "^segment: 1$");
  check(await page.$eval(".view.segmented .segment:nth-child(2)", (n) => n.classList.contains("selected")), "the chosen segment is shown chosen");
  await shoot(page, `views-drawing-${viewport}`);

  // The chart and a framed page that the program fills through calls.
  await page.click(".view.tabBar .tab >> nth=1");
  await waitForLabel(page, "^tab: 1$");
  await page.waitForFunction(() => window.Chart && document.querySelector(".view.chart canvas") && window.Chart.getChart(document.querySelector(".view.chart canvas")));
  const series = await page.$eval(".view.chart canvas", (canvas) => window.Chart.getChart(canvas).data.datasets.map((d) => d.label));
  check(series.length === 2, `the chart has its two series: ${series}`);
  const frame = page.frameLocator(".view.webPage iframe");
  await frame.locator("#title").filter({ hasText: "Hello" }).waitFor({ timeout: 10000 });
  check((await frame.locator("#paragraphs p").allTextContents()).join("|") === "<b>from</b> the 'program'", "the page shows the call's text as text");
  await shoot(page, `views-chart-${viewport}`);

  // A photo from the file chooser reaches the program.
  await page.click(".view.tabBar .tab >> nth=2");
  await waitForLabel(page, "^tab: 2$");
  await page.setInputFiles(".view.photoPicker input[type=file]", { name: "photo.png", mimeType: "image/png", buffer: PNG });
  await waitForLabel(page, `^photo: image/png ${PNG.length} bytes$`);

  // A presented screen with its own navigation bar, then landscape.
  await page.click(".view.button:has-text('Present')");
  await waitForTitle(page, "Presented");
  check((await page.$$(".layer")).length === 2, "the presented screen is a layer over the stack");
  await page.waitForTimeout(400);
  await shoot(page, `views-presented-${viewport}`);
  await page.click(".layer.front .nav-right");
  await waitForTitle(page, "Views");
  await page.click(".view.button:has-text('Turn')");
  await page.waitForFunction(() => document.getElementById("phone").classList.contains("landscape"));
  await page.waitForTimeout(400);
  const size = await page.$eval("#phone", (node) => [node.style.width, node.style.height]);
  check(size[0] === "480px", `landscape is 480 points wide: ${size}`);
  await shoot(page, `views-landscape-${viewport}`);
  await page.click(".view.button:has-text('Turn')");
  await page.waitForFunction(() => document.getElementById("phone").classList.contains("portrait"));

  // The map: the route is drawn, and a pan is reported to the program.
  await page.click(".layer.front .nav-right");
  await waitForTitle(page, "Map");
  await page.waitForSelector(".view.map .leaflet-overlay-pane path");
  await waitForLabel(page, "^region: ");
  const before = await page.$$eval(".view.label .text", (nodes) => nodes.map((n) => n.textContent).find((t) => t.startsWith("region:")) || "");
  const map = await page.locator(".view.map").boundingBox();
  await page.mouse.move(map.x + map.width / 2, map.y + map.height / 2);
  await page.mouse.down();
  await page.mouse.move(map.x + map.width / 2 - 80, map.y + map.height / 2 - 40, { steps: 8 });
  await page.mouse.up();
  await page.waitForFunction((old) => [...document.querySelectorAll(".view.label .text")].some((n) => n.textContent.startsWith("region:") && n.textContent !== old), before, { timeout: 10000 });
  await shoot(page, `views-map-${viewport}`);
}

await run(output, async ({ start, browse, shoot }) => {
  for (const [name, viewport] of [["phone", PHONE], ["desktop", DESKTOP]]) {
    // Each tour starts from the first screen of a program of its own.
    const url = await start(gallery, ["--listen", "127.0.0.1:0"]);
    const page = await browse(viewport);
    await page.goto(url);
    await waitForTitle(page, "Live");
    await tour(page, shoot, name);
    await page.close();
  }
});
