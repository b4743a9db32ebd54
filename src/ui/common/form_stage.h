#pragma once
// The background of a window whose form keeps its proportions: the form stands centred on it,
// scaled as a whole to the largest size the stage holds, never below 100 %.

#include "ui/common/scaled_form.h"

#include <QWidget>

#include <array>

namespace tq {

// The zoom steps of View, Zoom in and Zoom out.
inline constexpr std::array<double, 7> kZoomSteps{1, 1.25, 1.5, 1.75, 2, 2.5, 3};
// The step after `factor` in `direction` (+1 in, -1 out), or `factor` itself at the end.
double NextZoomStep(double factor, int direction);

class FormStage : public QWidget {
    Q_OBJECT
public:
    // Takes `form`, laid out at 100 % with a fixed size, as its one child.
    FormStage(QWidget* form, QWidget* parent);

    QWidget* form() const { return form_; }
    double factor() const { return scaled_.factor(); }
    // The form's size at 100 %.
    QSize formSize() const { return baseSize_; }

    QSize sizeHint() const override { return form_->size(); }
    // Scales and centres the form for the stage's size; a resize does it, and so may a caller
    // that resized the stage of a window not yet shown, which gets its resize event only then.
    void layOut();

signals:
    void factorChanged(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* form_;
    QSize baseSize_;
    ScaledForm& scaled_;
};

} // namespace tq
