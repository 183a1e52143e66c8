#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kalvero {
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

// A themed text field that only shows its text (captions, legends, values).
ZTTextField* makeLabelField(QWidget* parent, const QRect& frame, const QString& text = {},
                            Qt::Alignment alignment = Qt::AlignLeft);

}  // namespace kalvero::q3
