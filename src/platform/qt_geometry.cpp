#include "platform/qt_geometry.h"
