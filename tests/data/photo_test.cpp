/*
 * Tests how photos are attached to an activity. The bytes are decoded and turned upright by their
 * EXIF orientation, then scaled so neither side exceeds 600 pixels. They are written as PNG to a
 * file named by the photo's uuid in the data directory and recorded with the GPS sample where they
 * were taken. The fixture seeds one activity, a timed segment and one sample, and jpeg builds test
 * pictures with vips. Other tests check refused bytes, a missing file, deletion along with the
 * activity, the picker view's event path and uuids that would name a path outside the data
 * directory.
 */
#include <gtest/gtest.h>

#include <vips/vips8>

#include "data/activity_dao.h"
#include "platform/crypto.h"
#include "platform/image.h"
#include "platform/ui/photo_picker_view.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

// A JPEG of `width` × `height` pixels carrying the EXIF orientation `orientation` (1 upright,
// 6 meaning "turn 90° clockwise to view").
std::string jpeg(int width, int height, int orientation) {
    // Decoding an empty buffer is used only to start the image library before vips is called
    // directly; its result is ignored.
    platform::decodeImage("");  // starts the image library
    // A black image plus 128 gives mid-grey in each of the 3 bands, and casting to unsigned char
    // gives a pixel format JPEG can hold.
    vips::VImage image =
        vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + 128;
    image = image.cast(VIPS_FORMAT_UCHAR).copy();
    // The orientation is set as image metadata, so the JPEG writer embeds it for the store to read
    // back.
    image.set("orientation", orientation);
    void* buffer = nullptr;
    size_t size = 0;
    image.write_to_buffer(".jpg", &buffer, &size);
    std::string bytes(static_cast<const char*>(buffer), size);
    // The buffer is allocated by vips, so it is released with g_free once the bytes are copied
    // into the string.
    g_free(buffer);
    return bytes;
}

class PhotoTest : public StoreTest {
  protected:
    void SetUp() override {
        // An activity and a segment at time zero, with one sample at time 1, give every photo
        // below its parent and location.
        activity = dao.addActivityWithStartTime(platform::Date(0), nullptr);
        auto segment = dao.addTimedSegmentWithStartTime(platform::Date(0), activity);
        sample = dao.addGPSDataToActivity(activity, segment,
                                          platform::Location{47, 8, 0, 5, 5, platform::Date(1)}, 0);
    }

    SMActivityDAO dao;
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<SMGPSData> sample;
};

TEST_F(PhotoTest, StoredUprightAsPngOfAtMost600Pixels) {
    struct Case {
        int width, height, orientation;
        int storedWidth, storedHeight;
    };
    // Orientation 6 swaps the sides, so 1200×800 becomes 800×1200 upright, and scaling by 600/1200
    // gives 400×600. With orientation 1, 1200×800 scales to 600×400. A picture already within 600
    // keeps its size, and a 600×600 square stays square under orientation 3.
    const std::vector<Case> cases = {
        {1200, 800, 6, 400, 600},  // turned upright, then scaled
        {1200, 800, 1, 600, 400},
        {300, 200, 1, 300, 200},  // never scaled up
        {600, 600, 3, 600, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " o" +
                     std::to_string(c.orientation));
        std::string error;
        auto photo = dao.createSMPhotoWithActivity(activity, sample,
                                                   jpeg(c.width, c.height, c.orientation), &error);
        ASSERT_NE(photo, nullptr) << error;
        // orient is zero because the pixels are already turned upright, so readers must not rotate
        // them again.
        EXPECT_EQ(photo->orient(), 0);
        EXPECT_EQ(photo->location(), sample);
        EXPECT_EQ(photo->parentActivity(), activity);
        const auto bytes = photo->loadData();
        ASSERT_TRUE(bytes.has_value());
        // The stored bytes start with the eight-byte PNG signature whatever format came in.
        EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // The file lives directly in the data directory under the photo's uuid.
        EXPECT_EQ(*photo->dataFile(), environment.dataDirectory() / photo->uuid());
        const auto image = photo->loadImage();
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.storedWidth);
        EXPECT_EQ(image->height, c.storedHeight);
    }
    dao.saveUpdates();
    EXPECT_EQ(dao.getPhotosForActivity(activity).size(), cases.size());
}

TEST_F(PhotoTest, BytesThatAreNotAPictureAddNothing) {
    std::string error;
    EXPECT_EQ(dao.createSMPhotoWithActivity(activity, sample, "definitely not a picture", &error),
              nullptr);
    EXPECT_FALSE(error.empty());
    dao.saveUpdates();
    // Refused bytes leave no row behind, even after a save.
    EXPECT_EQ(storedRowCount("SMPhoto"), 0);
}

TEST_F(PhotoTest, FileGoneLeavesTheRecordWithoutBytes) {
    auto photo = dao.createSMPhotoWithActivity(activity, sample, jpeg(20, 10, 1));
    ASSERT_NE(photo, nullptr);
    dao.saveUpdates();
    // With the file removed by hand, both loads return absent instead of failing, and the record
    // is still listed for the activity.
    std::filesystem::remove(*photo->dataFile());
    EXPECT_EQ(photo->loadData(), std::nullopt);
    EXPECT_EQ(photo->loadImage(), std::nullopt);
    EXPECT_EQ(dao.getPhotosForActivity(activity).size(), 1u);
}

TEST_F(PhotoTest, DeletingTheActivityRemovesThePhotoFileOnceSaved) {
    auto photo = dao.createSMPhotoWithActivity(activity, sample, jpeg(20, 10, 1));
    ASSERT_NE(photo, nullptr);
    dao.saveUpdates();
    const auto file = *photo->dataFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    // Deleting the activity removes its photo row and the file along with it.
    dao.deleteActivity(activity);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(storedRowCount("SMPhoto"), 0);
}

TEST_F(PhotoTest, APictureFromThePhotoPickerIsStoredThroughThePhotoStore) {
    // The owner of the picker, as a screen showing an activity holds it.
    platform::ui::PhotoPickerView picker({0, 0, 44, 44}, "Photo");
    // The callback decides the outcome: it returns false with the store's error filled in when the
    // bytes are refused, and otherwise saves and returns true.
    picker.setOnPhoto([this](const std::string& bytes, const std::string&, std::string& error) {
        if (!dao.createSMPhotoWithActivity(activity, sample, bytes, &error)) return false;
        dao.saveUpdates();
        return true;
    });
    const auto send = [&picker](const std::string& bytes, std::string& error) {
        // The picker event carries the picture as Base64 text together with a MIME type.
        const auto data = platform::crypto::base64Encode(platform::crypto::bytesOf(bytes));
        return picker.handleEvent("photo", {{"mime", "image/jpeg"}, {"data", data}}, error);
    };
    std::string error;
    ASSERT_TRUE(send(jpeg(1200, 800, 6), error)) << error;
    const auto photos = dao.getPhotosForActivity(activity);
    ASSERT_EQ(photos.size(), 1u);
    const auto image = photos[0]->loadImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 400);
    EXPECT_EQ(image->height, 600);

    // The MIME type still claims JPEG, so the refusal comes from decoding in the store and not
    // from the picker; the row count stays at the one earlier photo.
    EXPECT_FALSE(send("a text file, not a picture", error)) << "the store's refusal is the answer";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(storedRowCount("SMPhoto"), 1);
}

TEST_F(PhotoTest, IdentifierThatIsNotPlainNamesNoFile) {
    const auto outside = environment.dataDirectory().parent_path() / "escaped";
    // Parent references, an absolute path, an empty uuid and a slash inside a name are each
    // refused for both save and load, and nothing is written beside the data directory.
    for (const std::string uuid : {"../escaped", "/tmp/escaped", "", "a/b", ".."}) {
        auto photo = dao.createPhotoWithUuid(uuid);
        std::string error;
        EXPECT_FALSE(photo->saveData("bytes", &error)) << uuid;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(photo->loadData(), std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
