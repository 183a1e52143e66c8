/*
 * Runs each proposed text through the field's filter and, when the filter has rewritten it, puts
 * the cursor at the end of the new text.
 */
#include "CommonSource/Controls/LineEditValidator.h"

namespace kalvero {

LineEditValidator::LineEditValidator(QObject* parent, Filter filter)
    : QValidator(parent), filter_(std::move(filter)) {}

QValidator::State LineEditValidator::validate(QString& input, int& pos) const {
    const QString before = input;
    const State state = filter_(input);
    if (input != before) {
        pos = static_cast<int>(input.size());
    }
    return state;
}

}  // namespace kalvero
