// Silences the process's standard error while it lives, for libraries that print their
// failures there as well as returning them.
#pragma once

namespace velmora {

class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace velmora
