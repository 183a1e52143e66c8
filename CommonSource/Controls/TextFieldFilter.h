#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kalvero {

// The edit filter of the themed text field: a length limit in characters or
// UTF-8 bytes with an optional ban on line feeds, and a numeric check that
// shows the violated bound instead of an out-of-range number.
class TextFieldFilter {
  public:
    struct Limits {
        std::uint64_t maxChar = 0;
        bool checkVal = false;
        double minVal = 0.0;
        double maxVal = 0.0;
        bool checkMultibyte = false;
        bool enterImpossible = false;
    };

    // One edit: `length` characters (UTF-16 units) at `start` of `current`
    // replaced by `replacement`.
    struct Edit {
        QString current;
        int start = 0;
        int length = 0;
        QString replacement;
    };

    struct Decision {
        bool accept = false;
        // The text the field shows instead of the edit's result: the edit with
        // its line feeds made spaces, or the bound an out-of-range number hit.
        std::optional<QString> showText;
        // The typed number cut to tenths, for a stepper-coupled field.
        std::optional<double> stepperValue;
    };

    static Decision decide(const Limits& limits, const Edit& edit);

    // The edit that turns `before` into `after` (common head and tail kept).
    static Edit editBetween(const QString& before, const QString& after);
    // The text after the edit.
    static QString candidateOf(const Edit& edit);
    // Characters (code points), or UTF-8 bytes when `bytes`.
    static std::uint64_t lengthOf(const QString& text, bool bytes);
    // The bound as the field shows it: one decimal in the user's locale.
    static QString formatBound(double value);
};

}  // namespace kalvero
