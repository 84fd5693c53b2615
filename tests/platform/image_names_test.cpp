#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/ui/image_set.h"
#include "platform/xml.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Image names the code builds from a literal suffix and a part the scan cannot see: the file
// (below src/) that composes them, its suffixes and every name it can make.
struct ComposedFamily {
    std::string file;
    std::set<std::string> suffixes;
    std::vector<std::string> names;
};

const std::vector<ComposedFamily>& composedFamilies() {
    static const std::vector<ComposedFamily> families = {
        // Cell backgrounds: size "small" or "large", position "mid" or "round" (last row).
        {"forms/abstract_cell_render.cpp",
         {"_off.png", "_on.png"},
         {"small_mid_off.png", "small_mid_on.png", "small_round_off.png", "small_round_on.png",
          "large_mid_off.png", "large_mid_on.png", "large_round_off.png", "large_round_on.png"}},
        // Row icons: the item's icon name with ".png" and "_on.png"; the names come from the
        // setIcon calls, which the scan reads.
        {"forms/abstract_cell_render.cpp", {".png", "_on.png"}, {}},
    };
    return families;
}

// Literal suffixes that name no image: the photo encoder's output format and the image set's
// own lookup of drawings.
const std::set<std::pair<std::string, std::string>> kNotImageNames = {
    {"platform/image.cpp", ".png"},
    {"platform/ui/image_set.cpp", ".svg"},
};

struct SourceImages {
    std::map<std::string, std::set<std::string>> names;      // name -> the files that use it
    std::set<std::pair<std::string, std::string>> suffixes;  // (file, suffix literal)
};

bool hasImageExtension(const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".svg");
}

// String literals that look like image file names ("arrow.png"), literal suffixes of composed
// names ("_on.png", ".png"), and icon names given to setIcon, in every source under `sources`.
SourceImages scanSources(const fs::path& sources) {
    static const std::regex literal(R"re("([A-Za-z0-9_@.\-]*\.(?:png|jpg|svg))")re");
    static const std::regex iconCall(R"re(setIcon\(\s*"([^"]+)"\s*\))re");
    SourceImages found;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        const std::string file = entry.path().lexically_relative(sources).generic_string();
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const char first = name.front();
            if (first == '_' || first == '.' || first == '-') {
                found.suffixes.insert({file, name});
            } else {
                found.names[name].insert(file);
            }
        }
        for (std::sregex_iterator it(text.begin(), text.end(), iconCall), end; it != end; ++it) {
            const std::string icon = (*it)[1];
            if (hasImageExtension(icon)) continue;  // a header graphic names its image whole
            found.names[icon + ".png"].insert(file);
            found.names[icon + "_on.png"].insert(file);
        }
    }
    return found;
}

// The sources are read once for all the tests here.
const SourceImages& sourceImages() {
    static const SourceImages found =
        scanSources(fs::path(QUENTA_TEST_FIXTURES).parent_path().parent_path() / "src");
    return found;
}

TEST(ImageNamesTest, EveryImageTheCodeNamesIsInTheImageSet) {
    auto names = sourceImages().names;
    ASSERT_TRUE(names.count("arrow.png") && names.count("mainbackground.png"))
        << "the scan no longer finds the image names";
    for (const auto& family : composedFamilies()) {
        for (const auto& name : family.names) names[name].insert(family.file);
    }
    for (const auto& [name, files] : names) {
        std::string users;
        for (const auto& file : files) users += " src/" + file;
        EXPECT_TRUE(platform::ui::imageFile(name).has_value())
            << "no image for \"" << name << "\" in resources/images, used by" << users;
    }
}

TEST(ImageNamesTest, EveryComposedImageNameIsListed) {
    for (const auto& [file, suffix] : sourceImages().suffixes) {
        if (kNotImageNames.count({file, suffix})) continue;
        bool listed = false;
        for (const auto& family : composedFamilies())
            listed = listed || (family.file == file && family.suffixes.count(suffix));
        EXPECT_TRUE(listed) << "src/" << file << " builds image names ending in \"" << suffix
                            << "\": list the names it can make in composedFamilies()";
    }
}

// The page draws the drawings itself, so each must be a plain SVG document with a size of its
// own and nothing fetched from elsewhere.
TEST(ImageNamesTest, EveryDrawingIsASelfContainedSvgWithASize) {
    const auto directory = platform::resourcesDirectory() / "images";
    std::size_t drawings = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string file = entry.path().filename().string();
        ++drawings;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const auto document = platform::xml::Document::parse(buffer.str());
        ASSERT_TRUE(document) << file << " is not well-formed";
        const auto root = document->root();
        EXPECT_EQ(root.name(), "svg") << file;
        EXPECT_TRUE(root.attribute("width") && root.attribute("height")) << file << " has no size";
        for (const auto& reference : root.findNodes("//@*[local-name()='href']")) {
            EXPECT_TRUE(reference.stringValue().starts_with("#"))
                << file << " refers to " << reference.stringValue();
        }
        static const std::regex outsideUrl(R"re(url\(\s*['"]?[^#'"\s)])re");
        EXPECT_FALSE(std::regex_search(buffer.str(), outsideUrl)) << file << " fetches a url";
    }
    EXPECT_GT(drawings, 0u);
}

}  // namespace
