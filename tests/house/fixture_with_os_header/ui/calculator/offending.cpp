// An operating-system header outside the platform folder: the check must refuse it.
// clang-format off
#include <QWidget>
#  include <sys/stat.h>
