#pragma once
// Typical values of the Hoek-Brown constant mi of intact rock by rock type, as Hoek and his
// colleagues publish them (Marinos and Hoek, 2000; Hoek, 2007): the mean and the spread of the
// laboratory values. Values that the authors estimate rather than measured stand in brackets
// in their table; `estimated` keeps that.

#include <span>
#include <string_view>

namespace tq {

struct IntactRockMi {
    std::string_view group; // "Sedimentary, clastic", "Igneous, plutonic light", ...
    std::string_view name;  // "Granite"
    double mi = 0;
    double spread = 0;      // mi is given as mi ± spread
    bool estimated = false;
};

// The table in its published order: sedimentary, metamorphic, igneous rocks.
std::span<const IntactRockMi> IntactRockMiTable();

} // namespace tq
