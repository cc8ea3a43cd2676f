// Every window, menu, command, control and picture of the program is known by a small fixed
// number; this header is the one place that names them.
#pragma once

namespace ids {

// Windows.
inline constexpr int kMainWindow = 0;
inline constexpr int kAboutWindow = 1;
// The restore's preview, owned by the main window (the restore tools' windows are 20 to 29).
inline constexpr int kRestorePreviewWindow = 20;

// Menus and the toolbar themselves (never delivered as commands).
inline constexpr int kLeftPopupMenu = 0;
inline constexpr int kRightPopupMenu = 6;
inline constexpr int kViewModeMenu = 12;
inline constexpr int kToolbar = 17;

// Commands of the left panel's popup menu 0.
inline constexpr int kCmdLeftOpen = 1;
inline constexpr int kCmdLeftProperties = 2;
inline constexpr int kCmdLeftCopy = 3;
inline constexpr int kCmdLeftDelete = 4;
inline constexpr int kCmdLeftRecycle = 5;

// Commands of the right panel's popup menu 6.
inline constexpr int kCmdRightOpen = 7;
inline constexpr int kCmdRightProperties = 8;
inline constexpr int kCmdRightCopy = 9;
inline constexpr int kCmdRightDelete = 10;
inline constexpr int kCmdRightRecycle = 11;

// Commands of the view-mode menu 12 (13 + view mode).
inline constexpr int kCmdLargeIcons = 13;
inline constexpr int kCmdSmallIcons = 14;
inline constexpr int kCmdListMode = 15;
inline constexpr int kCmdDetailsMode = 16;

// Toolbar buttons.
inline constexpr int kCmdShowProfileBackup = 18;
inline constexpr int kCmdToggleActivePanel = 19;
inline constexpr int kCmdNewFolder = 20;
inline constexpr int kCmdProperties = 21;
inline constexpr int kCmdSelectAll = 22;
inline constexpr int kCmdDeselectAll = 23;
inline constexpr int kCmdOpen = 24;
inline constexpr int kCmdRename = 25;
inline constexpr int kCmdCopy = 26;
inline constexpr int kCmdMove = 27;
inline constexpr int kCmdHelp = 28;
inline constexpr int kCmdDelete = 29;
inline constexpr int kCmdRecycle = 30;
inline constexpr int kCmdViewModeMenu = 31;
inline constexpr int kCmdOpenProfile = 32;
inline constexpr int kCmdChooseFolder = 33;
inline constexpr int kCmdDocuments = 34;
inline constexpr int kCmdPictures = 35;
inline constexpr int kCmdVideos = 36;
inline constexpr int kCmdMusic = 37;
inline constexpr int kCmdAbout = 38;

// Controls of the main window.
inline constexpr int kLeftCaption = 39;
inline constexpr int kLeftFolderName = 40;
inline constexpr int kLeftCount = 41;
inline constexpr int kLeftList = 42;
inline constexpr int kLeftPath = 43;
inline constexpr int kRightCaption = 44;
inline constexpr int kRightFolderName = 45;
inline constexpr int kRightCount = 46;
inline constexpr int kRightList = 47;
inline constexpr int kRightPath = 48;
inline constexpr int kSplitter = 49;
inline constexpr int kMainStatusBar = 50;

// Controls of the About window (52 and 57 to 60 are unused).
inline constexpr int kAboutContainer = 51;
inline constexpr int kAboutEmblem = 53;
inline constexpr int kAboutWebLink = 54;
inline constexpr int kAboutMailIcon = 55;
inline constexpr int kAboutMailLink = 56;
inline constexpr int kAboutText = 61;
inline constexpr int kAboutClose = 62;
inline constexpr int kAboutStatusBar = 63;
inline constexpr int kAboutLogo = 64;

// The restore and the verified copy: items of the left popup menu (120 to 124), of the right
// one (130 to 134), and the commands of their keys, on the panel the user is in (135 to 139).
inline constexpr int kCmdLeftRestore = 120;
inline constexpr int kCmdLeftCopyVerify = 121;
inline constexpr int kCmdRightCopyVerify = 130;
inline constexpr int kCmdRestoreKey = 135;
inline constexpr int kCmdCopyVerifyKey = 136;

// Controls of the restore's preview window (300 to 399 are the restore tools').
inline constexpr int kRestoreFolders = 300;
inline constexpr int kRestoreCounts = 301;
inline constexpr int kRestoreNewerCaption = 302;
inline constexpr int kRestoreNewerTable = 303;
inline constexpr int kRestoreRuleCaption = 304;
inline constexpr int kRestoreRuleIgnore = 305;
inline constexpr int kRestoreRuleOlder = 306;
inline constexpr int kRestoreRuleKeepBoth = 307;
inline constexpr int kRestoreRuleAll = 308;
inline constexpr int kRestoreVerify = 309;
inline constexpr int kRestoreSafety = 310;
inline constexpr int kRestoreStart = 311;
inline constexpr int kRestoreCancel = 312;

// Controls of the progress window; there is never more than one such window at a time.
inline constexpr int kProgressPicture = 70;
inline constexpr int kProgressMessage = 71;
inline constexpr int kProgressBar = 72;

// The backup tools: compare the two panels, a file's versions, search the backup. Their
// commands come from the end of the left popup menu (100 to 102), of the right one (110 to 112)
// and from the keys, on the active panel (115 to 117).
inline constexpr int kCmdLeftCompare = 100;
inline constexpr int kCmdLeftVersions = 101;
inline constexpr int kCmdLeftSearch = 102;
inline constexpr int kCmdRightCompare = 110;
inline constexpr int kCmdRightVersions = 111;
inline constexpr int kCmdRightSearch = 112;
inline constexpr int kCmdCompare = 115;
inline constexpr int kCmdVersions = 116;
inline constexpr int kCmdSearch = 117;

// Their windows, each owned by the main window, at most one of each at a time.
inline constexpr int kCompareWindow = 10;
inline constexpr int kVersionsWindow = 11;
inline constexpr int kSearchWindow = 12;

// Controls of the compare's window.
inline constexpr int kCompareFolders = 200;
inline constexpr int kCompareStatus = 201;
inline constexpr int kCompareCounts = 202;
inline constexpr int kCompareByContent = 203;
inline constexpr int kCompareDaylight = 204;
inline constexpr int kCompareOnlyDiffering = 205;
inline constexpr int kCompareClose = 206;

// Controls of the versions' window.
inline constexpr int kVersionsFile = 210;
inline constexpr int kVersionsStatus = 211;
inline constexpr int kVersionsTable = 212;
inline constexpr int kVersionsOpen = 213;
inline constexpr int kVersionsShowFolder = 214;
inline constexpr int kVersionsCopy = 215;

// Controls of the search's window.
inline constexpr int kSearchPrompt = 220;
inline constexpr int kSearchField = 221;
inline constexpr int kSearchDeleted = 222;
inline constexpr int kSearchStatus = 223;
inline constexpr int kSearchResults = 224;

// The tools' background works, as the source of the WorkDone event each posts when its result
// is ready (no control has these numbers).
inline constexpr int kCompareWork = 297;
inline constexpr int kVersionsWork = 298;
inline constexpr int kSearchWork = 299;

// Pictures of the icon set.
inline constexpr int kImgOpenFolder = 0;
inline constexpr int kImgWindowMagnifier = 1;
inline constexpr int kImgChooseFolder = 2;
inline constexpr int kImgCopy = 3;
inline constexpr int kImgRecycle = 4;
inline constexpr int kImgDelete = 5;
inline constexpr int kImgEye = 6;
inline constexpr int kImgSelectAll = 7;
inline constexpr int kImgEmblem = 8;
inline constexpr int kImgTogglePanel = 9;
inline constexpr int kImgNewFolder = 10;
inline constexpr int kImgProperties = 11;
inline constexpr int kImgDeselectAll = 12;
inline constexpr int kImgHelp = 13;
inline constexpr int kImgViewMode = 14;
inline constexpr int kImgRename = 15;
inline constexpr int kImgMove = 16;
inline constexpr int kImgHouse = 17;
inline constexpr int kImgLifebuoy = 18;
inline constexpr int kImgEmblemAbout = 30;
inline constexpr int kImgLogo = 31;
inline constexpr int kImgMail = 32;
inline constexpr int kImageSlots = 33;  // numbers 19 to 29 stay unassigned

}  // namespace ids
