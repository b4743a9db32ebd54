// The chart scale through the document, as the window drives it: any texts typed into the
// parameter boxes and the two maxima, axis moves, pen choices, a points text, and the plot and
// clear commands in any order. Every coordinate that reaches the surface is finite, every refusal
// is a message with a text and a title, and nothing throws out of a command.

#include "core/chart/chart.h"
#include "core/chart/pen_settings.h"
#include "core/document/chart_document.h"
#include "core/document/file_writer.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

class CheckedMessages : public tq::MessageSink {
public:
    void show(const tq::Message& message) override
    {
        TQ_FUZZ_CHECK(!message.text.empty());
        TQ_FUZZ_CHECK(!message.title.empty());
    }
};

// The document never saves here; a write would be a fault of its own.
class NoWrites : public tq::FileWriter {
public:
    std::optional<std::string> write(const std::filesystem::path&, std::string_view) override
    {
        TQ_FUZZ_CHECK(false);
        return std::nullopt;
    }
};

class PointsFile {
public:
    PointsFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-chart-XXXXXX").string();
        const int descriptor = mkstemp(pattern.data());
        TQ_FUZZ_CHECK(descriptor >= 0);
        close(descriptor);
        path_ = pattern;
    }
    ~PointsFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& write(const std::string& bytes)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        TQ_FUZZ_CHECK(out.good());
        return path_;
    }

private:
    std::filesystem::path path_;
};

bool IsFinite(const tq::Primitive& primitive)
{
    return std::isfinite(primitive.x1) && std::isfinite(primitive.y1) && std::isfinite(primitive.x2) &&
           std::isfinite(primitive.y2);
}

// Texts a user would type often enough that the fuzzer need not find them: numbers at the
// edges of single and double precision, signs alone, exponents.
std::string TypedText(FuzzedDataProvider& input)
{
    static constexpr const char* kSeeds[] = {"", "0", "-", "100", "-1", "4", "1e300", "3.4e38", "1e-45", "-0.5", "1e39", "0.001", "25", "1E+15"};
    if (input.ConsumeBool())
        return kSeeds[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSeeds) - 1)];
    return input.ConsumeRandomLengthString(24);
}

std::string_view ListEntry(FuzzedDataProvider& input)
{
    return tq::kPenSizeEntries[input.ConsumeIntegralInRange<std::size_t>(0, tq::kPenSizeEntries.size() - 1)];
}

enum class Step {
    TypeParameter,
    TypeMaximum,
    MoveRight,
    MoveLeft,
    LineWidth,
    PointSize,
    Colour,
    Points,
    PlotMohrCoulomb,
    PlotHoekBrown,
    PlotPoints,
    ClearAll,
    ClearAllExceptPoints,
    ClearAllExceptMohrCoulomb,
    ClearAllExceptHoekBrown,
    ClearMohrCoulombValues,
    ClearHoekBrownValues,
    kMaxValue = ClearHoekBrownValues,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PointsFile pointsFile;
    FuzzedDataProvider input(data, size);
    CheckedMessages messages;
    NoWrites writer;
    tq::ChartDocument document(messages, writer);

    std::size_t checked = 0;
    std::uint64_t clears = document.surface().clearCount();
    for (int steps = 0; steps < 64 && input.remaining_bytes() > 0; ++steps) {
        const Step step = input.ConsumeEnum<Step>();
        try {
            switch (step) {
            case Step::TypeParameter: {
                const auto box = static_cast<tq::ParameterBox>(input.ConsumeIntegralInRange(0, tq::kParameterBoxCount - 1));
                document.setParameterText(box, TypedText(input));
                break;
            }
            case Step::TypeMaximum:
                document.setMaximumText(input.ConsumeBool() ? tq::ChartMaximum::Sig1 : tq::ChartMaximum::Sig3, TypedText(input));
                break;
            case Step::MoveRight:
                document.moveAxisRight();
                break;
            case Step::MoveLeft:
                document.moveAxisLeft();
                break;
            // The size lists hand over only their own entries, whether clicked or typed; the
            // colour list takes any text.
            case Step::LineWidth:
                document.chooseLineWidth(ListEntry(input));
                break;
            case Step::PointSize:
                document.choosePointSize(ListEntry(input));
                break;
            case Step::Colour:
                document.setLineColourText(TypedText(input));
                break;
            case Step::Points:
                document.openFile(pointsFile.write(input.ConsumeRandomLengthString(400)));
                break;
            case Step::PlotMohrCoulomb:
                document.plotMohrCoulomb();
                break;
            case Step::PlotHoekBrown:
                document.plotHoekBrown();
                break;
            case Step::PlotPoints:
                document.plotPoints();
                break;
            case Step::ClearAll:
                document.clearAll();
                break;
            case Step::ClearAllExceptPoints:
                document.clearAllExceptPoints();
                break;
            case Step::ClearAllExceptMohrCoulomb:
                document.clearAllExceptMohrCoulomb();
                break;
            case Step::ClearAllExceptHoekBrown:
                document.clearAllExceptHoekBrown();
                break;
            case Step::ClearMohrCoulombValues:
                document.clearMohrCoulombValues();
                break;
            case Step::ClearHoekBrownValues:
                document.clearHoekBrownValues();
                break;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "step %d threw: %s\n", static_cast<int>(step), error.what());
            TQ_FUZZ_CHECK(false);
        }

        const tq::ChartSurface& surface = document.surface();
        if (surface.clearCount() != clears) {
            clears = surface.clearCount();
            checked = 0;
        }
        const auto& drawn = surface.primitives();
        for (; checked < drawn.size(); ++checked)
            TQ_FUZZ_CHECK(IsFinite(drawn[checked]));
        TQ_FUZZ_CHECK(document.yAxisShift() >= 0 && document.yAxisShift() <= tq::chart::kMaxAxisShift);
        TQ_FUZZ_CHECK(std::isfinite(document.axisLabels().minSig3));
    }
    return 0;
}
