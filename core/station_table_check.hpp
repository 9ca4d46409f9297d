// The check of a station's own table before it is stored: every problem in a Chinese sentence.
#pragma once

#include <string>
#include <vector>

#include "core/fixed_decimal.hpp"
#include "core/quality_rules.hpp"

namespace velmora {

// The problems of `table` for a variety of standard moisture `standardMoisture`, UTF-8, in the
// order of the table; none when it can be stored. Bands are numbered from 1 as the card shows
// them ("第2段"). Refused: no name, no band, a band that does not end above its start, a band
// that overlaps the one before or leaves a gap after it, a ratio below 0, a reject limit under
// the standard or under the end of the last band, and an impurity rule with a step that is not
// above 0 or a percentage below 0.
std::vector<std::string> CheckStationTable(const StationTable& table,
                                           FixedDecimal standardMoisture);

}  // namespace velmora
