// Compile-time checks of the status codes: their numbers are part of the
// readers' and the configuration file's interface (the shell's notices and
// the export's messages are chosen by them).
#include "readers/status.h"
#include "view/config.h"

static_assert(VOL_OK == 0 && VOL_NO_CONFIG == 1 && VOL_NO_COMPANION == 2 &&
                  VOL_NO_CONFIG_NO_COMPANION == 3 && VOL_GEOMETRY_MALFORMED == 4 && VOL_NO_MEMORY == 5 &&
                  VOL_GEOMETRY_UNREADABLE == 6,
              "geometry file statuses");
// The configuration step adds its code to what the companion file left.
static_assert(VOL_NO_CONFIG + VOL_NO_COMPANION == VOL_NO_CONFIG_NO_COMPANION, "statuses add up");
static_assert(UFF_OK == 0 && UFF_MODAL_UNREADABLE == 1 && UFF_MODAL_ERROR == 2 && UFF_BLOCK82_CORRUPTED == 3 &&
                  UFF_BLOCK82_NOT_FOUND == 4 && UFF_NO_MEMORY == 5 && UFF_GEOMETRY_UNREADABLE == 6 &&
                  UFF_BLOCK15_CORRUPTED == 7 && UFF_BLOCK15_NOT_FOUND == 8 && UFF_MODE_INCONSISTENT == 9,
              "universal file statuses");
// The universal constructor reports the result of loading mode 1 as its status.
constexpr int Code(int c) { return c; }
static_assert(Code(MODE_LOADED) == UFF_OK && Code(MODE_NOT_FOUND) == UFF_MODAL_UNREADABLE &&
                  Code(MODE_UNREADABLE) == UFF_MODAL_ERROR && Code(MODE_INCONSISTENT) == UFF_MODE_INCONSISTENT,
              "mode results are universal statuses");
static_assert(CONFIG_APPLIED == 0 && CONFIG_CANNOT_OPEN == 1 && CONFIG_NOT_CONFORM == 2, "configuration reads");
static_assert(CONFIG_SAVED == 0 && CONFIG_NO_PATH == 1 && CONFIG_CANNOT_WRITE == 2, "configuration saves");
