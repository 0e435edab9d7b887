// A single-line field that only shows its text (the notice, the file name):
// disabled for the user and reported to assistive technology as read-only.
#pragma once

#include <QLineEdit>

namespace vektoria {

class ReadOnlyField : public QLineEdit {
    Q_OBJECT
  public:
    explicit ReadOnlyField(QWidget* parent = nullptr) : QLineEdit(parent) { setReadOnly(true); }
};

}  // namespace vektoria
