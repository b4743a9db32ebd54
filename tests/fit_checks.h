#pragma once
// Checks shared by the fits' tests: a value near its expected figure, and a fit that was not refused.

#include "core/criteria/fit.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <variant>

inline bool Near(double actual, double expected, double tolerance)
{
    return std::abs(actual - expected) <= tolerance * std::max(1.0, std::abs(expected));
}

#define QVERIFY_NEAR(actual, expected, tolerance)                                                                  \
    QVERIFY2(Near(actual, expected, tolerance),                                                                    \
             qPrintable(QString("%1 is %2, expected %3").arg(#actual).arg(double(actual), 0, 'g', 15).arg(double(expected), 0, 'g', 15)))

template <typename Fit>
Fit Fitted(const tq::FitOutcome<Fit>& outcome)
{
    if (const auto* refusal = std::get_if<tq::Message>(&outcome))
        qFatal("refused: %s", refusal->text.c_str());
    return std::get<Fit>(outcome);
}
