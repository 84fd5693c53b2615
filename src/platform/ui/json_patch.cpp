/*
 * Builds a JSON Patch by walking both documents together with one path string that grows by a
 * token on the way down and is cut back after each child. Objects and arrays are compared member
 * by member; any other difference, including a change of type, becomes one replace at that path.
 */
#include "platform/ui/json_patch.h"

namespace platform::ui {

namespace {

using nlohmann::json;

// Appends one reference token to a JSON pointer, escaped as RFC 6901 asks.
void appendToken(std::string& path, const std::string& token) {
    // Example: the token "a/b" becomes "/a~1b", and "~x" becomes "/~0x".
    path += '/';
    for (char c : token) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
}

void addOperation(json& patch, const char* op, const std::string& path, const json* value) {
    json operation = json::object();
    operation["op"] = op;
    operation["path"] = path;
    if (value) operation["value"] = *value;
    patch.push_back(std::move(operation));
}

void diff(const json& from, const json& to, std::string& path, json& patch) {
    // nlohmann gives unsigned integers and floats different types, so 1 turning into 1.0 is a
    // replace.
    if (from.type() != to.type()) {
        addOperation(patch, "replace", path, &to);
        return;
    }
    const auto mark = path.size();
    if (from.is_object()) {
        // Both maps are sorted by key: one walk finds the removed, common and added keys.
        auto a = from.items().begin();
        auto b = to.items().begin();
        const auto aEnd = from.items().end();
        const auto bEnd = to.items().end();
        while (a != aEnd || b != bEnd) {
            // Example: keys {a, c} against {b, c} give remove /a, add /b, then a recursive diff
            // under /c.
            const bool takeA = b == bEnd || (a != aEnd && a.key() < b.key());
            const bool takeB = a == aEnd || (b != bEnd && b.key() < a.key());
            if (takeA) {
                appendToken(path, a.key());
                addOperation(patch, "remove", path, nullptr);
                ++a;
            } else if (takeB) {
                appendToken(path, b.key());
                addOperation(patch, "add", path, &b.value());
                ++b;
            } else {
                appendToken(path, a.key());
                diff(a.value(), b.value(), path, patch);
                ++a;
                ++b;
            }
            // Cuts the path back to this node's own before the next key.
            path.resize(mark);
        }
        return;
    }
    if (from.is_array()) {
        // Example: from [x, y, z] to [w] diffs index 0, then removes /2 and /1.
        const auto common = std::min(from.size(), to.size());
        for (std::size_t i = 0; i < common; ++i) {
            path += '/';
            path += std::to_string(i);
            diff(from[i], to[i], path, patch);
            path.resize(mark);
        }
        // Removals from the end keep the indexes of the earlier ones valid.
        for (std::size_t i = from.size(); i > common; --i) {
            path += '/';
            path += std::to_string(i - 1);
            addOperation(patch, "remove", path, nullptr);
            path.resize(mark);
        }
        for (std::size_t i = common; i < to.size(); ++i) {
            path += '/';
            path += std::to_string(i);
            addOperation(patch, "add", path, &to[i]);
            path.resize(mark);
        }
        return;
    }
    // Scalars of one type are replaced only when unequal, so unchanged leaves add nothing.
    if (from != to) addOperation(patch, "replace", path, &to);
}

}  // namespace

json jsonPatch(const json& from, const json& to) {
    json patch = json::array();
    // The path starts empty, the JSON pointer to the whole document, so a change of the root's
    // type is one replace of everything.
    std::string path;
    diff(from, to, path, patch);
    return patch;
}

}  // namespace platform::ui
