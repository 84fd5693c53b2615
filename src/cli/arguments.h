#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {

// Command-line words of one sub-command: options ("--name value", "--name=value"), flags
// ("--json") and positional words. Each option a command reads is marked as known, so that
// `unknownOptions()` can tell the user about a misspelt one.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    bool flag(const std::string& name);
    std::optional<std::string> value(const std::string& name);
    // The words that are neither options nor their values.
    std::vector<std::string> positionals() const;
    std::vector<std::string> unknownOptions() const;
    // Set when an option that takes a value was given none.
    const std::optional<std::string>& missingValue() const { return missingValue_; }

private:
    std::vector<std::string> words_;
    std::set<std::size_t> consumed_;
    std::optional<std::string> missingValue_;
};

// The whole number an option's text spells, when it lies in [lowest, highest]; nothing else.
std::optional<std::int64_t> wholeNumberIn(const std::string& text, std::int64_t lowest,
                                          std::int64_t highest);

}  // namespace cli
