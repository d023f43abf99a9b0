// The words of the graph module's dialogs and lists: the parts that take a
// colour, the colour names, the texts that take a font, the font names, the
// parts that take a fill pattern, the fill patterns, the value label
// choices, the line patterns, the settings of the graph dialog and their
// grid choices, in the order of the values they stand for.
#pragma once

#include <array>
#include <string_view>

#include "chart/graph_input.h"

namespace graph {

inline constexpr std::array<std::string_view, chart::kColourPartCount> kColourPartWords{
    "Title",         "Second title",  "X label",       "Y label",       "Values",        "Outline",
    "Grid",          "Main",          "A range",       "B range",       "C range",       "D range",
    "E range",       "F range",       "1st pie slice", "2nd pie slice", "3rd pie slice", "4th pie slice",
    "5th pie slice", "6th pie slice", "7th pie slice", "8th pie slice"};

// The sixteen text colours in attribute order 0 to 15.
inline constexpr std::array<std::string_view, 16> kColourNames{
    "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Brown",  "Light Gray",
    "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Yellow", "White"};

inline constexpr std::array<std::string_view, chart::kTextRoleCount> kFontTextWords{
    "Title", "2nd title", "X label", "Y label", "Legends", "Values"};

inline constexpr std::array<std::string_view, chart::kFontCount> kFontNames{
    "Roman1", "Italics1",  "Roman2",    "Italics2", "Antique", "Antique Bold", "Greek",       "Bold Script",
    "Old English", "Script", "Helvetica", "Roman3", "Optima",  "Block",        "Typewriter1", "Typewriter2"};

inline constexpr std::array<std::string_view, chart::kFillPartCount> kFillPartWords{
    "A range",       "B range",       "C range",       "D range",       "E range",
    "F range",       "1st pie slice", "2nd pie slice", "3rd pie slice", "4th pie slice",
    "5th pie slice", "6th pie slice", "7th pie slice", "8th pie slice"};

inline constexpr std::array<std::string_view, chart::kFillPatternCount> kFillPatternWords{
    "Solid", "Dithered", "Hatch #", "\\\\\\ Slash", "/// Slash"};

inline constexpr std::array<std::string_view, chart::kValueLabelCount> kValueLabelWords{"%", "$", "Value", "None"};

inline constexpr std::array<std::string_view, chart::kLinePatternCount> kLinePatternWords{"- - -", "....."};

enum class GraphField : int { kTitle, kSubtitle, kLabels, kGrids, kXAxis, kYAxis, kSpacing, kPieFormat, kAlternateTic };
inline constexpr int kGraphFieldCount = 9;
inline constexpr std::array<std::string_view, kGraphFieldCount> kGraphSettingWords{
    "Title", "2nd Title", "Labels", "Grids", "X Axis", "Y Axis", "Spacing", "Pie Format", "Alternate Tic"};

inline constexpr std::array<std::string_view, chart::kGridCount> kGridWords{"None", "Horizontal", "Vertical", "Both"};

inline constexpr std::array<std::string_view, 2> kYesNoWords{"Yes", "No"};

}  // namespace graph
