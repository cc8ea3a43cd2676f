// The rows live in the list's core (core/row.h); the sort's files name them by this path.
#pragma once

#include "platform/filelist/core/row.h"
