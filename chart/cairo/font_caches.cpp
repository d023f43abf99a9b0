#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "chart/cairo/painters.h"

namespace chart::painters {

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace chart::painters
