// Reals to texts: rounding to decimal places, NumberToText of a real and FormatNumber.
//
// Every text here is GBK (GbkText); the texts are ASCII. All functions are pure.
#pragma once

#include <cstdint>

#include "core/gbk_text.hpp"

namespace velmora {

// Rounds half away from zero to `places` decimal places, with a nudge of 1e-12; the scaled
// value, the nudged value and the result are formed at extended precision and rounded to double.
// Zero, NaN and infinities come back unchanged. Any places count is accepted and no finite value
// becomes NaN or infinite: when 10^places or the scaled value overflows, or the rounded value
// would leave the double range, the value comes back unchanged; a value that rounds to nothing
// at a large negative count gives a zero of its sign.
double RoundNumber(double value, std::int32_t places);

// At most 13 significant digits: the exact decimal value rounded half up to 17 digits, that
// rounded half up to 13. Exponent form ("1.5e-005", "1e+020") below 1e-4 and from 1e13 on.
// "1.#INF", "-1.#INF"; "-1.#IND" for the NaN of an invalid operation, "1.#QNAN" (with "-" when
// the sign bit is set) for any other NaN. At most 20 characters.
GbkText NumberToText(double value);

// RoundNumber, NumberToText, padding with zeros to `places` decimals, optional thousands
// separators. Padding and separators apply to fixed-form texts only ("-", digits, "."); a text
// in exponent form or of an infinity or NaN is returned as NumberToText made it ("1.#INF" stays
// "1.#INF"). The padding stops at 199 characters, so the text is never longer than that.
GbkText FormatNumber(double value, std::int32_t places, bool groupThousands);

}  // namespace velmora
