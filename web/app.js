// Quenta's browser renderer. It draws the screen state the program pushes (GET /events) and
// posts the user's actions back (POST /action). It keeps no logic of its own: every decision is
// the program's. The protocol is described in docs/ui-protocol.md.
"use strict";

const token = new URLSearchParams(location.search).get("token");
const withToken = (path) => (token ? `${path}${path.includes("?") ? "&" : "?"}token=${encodeURIComponent(token)}` : path);

let state = null;
let openedURLs = null;
let confirmingDelete = null; // "section:row" whose Delete button is shown
let renderDeferred = false;

// Actions go out one at a time, in order, so the program sees them as the user made them.
let queue = Promise.resolve();
function send(action) {
  queue = queue.then(async () => {
    try {
      const reply = await fetch(withToken("/action"), {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(action),
      });
      const answer = await reply.json().catch(() => ({}));
      if (!answer.ok && answer.error) console.warn("action refused:", answer.error, action);
    } catch (error) {
      console.warn("action not sent:", error);
    }
  });
  return queue;
}

function screenAction(fields) {
  return send(Object.assign({ type: "screen", screen: state.screen.id }, fields));
}

function cellEvent(cell, event, extra) {
  return screenAction(Object.assign({ op: "cell", cell, event }, extra || {}));
}

function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key.startsWith("on")) node.addEventListener(key.slice(2), value);
    else if (key === "className") node.className = value;
    else if (key === "text") node.textContent = value;
    else node.setAttribute(key, value === true ? "" : value);
  }
  for (const child of children) if (child) node.append(child);
  return node;
}

function css(color) {
  return `rgba(${Math.round(color.r * 255)}, ${Math.round(color.g * 255)}, ${Math.round(color.b * 255)}, ${color.a})`;
}

// --- navigation bar ---------------------------------------------------------------------------

function renderNavigation() {
  const nav = state.navigation || {};
  document.getElementById("nav-title").textContent = nav.title || "";
  const left = document.getElementById("nav-left");
  const right = document.getElementById("nav-right");
  left.hidden = !(nav.left || nav.back);
  left.textContent = nav.left || nav.back || "";
  left.classList.toggle("back", !nav.left && !!nav.back);
  left.onclick = () => send({ type: "nav", screen: state.screen.id, button: nav.left ? "left" : "back" });
  right.hidden = !nav.right;
  right.textContent = nav.right || "";
  right.onclick = () => send({ type: "nav", screen: state.screen.id, button: "right" });
  document.getElementById("statusbar").classList.toggle("hidden", !!state.statusBarHidden);
}

// --- form rows --------------------------------------------------------------------------------

function rowContent(row) {
  const parts = [];
  const icon = row.icon ? el("div", { className: "icon", title: row.icon, text: "" }) : null;
  switch (row.kind) {
    case "smallSelect":
      parts.push(icon, el("span", { className: "main", text: row.mainLabel }), el("span", { className: "value", text: row.value }));
      if (row.accessory) parts.push(el("span", { className: "arrow" }));
      break;
    case "largeSelect":
      parts.push(icon, el("div", { className: "main" }, el("div", { text: row.mainLabel }), el("div", { className: "sub", text: row.subLabel })),
        el("span", { className: "arrow" }));
      break;
    case "largeSelectTwoColumns":
      parts.push(el("div", { className: "columns" },
        el("div", {}, el("div", { text: row.mainLabel }), el("div", { className: "sub", text: row.subLabel })),
        el("div", {}, el("div", { text: row.mainLabel_2 }), el("div", { className: "sub", text: row.subLabel_2 }))));
      break;
    case "switch":
      parts.push(el("span", { className: "main", text: row.mainLabel }),
        el("input", { type: "checkbox", className: "switch", checked: row.on, onclick: (event) => { event.stopPropagation(); cellEvent(row.cell, "switch"); } }));
      break;
    case "option":
      parts.push(el("span", { className: "main", text: row.mainLabel }), row.checked ? el("span", { className: "check" }) : null);
      break;
    case "editText": {
      const input = el("input", {
        type: row.secure ? "password" : row.keyboard === "email" ? "email" : "text",
        className: "text-field", value: row.value, placeholder: row.placeholder, maxlength: row.maxLength,
        disabled: !row.editable, "aria-label": row.mainLabel,
        onclick: (event) => event.stopPropagation(),
        onchange: () => cellEvent(row.cell, "text", { text: input.value }),
        onkeydown: (event) => { if (event.key === "Enter") input.blur(); },
        onblur: () => { if (renderDeferred) { renderDeferred = false; queue.then(render); } },
      });
      input.value = row.value;
      parts.push(el("span", { className: "main", text: row.mainLabel }), input);
      break;
    }
    case "headerGraphic":
      parts.push(el("div", { className: "header-graphic", text: row.image }));
      break;
    case "slider": {
      const slider = el("input", { type: "range", min: 0, max: 1, step: 0.01, value: row.value,
        onclick: (event) => event.stopPropagation(),
        onchange: () => cellEvent(row.cell, "slider", { value: Number(slider.value) }) });
      parts.push(el("span", { className: "main", text: row.mainLabel }), slider);
      break;
    }
    case "customView":
      parts.push(row.view ? renderView(row.view, true) : null);
      break;
    default:
      if (row.kind && row.kind.endsWith("Picker")) {
        parts.push(el("span", { className: "main", text: row.mainLabel }),
          el("span", { className: "value" + (row.valueBackground ? " framed" : ""), text: row.value }));
      }
  }
  return parts;
}

function renderRow(row, section, index) {
  const key = `${section}:${index}`;
  const node = el("div", {
    className: "row" + (row.touchEnabled ? " touchable" : ""),
    "data-row": key, "data-label": row.mainLabel, "data-kind": row.kind,
    style: `height: ${row.height}px`,
    onclick: () => screenAction({ op: "tap", section, row: index }),
  });
  if (row.editingControl === "delete") {
    node.append(el("button", { className: "control delete", title: "Delete", text: "−",
      onclick: (event) => { event.stopPropagation(); confirmingDelete = confirmingDelete === key ? null : key; render(); } }));
  } else if (row.editingControl === "insert") {
    node.append(el("button", { className: "control insert", title: "Insert", text: "+",
      onclick: (event) => { event.stopPropagation(); screenAction({ op: "insert", section, row: index }); } }));
  }
  for (const part of rowContent(row)) if (part) node.append(part);
  if (confirmingDelete === key) {
    node.append(el("button", { className: "confirm-delete", text: "Delete",
      onclick: (event) => { event.stopPropagation(); confirmingDelete = null; screenAction({ op: "delete", section, row: index }); } }));
  }
  if (row.canMove) {
    const move = (to) => (event) => { event.stopPropagation(); screenAction({ op: "move", section, row: index, toSection: section, toRow: to }); };
    node.append(el("div", { className: "mover" },
      el("button", { title: "Move up", text: "▲", onclick: move(index - 1) }),
      el("button", { title: "Move down", text: "▼", onclick: move(index + 1) })));
  }
  return node;
}

function renderForm(content) {
  const fragment = document.createDocumentFragment();
  content.sections.forEach((section, s) => {
    const header = section.header;
    if (header && header.text !== undefined) {
      fragment.append(el("div", { className: "section-header" + (s === 0 ? " first" : "") },
        el("span", { text: header.text }),
        header.info ? el("button", { className: "info-button", text: "i", onclick: () => screenAction({ op: "headerInfo", section: s }) }) : null));
    } else if (header && header.image) {
      fragment.append(el("div", { className: "section-header", text: "" }));
    }
    const box = el("div", { className: "section", "data-section": s });
    section.rows.forEach((row, r) => box.append(renderRow(row, s, r)));
    fragment.append(box);
    if (section.footer && section.footer.text !== undefined) {
      fragment.append(el("div", { className: "section-footer", text: section.footer.text }));
    }
  });
  return fragment;
}

// --- overlays: pickers, help, drawings ---------------------------------------------------------

function place(node, frame) {
  node.style.left = `${frame.x}px`;
  node.style.top = `${frame.y - 64}px`;
  node.style.width = `${frame.width}px`;
  node.style.height = `${frame.height}px`;
}

function drawList(canvas, list) {
  const context = canvas.getContext("2d");
  for (const item of list) {
    context.fillStyle = item.color ? css(item.color) : context.fillStyle;
    if (item.shadow) {
      context.shadowColor = css(item.shadow.color);
      context.shadowOffsetX = item.shadow.offset.x;
      context.shadowOffsetY = item.shadow.offset.y;
    } else {
      context.shadowColor = "transparent";
    }
    const r = item.rect;
    switch (item.op) {
      case "save": context.save(); break;
      case "restore": context.restore(); break;
      case "clip": context.beginPath(); context.rect(r.x, r.y, r.width, r.height); context.clip(); break;
      case "fillRect": context.fillRect(r.x, r.y, r.width, r.height); break;
      case "fillEllipse":
        context.beginPath();
        context.ellipse(r.x + r.width / 2, r.y + r.height / 2, r.width / 2, r.height / 2, 0, 0, 2 * Math.PI);
        context.fill();
        break;
      case "fillPath":
        context.beginPath();
        item.points.forEach((p, i) => (i ? context.lineTo(p.x, p.y) : context.moveTo(p.x, p.y)));
        context.closePath();
        context.fill();
        break;
      case "text":
        context.font = `${item.size}px ${/bold/i.test(item.font) ? "bold " : ""}Arial, sans-serif`.replace(/^(\d+px) bold /, "bold $1 ");
        context.textAlign = item.align;
        context.textBaseline = "top";
        context.fillText(item.text, item.align === "center" ? r.x + r.width / 2 : item.align === "right" ? r.x + r.width : r.x, r.y, r.width);
        break;
      case "image":
        context.strokeStyle = "#888";
        context.strokeRect(r.x, r.y, r.width, r.height);
        break;
    }
  }
}

function renderView(view, inline) {
  let node;
  switch (view.kind) {
    case "picker":
      node = el("div", { className: "overlay picker", "data-cell": view.cell });
      if (view.mode === "date") {
        const input = el("input", { type: "date", className: "picker-date",
          onchange: () => cellEvent(view.cell, "pickerDate", { date: Date.parse(input.value + "T00:00:00Z") / 1000 }) });
        if (view.date !== null && view.date !== undefined) input.value = new Date(view.date * 1000).toISOString().slice(0, 10);
        node.append(input);
      } else {
        (view.columns || []).forEach((column, component) => {
          const select = el("select", { className: "picker-column", "data-component": component,
            onchange: () => cellEvent(view.cell, "pickerSelect", { component, row: Number(select.value) }) });
          column.titles.forEach((title, row) => select.append(el("option", { value: row, text: title })));
          select.value = column.selected;
          node.append(select);
          if (column.label) node.append(el("label", { text: column.label }));
        });
      }
      break;
    case "pickerToolbar":
      node = el("div", { className: "overlay pickerToolbar" }, el("span", { text: view.title }),
        el("button", { className: "picker-done", text: view.done, onclick: () => cellEvent(view.cell, "pickerDone") }));
      break;
    case "help":
      node = el("div", { className: "overlay help" }, el("h2", { text: view.title }), el("p", { text: view.text }),
        el("button", { className: "close", title: "Close", text: "×", onclick: () => screenAction({ op: "helpClose" }) }));
      break;
    case "drawing": {
      node = el("canvas", { className: inline ? "" : "overlay", width: view.frame.width, height: view.frame.height });
      drawList(node, view.displayList || []);
      break;
    }
    default:
      node = el("div", { className: "overlay" });
  }
  if (!inline) place(node, view.frame);
  if (view.hidden) node.hidden = true;
  return node;
}

// --- alerts and action sheets -----------------------------------------------------------------

function renderModal(modal) {
  if (modal.kind === "alert") {
    const fields = modal.textFields.map((field) => el("input", { type: field.secure ? "password" : "text", placeholder: field.placeholder, value: field.text }));
    const press = (index) => () => send({ type: "alert", id: modal.id, button: index, texts: fields.map((f) => f.value) });
    return el("div", { className: "modal-backdrop" },
      el("div", { className: "alert", role: "alertdialog" }, el("h3", { text: modal.title }), el("p", { text: modal.message }), ...fields,
        el("div", { className: "buttons" }, ...modal.buttons.map((title, index) => el("button", { text: title, onclick: press(index) })))));
  }
  return el("div", { className: "modal-backdrop sheet" },
    el("div", { className: "sheet-box", role: "dialog" }, modal.title ? el("div", { className: "title", text: modal.title }) : null,
      ...modal.buttons.map((title, index) => el("button", {
        text: title,
        className: index === modal.destructiveButtonIndex ? "destructive" : index === modal.cancelButtonIndex ? "cancel" : "",
        onclick: () => send({ type: "sheet", id: modal.id, button: index }),
      }))));
}

// --- the whole screen -------------------------------------------------------------------------

function render() {
  if (!state) return;
  // Redrawing under the user's fingers would lose what they are typing; draw when they are done.
  const active = document.activeElement;
  if (active && active.classList && active.classList.contains("text-field")) {
    renderDeferred = true;
    return;
  }
  renderNavigation();
  const screen = document.getElementById("screen");
  const overlays = document.getElementById("overlays");
  const modals = document.getElementById("modals");
  screen.replaceChildren();
  overlays.replaceChildren();
  modals.replaceChildren();
  if (state.screen) {
    const content = state.screen.content;
    screen.dataset.screen = state.screen.id;
    screen.classList.toggle("locked", !!content.lockScroll);
    if (content.kind === "form") screen.append(renderForm(content));
    for (const view of state.screen.subviews) overlays.append(renderView(view, false));
    if (content.scrollTo) {
      const target = screen.querySelector(`[data-row="${content.scrollTo.section}:${content.scrollTo.row}"]`);
      if (target) screen.scrollTop = target.offsetTop - 10;
    }
  }
  for (const modal of state.modals || []) modals.append(renderModal(modal));
  if (openedURLs !== null) {
    for (const url of state.openedURLs.slice(openedURLs)) window.open(url, "_blank", "noopener");
  }
  openedURLs = state.openedURLs.length;
  document.body.dataset.ready = "true";
}

function connect() {
  const events = new EventSource(withToken("/events"));
  const connection = document.getElementById("connection");
  events.onopen = () => (connection.textContent = "");
  events.onerror = () => (connection.textContent = "offline");
  events.onmessage = (message) => {
    state = JSON.parse(message.data);
    render();
  };
}

setInterval(() => (document.getElementById("clock").textContent = new Date().toTimeString().slice(0, 5)), 1000);
connect();
