#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace cli {

// Tells on `err` how far the import of a large file (more than kLargeFileFixes fixes) has come,
// a tenth at a time: "quenta: FILE: 30 % of 86400 points". Smaller files go by silently.
class ImportProgressLines {
  public:
    static constexpr std::size_t kLargeFileFixes = 20000;

    ImportProgressLines(std::string file, std::ostream& err) : file_(std::move(file)), err_(&err) {}

    void operator()(std::size_t done, std::size_t total);

  private:
    static constexpr std::size_t kSteps = 10;

    std::string file_;
    std::ostream* err_;
    std::size_t shownStep_ = 0;
};

}  // namespace cli
