/*
 * Builds the window placement and string list groups under an element passed in by the caller, and
 * picks the tab name to store. No state is kept between calls. The element names and the number
 * format have to match what SettingsXMLReader looks for.
 */
#include "CommonSource/XML/SettingsXMLWriter.h"

#include "CommonSource/XML/ProfileText.h"

namespace kalvero {

namespace {

std::string coordinate(double value) {
    // Whole-number text is required: SettingsXMLReader parses coordinates with parseInteger and
    // leaves its field unchanged when that gives nothing.
    return std::to_string(ProfileText::windowCoordinate(value));
}

void addPoint(platform::XmlElement& parent, const std::string& name, const platform::Point& point) {
    parent.addGroup(name).add("X", coordinate(point.x)).add("Y", coordinate(point.y));
}

}  // namespace

void SettingsXMLWriter::addWindowPlacement(platform::XmlElement& parent,
                                           const WINDOWPLACEMENT& placement) {
    platform::XmlElement& group = parent.addGroup("WindowPlacement");
    group.add("length", std::to_string(placement.length))
        .add("flags", std::to_string(placement.flags))
        .add("showCmd", std::to_string(placement.showCmd));
    addPoint(group, "minPosition", placement.minPosition);
    addPoint(group, "maxPosition", placement.maxPosition);
    const platform::Rect& frame = placement.normalPosition;
    // Right and Bottom carry the size, not the far edges: x 100 with width 800 writes Left 100 and
    // Right 800, not 900.
    group.addGroup("normalPosition")
        .add("Left", coordinate(frame.origin.x))
        .add("Top", coordinate(frame.origin.y))
        .add("Right", coordinate(frame.size.width))
        .add("Bottom", coordinate(frame.size.height));
}

void SettingsXMLWriter::addStringList(platform::XmlElement& parent, const std::string& name,
                                      const std::vector<std::string>& list) {
    platform::XmlElement& group = parent.addGroup(name);
    for (const auto& entry : list) {
        group.add("string", entry);
    }
}

std::string SettingsXMLWriter::settingTabName(FunctionTab tab) {
    // Relies on the enumerators' order: both ends of the range are included, so a tab inserted
    // between them would count as a setting tab.
    const auto raw = rawValue(tab);
    const bool settingTab =
        raw >= rawValue(FunctionTab::ApcSetting) && raw <= rawValue(FunctionTab::MOtherSetting);
    return std::string(toName(settingTab ? tab : FunctionTab::None));
}

}  // namespace kalvero
