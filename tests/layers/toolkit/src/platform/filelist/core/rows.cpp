// The list's core reaching for the toolkit: the layer check must refuse it.
#include <malloc.h>
#include <windows.h>
#include <QString>
#include <vector>
