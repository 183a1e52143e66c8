#pragma once

#include <QValidator>
#include <functional>

namespace kalvero {

// Hands every edit of a line edit (the text it would have afterwards) to the
// field's own filter, which may accept it, refuse it or put other text in.
class LineEditValidator : public QValidator {
  public:
    using Filter = std::function<State(QString& input)>;

    LineEditValidator(QObject* parent, Filter filter);

    State validate(QString& input, int& pos) const override;

  private:
    Filter filter_;
};

}  // namespace kalvero
