// A file service reaching up into the program's values: the layer check must refuse it.
#include "app/state.h"
