/*
 * Tests importing MBTiles packages as offline map sources. SetUp writes a package with
 * writeMBTiles, the tests hand it to importTilePackage, and then read its tiles back through an
 * SMTileService whose HTTP client fails the test on any request, so every answer must come from
 * the package. Other cases feed damaged files and unfit names and check that nothing is added: the
 * source list keeps its size and the package folder holds no file. Each test gets a fresh
 * TestEnvironment, which supplies the data directory and the clock.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>

#include "maps/map_settings.h"
#include "maps/tile_package_import.h"
#include "maps/tile_service.h"
#include "platform/http_client.h"
#include "platform/test_environment.h"
#include "tile_pictures.h"

namespace {

using testing_support::makeTilePng;
using testing_support::writeMBTiles;

// Proves that an offline source never reaches the network: any exchange fails the test. (A real
// server could only show that nothing arrived at that one server.)
class NoNetwork final : public platform::HttpClient {
  public:
    // Fails the test for any asynchronous fetch and still hands back an exchange object.
    std::shared_ptr<platform::HttpExchange> start(platform::HttpRequest request,
                                                  std::shared_ptr<platform::RunLoop>,
                                                  Completion) override {
        ADD_FAILURE() << "an offline map fetched " << request.url;
        return std::make_shared<platform::HttpExchange>();
    }
    // The blocking path fails the test the same way and returns an empty result.
    platform::HttpResult perform(const platform::HttpRequest& request) override {
        ADD_FAILURE() << "an offline map fetched " << request.url;
        return {};
    }
};

class TilePackageTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    const std::string north = makeTilePng(10);
    const std::string east = makeTilePng(20);
    // The package every test imports from; SetUp writes it anew before each test.
    std::filesystem::path made = environment.dataDirectory() / "made.mbtiles";

    void SetUp() override {
        // Zoom 1 row 1 from the south is the northern row; zoom 2 row 0 the southernmost.
        writeMBTiles(made, "Alps Summer", {{1, 0, 1, north}, {2, 3, 0, east}});
    }

    // Builds a service over the settings' cache file with NoNetwork as its client, so a tile the
    // package lacks cannot be fetched without failing the test.
    std::unique_ptr<SMTileService> service() {
        std::string error;
        auto cache =
            SMTileCache::open(SMMapSettings::cacheFile(), environment.environment().clock, error);
        return std::make_unique<SMTileService>(std::make_shared<NoNetwork>(),
                                               environment.environment().clock, std::move(cache));
    }
};

TEST_F(TilePackageTest, AnImportedPackageServesItsTilesWithoutTheNetwork) {
    std::string error;
    // An empty name lets the import derive one from the package's metadata name: "Alps Summer"
    // becomes "Alps-Summer", while the title keeps the space.
    const auto source = importTilePackage(made, "", error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->name, "Alps-Summer");
    EXPECT_EQ(source->title, "Alps Summer");
    EXPECT_TRUE(source->isOffline());
    // The zoom range comes from the tiles present, zooms 1 and 2.
    EXPECT_EQ(source->minZoom, 1);
    EXPECT_EQ(source->maxZoom, 2);
    // The attribution is the metadata row that writeMBTiles stores in every package.
    EXPECT_EQ(source->attribution, "Test tiles");
    ASSERT_TRUE(SMMapSettings::sourceNamed("Alps-Summer"));
    // The package is the program's own copy: the original may go.
    std::filesystem::remove(made);

    auto tiles = service();
    const auto first = tiles->answer("Alps-Summer", "1", "0", "0");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, "image/png");
    EXPECT_EQ(first.body, north);
    // The tile stored at zoom 2, column 3, row 0 from the south sits at y = 2² − 1 − 0 = 3 counted
    // from the top.
    EXPECT_EQ(tiles->answer("Alps-Summer", "2", "3", "3").body, east);
    // Zoom 2 column 0 holds nothing, and zoom 3 lies past the package's range; both give 404
    // rather than a fetch.
    EXPECT_EQ(tiles->answer("Alps-Summer", "2", "0", "0").status, 404);
    EXPECT_EQ(tiles->answer("Alps-Summer", "3", "0", "0").status, 404);
    // Package tiles are read from the package and are not copied into the tile cache.
    EXPECT_EQ(tiles->cache().use().tiles, 0);
}

TEST_F(TilePackageTest, ADamagedPackageIsRefusedAndChangesNothing) {
    const auto sourcesBefore = SMMapSettings::sources().size();
    const auto folder = SMMapSettings::packageFolder();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // Each case writes a broken file in its own way and names the words the error must contain.
    const std::vector<Case> cases = {
        {"no such file", [](const auto&) {}, "is not a file"},
        {"not a database", [](const auto& file) { std::ofstream(file) << std::string(4096, 'q'); },
         "not an MBTiles file"},
        {"a cut-off database",
         [this](const auto& file) {
             std::ifstream in(made, std::ios::binary);
             // Copies the good package and keeps only its first half, so the file starts like a
             // database but ends early.
             std::string bytes((std::istreambuf_iterator<char>(in)), {});
             std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         },
         "damaged"},
        {"no tiles table",
         [](const auto& file) {
             SQLite::Database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
                 .exec("CREATE TABLE metadata (name TEXT, value TEXT)");
         },
         "has no tiles table"},
        {"no tiles", [](const auto& file) { writeMBTiles(file, "empty", {}); }, "holds no tiles"},
        {"tiles that are not pictures",
         [](const auto& file) {
             writeMBTiles(file, "text", {{0, 0, 0, "<html>"}});
         },
         "not PNG, JPEG or WebP"},
    };
    // Numbers the files bad0, bad1 and so on, so no case meets another's file.
    int index = 0;
    for (const auto& test : cases) {
        const auto file =
            environment.dataDirectory() / ("bad" + std::to_string(index++) + ".mbtiles");
        test.make(file);
        std::string error;
        EXPECT_FALSE(importTilePackage(file, "bad", error)) << test.what;
        EXPECT_NE(error.find(test.reason), std::string::npos) << test.what << ": " << error;
        // Besides the reason, the error must name the file it refers to.
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_EQ(SMMapSettings::sources().size(), sourcesBefore) << test.what;
        // A refused import may leave the package folder absent or empty, but never with a file in
        // it.
        EXPECT_FALSE(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder))
            << test.what;
    }
}

TEST_F(TilePackageTest, ANameInUseOrUnfitIsRefused) {
    std::string error;
    // Imports once under "alps" so that name is taken before the refusals.
    ASSERT_TRUE(importTilePackage(made, "alps", error)) << error;
    const auto sourcesBefore = SMMapSettings::sources().size();
    // Refused in turn: the name just taken, the name of a source that already exists, a name with
    // a path part, and one with a space.
    for (const std::string name : {"alps", "openstreetmap", "../alps", "two words"}) {
        EXPECT_FALSE(importTilePackage(made, name, error)) << name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(SMMapSettings::sources().size(), sourcesBefore);
    // The first import still serves its tile after the refused attempts.
    EXPECT_EQ(service()->answer("alps", "1", "0", "0").body, north);
}

}  // namespace
