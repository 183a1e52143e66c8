#pragma once

#include <functional>
#include <memory>

#include "platform/core/Color.h"

class QWidget;

namespace kalvero::platform {

// The colour chooser a setting's swatch opens. The programs get theirs from
// create(); tests install a factory that picks a colour or keeps the panel up
// until something closes it, so no test waits for a person.
class ColorPanel {
  public:
    using Factory = std::function<std::unique_ptr<ColorPanel>()>;

    virtual ~ColorPanel() = default;

    // Runs the panel application-modal over `parent` (may be none), starting
    // at `colour`, until the user closes it; returns the colour the user
    // confirmed, else `colour` itself. Main thread only.
    virtual Color run(QWidget* parent, const Color& colour) = 0;
    // Whether the panel is up.
    virtual bool isVisible() const = 0;
    // Takes a running panel off screen; its run() returns the starting colour.
    virtual void close() = 0;

    // A new panel from the installed factory, else one on QColorDialog.
    static std::unique_ptr<ColorPanel> create();
    // Installs the factory behind create(); an empty one restores QColorDialog.
    static void setFactory(Factory factory);
};

}  // namespace kalvero::platform
