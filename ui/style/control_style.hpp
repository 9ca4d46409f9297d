// The program-wide control style: scheme 1 blue, 2 olive green, 3 silver; any other number
// switches it off. Applies at once to every open window and to every later one.
#pragma once

namespace velmora {

// The schemes by their numbers; a number outside 1 to 3 (Off among them) switches the style off.
enum class ControlScheme { Off = 0, Blue = 1, OliveGreen = 2, Silver = 3 };

void SetControlStyle(ControlScheme scheme);
ControlScheme ControlStyleScheme();
// The frame colour of a scheme (0xRRGGBB); 0 for a number outside 1 to 3.
unsigned ControlStyleFrameColour(ControlScheme scheme);

}  // namespace velmora
