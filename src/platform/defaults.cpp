/*
 * Keeps typed settings in one JSON object in memory and mirrors it to a file. Construction loads
 * the file once; a document that does not parse or has an unexpected shape is renamed aside and
 * the store starts empty. Each setter stores an object holding "type" and "value" under its key,
 * and each getter finds that entry under the mutex and converts its value leniently. `synchronize`
 * serialises the whole store with its format number and skips the write when the text matches what
 * was last written; `synchronizeCoalesced` holds back writes that come within the interval and
 * leaves a pending flag for a later call or the destructor.
 */
#include "platform/defaults.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace platform {

namespace {

// Written into every file; a file carrying any other format number is treated as damaged by
// isWellFormed.
constexpr int kFormat = 1;

// Only the shapes this store writes are accepted; anything else means the file is damaged.
bool isWellFormed(const nlohmann::json& document) {
    if (!document.is_object()) return false;
    // Looked at before it is compared: a format of another kind is damage, not a reason to stop.
    const auto format = document.find("format");
    if (format == document.end() || !format->is_number_integer() || *format != kFormat)
        return false;
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return false;
    // Each entry needs both fields, because the getters index "type" and "value" directly and rely
    // on them being there; `set` always writes both.
    for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return false;
    }
    return true;
}

// Booleans read as 1 or 0, numbers as they are, "YES" and "true" as 1, and other strings by their
// leading number ("12abc" gives 12). "NO", "false" and objects find no number here and so read as
// 0 through the callers' fallback.
std::optional<double> asNumber(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "YES" || text == "true") return 1.0;
        // stod throws when no number starts the text or when it is out of range; both give
        // nothing.
        try {
            std::size_t used = 0;
            const double number = std::stod(text, &used);
            if (used > 0) return number;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

}  // namespace

// Loading in the constructor settles loadError before any caller can ask for it.
Defaults::Defaults(std::filesystem::path file) : file_(std::move(file)) { load(); }

void Defaults::load() {
    std::error_code ec;
    // A missing file leaves the store empty with no error; the first successful synchronize
    // creates it.
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions turned off, bad JSON yields a discarded value instead of throwing.
    const auto document = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (!document.is_discarded() && isWellFormed(document)) {
        values_ = document["values"];
        return;
    }
    const auto stamp = static_cast<long long>(SystemClock().now().timeIntervalSince1970());
    const std::filesystem::path aside = file_.string() + ".damaged-" + std::to_string(stamp);
    // The store starts empty whether or not the rename works; only the wording of loadError
    // differs.
    std::filesystem::rename(file_, aside, ec);
    loadError_ = "settings file " + file_.string() + " is damaged; " +
                 (ec ? "it could not be moved aside (" + ec.message() + ")"
                     : "it was kept as " + aside.string()) +
                 " and the program goes on with default settings";
    log(loadError_);
}

void Defaults::set(const std::string& key, const char* type, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    // Filled in place: the recorder sets a date ten times a second.
    auto& entry = values_[key];
    // A new key yields null from operator[], which becomes an empty object before its fields are
    // filled.
    if (!entry.is_object()) entry = nlohmann::json::object();
    entry["type"] = type;
    entry["value"] = std::move(value);
}

void Defaults::setBool(const std::string& key, bool value) { set(key, "bool", value); }
void Defaults::setInteger(const std::string& key, std::int64_t value) { set(key, "integer", value); }
void Defaults::setDouble(const std::string& key, double value) { set(key, "real", value); }
void Defaults::setString(const std::string& key, const std::string& value) { set(key, "text", value); }
void Defaults::setDate(const std::string& key, Date value) {
    set(key, "date", value.timeIntervalSince1970());
}
// Anything that is not a JSON object is stored as an empty object, so dictionaryForKey finds an
// object for every key set here.
void Defaults::setDictionary(const std::string& key, const Dictionary& value) {
    set(key, "dictionary", value.is_object() ? value : Dictionary::object());
}

// Removing a key that is not there changes nothing.
void Defaults::removeObject(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

// Callers must hold mutex_; the pointer points into values_ and is good only while the lock is
// held.
const nlohmann::json* Defaults::entry(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &*found;
}

bool Defaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entry(key) != nullptr;
}

bool Defaults::boolForKey(const std::string& key) const { return integerForKey(key) != 0; }

std::int64_t Defaults::integerForKey(const std::string& key) const {
    // A number out of the integers' range (or not a number) reads as the nearest integer it can
    // stand for, not as whatever converting it would give.
    const double value = doubleForKey(key);
    if (std::isnan(value)) return 0;
    // 2^63 itself is one past the largest int64, so the bound is inclusive: 1e19 or infinity gives
    // the maximum, -1e19 the minimum, and 3.9 and -3.9 truncate toward zero to 3 and -3.
    if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    if (value < -0x1p63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

double Defaults::doubleForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* found = entry(key);
    // A missing key and a value with no number both read as 0.0.
    if (!found) return 0.0;
    return asNumber((*found)["value"]).value_or(0.0);
}

// Integers come back as their digits, other numbers through to_string with six decimals (2.5 gives
// "2.500000"), booleans as "1" or "0"; objects and arrays give nothing.
std::optional<std::string> Defaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* found = entry(key);
    if (!found) return std::nullopt;
    const auto& value = (*found)["value"];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return std::to_string(value.get<double>());
    return std::nullopt;
}

std::optional<Date> Defaults::dateForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* found = entry(key);
    if (!found) return std::nullopt;
    const auto& type = (*found)["type"];
    const auto& value = (*found)["value"];
    // Only an entry written by setDate counts; a number stored with setDouble under the same key
    // reads as absent.
    if (!type.is_string() || type.get_ref<const std::string&>() != "date" || !value.is_number())
        return std::nullopt;
    return Date(value.get<double>());
}

std::optional<Defaults::Dictionary> Defaults::dictionaryForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto* found = entry(key);
    if (!found || !(*found)["value"].is_object()) return std::nullopt;
    return (*found)["value"];
}

Defaults::~Defaults() {
    // Flushes only what a coalesced call or a failed write left pending; a failure here is only
    // logged.
    if (hasPendingWrite()) synchronize();
}

bool Defaults::synchronize(std::string* error) {
    std::string text;
    {
        // The text is built and compared under the lock, but the file is written outside it so
        // setters and readers are not held up by disk work.
        std::lock_guard lock(mutex_);
        text = nlohmann::json{{"format", kFormat}, {"values", values_}}.dump(2);
        pendingWrite_ = false;
        // Callers flush after every write, also when the value is the one already stored; the
        // file is only rewritten (and synced to disk) when its content would change.
        if (text == writtenText_) return true;
        // Stamped before the write is tried, so coalescing also spaces out retries after a failed
        // write.
        lastWrite_ = std::chrono::steady_clock::now();
    }
    std::string reason;
    if (writeFileAtomically(file_, text, &reason)) {
        std::lock_guard lock(mutex_);
        writtenText_ = std::move(text);
        return true;
    }
    log("settings could not be saved: " + reason);
    if (error) *error = reason;
    std::lock_guard lock(mutex_);
    // Set again after a failure so the destructor or a later coalesced call tries once more.
    pendingWrite_ = true;
    return false;
}

void Defaults::synchronizeCoalesced() {
    {
        std::lock_guard lock(mutex_);
        // With the default one-second interval, calls at 0, 300 and 900 ms write once at 0 ms and
        // leave the rest pending; a call at 1200 ms writes it all. No timer runs, so a pending
        // write waits for a call.
        if (lastWrite_ && std::chrono::steady_clock::now() - *lastWrite_ < coalesceInterval_) {
            pendingWrite_ = true;
            return;
        }
    }
    synchronize();
}

bool Defaults::hasPendingWrite() const {
    std::lock_guard lock(mutex_);
    return pendingWrite_;
}

}  // namespace platform
