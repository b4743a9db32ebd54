#pragma once
// Analysis, "Rock mass (generalized Hoek-Brown)…": a small window beside the main one. The user
// types the intact strength, mi (or picks the rock type that gives it), GSI and D, and Ei or MR
// where the modulus is wanted, picks what the rock mass is for (the stress range of the
// equivalent Mohr-Coulomb line) and sees mb, s, a, the strengths, c' and phi' and the
// deformation modulus as they type; the buttons plot the curve, plot the equivalent line through
// the Mohr-Coulomb panel, or hand sigci, mb and s to the Hoek-Brown panel. Every command runs on
// the chart's document, so its refusals come as the main window's messages.

#include "core/criteria/generalized_hoek_brown.h"
#include "ui/analysis/analysis_window.h"

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tq {

class ChartDocument;
struct IntactRockMi;

class RockMassWindow : public AnalysisWindow {
    Q_OBJECT
public:
    RockMassWindow(ChartDocument& document, QWidget* owner);

    // Shows the owner's window, creating it on first use. Closing it only hides it, so the
    // values typed are there when it is opened again.
    static RockMassWindow* ShowFor(QWidget* owner, ChartDocument& document);

    struct Inputs {
        QLineEdit* sigci = nullptr;
        QLineEdit* mi = nullptr;
        QLineEdit* gsi = nullptr;
        QLineEdit* disturbance = nullptr;
        QLineEdit* intactModulus = nullptr; // Ei
        QLineEdit* modulusRatio = nullptr;  // MR, another way to give Ei
        QComboBox* application = nullptr; // General, Tunnel, Slope, Custom σ3max: RockMassApplication's order
        QLineEdit* unitWeight = nullptr;
        QLineEdit* depth = nullptr;
        QLineEdit* sig3Max = nullptr;
        QLineEdit* cutoff = nullptr;
    };
    struct Results {
        QLineEdit* mb = nullptr;
        QLineEdit* s = nullptr;
        QLineEdit* a = nullptr;
        QLineEdit* tensileStrength = nullptr;
        QLineEdit* uniaxialStrength = nullptr;
        QLineEdit* globalStrength = nullptr;
        QLineEdit* sig3Max = nullptr;
        QLineEdit* cohesion = nullptr;
        QLineEdit* frictionAngle = nullptr;
        QLineEdit* simplifiedModulus = nullptr;
        QLineEdit* intactModulus = nullptr;
        QLineEdit* rockMassModulus = nullptr;
    };
    const Inputs& inputs() const { return inputs_; }
    const Results& results() const { return results_; }
    QPushButton* plotButton() const { return plot_; }
    QPushButton* plotEquivalentButton() const { return plotEquivalent_; }
    QPushButton* useInHoekBrownButton() const { return useInHoekBrown_; }
    // What stands in the way of the results, if anything.
    QLabel* problem() const { return problem_; }
    // The word on the Hoek-Brown panel's a = 1/2, shown while a - 1/2 exceeds 0.001.
    QLabel* approximationNote() const { return approximationNote_; }
    // The rock types of the published mi table, grouped; a choice fills mi.
    QComboBox* rockTypes() const { return rockTypes_; }
    // "± 3" beside mi while it holds the chosen rock type's value.
    QLabel* miSpread() const { return miSpread_; }

    RockMassTexts texts() const;
    // The stress boxes convert from what was typed in them, the captions name the unit and the
    // results follow.
    void stressUnitChanged();

private:
    void buildInputs();
    void buildResults();
    void buildButtons();
    void buildRockTypes(int top);
    void linkToGuide(const QString& unit);
    void showStressUnit();
    // Keeps a caption and a box whose texts name the stress unit (as "%1").
    void namesUnit(QLabel* caption, const QString& captionText, QLineEdit* box, const QString& name);
    const IntactRockMi* chosenRock() const;
    void rockTypeChosen();
    void miTyped();
    void applicationChosen();
    void updateResults();

    ChartDocument& document_;
    StressUnit unit_; // the unit the boxes' stresses are in
    Inputs inputs_;
    Results results_;
    QLabel* depthCaption_ = nullptr;
    QComboBox* rockTypes_ = nullptr;
    QLabel* miSpread_ = nullptr;
    struct UnitText {
        QLabel* caption;
        QString captionText;
        QLineEdit* box;
        QString name;
    };
    std::vector<UnitText> unitTexts_;
    std::map<QLineEdit*, TypedStress> typedStresses_;
    bool converting_ = false;
    QPushButton* plot_ = nullptr;
    QPushButton* plotEquivalent_ = nullptr;
    QPushButton* useInHoekBrown_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* approximationNote_ = nullptr;
};

// Puts "Rock mass (generalized Hoek-Brown)…" into `menu`; it opens the window of `owner`.
void AddRockMassItem(QMenu& menu, ChartDocument& document, QWidget* owner);

} // namespace tq
