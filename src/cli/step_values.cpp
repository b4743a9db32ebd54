/*
 * Fills a StepResult with what a step derived: box texts read from the document as values or
 * inputs, numbers rounded for the lines with the full value kept for JSON, counts, and fitted
 * values followed by their three spread values.
 */
#include "cli/step_values.h"

#include "core/text/numeric_text.h"

namespace tq::cli {

void AddDerivedValues(const ChartDocument& document, StepResult& result)
{
    const std::pair<const char*, ParameterBox> derived[] = {
        {"Saai", ParameterBox::Saai},
        {"Cohesion", ParameterBox::Cohesion},
        {"Friction angle", ParameterBox::FrictionAngle},
    };
    for (const auto& [caption, box] : derived)
        result.value(caption, QString::fromStdString(document.parameterText(box)));
}

void AddFiveDigits(StepResult& result, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [name, value] : values)
        result.value(name, QString::fromStdString(NumberText(RoundToSignificant(value, 5))), value);
}

void AddFitValue(StepResult& result, const char* name, double value)
{
    result.value(name, QString::fromStdString(FitValueText(value)), value);
}

void AddCount(StepResult& result, const char* name, std::size_t count)
{
    // No exact value is passed for a count, so its JSON number comes from parsing the printed text
    // back.
    result.value(name, QString::number(qulonglong(count)));
}

void AddBoxInputs(const ChartDocument& document, StepResult& result,
                  const std::vector<std::pair<std::string, ParameterBox>>& boxes)
{
    for (const auto& [name, box] : boxes)
        result.input(QString::fromStdString(name), QString::fromStdString(document.parameterText(box)));
}

void AddSpread(StepResult& result, const QString& name, const std::optional<Spread>& spread)
{
    const std::pair<const char*, double Spread::*> parts[] = {
        {" SE", &Spread::standardError}, {" 95% low", &Spread::low}, {" 95% high", &Spread::high}};
    for (const auto& [suffix, member] : parts) {
        // Without a spread, all three names are still added with empty text, giving bare name
        // lines and null JSON values.
        if (spread)
            result.value(name + suffix, QString::fromStdString(FitValueText((*spread).*member)), (*spread).*member);
        else
            result.value(name + suffix, QString());
    }
}

void AddFitValue(StepResult& result, const char* name, double value, const std::optional<Spread>& spread)
{
    AddFitValue(result, name, value);
    AddSpread(result, name, spread);
}

} // namespace tq::cli
