#include "platform/gpx_replay_source.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/iso8601.h"
#include "platform/log.h"

namespace platform {

namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

std::string_view localName(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

bool isElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && localName(node) == name;
}

std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A whole number text, or nothing: "12abc", "", "nan" and "inf" are not numbers here.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> attributeNumber(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    const std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return parseNumber(text);
}

// The first element named one of `names` anywhere below `node`, as a number.
std::optional<double> descendantNumber(const xmlNode* node,
                                       std::initializer_list<std::string_view> names) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        for (auto name : names) {
            if (localName(child) == name) return parseNumber(textOf(child));
        }
        if (auto found = descendantNumber(child, names)) return found;
    }
    return std::nullopt;
}

void collect(const xmlNode* node, std::string_view pointName, std::vector<const xmlNode*>& points) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (localName(child) == pointName) {
            points.push_back(child);
        } else if (localName(child) != "extensions") {
            collect(child, pointName, points);
        }
    }
}

struct PointReading {
    std::optional<Location> location;
    std::optional<Date> time;
};

PointReading readPoint(const xmlNode* point) {
    const auto latitude = attributeNumber(point, "lat");
    const auto longitude = attributeNumber(point, "lon");
    if (!latitude || !longitude) return {};
    std::optional<double> elevation;
    std::optional<Date> time;
    for (const xmlNode* child = point->children; child; child = child->next) {
        if (isElement(child, "ele")) elevation = parseNumber(textOf(child));
        if (isElement(child, "time")) time = parseIso8601(textOf(child));
    }
    const double horizontal = descendantNumber(point, {"hacc", "horizontalAccuracy"})
                                  .value_or(kReplayDefaultHorizontalAccuracy);
    const double vertical = elevation ? descendantNumber(point, {"vacc", "verticalAccuracy"})
                                            .value_or(kReplayDefaultVerticalAccuracy)
                                      : -1;
    Location location{*latitude, *longitude, elevation.value_or(0), horizontal, vertical, Date()};
    if (!location.hasValidCoordinate()) return {};
    return {location, time};
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::vector<TrackPoint>> loadGpxTrack(const std::filesystem::path& file,
                                                    std::string* error) {
    const std::string name = file.string();
    Document document(xmlReadFile(name.c_str(), nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                      xmlFreeDoc);
    if (!document) {
        std::error_code ec;
        setError(error, std::filesystem::exists(file, ec) ? name + " is not a well-formed XML file"
                                                          : name + " cannot be read: no such file");
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root || !isElement(root, "gpx")) {
        setError(error, name + " is not a GPX file (its root element is not <gpx>)");
        return std::nullopt;
    }
    std::vector<const xmlNode*> nodes;
    collect(root, "trkpt", nodes);
    if (nodes.empty()) collect(root, "rtept", nodes);

    std::vector<TrackPoint> points;
    std::optional<Date> timeOrigin;
    std::size_t skipped = 0;
    for (const xmlNode* node : nodes) {
        const auto reading = readPoint(node);
        if (!reading.location) {
            ++skipped;
            continue;
        }
        TimeInterval offset = points.empty() ? 0 : points.back().offset + 1;
        if (reading.time) {
            if (!timeOrigin) timeOrigin = reading.time->dateByAddingTimeInterval(-offset);
            offset = reading.time->timeIntervalSinceDate(*timeOrigin);
        }
        // A recording whose clock stepped back must not run the replay backwards.
        if (!points.empty()) offset = std::max(offset, points.back().offset);
        points.push_back({offset, *reading.location});
    }
    if (skipped > 0) {
        log(name + ": skipped " + std::to_string(skipped) + " points without a valid lat and lon");
    }
    if (points.empty()) {
        setError(error, name + " holds no track or route point with a valid lat and lon");
        return std::nullopt;
    }
    return points;
}

std::shared_ptr<TrackReplaySource> makeGpxReplaySource(const std::filesystem::path& file,
                                                       ReplaySpeed speed, std::string* error) {
    auto points = loadGpxTrack(file, error);
    if (!points) return nullptr;
    return TrackReplaySource::make(std::move(*points), speed,
                                   replayDescription("replay", file, speed));
}

}  // namespace platform
