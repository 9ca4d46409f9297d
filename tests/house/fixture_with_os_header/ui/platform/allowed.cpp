// An operating-system header where it belongs.
#include <unistd.h>
