#include "ui/platform/running_mark.hpp"

namespace velmora {

// Nothing on this system looks for a running copy: the package manager replaces files that
// are in use without harm.
RunningMark::RunningMark() = default;

RunningMark::~RunningMark() = default;

bool IsRunningMarkHeld() {
    return false;
}

}  // namespace velmora
