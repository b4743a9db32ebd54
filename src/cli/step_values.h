#pragma once
// How the steps put what they derive into their StepResult: the boxes as the document holds
// them, values rounded as the window shows them, counts, and a fitted value with its spread.

#include "cli/run_report.h"
#include "core/criteria/fit_statistics.h"
#include "core/document/chart_document.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tq::cli {

// The boxes that Plot MC fills in.
void AddDerivedValues(const ChartDocument& document, StepResult& result);

// Values to 5 significant digits; in JSON in full.
void AddFiveDigits(StepResult& result, std::initializer_list<std::pair<const char*, double>> values);

// A fitted value as the boxes receive it; in JSON in full.
void AddFitValue(StepResult& result, const char* name, double value);
// The same followed by its spread (AddSpread).
void AddFitValue(StepResult& result, const char* name, double value, const std::optional<Spread>& spread);

// After a fitted value's line: "NAME SE", "NAME 95% low" and "NAME 95% high", each rounded as the
// value is (in JSON in full); without degrees of freedom they stand without a value (null).
void AddSpread(StepResult& result, const QString& name, const std::optional<Spread>& spread);

void AddCount(StepResult& result, const char* name, std::size_t count);

// The boxes as the document holds them, named, as inputs.
void AddBoxInputs(const ChartDocument& document, StepResult& result,
                  const std::vector<std::pair<std::string, ParameterBox>>& boxes);

// Whether the step added a plot to the chart.
class PlotWatch {
public:
    explicit PlotWatch(const ChartDocument& document) : document_(document), before_(document.plots().size()) {}
    bool plotted() const { return document_.plots().size() != before_; }

private:
    const ChartDocument& document_;
    std::size_t before_;
};

} // namespace tq::cli
