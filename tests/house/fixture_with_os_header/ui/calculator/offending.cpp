// An operating-system header outside the platform folder: the check must refuse it.
#include <QWidget>
#  include <sys/stat.h>
