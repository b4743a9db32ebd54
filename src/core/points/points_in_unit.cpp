/*
 * Rewrites the stresses of a points text in another unit. PointsTextIn copies the text in runs:
 * for each convertible point it copies up to the start of that point's line, writes the two
 * converted stresses each followed by a TAB, and resumes copying at typeAt. ConvertedPointsText
 * always converts from the kept written text.
 */
#include "core/points/points_in_unit.h"

#include "core/text/numeric_text.h"

#include <cmath>

namespace tq {

std::string PointsTextIn(std::string_view text, const ParsedPoints& points, StressUnit from, StressUnit to)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 4);
    std::size_t copied = 0;
    for (const ParsedPoint& point : points.points) {
        const double sig1 = ConvertStress(point.sig1, from, to);
        const double sig3 = ConvertStress(point.sig3, from, to);
        // Skipping a point leaves `copied` unchanged, so its line is copied with its old numbers
        // in the next run.
        if (!std::isfinite(sig1) || !std::isfinite(sig3))
            continue;
        // The stresses are the line's first two fields, up to the TAB before its type.
        const std::size_t breakBefore = point.typeAt == 0 ? std::string_view::npos : text.find_last_of("\r\n", point.typeAt - 1);
        const std::size_t lineStart = breakBefore == std::string_view::npos ? 0 : breakBefore + 1;
        converted.append(text.substr(copied, lineStart - copied));
        converted.append(ShortestText(sig1)).append("\t").append(ShortestText(sig3)).append("\t");
        copied = point.typeAt;
    }
    converted.append(text.substr(copied));
    return converted;
}

std::shared_ptr<const std::string> ConvertedPointsText(WrittenPointsText& written,
                                                       const std::shared_ptr<const std::string>& current,
                                                       StressUnit from, StressUnit to,
                                                       const std::function<ParsedPoints(std::string_view)>& read)
{
    // The pointers are compared, not the contents: any text other than the last one shown becomes
    // the new written text, in `from`.
    if (!written.text || written.shown != current)
        written = {current, from, current};
    // Going back to the written unit hands back the written text itself, not a reconversion.
    written.shown = to == written.unit
                        ? written.text
                        : std::make_shared<const std::string>(
                              PointsTextIn(*written.text, read(*written.text), written.unit, to));
    return written.shown;
}

} // namespace tq
