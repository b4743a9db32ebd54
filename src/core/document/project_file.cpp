/*
 * Saves and opens chart projects as JSON with nlohmann::ordered_json, which keeps members in the
 * order they are written. ProjectJson writes the whole DocumentState; ReadProject parses the
 * bytes, and ReadState checks each member it reads. Any fault throws a ProjectError that carries a
 * path such as "plots[2].pen.line_width", and ReadProject returns that text as the reason. Byte
 * texts that are not valid UTF-8 are stored as base64 with a flag, and point texts of earlier
 * plots are written once in plot_texts and referred to by index. saveProject and openProject tie
 * this to the document's file writer and message sink.
 */
#include "core/document/project_file.h"

#include "core/criteria/registry/registry.h"
#include "core/points/file_bytes.h"
#include "core/points/line_index.h"
#include "core/version.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

namespace tq {

namespace {

using Json = nlohmann::ordered_json;

// The names of the parameter boxes in a project, in the order of ParameterBox.
constexpr std::array<const char*, kParameterBoxCount> kBoxNames{
    "rockmass_strength", "saai", "strengthening_factor", "cohesion", "friction_angle",
    "tension_cutoff_mc", "ucs", "m", "s", "tension_cutoff_hb",
};

// The kinds of the plots that are no criterion; a criterion's plot stores its entry's name.
constexpr const char* kPointsKind = "points";
// These two names and the names of criterion entries share the "kind" member; ReadKind tests these
// two first and then looks up a criterion.
constexpr const char* kFitBandKind = "fit-band";

// A band line's criterion and limit as one word, "mohr-coulomb-confidence-low".
constexpr std::array<FitCriterion, 2> kFitCriteria{FitCriterion::MohrCoulomb, FitCriterion::HoekBrown};
// ReadBandOf compares the stored line name with the name of each criterion and limit pair, 2 times
// 4, so 8 names in all.
constexpr std::array<FitBandLine::Limit, 4> kBandLimits{FitBandLine::Limit::ConfidenceLow, FitBandLine::Limit::ConfidenceHigh,
                                                        FitBandLine::Limit::PredictionLow, FitBandLine::Limit::PredictionHigh};
// The lines each fit leaves out, by the fit's name.
constexpr std::array<const char*, 2> kFitNames{"mohr_coulomb", "hoek_brown"};

// ---- base64, for texts that are not UTF-8 ----

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of three bytes becomes four six-bit digits; a short last group is padded with '=', so
// 4 bytes give 8 characters, the last two '='.
std::string Base64(std::string_view bytes)
{
    std::string text;
    // (n + 2) / 3 * 4 is the exact length of the output; for 4 bytes, 6 / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes are cast to unsigned char first, so that a byte above 127 does not sign-extend
        // into the upper bits of the group.
        std::uint32_t group = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1)
            group |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2)
            group |= std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        text += kBase64Digits[(group >> 18) & 63];
        text += kBase64Digits[(group >> 12) & 63];
        text += left > 1 ? kBase64Digits[(group >> 6) & 63] : '=';
        text += left > 2 ? kBase64Digits[group & 63] : '=';
    }
    return text;
}

// A reason a project cannot be read; it ends the reading.
class ProjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accepts only padded input: the length must be a multiple of four, and '=' may stand only in the
// last group, at position 2 or 3, with position 2 padded only when position 3 is too.
std::string FromBase64(std::string_view text, const std::string& where)
{
    if (text.size() % 4 != 0)
        throw ProjectError(where + " is not base64");
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char digit = text[i + k];
            const bool last = i + 4 == text.size();
            std::uint32_t value = 0;
            // A '=' at position 2 alone, as in "ab=c", fails this test and is refused below.
            if (digit == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
            } else if (const char* found = digit == '\0' ? nullptr : std::strchr(kBase64Digits, digit); found && padding == 0) {
                value = std::uint32_t(found - kBase64Digits);
            } else {
                throw ProjectError(where + " is not base64");
            }
            // A padding position adds six zero bits, so the group always holds 24 bits.
            group = (group << 6) | value;
        }
        bytes += static_cast<char>((group >> 16) & 0xFF);
        // One '=' drops the last byte and two drop the last two; 8 characters ending in "==" give
        // 4 bytes.
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

// ---- writing ----

// Bytes as a string when they are UTF-8, otherwise as base64 with the flag set.
Json EncodedBytes(std::string_view bytes)
{
    const bool utf8 = IsValidUtf8(bytes);
    Json json;
    json["text"] = utf8 ? std::string(bytes) : Base64(bytes);
    // The flag is written in both cases, because DecodedBytes requires it.
    json["base64"] = !utf8;
    return json;
}

Json PenJson(const PenSettings& pen)
{
    // The width, point size and colour text are the three members ReadPen checks on the way back.
    return Json{{"line_width", pen.lineWidth}, {"point_size", pen.pointWidth}, {"line_colour", pen.lineColour}};
}

Json BoxesJson(const std::array<std::string, kParameterBoxCount>& boxes)
{
    Json json = Json::object();
    // Names are taken from kBoxNames by position, so its order must follow ParameterBox, as
    // ReadBoxes assumes when reading.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        json[kBoxNames[i]] = boxes[i];
    return json;
}

// A criterion plot is named by its entry; points and bands use the fixed kind names, and ReadKind
// maps all three back.
std::string KindName(const RememberedPlot& plot)
{
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        return plot.criterion->name;
    case RememberedPlot::Kind::Points:
        return kPointsKind;
    case RememberedPlot::Kind::FitBand:
        return kFitBandKind;
    }
    // Reached only for a kind outside the three handled cases.
    return {};
}

// What a criterion's plot keeps, by the form its entry keeps it in.
void CriterionJson(const RememberedPlot& plot, Json& json)
{
    switch (plot.criterion->store) {
    case CriterionStore::PanelBoxes:
        json["boxes"] = BoxesJson(plot.boxes);
        break;
    case CriterionStore::RockMass: {
        const RockMassInput& input = plot.rockMass->input;
        // Only the input is stored; reading computes the rock mass again from it.
        json["rock_mass"] = Json{{"sigci", input.sigci}, {"mi", input.mi}, {"gsi", input.gsi}, {"d", input.disturbance}};
        // A missing cutoff is written as null, because ReadRockMassOf requires the member to be
        // there.
        json["cutoff"] = plot.rockMassCutoff ? Json(*plot.rockMassCutoff) : Json(nullptr);
        break;
    }
    case CriterionStore::Values:
        json["values"] = plot.values;
        break;
    }
}

// plotTexts maps each distinct text object to its index in plotTextsJson, which ProjectJson writes
// as plot_texts; the two grow together across all plots of one save.
Json PlotJson(const RememberedPlot& plot, const DocumentState& state,
              std::map<const std::string*, std::size_t>& plotTexts, Json& plotTextsJson)
{
    Json json;
    json["kind"] = KindName(plot);
    json["pen"] = PenJson(plot.pen);
    // The float maxima are written as doubles; SingleField reads them back into single precision.
    json["scale"] = Json{{"sig1_max", double(plot.scale.sig1Max)},
                         {"sig3_max", double(plot.scale.sig3Max)},
                         {"shift", plot.scale.shift}};
    json["min_sig3"] = double(plot.minSig3);
    // A plot in MPa, as every plot of the projects before units were chosen, names none.
    if (plot.unit != StressUnit::MPa)
        json["unit"] = std::string(StressUnitName(plot.unit));
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        CriterionJson(plot, json);
        break;
    case RememberedPlot::Kind::FitBand: {
        Json curve = Json::array();
        for (const StressPoint& point : plot.band->curve)
            curve.push_back(Json::array({point.sig3, point.sig1}));
        json["band"] = Json{{"line", BandLineName(plot.band->criterion, plot.band->limit)},
                            {"parameters", plot.band->parameters},
                            {"curve", std::move(curve)}};
        break;
    }
    case RememberedPlot::Kind::Points: {
        // The main text is written once; a points plot of an earlier text refers to its own copy.
        if (plot.pointsText == state.pointsText || *plot.pointsText == *state.pointsText) {
            json["text"] = "main";
            break;
        }
        // Keyed by the text's address, so plots that share one text share one index; try_emplace
        // takes the current count as the next index, so the third distinct text gets 2.
        const auto [entry, added] = plotTexts.try_emplace(plot.pointsText.get(), plotTexts.size());
        if (added)
            plotTextsJson.push_back(EncodedBytes(*plot.pointsText));
        json["text"] = entry->second;
        break;
    }
    }
    return json;
}

// ---- reading ----

// A member of an object, which must be there.
const Json& Field(const Json& object, const char* name, const std::string& where)
{
    // An empty path stands for the top level and is reported as "the project".
    const std::string what = where.empty() ? std::string("the project") : where;
    if (!object.is_object())
        throw ProjectError(what + " is not an object");
    const auto found = object.find(name);
    if (found == object.end())
        throw ProjectError(what + " has no \"" + name + "\"");
    return *found;
}

std::string Path(const std::string& where, const char* name)
{
    // Builds the dotted path used in every error: Path("plots[0]", "pen") gives "plots[0].pen",
    // and Path("", "boxes") gives "boxes".
    return where.empty() ? std::string(name) : where + "." + name;
}

std::string StringField(const Json& object, const char* name, const std::string& where)
{
    const Json& value = Field(object, name, where);
    if (!value.is_string())
        throw ProjectError(Path(where, name) + " is not a text");
    return value.get<std::string>();
}

bool BoolField(const Json& object, const char* name, const std::string& where)
{
    const Json& value = Field(object, name, where);
    if (!value.is_boolean())
        throw ProjectError(Path(where, name) + " is not true or false");
    return value.get<bool>();
}

long long WholeField(const Json& object, const char* name, const std::string& where, long long lowest, long long highest)
{
    const Json& value = Field(object, name, where);
    // Only JSON integers pass: 2.0 is parsed as a floating number and refused. The range is
    // inclusive at both ends.
    if (!value.is_number_integer() || value.get<long long>() < lowest || value.get<long long>() > highest)
        throw ProjectError(Path(where, name) + " is not a whole number from " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
    return value.get<long long>();
}

double NumberField(const Json& value, const std::string& where)
{
    // A non-finite value is refused along with anything that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw ProjectError(where + " is not a number");
    return value.get<double>();
}

double NumberField(const Json& object, const char* name, const std::string& where)
{
    return NumberField(Field(object, name, where), Path(where, name));
}

// A number that single precision holds, as the chart keeps it.
float SingleField(const Json& object, const char* name, const std::string& where)
{
    const double value = NumberField(object, name, where);
    // The test against float's largest finite value comes before the cast, so 1e39 is refused; a
    // very small value is not refused and rounds towards zero.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throw ProjectError(Path(where, name) + " is beyond single precision");
    return static_cast<float>(value);
}

std::string DecodedBytes(const Json& object, const std::string& where)
{
    const std::string text = StringField(object, "text", where);
    // The flag decides whether the stored text is decoded; when it is false, the text is returned
    // as stored.
    return BoolField(object, "base64", where) ? FromBase64(text, Path(where, "text")) : text;
}

PenSettings ReadPen(const Json& object, const std::string& where)
{
    const Json& json = Field(object, "pen", where);
    const std::string at = Path(where, "pen");
    PenSettings pen;
    // Widths from 1 to 17 are accepted, and the cast to int16 keeps them.
    pen.lineWidth = static_cast<std::int16_t>(WholeField(json, "line_width", at, 1, 17));
    pen.pointWidth = static_cast<std::int16_t>(WholeField(json, "point_size", at, 1, 17));
    pen.lineColour = StringField(json, "line_colour", at);
    // The start-up black, or one of the colour list's.
    bool known = pen.lineColour == "0";
    for (const NamedColour& colour : kColourList)
        known = known || pen.lineColour == NumberText(static_cast<double>(colour.packed));
    if (!known)
        throw ProjectError(Path(at, "line_colour") + " is not a colour of the list");
    return pen;
}

std::array<std::string, kParameterBoxCount> ReadBoxes(const Json& object, const std::string& where)
{
    const Json& json = Field(object, "boxes", where);
    std::array<std::string, kParameterBoxCount> boxes;
    // Every box must be present as a text; members with other names are ignored.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = StringField(json, kBoxNames[i], Path(where, "boxes"));
    return boxes;
}

void ReadKind(const Json& object, const std::string& where, RememberedPlot& plot)
{
    // A name that is neither fixed kind nor a known criterion ends the whole reading with that
    // name in the reason.
    const std::string name = StringField(object, "kind", where);
    if (name == kPointsKind) {
        plot.kind = RememberedPlot::Kind::Points;
    } else if (name == kFitBandKind) {
        plot.kind = RememberedPlot::Kind::FitBand;
    } else if (const CriterionEntry* criterion = CriterionNamed(name)) {
        plot.kind = RememberedPlot::Kind::Criterion;
        plot.criterion = criterion;
    } else {
        throw ProjectError(where + " is of an unknown kind \"" + name + "\"");
    }
}

void ReadRockMassOf(const Json& object, const std::string& where, RememberedPlot& plot)
{
    const Json& json = Field(object, "rock_mass", where);
    const std::string at = Path(where, "rock_mass");
    RockMassInput input;
    input.sigci = NumberField(json, "sigci", at);
    input.mi = NumberField(json, "mi", at);
    input.gsi = NumberField(json, "gsi", at);
    input.disturbance = NumberField(json, "d", at);
    // The rock mass window's own ranges.
    if (!(input.sigci > 0 && input.mi > 0 && input.gsi >= 0 && input.gsi <= 100 && input.disturbance >= 0 &&
          input.disturbance <= 1))
        throw ProjectError(at + " is out of range");
    // Even inputs in range may take the computation beyond the doubles; its NumericError becomes a
    // ProjectError, so the whole read fails.
    try {
        plot.rockMass = ComputeRockMass(input);
    } catch (const NumericError&) {
        throw ProjectError(at + " is beyond the range of the numbers");
    }
    const Json& cutoff = Field(object, "cutoff", where);
    // null means no cutoff; any other value must be a finite number.
    if (!cutoff.is_null())
        plot.rockMassCutoff = NumberField(cutoff, Path(where, "cutoff"));
}

// A criterion's own values: one number for each of its inputs, each allowed by its check.
void ReadValuesOf(const Json& object, const std::string& where, RememberedPlot& plot)
{
    const Json& json = Field(object, "values", where);
    const std::string at = Path(where, "values");
    const std::vector<CriterionInput>& inputs = plot.criterion->inputs;
    // The count must equal the entry's number of inputs: an entry with 3 inputs refuses a list of
    // 2 or of 4.
    if (!json.is_array() || json.size() != inputs.size())
        throw ProjectError(at + " is not a list of " + std::to_string(inputs.size()) + " numbers");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const double value = NumberField(json[i], at + "[" + std::to_string(i) + "]");
        // A check that returns true refuses the value; an input without a check takes any finite
        // number.
        if (inputs[i].check && inputs[i].check(value))
            throw ProjectError(at + "[" + std::to_string(i) + "] is out of range");
        plot.values.push_back(value);
    }
}

void ReadCriterionOf(const Json& object, const std::string& where, RememberedPlot& plot)
{
    switch (plot.criterion->store) {
    case CriterionStore::PanelBoxes:
        plot.boxes = ReadBoxes(object, where);
        break;
    case CriterionStore::RockMass:
        ReadRockMassOf(object, where, plot);
        break;
    case CriterionStore::Values:
        ReadValuesOf(object, where, plot);
        break;
    }
}

// The stress unit of a project or a plot; MPa where none is named.
StressUnit ReadUnit(const Json& object, const std::string& where)
{
    // A missing unit means MPa, matching the writers, which name no unit for MPa; a unit that is
    // named must be a known one.
    if (!object.is_object() || !object.contains("unit"))
        return StressUnit::MPa;
    const std::optional<StressUnit> unit = StressUnitNamed(StringField(object, "unit", where));
    if (!unit)
        throw ProjectError(Path(where, "unit") + " is not MPa, kPa, GPa, psi or ksi");
    return *unit;
}

void ReadBandOf(const Json& object, const std::string& where, RememberedPlot& plot)
{
    const Json& json = Field(object, "band", where);
    const std::string at = Path(where, "band");
    const std::string name = StringField(json, "line", at);
    FitBandLine band;
    bool known = false;
    for (const FitCriterion criterion : kFitCriteria)
        for (const FitBandLine::Limit limit : kBandLimits)
            if (name == BandLineName(criterion, limit)) {
                band.criterion = criterion;
                band.limit = limit;
                known = true;
            }
    if (!known)
        throw ProjectError(Path(at, "line") + " is no band of a fit");
    band.parameters = StringField(json, "parameters", at);
    const Json& curve = Field(json, "curve", at);
    if (!curve.is_array())
        throw ProjectError(Path(at, "curve") + " is not a list");
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const std::string point = Path(at, "curve") + "[" + std::to_string(i) + "]";
        if (!curve[i].is_array() || curve[i].size() != 2)
            throw ProjectError(point + " is not a pair of stresses");
        // Each point is stored as [sig3, sig1], the order PlotJson writes it in.
        band.curve.push_back({NumberField(curve[i][0], point), NumberField(curve[i][1], point)});
    }
    plot.band = std::move(band);
}

// The lines left out of each fit; a project written before fits could leave any out has none.
std::array<std::vector<std::size_t>, 2> ReadFitLeftOut(const Json& json)
{
    // Once fit_left_out is present, both fits must have a list whose entries are positive whole
    // line numbers; each list is sorted, and duplicates are kept.
    std::array<std::vector<std::size_t>, 2> leftOut;
    const auto found = json.find("fit_left_out");
    if (found == json.end())
        return leftOut;
    for (std::size_t k = 0; k < kFitNames.size(); ++k) {
        const std::string where = Path("fit_left_out", kFitNames[k]);
        const Json& lines = Field(*found, kFitNames[k], "fit_left_out");
        if (!lines.is_array())
            throw ProjectError(where + " is not a list");
        for (const Json& line : lines) {
            // is_number_unsigned refuses negatives and fractions; 0 is refused because line
            // numbers here start at 1.
            if (!line.is_number_unsigned() || line.get<std::size_t>() == 0)
                throw ProjectError(where + " holds what is no line number");
            leftOut[k].push_back(line.get<std::size_t>());
        }
        std::sort(leftOut[k].begin(), leftOut[k].end());
    }
    return leftOut;
}

RememberedPlot ReadPlot(const Json& json, const std::string& where, const DocumentState& state,
                        const std::vector<std::shared_ptr<const std::string>>& plotTexts)
{
    RememberedPlot plot;
    // The kind is read first because it decides which other members the plot must hold.
    ReadKind(json, where, plot);
    plot.pen = ReadPen(json, where);
    const Json& scale = Field(json, "scale", where);
    const std::string at = Path(where, "scale");
    const float sig1Max = SingleField(scale, "sig1_max", at);
    const float sig3Max = SingleField(scale, "sig3_max", at);
    // Both maxima must be strictly positive; SingleField has already refused non-finite values and
    // values beyond float.
    if (!(sig1Max > 0 && sig3Max > 0))
        throw ProjectError(at + " has a maximum that is not above zero");
    // ChartScaleOf rebuilds the rest of the scale from the two maxima and the shift, so only these
    // three are stored.
    plot.scale = ChartScaleOf(sig1Max, sig3Max, static_cast<int>(WholeField(scale, "shift", at, 0, chart::kMaxAxisShift)));
    plot.minSig3 = SingleField(json, "min_sig3", where);
    plot.unit = ReadUnit(json, where);
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        ReadCriterionOf(json, where, plot);
        break;
    case RememberedPlot::Kind::FitBand:
        ReadBandOf(json, where, plot);
        break;
    case RememberedPlot::Kind::Points: {
        const Json& text = Field(json, "text", where);
        // "main" binds to the state's points text, which ReadState reads before any plot.
        if (text.is_string() && text.get<std::string>() == "main")
            plot.pointsText = state.pointsText;
        else if (text.is_number_unsigned() && text.get<std::size_t>() < plotTexts.size())
            plot.pointsText = plotTexts[text.get<std::size_t>()];
        else
            throw ProjectError(Path(where, "text") + " is neither \"main\" nor a number of plot_texts");
        break;
    }
    }
    return plot;
}

ChartDrawing ReadDrawing(const Json& json, std::size_t plotCount)
{
    const std::string at = "chart";
    ChartDrawing drawing;
    const std::string frame = StringField(json, "frame", at);
    if (frame != "start-up" && frame != "cleared")
        throw ProjectError("chart.frame is neither \"start-up\" nor \"cleared\"");
    // Any other frame text has already been refused, so false here means "cleared".
    drawing.startUpFrame = frame == "start-up";
    drawing.frameShift = static_cast<int>(WholeField(json, "frame_shift", at, 0, chart::kMaxAxisShift));
    drawing.undrawnPlots = static_cast<std::size_t>(WholeField(json, "undrawn_plots", at, 0, (long long)plotCount));
    const Json& moves = Field(json, "axis_moves", at);
    if (!moves.is_array())
        throw ProjectError("chart.axis_moves is not a list");
    std::size_t before = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = "chart.axis_moves[" + std::to_string(i) + "]";
        AxisMoveDrawn move;
        // Each after_plots lies between the previous move's value and the plot count, so a value
        // of 2 after a move at 3 is refused; the first move's lower bound is 0.
        move.plotsBefore = static_cast<std::size_t>(WholeField(moves[i], "after_plots", where, (long long)before, (long long)plotCount));
        move.from = static_cast<int>(WholeField(moves[i], "from", where, 0, chart::kMaxAxisShift));
        move.to = static_cast<int>(WholeField(moves[i], "to", where, 0, chart::kMaxAxisShift));
        before = move.plotsBefore;
        drawing.axisMoves.push_back(move);
    }
    return drawing;
}

DocumentState ReadState(const Json& json)
{
    if (!json.is_object())
        throw ProjectError("it is not a chart project");
    const auto format = json.find("format");
    if (format == json.end() || !format->is_string() || format->get<std::string>() != kProjectFormatName)
        throw ProjectError("it is not a chart project");
    // Any version from 1 up passes this range; a newer version than this program's is refused just
    // below, and an older one is read with its missing members left at their defaults.
    const long long version = WholeField(json, "version", "", 1, std::numeric_limits<int>::max());
    if (version > kProjectFormatVersion)
        throw ProjectError("it was written in a newer format (version " + std::to_string(version) +
                           "); this program reads version " + std::to_string(kProjectFormatVersion));

    DocumentState state;
    state.parameters = ReadBoxes(json, "");
    const Json& maxima = Field(json, "maxima", "");
    state.maxima[0] = StringField(maxima, "sig1", "maxima");
    state.maxima[1] = StringField(maxima, "sig3", "maxima");
    state.stressUnit = ReadUnit(json, "");
    state.yAxisShift = static_cast<int>(WholeField(json, "axis_shift", "", 0, chart::kMaxAxisShift));
    // The axis labels are not stored; they are computed again from the maxima texts and the axis
    // shift.
    state.labels = UpdateAxisLabels(state.maxima[0], state.maxima[1], state.yAxisShift);
    state.pen = ReadPen(json, "");
    state.heading = StringField(json, "heading", "");
    const Json& view = Field(json, "view", "");
    state.legendShown = BoolField(view, "legend", "view");
    // Projects written before the legend's position, the grid and Mogi's line could be chosen
    // have none of them.
    if (view.contains("legend_position")) {
        const std::optional<LegendPosition> position = LegendPositionNamed(StringField(view, "legend_position", "view"));
        if (!position)
            throw ProjectError("view.legend_position is not auto, upper-left, upper-right or lower-right");
        state.legendPosition = *position;
    }
    if (view.contains("grid"))
        state.gridShown = BoolField(view, "grid", "view");
    if (view.contains("mogi"))
        state.mogiLineShown = BoolField(view, "mogi", "view");
    const Json& points = Field(json, "points", "");
    // Read before the plots, because a points plot may refer to this text as "main".
    state.pointsText = std::make_shared<const std::string>(DecodedBytes(points, "points"));
    // The label is stored as bytes like the text, so a path that is not UTF-8 is kept as it was.
    state.pointsLabel = std::filesystem::path(DecodedBytes(Field(points, "label", "points"), "points.label"));
    // Projects without shear data, and those written before there was any, have no field for it.
    if (json.contains("shear_data")) {
        const Json& shear = Field(json, "shear_data", "");
        state.shearText = std::make_shared<const std::string>(DecodedBytes(shear, "shear_data"));
        state.shearLabel = std::filesystem::path(DecodedBytes(Field(shear, "label", "shear_data"), "shear_data.label"));
    }
    state.fitLeftOut = ReadFitLeftOut(json);

    // Read before the plots, because a points plot refers to these texts by index.
    const Json& textsJson = Field(json, "plot_texts", "");
    if (!textsJson.is_array())
        throw ProjectError("plot_texts is not a list");
    std::vector<std::shared_ptr<const std::string>> plotTexts;
    for (std::size_t i = 0; i < textsJson.size(); ++i)
        plotTexts.push_back(std::make_shared<const std::string>(DecodedBytes(textsJson[i], "plot_texts[" + std::to_string(i) + "]")));

    const Json& plots = Field(json, "plots", "");
    if (!plots.is_array())
        throw ProjectError("plots is not a list");
    std::vector<RememberedPlot> read;
    for (std::size_t i = 0; i < plots.size(); ++i)
        read.push_back(ReadPlot(plots[i], "plots[" + std::to_string(i) + "]", state, plotTexts));
    state.plots = std::make_shared<const std::vector<RememberedPlot>>(std::move(read));

    const Json& chartJson = Field(json, "chart", "");
    // Read after the plots, because its counts are limited by how many plots there are.
    state.drawing = ReadDrawing(chartJson, state.plots->size());
    state.scaleStale = BoolField(chartJson, "scale_stale", "chart");
    return state;
}

} // namespace

std::string ProjectJson(const DocumentState& state)
{
    Json json;
    json["format"] = kProjectFormatName;
    json["version"] = kProjectFormatVersion;
    // The program name and version are written for information only; ReadState checks format and
    // version but never reads this member.
    json["program"] = std::string(kProductName) + " " + kVersion;
    json["boxes"] = BoxesJson(state.parameters);
    json["maxima"] = Json{{"sig1", state.maxima[0]}, {"sig3", state.maxima[1]}};
    // Written for a unit other than MPa only: a project in MPa reads as it always has.
    if (state.stressUnit != StressUnit::MPa)
        json["unit"] = std::string(StressUnitName(state.stressUnit));
    json["axis_shift"] = state.yAxisShift;
    json["pen"] = PenJson(state.pen);
    json["heading"] = state.heading;
    json["view"] = Json{{"legend", state.legendShown},
                        {"legend_position", std::string(LegendPositionName(state.legendPosition))},
                        {"grid", state.gridShown},
                        {"mogi", state.mogiLineShown}};
    Json points = EncodedBytes(*state.pointsText);
    points["label"] = EncodedBytes(state.pointsLabel.string());
    json["points"] = std::move(points);
    // shear_data is written only when there is a text or a label; the reader treats its absence as
    // no shear data.
    if (!state.shearText->empty() || !state.shearLabel.empty()) {
        Json shear = EncodedBytes(*state.shearText);
        shear["label"] = EncodedBytes(state.shearLabel.string());
        json["shear_data"] = std::move(shear);
    }
    // fit_left_out is always written with both fits, since ReadFitLeftOut requires both once the
    // member exists.
    Json leftOut = Json::object();
    for (std::size_t k = 0; k < kFitNames.size(); ++k)
        leftOut[kFitNames[k]] = state.fitLeftOut[k];
    json["fit_left_out"] = std::move(leftOut);

    std::map<const std::string*, std::size_t> plotTexts;
    Json plotTextsJson = Json::array();
    Json plots = Json::array();
    for (const RememberedPlot& plot : *state.plots)
        plots.push_back(PlotJson(plot, state, plotTexts, plotTextsJson));
    json["plot_texts"] = std::move(plotTextsJson);
    json["plots"] = std::move(plots);

    Json moves = Json::array();
    for (const AxisMoveDrawn& move : state.drawing.axisMoves)
        moves.push_back(Json{{"after_plots", move.plotsBefore}, {"from", move.from}, {"to", move.to}});
    json["chart"] = Json{{"frame", state.drawing.startUpFrame ? "start-up" : "cleared"},
                         {"frame_shift", state.drawing.frameShift},
                         {"undrawn_plots", state.drawing.undrawnPlots},
                         {"axis_moves", std::move(moves)},
                         {"scale_stale", state.scaleStale}};
    // One tab per level of nesting, with a final newline.
    return json.dump(1, '\t') + "\n";
}

std::variant<DocumentState, std::string> ReadProject(std::string_view bytes)
{
    Json json;
    try {
        json = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        // error.byte is the position in the input at which the parser stopped.
        return "it is not valid JSON (at byte " + std::to_string(error.byte) + ")";
    } catch (const Json::out_of_range&) {
        // A number beyond a double's range is valid JSON but no value a project can hold.
        return std::string("it holds a number too large to read");
    }
    try {
        // Only ProjectError is caught here; its text is the full reason, member path included.
        return ReadState(json);
    } catch (const ProjectError& error) {
        return std::string(error.what());
    }
}

// Builds a new document whose sink drops every message and whose writer refuses every write, only
// to take its start-up state in the chosen unit.
DocumentState StartUpState(StressUnit unit)
{
    class NoMessages final : public MessageSink {
    public:
        void show(const Message&) override {}
    } messages;
    class NoFiles final : public FileWriter {
    public:
        std::optional<std::string> write(const std::filesystem::path&, std::string_view) override { return "not written"; }
    } files;
    ChartDocument document(messages, files);
    document.setStressUnit(unit, false);
    DocumentState state = document.state();
    state.drawingId = 0; // a drawing of another document: drawn again, never cut back
    return state;
}

std::string ProjectOpenFailureText(std::string_view path, std::string_view reason)
{
    // Built like the write failure text, with "project" and "opened" in place of "file" and
    // "written".
    std::string text = "The project ";
    text.append(path).append(" could not be opened: ").append(reason);
    return text;
}

bool ChartDocument::saveProject(const std::filesystem::path& path)
{
    // The JSON is built from the current state before the write; on failure the writer's reason is
    // shown, false is returned, and the document stays as it was.
    if (const auto reason = writer_.write(path, ProjectJson(state()))) {
        show({FileWriteFailureText(path.string(), *reason), kSaveProjectTitle});
        return false;
    }
    return true;
}

bool ChartDocument::openProject(const std::filesystem::path& path)
{
    const FileBytes read = ReadFileBytes(path);
    // A read that did not complete turns into a reason, just like a parse failure, so both end in
    // the same message.
    std::variant<DocumentState, std::string> project =
        read.complete ? ReadProject(read.bytes) : std::variant<DocumentState, std::string>(read.reason);
    if (const std::string* reason = std::get_if<std::string>(&project)) {
        show({ProjectOpenFailureText(path.string(), *reason), kOpenProjectTitle});
        return false;
    }
    // The document is restored only from a fully checked state, so any failure leaves it as it
    // was.
    restore(std::get<DocumentState>(project));
    return true;
}

} // namespace tq
