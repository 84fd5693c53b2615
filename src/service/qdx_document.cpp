/*
 * Builds the workout import document as one XML string by concatenating fixed text with fragments
 * from the helpers below. buildQDXDocument writes the prologue and namespace, then the summary,
 * the segments sorted by start time, and the location samples, then the epilogue; the pedometer
 * edition leaves out the samples. Every number goes through fixed(), so it is written with "%f"
 * and six decimals. Dates use a pattern without fractional seconds.
 */
#include "service/qdx_document.h"

#include <algorithm>
#include <cstdio>

#include "platform/date_format.h"

namespace {

constexpr const char* kPrologue =
    "<?xml version=\"1.0\"?><qdx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1.0\" xmlns=\"";
constexpr const char* kEpilogue = "</workout></qdx>";
constexpr const char* kDatePattern = "yyyy-MM-dd'T'HH:mm:ss";
// Digits of a machine format must be ASCII whatever the user's language.
constexpr const char* kDateLocale = "en_US_POSIX";

// snprintf with "%f" always gives six decimals, for example 12.5 becomes "12.500000", and it
// writes at most the 64 bytes of the buffer, terminator included.
std::string fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// The offset arrives as text, so the first sample can be given a literal "0" while later ones get
// a formatted number.
std::string sampleElement(const std::string& offset, const QDXSample& sample) {
    return "<sample><timeoffset>" + offset + "</timeoffset><lat>" + fixed(sample.latitude) +
           "</lat><lon>" + fixed(sample.longitude) + "</lon></sample>";
}

// The identifier is inserted as given; the make and model are fixed text.
std::string device(const std::string& identifier) {
    return "<device id=\"" + identifier +
           "\"><make>Apple</make><model>iPhone</model><extension /></device>";
}

// The start time is written to the second, with no fraction. Both editions share the leading
// elements, and the distance is converted from kilometres to metres: 2.5 km gives 2500.0f, written
// as "2500.000000".
std::string summary(const QDXActivity& activity, const std::string& deviceIdentifier,
                    bool pedometerEdition) {
    const std::string time =
        platform::date_format::format(activity.startTime, kDatePattern, kDateLocale);
    // The product is taken in single precision, as the stored distance is a float.
    const float metres = activity.kmDistance * 1000.0f;
    std::string text = "<sportType>" + qdxSportType(activity.activityTypeLabel) +
                       "</sportType><cmt></cmt>" + device(deviceIdentifier) + "<time>" + time +
                       "</time><summarydata><beginning>0</beginning>" + "<duration>" +
                       fixed(activity.duration) + "</duration>";
    // The pedometer edition puts the step count into the comments element and writes no
    // durationstopped element.
    if (pedometerEdition) {
        return text + "<dist>" + fixed(static_cast<double>(metres)) +
               "</dist><comments>Steps: " + std::to_string(activity.steps) +
               "</comments></summarydata>";
    }
    return text + "<durationstopped>0.00</durationstopped><dist>" +
           fixed(static_cast<double>(metres)) + "</dist></summarydata>";
}

// Sorts a copy, so the activity is left as it was. A segment without a start time sorts as a
// default-constructed Date, and the stable sort keeps equal start times in their input order.
std::string segments(const QDXActivity& activity) {
    std::vector<QDXSegment> ordered = activity.segments;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QDXSegment& a, const QDXSegment& b) {
        return a.startTime.value_or(platform::Date()) < b.startTime.value_or(platform::Date());
    });
    std::string text;
    for (const auto& segment : ordered) {
        // Seconds from the activity's start: an activity starting at 10:00:00 and a segment at
        // 10:05:30 give 330, written as "330.000000". A segment with no start is written at 0.
        const double beginning =
            segment.startTime ? segment.startTime->timeIntervalSinceDate(activity.startTime) : 0.0;
        // Both ends are needed; with either one missing the duration is 0.
        const double duration = segment.startTime && segment.endTime
                                    ? segment.endTime->timeIntervalSinceDate(*segment.startTime)
                                    : 0.0;
        text += "<segment><summarydata><beginning>" + fixed(beginning) + "</beginning><duration>" +
                fixed(duration) +
                "</duration><durationstopped>0.00</durationstopped></summarydata></segment>";
    }
    return text;
}

// The first sample is written at offset "0" whatever its capture time, even with none. Every later
// sample goes through buildQDXSample, which drops a sample with no capture time or with an offset
// that is not positive.
std::string samples(const QDXActivity& activity) {
    std::string text;
    for (const auto& sample : activity.samples) {
        if (text.empty()) {
            text += sampleElement("0", sample);
        } else if (auto element = buildQDXSample(sample, activity.startTime)) {
            text += *element;
        }
    }
    return text;
}

}  // namespace

// Upper-cases byte by byte with toupper, so "walking", "Walking" and "WALKING" all give "Walk";
// any other label, the empty one included, gives "Other".
std::string qdxSportType(const std::string& label) {
    std::string upper = label;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "WALKING") return "Walk";
    if (upper == "RUNNING") return "Run";
    if (upper == "CYCLING") return "Bike";
    return "Other";
}

std::optional<std::string> buildQDXSample(const QDXSample& sample, platform::Date origin) {
    if (!sample.timecaptured) return std::nullopt;
    const double offset = sample.timecaptured->timeIntervalSinceDate(origin);
    // Written as !(offset > 0) so a NaN offset is rejected too. A sample captured exactly at the
    // origin is dropped.
    if (!(offset > 0)) return std::nullopt;
    return sampleElement(fixed(offset), sample);
}

std::string buildQDXDocument(const QDXActivity& activity, const std::string& deviceIdentifier,
                             bool pedometerEdition) {
    // The namespace value closes the xmlns attribute that the prologue leaves open, and the
    // epilogue closes the workout element opened here.
    return std::string(kPrologue) + kQDXNamespace + "\"><workout>" +
           summary(activity, deviceIdentifier, pedometerEdition) + segments(activity) +
           (pedometerEdition ? std::string() : samples(activity)) + kEpilogue;
}
