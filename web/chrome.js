// The frame around the screens: status bar, navigation bars, presented screens, alerts and
// action sheets.
import { el, imageURL } from "./dom.js";
import { renderForm } from "./forms.js";
import { renderView } from "./views.js";

function navigationBar(navigation) {
  const left = navigation.left || navigation.back;
  return el("div", { className: "navbar" + (navigation.hidden ? " hidden" : "") },
    left ? el("button", { className: "nav-button nav-left" + (!navigation.left ? " back" : ""), text: left,
      "data-act": "nav", "data-button": navigation.left ? "left" : "back" }) : el("span", { className: "nav-spacer" }),
    el("div", { className: "nav-title", text: navigation.title || "" }),
    navigation.right ? el("button", { className: "nav-button nav-right", text: navigation.right, "data-act": "nav", "data-button": "right" })
      : el("span", { className: "nav-spacer" }));
}

function screenContent(screen) {
  const content = screen.content || { kind: "blank" };
  const attributes = { className: "content" + (content.lockScroll ? " locked" : ""), "data-content": content.kind };
  if (content.background) {
    attributes.style = `background-image: url("${imageURL(content.background)}")`;
    attributes.className += " with-background";
  }
  if (content.kind === "form") return el("div", attributes, renderForm(screen.id, content));
  if (content.kind === "message") {
    return el("div", attributes, el("div", { className: "message" },
      el("h2", { text: content.title || "" }), el("p", { text: content.text || "" })));
  }
  return el("div", attributes);
}

// One stack of screens: its navigation bar, the screen's content and the views over it.
export function renderLayer(layer, index, front) {
  const screen = layer.screen;
  return el("div", { id: `layer-${index}`, className: "layer" + (index > 0 ? " presented" : "") + (front ? " front" : ""), "data-screen": screen.id },
    navigationBar(layer.navigation || {}),
    el("div", { id: `screen-${index}`, className: "screen" }, screenContent(screen)),
    el("div", { className: "views" }, ...(screen.subviews || []).map((view) => renderView(view))));
}

function renderModal(modal) {
  if (modal.kind === "alert") {
    return el("div", { className: "modal-backdrop", id: `modal-${modal.id}` },
      el("div", { className: "alert", role: "alertdialog", "aria-label": modal.title },
        el("h3", { text: modal.title }), el("p", { text: modal.message }),
        ...modal.textFields.map((field, index) => el("input", { type: field.secure ? "password" : "text", placeholder: field.placeholder,
          value: field.secure ? "" : field.text, "data-field": index, "aria-label": field.placeholder || `Field ${index + 1}` })),
        el("div", { className: "buttons" + (modal.buttons.length > 2 ? " stacked" : "") },
          ...modal.buttons.map((title, index) => el("button", { text: title, "data-act": "alert", "data-id": modal.id, "data-index": index })))));
  }
  return el("div", { className: "modal-backdrop sheet", id: `modal-${modal.id}` },
    el("div", { className: "sheet-box", role: "dialog", "aria-label": modal.title || "Choices" },
      modal.title ? el("div", { className: "title", text: modal.title }) : null,
      ...modal.buttons.map((title, index) => el("button", {
        text: title, "data-act": "sheet", "data-id": modal.id, "data-index": index,
        className: index === modal.destructiveButtonIndex ? "destructive" : index === modal.cancelButtonIndex ? "cancel" : "",
      }))));
}

export function renderModals(modals) {
  return el("div", { id: "modals" }, ...(modals || []).map(renderModal));
}

export function renderStatusBar(state, connection) {
  return el("div", { id: "statusbar", className: state.statusBarHidden ? "hidden" : "" },
    el("span", { id: "clock", text: new Date().toTimeString().slice(0, 5) }),
    el("span", { id: "status-message", text: state.statusBarMessage || "" }),
    el("span", { id: "connection", text: connection }));
}
