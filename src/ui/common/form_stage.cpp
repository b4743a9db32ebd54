/*
 * Places a fixed-size form in a window that may grow. FormStage adopts the form, and on each
 * resize gives its ScaledForm the largest factor, never below 1, at which the form's 100 % size
 * fits, then centres it. NextZoomStep walks kZoomSteps for the zoom commands.
 */
#include "ui/common/form_stage.h"

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

// Factors this close are one step: a window sized for a step is a pixel off it at most.
constexpr double kSameStep = 0.01;

} // namespace

double NextZoomStep(double factor, int direction)
{
    if (direction > 0) {
        // A step within kSameStep counts as already reached: from 1.26, zooming in skips 1.25 and
        // gives 1.5.
        for (const double step : kZoomSteps)
            if (step > factor + kSameStep)
                return step;
        return std::max(factor, kZoomSteps.back());
    }
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
        if (*step < factor - kSameStep)
            return *step;
    return kZoomSteps.front();
}

FormStage::FormStage(QWidget* form, QWidget* parent)
    : QWidget(parent), form_(form), baseSize_(form->size()), scaled_(ScaledForm::Of(*form))
{
    form_->setParent(this);
    form_->move(0, 0);
    setMinimumSize(baseSize_);
}

void FormStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FormStage::layOut()
{
    // A 400 by 300 form on an 800 by 450 stage gives min(2, 1.5) = 1.5; a stage smaller than the
    // form still gets 1, and the form overflows it.
    const double fit = std::min(double(width()) / baseSize_.width(), double(height()) / baseSize_.height());
    const double factor = std::max(1.0, fit);
    // Compared before setFactor, so factorChanged is emitted only for a new factor.
    const bool changed = factor != scaled_.factor();
    scaled_.setFactor(factor);
    form_->move((width() - form_->width()) / 2, (height() - form_->height()) / 2);
    if (changed)
        emit factorChanged(factor);
}

} // namespace tq
