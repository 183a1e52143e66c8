#pragma once

#include <QLineEdit>
#include <QValidator>
#include <functional>

namespace kalvero {

// What the two themed entry fields share: theme colours fixed when built, a
// margin of 6 points above and below the text of an entry (none on a label)
// and 1 at its sides, a 1-point frame while the field takes input, an edit
// filter, and the owner's action, sent on every accepted change of the text
// and when Return is pressed. A label whose text is wider than its place
// shows the text's start ending in "…".
class ThemedLineEdit : public QLineEdit {
  public:
    // The field starts as a plain label: neither editable nor selectable.
    explicit ThemedLineEdit(QWidget* parent);

    std::function<void()> action;

    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectable_; }

    // Sets the text as the program's own, past the edit filter.
    void setStringValue(const QString& text);

  protected:
    // The edit filter: the text the field would have after the edit; may
    // replace it with the text to show.
    virtual QValidator::State filterEdit(QString& input) = 0;
    // Whether the field paints its ground and its frame, and where the frame runs.
    virtual bool drawsBackground() const = 0;
    virtual QRect frameRect() const = 0;

    void applyThemeColours();
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kEntryMargin = 6;

    // Neither editable nor selectable: the field serves as a label.
    bool isPlainLabel() const;
    bool fitsWidth() const;
    QRect textArea() const;
    void paintElided();
    QValidator::State filterUnlessProgram(QString& input);
    void updateInteraction();

    // Chosen by the theme when the field is built; later changes are not followed.
    QColor groundColour_;
    bool editable_ = false;
    bool selectable_ = false;
    bool settingText_ = false;
};

}  // namespace kalvero
