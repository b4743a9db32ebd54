#pragma once
// The options of `render` as one table: each option's names, the form of its value, its help
// text and the step it adds. The parser reads arguments through it and --help prints it.

#include "core/criteria/registry/criterion_entry.h"

#include <QString>

#include <optional>
#include <vector>

namespace tq::cli {

inline const QString kProgramName = QStringLiteral("tolvane-quarnel");
inline const QString kRenderCommand = QStringLiteral("render");
inline constexpr int kMaxPngDpi = 2400;

// What an option does: a step run on the document in order, a setting carried by the steps that
// follow it, or a setting of the run itself.
enum class Action {
    Sig1Max,
    Sig3Max,
    AxisShift,
    // A criterion's options, as its registry entry gives them: plot it, or type into one of its boxes.
    Criterion,
    CriterionBox,
    RockMass,
    RockMassCutoff,
    RockMassSig3Max,
    RockMassApplicationChoice,
    RockMassDepth,
    RockMassUnitWeight,
    RockMassIntactModulus,
    RockMassModulusRatio,
    RockMassEquivalentMc,
    Colour,
    LineWidth,
    PointSize,
    Clear,
    Redraw,
    FitScale,
    Points,
    Columns,
    Units,
    Unit,
    Import,
    FitTypes,
    FitMohrCoulomb,
    FitHoekBrownMethod,
    FitHoekBrownUcs,
    FitHoekBrownS,
    FitHoekBrown,
    FitExclude,
    FitBands,
    FitBootstrap,
    ShearData,
    FitShear,
    Legend,
    Project,
    SaveProject,
    LegendPosition,
    Grid,
    Title,
    Mogi,
    View,
    ShearAt,
    Dpi,
    Output,
    Format,
    Data,
    Json,
    Help,
    Version,
};

struct OptionSpec {
    Action action;
    QString longName;  // without its dashes
    QString shortName; // without its dash, may be empty
    QString valueName; // empty when the option takes no value
    QString help;
    // The criterion and its option, for a criterion's options.
    const CriterionEntry* criterion = nullptr;
    const CriterionOption* criterionOption = nullptr;
};

// In the order --help lists them: the chart's maxima and axis, every registered criterion's
// options, then the rest.
const std::vector<OptionSpec>& Options();

// "--name".
QString OptionName(const OptionSpec& option);
QString OptionNameOf(Action action);

// The option an argument names: "--name", "--name=value" or "-n"; the value after '=' goes to
// `inlineValue`. Nothing for a name the table does not hold.
const OptionSpec* FindOption(const QString& argument, std::optional<QString>* inlineValue);

// The --help text: the usage, then every option of the table with its help text.
QString UsageText();

} // namespace tq::cli
