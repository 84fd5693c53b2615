/*
 * Writes an ExportedActivity as GPX 1.1 text by string concatenation: a header with metadata, one
 * trk, then one trkseg per stretch with a trkpt per point. Only the label and type label pass
 * through XML escaping; coordinates and elevations come from decimalText and times from
 * formatIso8601, and they are written as they are.
 */
#include "formats/gpx_writer.h"

#include "formats/decimal_text.h"
#include "platform/iso8601.h"
#include "platform/xml.h"

namespace formats {

namespace {

// Wraps escaped text in an element; the name is inserted as given, so it must already be a valid
// element name.
std::string element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + platform::xml::escape(text) + "</" + name + ">";
}

void appendPoint(std::string& text, const ExportedPoint& point) {
    text += "      <trkpt lat=\"" + decimalText(point.latitude) + "\" lon=\"" +
            decimalText(point.longitude) + "\">";
    // ele is written only when the sample had an altitude, with no placeholder otherwise.
    if (point.altitude) text += "<ele>" + decimalText(*point.altitude) + "</ele>";
    text += "<time>" + platform::formatIso8601(point.time) + "</time></trkpt>\n";
}

}  // namespace

std::string writeGpx(const ExportedActivity& activity) {
    std::string text = std::string(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                           "creator=\"Quenta " QUENTA_VERSION "\" xmlns=\"") +
                       kGpxNamespace +
                       "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
                       "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n  <metadata>";
    // An empty label leaves out both name elements rather than writing empty ones.
    if (!activity.label.empty()) text += element("name", activity.label);
    text +=
        element("time", platform::formatIso8601(activity.startTime)) + "</metadata>\n  <trk>\n    ";
    if (!activity.label.empty()) text += element("name", activity.label);
    if (!activity.typeLabel.empty()) text += element("type", activity.typeLabel);
    text += "\n";
    for (const auto& stretch : activity.stretches) {
        text += "    <trkseg>\n";
        for (const auto& point : stretch) appendPoint(text, point);
        text += "    </trkseg>\n";
    }
    text += "  </trk>\n</gpx>\n";
    return text;
}

}  // namespace formats
