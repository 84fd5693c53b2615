/*
 * Options are matched by scanning all words, and each match marks its word indices in consumed_.
 * positionals and unknownOptions report what stayed unmarked, so they are only meaningful after
 * the command has read all its options.
 */
#include "cli/arguments.h"

namespace cli {

// Marks every occurrence, including one already consumed as another option's value.
bool Arguments::flag(const std::string& name) {
    bool found = false;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] == name) {
            consumed_.insert(i);
            found = true;
        }
    }
    return found;
}

std::optional<std::string> Arguments::value(const std::string& name) {
    std::optional<std::string> result;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (consumed_.count(i)) continue;
        // Later matches overwrite earlier ones: "--type run --type=walk" gives "walk". The word
        // after a bare name is taken as its value even when it starts with "--".
        if (words_[i].rfind(name + "=", 0) == 0) {
            consumed_.insert(i);
            result = words_[i].substr(name.size() + 1);
        } else if (words_[i] == name) {
            consumed_.insert(i);
            if (i + 1 < words_.size()) {
                consumed_.insert(i + 1);
                result = words_[i + 1];
                ++i;
            } else {
                missingValue_ = name;
            }
        }
    }
    return result;
}

std::vector<std::string> Arguments::positionals() const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (!consumed_.count(i) && words_[i].rfind("--", 0) != 0) result.push_back(words_[i]);
    }
    return result;
}

std::vector<std::string> Arguments::unknownOptions() const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (!consumed_.count(i) && words_[i].rfind("--", 0) == 0) result.push_back(words_[i]);
    }
    return result;
}

std::optional<std::int64_t> wholeNumberIn(const std::string& text, std::int64_t lowest,
                                          std::int64_t highest) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // The whole text must be used, so "12km" fails. stoll accepts leading whitespace and a
        // sign; out-of-range text throws and gives nothing.
        if (used == text.size() && value >= lowest && value <= highest) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace cli
