// The file list of the toolkit side being built, as the platform's file-list calls that both
// sides answer alike (filelist_api.cpp) reach it: the same operations under the same names.
#pragma once

#ifdef _WIN32
#include "platform/filelist/win32/file_list_win32.h"
#else
#include "platform/filelist/file_list_widget.h"
#endif

namespace platform::filelist {

#ifdef _WIN32
using ListControl = win32::FileList;
using win32::FileListOf;
#else
using ListControl = FileListWidget;
#endif

}  // namespace platform::filelist
