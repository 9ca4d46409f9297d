// The mark that the program is running. On Windows it is a named mutex, "Local\VelmoraRunning",
// that the installer looks for before it replaces the program's files: while any copy of the
// program runs in the operator's session the mutex exists, and it goes when the last copy ends
// (Windows closes the handle of a program that is killed, too). Elsewhere there is no mark.
#pragma once

namespace velmora {

// The mutex's name, as the installer spells it.
inline constexpr char16_t kRunningMarkName[] = u"Local\\VelmoraRunning";

// Holds the mark from construction to destruction.
class RunningMark {
  public:
    RunningMark();
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    void* handle_ = nullptr;
};

// True while some copy of the program holds the mark (always false where there is none).
bool IsRunningMarkHeld();

}  // namespace velmora
