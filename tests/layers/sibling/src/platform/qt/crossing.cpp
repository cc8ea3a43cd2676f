// The Qt layer reaching into the Win32 one: the layer check must refuse it.
#include "platform/win32/layer.h"
