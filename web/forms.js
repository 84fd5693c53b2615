// Form screens: sections of rows, by row kind (docs/ui-protocol.md, "Screen content").
import { el, imageURL } from "./dom.js";
import { renderView } from "./views.js";

// The row whose Delete button is shown, as "screen:section:row". It is the page's own state: the
// program hears of the delete only when the user confirms it.
let confirmingDelete = null;

export function toggleDeleteConfirmation(key) {
  confirmingDelete = confirmingDelete === key ? null : key;
}

function icon(row) {
  return row.icon ? el("img", { className: "icon", src: imageURL(row.icon), alt: "" }) : null;
}

function rowContent(row) {
  const cell = { "data-cell": row.cell };
  switch (row.kind) {
    case "smallSelect":
      return [icon(row), el("span", { className: "main", text: row.mainLabel }), el("span", { className: "value", text: row.value }),
        row.accessory ? el("span", { className: "arrow" }) : null];
    case "largeSelect":
      return [icon(row), el("div", { className: "main" }, el("div", { text: row.mainLabel }), el("div", { className: "sub", text: row.subLabel })),
        row.accessory === "" ? null : el("span", { className: "arrow" })];
    case "largeSelectTwoColumns":
      return [el("div", { className: "columns" },
        el("div", {}, el("div", { text: row.mainLabel }), el("div", { className: "sub", text: row.subLabel })),
        el("div", {}, el("div", { text: row.mainLabel_2 }), el("div", { className: "sub", text: row.subLabel_2 })))];
    case "switch":
      return [el("span", { className: "main", text: row.mainLabel }),
        el("input", { type: "checkbox", role: "switch", className: "switch", checked: row.on, "aria-label": row.mainLabel, "data-act": "cell", "data-event": "switch", ...cell })];
    case "option":
      return [el("span", { className: "main", text: row.mainLabel }), row.checked ? el("span", { className: "check" }) : null];
    case "editText": {
      const type = row.secure ? "password" : row.keyboard === "email" ? "email" : "text";
      // A secure field's text never comes back from the program: the field shows dots when filled.
      const placeholder = row.secure && row.filled ? "••••••••" : row.placeholder;
      const input = el("input", {
        type, className: "text-field", placeholder, maxlength: row.maxLength,
        disabled: !row.editable, "aria-label": row.mainLabel, autocomplete: row.secure ? "current-password" : "off",
        "data-act": "text", ...cell,
      });
      input.value = row.secure ? "" : row.value;
      input.setAttribute("value", input.value);
      return [el("span", { className: "main", text: row.mainLabel }), input];
    }
    case "headerGraphic":
      return [el("img", { className: "header-graphic", src: imageURL(row.image), alt: "" })];
    case "slider": {
      const slider = el("input", { type: "range", min: 0, max: 1, step: 0.01, "aria-label": row.mainLabel, "data-act": "slider", ...cell });
      slider.setAttribute("value", row.value);
      return [el("span", { className: "main", text: row.mainLabel }), slider];
    }
    case "customView":
      return [row.view ? renderView(row.view, { inline: true }) : null];
    default:
      if (row.kind && row.kind.endsWith("Picker")) {
        return [el("span", { className: "main", text: row.mainLabel }),
          el("span", { className: "value" + (row.valueBackground ? " framed" : "") + (row.editing ? " editing" : ""), text: row.value })];
      }
      return [el("span", { className: "main", text: row.mainLabel })];
  }
}

function renderRow(screenId, row, section, index, rowCount) {
  const key = `${screenId}:${section}:${index}`;
  const node = el("div", {
    id: `row-${screenId}-${section}-${index}`,
    className: "row" + (row.touchEnabled ? " touchable" : "") + (row.highlight ? " highlight" : ""),
    "data-row": `${section}:${index}`, "data-label": row.mainLabel, "data-kind": row.kind,
    style: `height: ${row.height}px; padding-left: ${10 + (row.indent || 0) * 10}px`,
    "data-act": row.touchEnabled ? "tap" : null, "data-section": section, "data-index": index,
  });
  if (row.editingControl === "delete") {
    node.append(el("button", { className: "control delete", title: "Delete", "aria-label": `Delete ${row.mainLabel}`, text: "−", "data-act": "askDelete", "data-key": key }));
  } else if (row.editingControl === "insert") {
    node.append(el("button", { className: "control insert", title: "Insert", "aria-label": row.mainLabel, text: "+", "data-act": "insert", "data-section": section, "data-index": index }));
  }
  for (const part of rowContent(row)) if (part) node.append(part);
  if (confirmingDelete === key) {
    node.append(el("button", { className: "confirm-delete", text: "Delete", "data-act": "delete", "data-section": section, "data-index": index }));
  }
  if (row.canMove) {
    node.append(el("div", { className: "mover" },
      index > 0 ? el("button", { title: "Move up", "aria-label": "Move up", text: "▲", "data-act": "move", "data-section": section, "data-index": index, "data-to": index - 1 }) : null,
      index + 1 < rowCount ? el("button", { title: "Move down", "aria-label": "Move down", text: "▼", "data-act": "move", "data-section": section, "data-index": index, "data-to": index + 1 }) : null));
  }
  return node;
}

export function renderForm(screenId, content) {
  const form = el("div", { className: "form" });
  content.sections.forEach((section, s) => {
    const header = section.header;
    if (header && header.text !== undefined) {
      form.append(el("div", { className: "section-header" + (s === 0 ? " first" : ""), style: `height: ${header.height || 30}px` },
        el("span", { text: header.text }),
        header.info ? el("button", { className: "info-button", "aria-label": "Information", text: "i", "data-act": "headerInfo", "data-section": s }) : null));
    } else if (header && header.image) {
      form.append(el("img", { className: "section-image", src: imageURL(header.image), alt: "" }));
    }
    const box = el("div", { className: "section", "data-section": s });
    section.rows.forEach((row, r) => box.append(renderRow(screenId, row, s, r, section.rows.length)));
    if (section.rows.length) form.append(box);
    if (section.footer && section.footer.text !== undefined) {
      form.append(el("div", { className: "section-footer", text: section.footer.text }));
    }
  });
  return form;
}
