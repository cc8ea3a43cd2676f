// A read-only field whose text is never cut while the narrow face could hold it: it shows its
// text in its own font when that fits, otherwise in the same font's narrow face.
#pragma once

#include <QFont>
#include <QLineEdit>

namespace platform::detail {

class FittingField : public QLineEdit {
public:
    explicit FittingField(const QString& text);
    // The font the program gave the field; the narrow twin is only ever shown in its place.
    QFont ChosenFont() const { return chosen_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refit();

    QFont chosen_;
    bool refitting_ = false;
};

}  // namespace platform::detail
