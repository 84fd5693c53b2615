/*
 * Tests that a value of any kind set on a record attribute is converted to that attribute's kind:
 * text, real, integer or boolean. The conversion must match when the value is set in memory, when
 * it is read back after a save through a fresh context, and when SQLite itself writes the raw
 * value into the file. storedCopy opens a new context for every read, so no cached object hides
 * what the file holds. describe prints a value for failure messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/activity.h"
#include "data/gps_data.h"
#include "data/photo.h"
#include "store_test_support.h"

namespace {

using data::Value;
using data_test::StoreTest;

class RecordValuesTest : public StoreTest {
  protected:
    // The record as a fresh context reads it from the file.
    template <class T>
    std::shared_ptr<T> storedCopy(const std::shared_ptr<T>& record) {
        // Each call makes a new context, so the object comes from the file and not from the
        // writer's cache; reader_ keeps that context alive while the returned record is in use.
        reader_ = SMCoreDataContext::createContext();
        // objectWithID looks the record up by entity and ID, and the result is cast back to the
        // record's own type.
        return std::static_pointer_cast<T>(reader_->objectWithID(T::kEntity, record->objectID()));
    }

    std::shared_ptr<data::ObjectContext> reader_;
};

// Renders a value with its kind, so a failure shows whether an integer, a real or text was given.
std::string describe(const Value& value) {
    if (data::isNull(value)) return "absent";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return "integer " + std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) return "real " + std::to_string(*real);
    return "text \"" + std::get<std::string>(value) + "\"";
}

struct Case {
    std::size_t attribute;
    Value given;
    Value expected;
};

// A value of any kind set on any attribute reads back in the attribute's kind, the same before
// the save, after it, and as the store itself reads that value written straight into the file.
TEST_F(RecordValuesTest, EveryValueReadsTheSameBeforeAndAfterASave) {
    // Six bytes including a zero byte and a high byte check that binary data comes back whole and
    // is not cut at the zero.
    const std::string bytes("\0\xff\x01png", 6);
    const std::string longText(10'000, 'x');
    constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
    constexpr auto kSmallest = std::numeric_limits<std::int64_t>::min();
    // Text prints numbers with a decimal point, so 3.0 stays 3.0 and 1e300 becomes 1.0e+300. Reals
    // read a leading number from text, 0.0 without one (even "inf"), and NaN becomes absent.
    // Integers truncate toward zero, 9.99 to 9 and -9.99 to -9, clamp reals beyond range to the
    // int64 limits, give 0 for NaN and hex text, and accept exponents, " +1e3 " to 1000.
    const std::vector<Case> activityCases = {
        {SMActivity::kLabel, Value("Morning run"), Value("Morning run")},
        {SMActivity::kLabel, Value(std::string()), Value(std::string())},
        {SMActivity::kLabel, Value(longText), Value(longText)},
        {SMActivity::kLabel, Value(std::int64_t{42}), Value("42")},
        {SMActivity::kLabel, Value(2.5), Value("2.5")},
        {SMActivity::kLabel, Value(3.0), Value("3.0")},
        {SMActivity::kLabel, Value(1e300), Value("1.0e+300")},
        {SMActivity::kLabel, Value(), Value()},
        {SMActivity::kDuration, Value(std::int64_t{7}), Value(7.0)},
        {SMActivity::kDuration, Value(-0.25), Value(-0.25)},
        {SMActivity::kDuration, Value("12.5 min"), Value(12.5)},
        {SMActivity::kDuration, Value(" -.5 "), Value(-0.5)},
        {SMActivity::kDuration, Value("fast"), Value(0.0)},
        {SMActivity::kDuration, Value("inf"), Value(0.0)},
        {SMActivity::kDuration, Value(std::numeric_limits<double>::quiet_NaN()), Value()},
        {SMActivity::kDuration, Value(std::numeric_limits<double>::infinity()),
         Value(std::numeric_limits<double>::infinity())},
        {SMActivity::kStartTime, Value(), Value()},
        {SMActivity::kSteps, Value(9.99), Value(std::int64_t{9})},
        {SMActivity::kSteps, Value(-9.99), Value(std::int64_t{-9})},
        {SMActivity::kSteps, Value(-1e300), Value(kSmallest)},
        {SMActivity::kSteps, Value(1e300), Value(kLargest)},
        {SMActivity::kSteps, Value(std::numeric_limits<double>::quiet_NaN()),
         Value(std::int64_t{0})},
        {SMActivity::kSteps, Value(kSmallest), Value(kSmallest)},
        {SMActivity::kSteps, Value("17 steps"), Value(std::int64_t{17})},
        {SMActivity::kSteps, Value(" +1e3 "), Value(std::int64_t{1000})},
        {SMActivity::kSteps, Value("12345678901234567"), Value(std::int64_t{12345678901234567})},
        {SMActivity::kSteps, Value("0x10"), Value(std::int64_t{0})},
        {SMActivity::kSteps, Value(), Value()},
        {SMActivity::kManual, Value(1.0), Value(std::int64_t{1})},
    };

    auto writer = context();
    std::vector<std::shared_ptr<SMActivity>> records;
    for (const auto& [attribute, given, expected] : activityCases) {
        auto record = writer->insertNewObject<SMActivity>();
        // Conversion happens when the value is set, so the read just after already shows the
        // attribute's kind.
        record->setValueAt(attribute, given);
        EXPECT_EQ(record->valueAt(attribute), expected)
            << "before the save: " << describe(given) << " at " << attribute;
        records.push_back(record);
    }
    auto photo = writer->insertNewObject<SMPhoto>();
    photo->setValueAt(SMPhoto::kData, Value(bytes));
    // A single save writes every activity and the photo, so one failure stops the file checks
    // below.
    ASSERT_TRUE(writer->save());

    for (std::size_t index = 0; index < activityCases.size(); ++index) {
        const auto& [attribute, given, expected] = activityCases[index];
        EXPECT_EQ(storedCopy(records[index])->valueAt(attribute), expected)
            << "after the save: " << describe(given) << " at " << attribute;
    }
    EXPECT_EQ(storedCopy(photo)->valueAt(SMPhoto::kData), Value(bytes));

    // Written straight into the file, the same value reads as the context converted it.
    for (std::size_t index = 0; index < activityCases.size(); ++index) {
        const auto& [attribute, given, expected] = activityCases[index];
        // SQLite binds a NaN as absent, and reads a real beyond the integer range into an
        // integer differently from one version to the next.
        if (const auto* real = std::get_if<double>(&given);
            real &&
            (std::isnan(*real) || (attribute == SMActivity::kSteps && std::abs(*real) > 1e18)))
            continue;
        {
            // A second connection writes behind the store's back, and the block closes it before
            // storedCopy reads the row again.
            SQLite::Database outsider(storeFile().string(), SQLite::OPEN_READWRITE);
            // The column name comes from the object model by attribute index, so the raw UPDATE
            // hits the same column the store uses.
            const std::string column =
                data::ObjectModel::shared().entity(SMActivity::kEntity).attributes[attribute].name;
            SQLite::Statement update(
                outsider, "UPDATE \"SMActivity\" SET \"" + column + "\" = ? WHERE id = ?");
            // Binding by the kind held in given passes SQLite the same type the context was
            // handed.
            if (const auto* integer = std::get_if<std::int64_t>(&given)) {
                update.bind(1, static_cast<std::int64_t>(*integer));
            } else if (const auto* real = std::get_if<double>(&given)) {
                update.bind(1, *real);
            } else if (const auto* text = std::get_if<std::string>(&given)) {
                update.bind(1, *text);
            } else {
                update.bind(1);
            }
            // The record's object ID is its row id in the table.
            update.bind(2, static_cast<std::int64_t>(records[index]->objectID()));
            update.exec();
        }
        EXPECT_EQ(storedCopy(records[index])->valueAt(attribute), expected)
            << "written by SQLite: " << describe(given) << " at " << attribute;
    }
}

}  // namespace
