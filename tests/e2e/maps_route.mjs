// The route map of a recorded run with a pause in it: over tiles of a local tile server, with its
// kilometre markers, start and finish and the two stretches not joined; then with the tile
// server gone and the cache emptied, the same route on a plain background with the scale bar and
// the offline notice. Screenshots on a phone and a desktop. Usage:
//   node maps_route.mjs MAPS_GALLERY_BINARY OUTPUT_DIRECTORY
import { spawnSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";
import { DESKTOP, PHONE, check, run, screenState } from "./harness.mjs";

const [gallery, output] = process.argv.slice(2);
const track = join(dirname(fileURLToPath(import.meta.url)), "../../resources/tracks/garmin-activity.gpx");

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// A 256-pixel tile: pale ground, a grid every 64 pixels and a darker border, so that tiles read
// as a map background and their edges can be seen.
function tilePng() {
  const size = 256;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const border = x < 2 || y < 2;
      const grid = x % 64 === 0 || y % 64 === 0;
      const [r, g, b] = border ? [150, 160, 150] : grid ? [200, 210, 195] : [236, 240, 226];
      row.set([r, g, b], 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(Buffer.concat(rows))), chunk("IEND", Buffer.alloc(0))]);
}

// The bundled run with a pause: a stretch of points dropped and the track split there.
function runWithPause(file) {
  const gpx = readFileSync(track, "utf8");
  const points = [...gpx.matchAll(/<trkpt[\s\S]*?<\/trkpt>/g)];
  const cutFrom = points[450].index;
  const cutTo = points[520].index;
  writeFileSync(file, gpx.slice(0, cutFrom) + "</trkseg><trkseg>" + gpx.slice(cutTo));
}

function quenta(data, words) {
  const result = spawnSync(gallery, ["quenta", ...words, "--data-dir", data, "--locale", "en_IE"],
    { encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
  check(result.status === 0, `quenta ${words.join(" ")}: ${result.stderr}`);
  return result.stdout;
}

async function mapState(page) {
  const state = await screenState(page);
  return (state.screen.subviews || []).find((view) => view.kind === "map");
}

await run(output, async ({ start, stop, browse, shoot, scratch }) => {
  const requests = [];
  const tile = tilePng();
  const tiles = createServer((request, response) => {
    requests.push({ url: request.url, agent: request.headers["user-agent"] || "" });
    response.writeHead(200, { "Content-Type": "image/png" });
    response.end(tile);
  });
  await new Promise((resolve) => tiles.listen(0, "127.0.0.1", resolve));
  const data = join(scratch, "data");
  const gpx = join(scratch, "run.gpx");
  runWithPause(gpx);
  quenta(data, ["import", gpx]);
  quenta(data, ["tiles", "add", "local", `http://127.0.0.1:${tiles.address().port}/{z}/{x}/{y}.png`, "--title", "Local tiles"]);
  quenta(data, ["tiles", "use", "local"]);

  for (const [name, viewport] of [["phone", PHONE], ["desktop", DESKTOP]]) {
    const url = await start(gallery, ["--data-dir", data, "--locale", "en_IE", "--listen", "127.0.0.1:0"]);
    const page = await browse(viewport);
    await page.goto(url);
    await page.waitForSelector(".view.map .leaflet-overlay-pane path");
    await page.waitForFunction(() => document.querySelectorAll(".view.map img.leaflet-tile-loaded").length >= 4, null, { timeout: 20000 });
    const splits = await page.$$eval(".view.map .map-marker-split", (nodes) => nodes.map((node) => `${node.textContent}|${node.title}`));
    check(splits.length === 12 && splits[0] === "1|1 km" && splits[11] === "12|12 km", `the kilometre markers: ${splits}`);
    check(await page.$(".view.map .map-marker-start") && await page.$(".view.map .map-marker-end"), "the start and the finish are marked");
    check(await page.$eval(".view.map .map-offline", (node) => node.hidden), "no offline notice over tiles");
    const state = await mapState(page);
    check(state.lines.length === 2, `the pause splits the route in two lines: ${state.lines.length}`);
    check(requests.length > 0 && requests.every((r) => /^\/\d+\/\d+\/\d+\.png$/.test(r.url) && r.agent.includes("Quenta")),
      `the tiles came through Quenta: ${JSON.stringify(requests.slice(0, 3))}`);
    await page.waitForTimeout(300);
    await shoot(page, `route-tiles-${name}`);
    await stop();
  }

  // No tile server and an empty cache: nothing to draw the map from.
  await new Promise((resolve) => tiles.close(resolve));
  quenta(data, ["tiles", "clear"]);
  for (const [name, viewport] of [["phone", PHONE], ["desktop", DESKTOP]]) {
    const url = await start(gallery, ["--data-dir", data, "--locale", "en_IE", "--listen", "127.0.0.1:0"]);
    const page = await browse(viewport);
    await page.goto(url);
    await page.waitForSelector(".view.map .leaflet-overlay-pane path");
    await page.waitForFunction(() => { const notice = document.querySelector(".view.map .map-offline"); return notice && !notice.hidden; }, null, { timeout: 30000 });
    check((await page.$eval(".view.map .map-offline", (node) => node.textContent)) === "Map offline: no tiles here", "the offline notice");
    check(await page.$(".view.map .leaflet-control-scale"), "the scale bar stays");
    check((await page.$$(".view.map .map-marker-split")).length === 12, "the markers stay");
    await page.waitForTimeout(300);
    await shoot(page, `route-offline-${name}`);
    await stop();
  }
});
