#pragma once
// The chart as data: every text of the parameter boxes and the two maxima, the axis position and
// its labels, the pen, the drawing surface and the points text, with the commands of the buttons
// and menus. Writing a text runs that box's check at once, inside the writer, as typing would; a
// check may write other texts (through the same writers, so their checks run too) and may send a
// message to the sink. Every changed text is announced to the listener, which mirrors it.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/legend_place.h"
#include "core/chart/pen_settings.h"
#include "core/chart/scale_fit.h"
#include "core/criteria/fit.h"
#include "core/criteria/fit_bands.h"
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/parameter_boxes.h"
#include "core/criteria/registry/criterion_entry.h"
#include "core/criteria/registry/remembered_plot.h"
#include "core/document/file_writer.h"
#include "core/text/message.h"
#include "core/points/plot_points.h"
#include "core/points/points_in_unit.h"
#include "core/points/points_text.h"
#include "core/units/stress_unit.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// What a finished change was, in the words of "Undo ACTION". A run of changes with the same
// merge key (typing in one box) counts as one.
struct DocumentChange {
    std::string action;
    int mergeKey = -1; // -1: never merged
};

// What a window mirrors. Each call comes after the change, before any check it sets off.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    virtual void parameterTextChanged(ParameterBox box) = 0;
    virtual void maximumTextChanged(ChartMaximum maximum) = 0;
    virtual void axisLabelsChanged() = 0;
    virtual void axisShiftChanged() = 0;
    // The main points text or the path shown above it.
    virtual void pointsChanged() = 0;
    // What was plotted, or whether the maxima or axis changed under it.
    virtual void plotsChanged() {}
    // The pen the lists chose, the heading and the view settings; after an undo or an opened
    // project, when they may all have changed at once.
    virtual void penChanged() {}
    virtual void headingChanged() {}
    virtual void viewChanged() {}
    // The stress unit; the boxes' texts, the maxima and the points it converted are announced
    // on their own before.
    virtual void stressUnitChanged() {}
    // A command, an edit or a choice has run to its end (its cascade and messages included).
    virtual void changeMade(const DocumentChange& change) { (void)change; }
};


// An axis move drawn over the chart after its first `plotsBefore` remembered plots.
struct AxisMoveDrawn {
    std::size_t plotsBefore = 0;
    int from = 0;
    int to = 0;
    friend bool operator==(const AxisMoveDrawn&, const AxisMoveDrawn&) = default;
};

// How the surface came to show what it shows since it was last cleared: the frame, the
// remembered plots each at its own scale, and the axis moves between them. Drawing these again
// gives the same primitives, so a state or a project need not keep them.
struct ChartDrawing {
    bool startUpFrame = true; // the frame the window opens with, rather than that of a clear
    int frameShift = 0;
    // The first plots stay remembered but are not on the surface: a redraw cleared it and
    // could not read the scale to draw them again.
    std::size_t undrawnPlots = 0;
    std::vector<AxisMoveDrawn> axisMoves;
    friend bool operator==(const ChartDrawing&, const ChartDrawing&) = default;
};

// Everything the document shows, as a value. States share the points text and the plots; the
// surface is not kept but drawn again from `drawing` (or cut back, when a state of the same drawing had fewer
// primitives).
struct DocumentState {
    std::array<std::string, kParameterBoxCount> parameters;
    std::array<std::string, 2> maxima;
    StressUnit stressUnit = StressUnit::MPa;
    std::array<TypedStress, kParameterBoxCount> typedParameters;
    std::array<TypedStress, 2> typedMaxima;
    int yAxisShift = 0;
    AxisLabels labels;
    PenSettings pen;
    std::string heading;
    bool legendShown = false;
    LegendPosition legendPosition = LegendPosition::Auto;
    bool gridShown = false;
    bool mogiLineShown = false;
    std::shared_ptr<const std::string> pointsText = std::make_shared<const std::string>();
    std::filesystem::path pointsLabel;
    std::shared_ptr<const std::string> shearText = std::make_shared<const std::string>();
    std::filesystem::path shearLabel;
    // The two texts as written, for changes of unit; empty in a state that knows no writing of
    // its own (an opened project), whose texts are then their own origin.
    WrittenPointsText writtenPoints;
    WrittenPointsText writtenShear;
    // The lines of the points text each fit leaves out by choice, Mohr-Coulomb's then Hoek-Brown's.
    std::array<std::vector<std::size_t>, 2> fitLeftOut;
    // Shared by the states between two changes of the plots.
    std::shared_ptr<const std::vector<RememberedPlot>> plots = std::make_shared<const std::vector<RememberedPlot>>();
    bool scaleStale = false;
    ChartDrawing drawing;
    // Which drawing of the surface this was and how many primitives it had; 0 for a state that
    // was never on this document's surface (an opened project).
    std::uint64_t drawingId = 0;
    std::size_t primitiveCount = 0;
};

class ChartDocument : private ParameterBoxes {
public:
    // Sets the start-up values and draws the empty frame with its labels, as the main window
    // does when it opens. Messages go to `messages`, saved points files through `writer`.
    ChartDocument(MessageSink& messages, FileWriter& writer);
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;

    void setListener(DocumentListener* listener) { listener_ = listener; }

    // The boxes. Writing the text a box already holds changes nothing and runs no check.
    const std::string& parameterText(ParameterBox box) const;
    void setParameterText(ParameterBox box, const std::string& text);
    const std::string& maximumText(ChartMaximum maximum) const;
    void setMaximumText(ChartMaximum maximum, const std::string& text);

    int yAxisShift() const { return yAxisShift_; }
    const AxisLabels& axisLabels() const { return labels_; }
    const ChartSurface& surface() const { return surface_; }
    ChartSurface& surface() { return surface_; }

    // The pen lists. A choice from a list runs its rule; typing into the colour list's box
    // counts as a choice too.
    const PenSettings& pen() const { return pen_; }
    void chooseLineWidth(std::string_view entry);
    void choosePointSize(std::string_view entry);
    void setLineColourText(std::string_view text);

    // The chart's commands.
    void plotMohrCoulomb();
    void plotHoekBrown();
    // A criterion of the main panel (one that keeps the panel's boxes) plotted from its boxes with
    // the current pen, as its panel's Plot button does.
    void plotPanelCriterion(const CriterionEntry& criterion);
    // A criterion that keeps values of its own, from their texts: each is read as a number and
    // checked as its input says, the first refusal shown (titled with the criterion's title);
    // then the plot is drawn where the criterion has a place in the principal chart and
    // remembered. False when a text was refused or the scale could not be read.
    bool plotCriterionValues(const CriterionEntry& criterion, const std::vector<std::string>& texts);
    void plotPoints();
    void clearAll();
    void clearAllExceptPoints();
    void clearAllExceptMohrCoulomb();
    void clearAllExceptHoekBrown();
    void clearMohrCoulombValues();
    void clearHoekBrownValues();
    void moveAxisRight();
    void moveAxisLeft();
    // Clears the chart and draws every remembered plot again, in order, at the current maxima and
    // axis position. A plot that fails now shows its message and stays remembered.
    void redrawAtCurrentScale();
    // "Fit scale to data": types the smallest maxima with round tick steps that show every point
    // of the points text and what is of interest of every plot (an envelope from its tensile end
    // up to the points' largest sigma-3) into the maximum boxes, through their checks, moves the
    // sigma-1 axis right where the tensile side needs the room, and redraws the plots at that
    // scale. Nothing, after a message, when there is nothing to fit to.
    std::optional<FittedScale> fitScaleToData();

    // Since the last clear, oldest first.
    const std::vector<RememberedPlot>& plots() const { return plots_; }
    // The maxima or the axis changed while plots were on the chart, which therefore shows them
    // at a scale its labels no longer state.
    bool scaleStale() const { return scaleStale_; }

    // What the latest Plot Points found in the main points text, as long as the text is still the
    // one it plotted; nothing when the text has changed since, or was not plotted since the last
    // clear.
    const PointsPlotted* mainPointsPlotted() const;

    // The free heading above the panels, read by no command.
    const std::string& heading() const { return heading_; }
    void setHeading(const std::string& text);
    // View, "Legend".
    bool legendShown() const { return legendShown_; }
    void setLegendShown(bool shown);
    // View, "Legend position".
    LegendPosition legendPosition() const { return legendPosition_; }
    void setLegendPosition(LegendPosition position);
    // View, "Grid".
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);
    // View, "Stress unit": the unit of every stress box, the maxima, the labels, the chart data
    // and the points text. A change converts each stress box's text from what was typed in it
    // (ConvertedStressText, without running the boxes' checks: the values stay the same), the
    // points text too when `convertPoints` (PointsTextIn; otherwise its numbers are taken as in
    // the new unit), and draws the plots again at the converted maxima.
    StressUnit stressUnit() const { return stressUnit_; }
    void setStressUnit(StressUnit unit, bool convertPoints);
    // View, "Mogi line": sigma1 = 3.4 sigma3, dashed in grey, at the scale the labels state.
    bool mogiLineShown() const { return mogiLineShown_; }
    void setMogiLineShown(bool shown);

    // The chart project (.tqchart, project_file.h). Saving writes through the document's writer;
    // false, with a message (title "Save project"), when it could not. Opening reads the whole
    // file and changes nothing unless all of it could be read; false, with "The project PATH
    // could not be opened: REASON" (title "Open project"), otherwise.
    bool saveProject(const std::filesystem::path& path);
    bool openProject(const std::filesystem::path& path);

    // The whole document as a value, and back. Restoring runs no check and shows no message:
    // it puts back texts, pen, points and plots as they were and draws the chart again.
    DocumentState state() const;
    void restore(const DocumentState& state);
    // Whether two states show the same document.
    static bool SameContent(const DocumentState& a, const DocumentState& b);

    // The points text of the main window and the path shown above it.
    const std::string& pointsText() const { return *pointsText_; }
    // The points of the main text, read once for as long as the text stays the same and shared by
    // the plots, the fits and the counts.
    std::shared_ptr<const ParsedPoints> points() const { return pointsOf(pointsText_); }
    // How a text's points are read; tests count the readings through it.
    using PointsReader = std::function<ParsedPoints(std::string_view)>;
    void setPointsReader(PointsReader reader) { readPoints_ = std::move(reader); }
    const std::filesystem::path& pointsLabel() const { return pointsLabel_; }
    const PointsSession& pointsSession() const { return session_; }

    // "Load points file" and "Merge points files" start a new read: nothing is chosen yet.
    void beginRead();
    // What the Open, Merge and Save windows read into or write: the points, or the shear data
    // under their "Shear data" choice.
    enum class DataSet { Points, ShearData };
    // A file clicked in the Open or Merge window. A failed read shows the read message. A merge
    // follows the text of `target` with the file's lines.
    ReadOutcome readForOpen(const std::filesystem::path& file);
    ReadOutcome readForMerge(const std::filesystem::path& file, DataSet target = DataSet::Points);
    // "Open file" or "Merge file": the read text becomes the main points text, or the shear data.
    // False, with a message, when no file was chosen.
    bool acceptRead(DataSet target = DataSet::Points);
    // A points file named on the command line: read for open and accepted when the read
    // succeeded; after a failure the read message was shown and the main text is unchanged.
    bool openFile(const std::filesystem::path& file);
    // The same for bytes read already, standard input's; `label` names them.
    bool openPoints(FileBytes bytes, const std::filesystem::path& label);
    // "Import table…": lines in the points text's own format (each ending in CR LF) replace the
    // main text, which then shows `source` as its path, or are appended to it.
    enum class ImportMode { Replace, Append };
    void importPoints(const std::string& lines, const std::filesystem::path& source, ImportMode mode);
    // "Save File": writes the main points text (or the shear data) exactly, which then shows `path`
    // as its path. False, with a message, when `path` is empty or the file could not be written.
    bool savePoints(const std::filesystem::path& path, DataSet set = DataSet::Points);
    // "Clear points": forgets the read, empties the main text and its path. The chart keeps its dots.
    void clearPoints();

    // The shear data: direct-shear tests of joints, "sigma_n TAB tau TAB type" lines under the
    // points text's rules (shear_points.h), a data set of its own beside the points text, shown
    // in the shear view as dots in the types' colours. Its stresses are in the chart's unit and
    // follow a change of it.
    const std::string& shearText() const { return *shearText_; }
    const std::filesystem::path& shearLabel() const { return shearLabel_; }
    std::shared_ptr<const ParsedPoints> shearPoints() const;
    // "Import table…" of a table of shear tests, or a shear data file opened: the lines replace
    // the shear data, which then shows `source` as its path, or are appended to it.
    void importShearData(const std::string& lines, const std::filesystem::path& source, ImportMode mode);
    // A shear data file named on the command line or chosen under "Shear data" in the Open
    // window: read as a points file is, and the shear data on success; after a failure the read
    // message was shown and the shear data is unchanged.
    bool openShearFile(const std::filesystem::path& file);
    bool openShearData(FileBytes bytes, const std::filesystem::path& label);
    void clearShearData();

    // The lines of the points text that a fit leaves out by the user's choice (sorted, from 1); the
    // points text itself stays as it is. Kept in projects and undo states.
    const std::vector<std::size_t>& fitLeftOut(FitCriterion criterion) const;
    void setFitLeftOut(FitCriterion criterion, std::vector<std::size_t> lines);

    // The fits to the points of the main text, less the lines left out by choice. Each returns
    // its result, or shows why the points cannot carry it (title "Fit") and returns nothing;
    // neither writes a box.
    std::optional<MohrCoulombFit> fitMohrCoulomb(const PointTypes& types, ResidualsKept kept = ResidualsKept::All);
    std::optional<HoekBrownFit> fitHoekBrown(const PointTypes& types, const HoekBrownOptions& options);
    // "Use": types a fit's values into the boxes, through their checks: R and K, or UCS, m and s,
    // each as FitValueText writes it.
    void useFit(const MohrCoulombFit& fit);
    void useFit(const HoekBrownFit& fit);
    // "Use and plot" of one type's fit: types its values and plots them with the pen in `colour`
    // (a name of the colour list), then gives the pen back the colour the list chose.
    void useAndPlotInColour(const MohrCoulombFit& fit, std::string_view colour);
    void useAndPlotInColour(const HoekBrownFit& fit, std::string_view colour);
    // "Use and plot" of a fit of the shear data, one change: its values plotted as the criterion's
    // own, or typed into the boxes its fit names and the panel's plot run; each as FitValueText
    // writes it. Whether a plot was added.
    bool useAndPlotShearFit(const CriterionEntry& criterion, const FittedShear& fit);
    // "Show 95 % bands": draws each line of a fit's bands dashed with the current pen, each
    // remembered as a plot of its own.
    void plotFitBands(const std::vector<FitBandLine>& lines);

    // The rock mass (generalized Hoek-Brown). Each reads the texts it needs, shows the first one
    // it refuses (title "Rock mass") and returns nothing then.
    // "Plot": the curve with the current pen. Returns the rock mass once its values stand, also
    // when no part of the curve lies inside the chart (which is shown as a message).
    std::optional<RockMass> plotRockMass(const RockMassTexts& texts);
    // "Plot equivalent MC": types R and K of the equivalent line (NumberText of the values
    // rounded to 4 decimals) into the Mohr-Coulomb boxes, then runs "Plot MC".
    std::optional<EquivalentMohrCoulomb> plotEquivalentMohrCoulomb(const RockMassTexts& texts);
    // "Use in Hoek-Brown panel": types sigci, mb and s into UCS, m and s.
    std::optional<RockMass> useRockMassInHoekBrownPanel(const RockMassTexts& texts);

private:
    // The criteria read and write the parameter boxes through these, so their writes run checks.
    std::string text(ParameterBox box) const override;
    void setText(ParameterBox box, const std::string& text) override;

    void show(const Message& message) { messages_.show(message); }
    void checkParameter(ParameterBox box);
    void clearDerivedMohrCoulombValues();
    void checkTensionCutoff(ParameterBox box);
    void checkMaxima();
    // Runs the maxima' own checks; true when one refused its text (and relabelled the axes).
    bool refuseMaximum();
    void updateAxisLabels();
    void moveAxis(int step);
    void pullUpTensionCutoffs(bool movedRight);
    std::optional<RockMass> readRockMass(const RockMassTexts& texts);
    std::optional<ChartScale> readChartScale();
    void setPoints(std::string text, std::filesystem::path label);
    void setPoints(std::shared_ptr<const std::string> text, std::filesystem::path label);
    void setShearData(std::string text, std::filesystem::path label);
    void setShearData(std::shared_ptr<const std::string> text, std::filesystem::path label);
    std::shared_ptr<const ParsedPoints> pointsOf(const std::shared_ptr<const std::string>& text) const;
    void remember(RememberedPlot plot);
    void forgetPlots();
    void setScaleStale(bool stale);
    RememberedPlot plotOf(RememberedPlot::Kind kind, const ChartScale& scale, const CriterionEntry* criterion = nullptr) const;
    void replay(RememberedPlot& plot, const ChartScale& scale);
    const RememberedPlot* mainTextPlot() const;
    // Draws a plot at the scale it holds onto `surface`, showing its messages to `messages`.
    void drawPlot(RememberedPlot& plot, ChartSurface& surface, MessageSink& messages);
    void drawAxisMove(int from, int to);
    // The surface drawn again from the frame, plots and axis moves of `drawing_`.
    void redrawSurface();
    void startDrawing(bool startUpFrame);

    // Marks a public command or edit: when the outermost one ends, the listener hears of it.
    class ChangeScope {
    public:
        ChangeScope(ChartDocument& document, std::string action, int mergeKey = -1);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        ChartDocument& document_;
        bool outermost_;
    };

    // A box's text is written, announced, then checked; the same text again is no change, as in
    // a text box.
    template <typename Announce, typename Check>
    void writeText(std::string& stored, TypedStress& typed, const std::string& text, Announce announce, Check check)
    {
        if (stored == text)
            return;
        stored = text;
        typed = {text, stressUnit_};
        notify(announce);
        check();
    }

    template <typename Notify>
    void notify(Notify notifyListener)
    {
        if (listener_)
            notifyListener(*listener_);
    }

    MessageSink& messages_;
    FileWriter& writer_;
    DocumentListener* listener_ = nullptr;

    std::array<std::string, kParameterBoxCount> parameters_;
    std::array<std::string, 2> maxima_;
    StressUnit stressUnit_ = StressUnit::MPa;
    // What each stress box and maximum last had written into it, and in which unit.
    std::array<TypedStress, kParameterBoxCount> typedParameters_;
    std::array<TypedStress, 2> typedMaxima_;
    int yAxisShift_ = 0;
    AxisLabels labels_;
    PenSettings pen_;
    ChartSurface surface_;

    std::shared_ptr<const std::string> pointsText_ = std::make_shared<const std::string>();
    std::filesystem::path pointsLabel_;
    std::shared_ptr<const std::string> shearText_ = std::make_shared<const std::string>();
    std::filesystem::path shearLabel_;
    WrittenPointsText writtenPoints_;
    WrittenPointsText writtenShear_;
    mutable std::shared_ptr<const std::string> readShearText_;
    mutable std::shared_ptr<const ParsedPoints> shearPoints_;
    std::array<std::vector<std::size_t>, 2> fitLeftOut_;
    PointsReader readPoints_ = ReadPoints;
    // The text read last and its points.
    mutable std::shared_ptr<const std::string> readText_;
    mutable std::shared_ptr<const ParsedPoints> textPoints_;
    PointsSession session_;
    bool mergeRead_ = false;
    std::string heading_;
    bool legendShown_ = false;
    LegendPosition legendPosition_ = LegendPosition::Auto;
    bool gridShown_ = false;
    bool mogiLineShown_ = false;

    std::vector<RememberedPlot> plots_;
    // The plots as the last state gave them out; dropped whenever they change.
    mutable std::shared_ptr<const std::vector<RememberedPlot>> sharedPlots_;
    bool scaleStale_ = false;
    ChartDrawing drawing_;
    std::uint64_t drawingId_ = 1;
    std::uint64_t lastDrawingId_ = 1;

    int changeDepth_ = 0;
    DocumentChange change_;
};

} // namespace tq
