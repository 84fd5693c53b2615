// Views drawn by libraries, brought up to date after each patch of the page: drawings (our own
// display lists), charts (Chart.js), maps (Leaflet) and framed web pages. morphdom leaves their
// insides alone; this file owns them.
import { css, viewKey } from "./dom.js";
import { drawView } from "./drawing.js";

const charts = new WeakMap(); // element -> {chart, json}
const maps = new WeakMap(); // element -> {map, route, markers, tiles, applied}
const pages = new WeakMap(); // element -> {url, posted, loaded}

// Charts speak in the page's own face.
if (window.Chart) {
  window.Chart.defaults.font.family = '"Quenta Sans", "DejaVu Sans", sans-serif';
  window.Chart.defaults.font.size = 13;
}

function chartConfig(chart) {
  const palette = ["#f26522", "#2e86ab", "#59a96a", "#f4a259"];
  return {
    type: chart.type === "line" ? "line" : "bar",
    data: {
      labels: chart.labels || [],
      datasets: (chart.series || []).map((series, i) => ({
        label: series.name, data: series.values,
        backgroundColor: series.color ? css(series.color) : palette[i % palette.length],
        borderColor: series.color ? css(series.color) : palette[i % palette.length],
        borderWidth: chart.type === "line" ? 2 : 0, pointRadius: 0, tension: 0.2, spanGaps: true,
      })),
    },
    options: {
      animation: false, responsive: true, maintainAspectRatio: false,
      plugins: { legend: { display: (chart.series || []).length > 1 } },
      scales: {
        x: { title: { display: !!chart.xTitle, text: chart.xTitle || "" } },
        y: { title: { display: !!chart.yTitle, text: chart.yTitle || "" }, min: chart.yMin ?? undefined, max: chart.yMax ?? undefined },
      },
    },
  };
}

function updateChart(element, view) {
  const json = JSON.stringify(view.chart || {});
  const held = charts.get(element);
  if (held && held.json === json) return;
  if (!window.Chart) return;
  if (held) held.chart.destroy();
  const canvas = element.querySelector("canvas");
  charts.set(element, { chart: new window.Chart(canvas, chartConfig(view.chart || {})), json });
}

// How each kind of marker looks. A split shows the number of its title ("3 km" shows 3) and
// keeps the whole title as its tooltip; the start, the finish and the user stay on top.
const markerOrder = { split: 0, photo: 100, plain: 100, start: 200, end: 300, position: 1000 };
function markerLayer(marker) {
  const at = [marker.latitude, marker.longitude];
  const kind = ["start", "end", "split", "photo", "position"].includes(marker.kind) ? marker.kind : "plain";
  const text = kind === "split" ? (marker.title || "").split(" ")[0] : "";
  const size = kind === "split" ? [24, 24] : kind === "position" ? [20, 20] : [18, 18];
  const icon = window.L.divIcon({ className: `map-marker map-marker-${kind}`, html: text ? "<span></span>" : "", iconSize: size });
  const layer = window.L.marker(at, { icon, title: marker.title || "", keyboard: false, zIndexOffset: markerOrder[kind] });
  // Texts are set as text, never as markup.
  layer.on("add", () => { const span = layer.getElement()?.querySelector("span"); if (span) span.textContent = text; });
  if (marker.title) layer.bindTooltip(marker.title);
  return layer;
}

// With no tile to show, the map says so over a plain background; the route and the scale stay.
function updateOffline(held, view) {
  const offline = !view.tiles || (held.failedTiles > 0 && held.loadedTiles === 0);
  held.offline.textContent = view.offlineText || "";
  held.offline.hidden = !offline || !view.offlineText;
  held.map.getContainer().classList.toggle("map-offline-background", offline);
}

function updateMap(element, view, send) {
  if (!window.L) return;
  let held = maps.get(element);
  if (!held) {
    // Quarter zoom steps let a route fill the screen when it is framed.
    const map = window.L.map(element, { zoomControl: true, attributionControl: true, zoomSnap: 0.25 });
    map.attributionControl.setPrefix("Leaflet");
    const offline = document.createElement("div");
    offline.className = "map-offline";
    offline.hidden = true;
    element.appendChild(offline);
    held = { map, route: window.L.polyline([], { color: "#f26522", weight: 4 }).addTo(map), markers: window.L.layerGroup().addTo(map),
      tiles: null, tilesJSON: "", routeJSON: "", markersJSON: "", applied: "", fitted: false, moving: false,
      offline, loadedTiles: 0, failedTiles: 0, scale: null, imperial: null };
    map.on("moveend", () => {
      if (held.moving) return;
      const center = map.getCenter();
      send({ event: "region", latitude: center.lat, longitude: center.lng, zoom: map.getZoom() });
    });
    maps.set(element, held);
  }
  const tilesJSON = JSON.stringify(view.tiles || null);
  if (tilesJSON !== held.tilesJSON) {
    if (held.tiles) held.tiles.remove();
    held.loadedTiles = 0;
    held.failedTiles = 0;
    held.tiles = view.tiles ? window.L.tileLayer(view.tiles.url, { attribution: view.tiles.attribution, minZoom: view.tiles.minZoom, maxZoom: view.tiles.maxZoom }).addTo(held.map) : null;
    if (held.tiles) {
      held.tiles.on("tileload", () => { held.loadedTiles += 1; updateOffline(held, held.view); });
      held.tiles.on("tileerror", () => { held.failedTiles += 1; updateOffline(held, held.view); });
    }
    held.tilesJSON = tilesJSON;
  }
  held.view = view;
  updateOffline(held, view);
  if (held.imperial !== !!view.imperialScale) {
    if (held.scale) held.scale.remove();
    held.scale = window.L.control.scale({ imperial: !!view.imperialScale, metric: !view.imperialScale }).addTo(held.map);
    held.imperial = !!view.imperialScale;
  }
  const lines = (view.lines || []).length ? view.lines : view.route || [];
  const routeJSON = JSON.stringify(lines);
  if (routeJSON !== held.routeJSON) {
    held.route.setLatLngs(lines);
    held.routeJSON = routeJSON;
  }
  const markersJSON = JSON.stringify(view.markers || []);
  if (markersJSON !== held.markersJSON) {
    held.markers.clearLayers();
    for (const marker of view.markers || []) markerLayer(marker).addTo(held.markers);
    held.markersJSON = markersJSON;
  }
  // The program's centre and zoom are applied when they change; the user's moves are reported.
  held.moving = true;
  held.map.invalidateSize(false);
  const wanted = JSON.stringify([view.center, view.zoom, view.fitRoute]);
  const points = (view.lines || []).length ? view.lines.flat() : view.route || [];
  if (view.fitRoute && !held.fitted && points.length > 1) {
    // Room below for the scale bar and the offline notice.
    held.map.fitBounds(held.route.getBounds(), { paddingTopLeft: [24, 24], paddingBottomRight: [24, 76], animate: false });
    held.fitted = true;
  } else if (wanted !== held.applied && view.center) {
    held.map.setView([view.center.latitude, view.center.longitude], view.zoom ?? 13, { animate: false });
  }
  held.applied = wanted;
  held.moving = false;
}

function isOwnPath(url) {
  return typeof url === "string" && url.startsWith("/") && !url.startsWith("//");
}

function updatePage(element, view) {
  const frame = element.querySelector("iframe");
  let held = pages.get(element);
  if (!held || held.url !== view.url) {
    held = { url: view.url, posted: 0, loaded: false };
    pages.set(element, held);
    frame.onload = () => {
      held.loaded = true;
      postCalls(frame, held, view);
    };
    // Only pages of this server are framed.
    frame.src = isOwnPath(view.url) ? view.url : "about:blank";
  }
  held.view = view;
  if (held.loaded) postCalls(frame, held, view);
}

function postCalls(frame, held, view) {
  for (const call of (held.view || view).calls || []) {
    if (call.seq <= held.posted) continue;
    frame.contentWindow.postMessage({ function: call.function, arguments: call.arguments }, location.origin);
    held.posted = call.seq;
  }
}

// Brings every library-drawn view of `layers` up to date. `send(layerScreenId, viewId, fields)`
// posts a view event.
export function updateLibraryViews(root, layers, scale, send) {
  layers.forEach((layer) => {
    const views = [...(layer.screen.subviews || [])];
    for (const section of layer.screen.content?.sections || []) {
      for (const row of section.rows) if (row.view) views.push(row.view);
    }
    for (const view of views) {
      const element = root.querySelector(`#${viewKey(view)}`);
      if (!element || view.hidden) continue;
      const sendEvent = (fields) => send(layer.screen.id, view.id, fields);
      if (view.kind === "drawing") drawView(element, view, scale);
      else if (view.kind === "chart") updateChart(element, view);
      else if (view.kind === "map") updateMap(element, view, sendEvent);
      else if (view.kind === "webPage") updatePage(element, view);
    }
  });
}
