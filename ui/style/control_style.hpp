// The program-wide control style: scheme 1 blue, 2 olive green, 3 silver; any other number
// switches it off. Applies at once to every open window and to every later one.
#pragma once

namespace velmora {

void SetControlStyle(int scheme);
int ControlStyleScheme();
// The frame colour of a scheme (0xRRGGBB); 0 for a number outside 1 to 3.
unsigned ControlStyleFrameColour(int scheme);

}  // namespace velmora
