// The rows' order lives in the list's core (core/row_order.h); the sort's files name it by this
// path.
#pragma once

#include "platform/filelist/core/row_order.h"
