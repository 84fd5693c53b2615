/*
 * Round-trips the generated service records through their XML form. serialize() writes a record,
 * platform::xml parses the text, and newWithNode or initWithNode reads it back. The tests pin
 * field order, number formats, escaping, how absent values read back, nested records and arrays.
 */
#include <gtest/gtest.h>

#include "platform/date_format.h"
#include "platform/xml.h"
#include "service/soap.h"
#include "service/vlpub_arrays.h"

namespace {

// A failed parse is recorded as a non-fatal failure that names the text, and the null result is
// still returned.
std::shared_ptr<platform::xml::Document> parse(const std::string& text) {
    auto document = platform::xml::Document::parse(text);
    EXPECT_NE(document, nullptr) << text;
    return document;
}

TEST(ServiceRecordsTest, WorkoutReadsBackWhatItWrites) {
    // Pinned to UTC so the date is written and read in the same zone, and cleared at the end so
    // later tests do not inherit it.
    platform::date_format::setDeviceTimeZone("UTC");
    VLPUBWorkout workout;
    workout.WorkoutId = 77;
    workout.WorkoutDay = platform::Date(1700000000.5);
    workout.DistanceInMeters = 10012.5;
    // A negative value and 5000000000, which is above 2^32 = 4294967296, check that neither the
    // sign nor the width is lost on the way through text.
    workout.PowerAverage = -3;
    workout.TimeTotalInSeconds = 5000000000;
    // Markup characters must be escaped when written and restored when read.
    workout.Description = "Intervals <8x400> & \"cool-down\"";
    // An empty string is still written and reads back as empty, while unset optional text and
    // dates are left out and read back as nullopt.
    workout.Title = "";

    const auto copy = std::static_pointer_cast<VLPUBWorkout>(
        workout.newWithNode(parse(workout.serialize())->root()));

    EXPECT_EQ(copy->WorkoutId, 77);
    EXPECT_EQ(copy->WorkoutDay, workout.WorkoutDay);
    EXPECT_DOUBLE_EQ(copy->DistanceInMeters, 10012.5);
    EXPECT_EQ(copy->PowerAverage, -3);
    EXPECT_EQ(copy->TimeTotalInSeconds, 5000000000);
    EXPECT_EQ(copy->Description, workout.Description);
    EXPECT_EQ(copy->Title, "");
    EXPECT_EQ(copy->AthleteComments, std::nullopt) << "unset text is not written";
    EXPECT_EQ(copy->StartTime, std::nullopt) << "unset dates are not written";
    // Equal hashes show that the copy matches the original on every field the hash covers.
    EXPECT_EQ(Soap::generateHash(*copy), Soap::generateHash(workout));
    platform::date_format::setDeviceTimeZone("");
}

TEST(ServiceRecordsTest, WorkoutFieldsAreWrittenInTheirOrderAndFormats) {
    VLPUBWorkout workout;
    workout.WorkoutId = 5;
    workout.CadenceAverage = 88;
    const std::string text = workout.serialize();
    // rfind from position 0 can only match at the start, so this is a starts-with check. Doubles
    // are written with six decimals even when they are zero.
    EXPECT_EQ(text.rfind("<Workout><WorkoutId>5</WorkoutId><PlannedDistanceInMeters>0.000000</"
                         "PlannedDistanceInMeters>",
                         0),
              0u)
        << text;
    // Fields follow the record's own order, not the order they were set in, so the maximum comes
    // before the average.
    EXPECT_LT(text.find("<CadenceMaximum>"), text.find("<CadenceAverage>88</CadenceAverage>"));
    EXPECT_NE(text.find("<ElevationAverage>0.000000</ElevationAverage></Workout>"),
              std::string::npos);
}

TEST(ServiceRecordsTest, MissingValuesReadAsZeroFalseAndNothing) {
    VLPUBPersonBase person;
    // "x" is not a number, so PersonId reads as 0. Fields with no element read as false, nullopt
    // or a null record.
    person.initWithNode(parse("<PersonBase><PersonId>x</PersonId><IsEmailVerified>true</"
                              "IsEmailVerified></PersonBase>")
                            ->root());
    EXPECT_EQ(person.PersonId, 0);
    EXPECT_TRUE(person.IsEmailVerified);
    EXPECT_FALSE(person.MakePublic);
    EXPECT_EQ(person.Email, std::nullopt);
    EXPECT_EQ(person.PhotoFileData, nullptr);
}

TEST(ServiceRecordsTest, PersonCarriesItsPhotoAsANestedRecord) {
    VLPUBPersonBase person;
    person.Username = "runner";
    person.Age = 41;
    person.PhotoFileData = std::make_shared<VLPUBFileData>();
    person.PhotoFileData->FileName = "me.png";
    person.PhotoFileData->IsInS3 = true;
    const std::string text = person.serialize();
    // The nested record is written as a child element in its own field order, placed between
    // CoachedBy and Age.
    EXPECT_NE(text.find("<CoachedBy>0</CoachedBy><PhotoFileData><FileDataId>0</"
                        "FileDataId><FileName>me.png</FileName>"),
              std::string::npos);
    EXPECT_NE(text.find("<IsInS3>true</IsInS3></PhotoFileData><Age>41</Age>"), std::string::npos);

    VLPUBPersonBase copy;
    copy.initWithNode(parse(text)->root());
    ASSERT_NE(copy.PhotoFileData, nullptr);
    EXPECT_EQ(copy.PhotoFileData->FileName, "me.png");
    EXPECT_TRUE(copy.PhotoFileData->IsInS3);
    EXPECT_EQ(copy.Age, 41);
    EXPECT_EQ(copy.Username, "runner");
}

TEST(ServiceRecordsTest, ArraysReadElementChildrenOnlyAndWriteEachItem) {
    VLPUBArrayOfPersonBase people;
    // The newline and space text between the elements is skipped, so only the two PersonBase
    // elements count.
    people.initWithNode(parse("<r>\n <PersonBase><PersonId>1</PersonId></PersonBase>\n "
                              "<PersonBase><PersonId>2</PersonId></PersonBase>\n</r>")
                            ->root());
    ASSERT_EQ(people.count(), 2u);
    EXPECT_EQ(std::static_pointer_cast<VLPUBPersonBase>(people.objectAtIndex(1))->PersonId, 2);
    // Each item is written under its own element name, and the whole array is wrapped in the name
    // given here.
    const std::string text = people.serialize("people");
    EXPECT_EQ(text.rfind("<people><PersonBase>", 0), 0u);
    EXPECT_EQ(text.find("</PersonBase><PersonBase>") != std::string::npos, true);
}

}  // namespace
