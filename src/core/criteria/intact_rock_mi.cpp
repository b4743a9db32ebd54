/*
 * Holds a fixed table of intact-rock mi values, each row with its rock group, name, mean, spread
 * and whether it is estimated, and hands it out read-only as a span over a constexpr array. Rows
 * of one group stand together, and groups follow the order the header names, so a caller can tell
 * where a group begins by comparing the group text of neighbouring rows. The group texts are
 * shared constants, so every row of a group carries an identical string.
 */
#include "core/criteria/intact_rock_mi.h"

#include <array>

namespace tq {

namespace {

// One constant per group, so that two rows of the same group cannot differ by a slip in its text.
constexpr std::string_view kClastic = "Sedimentary, clastic";
constexpr std::string_view kCarbonates = "Sedimentary, carbonates";
constexpr std::string_view kEvaporites = "Sedimentary, evaporites";
constexpr std::string_view kOrganic = "Sedimentary, organic";
constexpr std::string_view kNonFoliated = "Metamorphic, non-foliated";
constexpr std::string_view kSlightlyFoliated = "Metamorphic, slightly foliated";
constexpr std::string_view kFoliated = "Metamorphic, foliated";
constexpr std::string_view kPlutonicLight = "Igneous, plutonic light";
constexpr std::string_view kPlutonicDark = "Igneous, plutonic dark";
constexpr std::string_view kHypabyssal = "Igneous, hypabyssal";
constexpr std::string_view kLava = "Igneous, volcanic lava";
constexpr std::string_view kPyroclastic = "Igneous, volcanic pyroclastic";

// Names the fifth field where it is given; rows that omit it take the struct's default false,
// which marks a measured value.
constexpr bool kEstimated = true;

// The element type and the count of 42 rows are deduced from the initialisers; each row gives
// group, name, mi and spread in that order, so Granite reads mi 32 ± 3, measured, and Conglomerate
// 21 ± 3, estimated.
constexpr std::array kTable{
    IntactRockMi{kClastic, "Conglomerate", 21, 3, kEstimated},
    IntactRockMi{kClastic, "Breccia", 19, 5, kEstimated},
    IntactRockMi{kClastic, "Sandstone", 17, 4},
    IntactRockMi{kClastic, "Siltstone", 7, 2},
    IntactRockMi{kClastic, "Greywacke", 18, 3, kEstimated},
    IntactRockMi{kClastic, "Claystone", 4, 2},
    IntactRockMi{kClastic, "Shale", 6, 2, kEstimated},
    IntactRockMi{kClastic, "Marl", 7, 2, kEstimated},
    IntactRockMi{kCarbonates, "Crystalline limestone", 12, 3, kEstimated},
    IntactRockMi{kCarbonates, "Sparitic limestone", 10, 2, kEstimated},
    IntactRockMi{kCarbonates, "Micritic limestone", 9, 2, kEstimated},
    IntactRockMi{kCarbonates, "Dolomite", 9, 3, kEstimated},
    IntactRockMi{kEvaporites, "Gypsum", 8, 2},
    IntactRockMi{kEvaporites, "Anhydrite", 12, 2},
    IntactRockMi{kOrganic, "Chalk", 7, 2},
    IntactRockMi{kNonFoliated, "Marble", 9, 3},
    IntactRockMi{kNonFoliated, "Hornfels", 19, 4, kEstimated},
    IntactRockMi{kNonFoliated, "Metasandstone", 19, 3, kEstimated},
    IntactRockMi{kNonFoliated, "Quartzite", 20, 3},
    IntactRockMi{kSlightlyFoliated, "Migmatite", 29, 3, kEstimated},
    IntactRockMi{kSlightlyFoliated, "Amphibolite", 26, 6},
    IntactRockMi{kFoliated, "Gneiss", 28, 5},
    IntactRockMi{kFoliated, "Schist", 12, 3},
    IntactRockMi{kFoliated, "Phyllite", 7, 3, kEstimated},
    IntactRockMi{kFoliated, "Slate", 7, 4},
    IntactRockMi{kPlutonicLight, "Granite", 32, 3},
    IntactRockMi{kPlutonicLight, "Granodiorite", 29, 3, kEstimated},
    IntactRockMi{kPlutonicLight, "Diorite", 25, 5},
    IntactRockMi{kPlutonicDark, "Gabbro", 27, 3},
    IntactRockMi{kPlutonicDark, "Dolerite", 16, 5, kEstimated},
    IntactRockMi{kPlutonicDark, "Norite", 20, 5},
    IntactRockMi{kHypabyssal, "Porphyry", 20, 5, kEstimated},
    IntactRockMi{kHypabyssal, "Diabase", 15, 5, kEstimated},
    IntactRockMi{kHypabyssal, "Peridotite", 25, 5, kEstimated},
    IntactRockMi{kLava, "Rhyolite", 25, 5, kEstimated},
    IntactRockMi{kLava, "Dacite", 25, 3, kEstimated},
    IntactRockMi{kLava, "Obsidian", 19, 3, kEstimated},
    IntactRockMi{kLava, "Andesite", 25, 5},
    IntactRockMi{kLava, "Basalt", 25, 5, kEstimated},
    IntactRockMi{kPyroclastic, "Agglomerate", 19, 3, kEstimated},
    IntactRockMi{kPyroclastic, "Volcanic breccia", 19, 5, kEstimated},
    IntactRockMi{kPyroclastic, "Tuff", 13, 5, kEstimated},
};

} // namespace

std::span<const IntactRockMi> IntactRockMiTable()
{
    // The span views the static array, so it stays valid for the whole run and copies no rows.
    return kTable;
}

} // namespace tq
