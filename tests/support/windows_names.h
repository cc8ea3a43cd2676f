// Seen first by every program test built for Windows: the tests name things as the program does
// (a dialog kind MessageBox, a tree's CreateFile), and windows.h would turn those names into its
// wide functions' in some files and not in others. Its macros of these names are taken back
// here, once, before anything else includes it.
#pragma once

#include <windows.h>

#undef CreateFile
#undef MessageBox
