#pragma once
// The id of every command of the program's menus, keys, toolbars, bars and toolbox, by name.
// Each has one entry in CommandTable: its item text, key, picture and status prompt. The
// classes that handle a command name it from here.

namespace cmd {

enum Id : unsigned {
    // File
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileClose = 57602,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kPrintSetup = 57606,
    kFilePrint = 57607,
    kFilePrintPreview = 57609,
    kRecentFile = 57616,
    kSaveAsGif = 33070,
    kExportHtml = 33074,
    kAnimationProperties = 32989,
    kExit = 57665,

    // Edit
    kEditUndo = 57643,
    kEditRedo = 57644,
    kEditCut = 57635,
    kEditCopy = 57634,
    kEditPaste = 57637,
    kEditSelectAll = 57642,
    kEditDelete = 57632,

    // View
    kFrameList = 33026,
    kToolbox = 60431,
    kViewLibrary = 60686,
    kStatusBar = 59393,
    kStandardBar = 59392,
    kLayoutToolbar = 60591,
    kGrid = 60434,
    kGridSettings = 60433,
    kZoomIn = 60561,
    kZoomOut = 60562,
    kZoom100 = 60564,
    kBackground = 33052,
    kProperties = 60416,

    // Frame
    kFrameProperties = 33001,
    kAddNewFrame = 32993,
    kDuplicateFrame = 32823,
    kMoveFrame = 32995,
    kDeleteFrames = 32994,
    kInsertFrameTransition = 32956,

    // Object
    kAlignLeft = 60417,
    kAlignRight = 60418,
    kAlignTop = 60419,
    kAlignBottom = 60420,
    kAlignVertMiddle = 60426,
    kAlignHorzMiddle = 60425,
    kSpaceAcross = 60421,
    kSpaceDown = 60422,
    kCenterVertical = 60424,
    kCenterHorizontal = 60423,
    kSameWidth = 60427,
    kSameHeight = 60428,
    kSameSize = 60429,
    kBringForward = 60601,
    kSendBackward = 60602,
    kBringToFront = 60439,
    kSendToBack = 60440,
    kGroup = 60565,
    kUngroup = 60566,
    kRegroup = 60567,
    kFreeRotate = 60555,
    kUnrotate = 60557,
    kRotateRight = 60558,
    kEditImage = 33063,
    kEditPoints = 60597,
    kOpenClosePolyline = 60598,

    // Go
    kPreviousFrame = 32885,
    kNextFrame = 32886,
    kFirstFrame = 32884,
    kLastFrame = 32887,
    kPreview = 32879,
    kPreviewInBrowser = 33071,
    kStop = 32922,

    // Tools
    kOpenLibrary = 60680,
    kCloseLibrary = 60681,
    kNewLibrary = 60679,
    kOptions = 32880,

    // Help
    kFiveEasySteps = 33073,
    kHelpFile = 32915,
    kHelpIndex = 32883,
    kMakerWebPage = 33034,
    kAbout = 57664,

    // The library pane
    kLibraryCopy = 60672,
    kLibraryPaste = 60673,
    kLibraryRemove = 60674,
    kViewIconsAndNames = 60675,
    kViewIconsOnly = 60676,
    kViewNamesOnly = 60677,
    kSingleColumn = 60678,
    kActivateLibrary = 60683,

    // The drop-down buttons of the Layout bar
    kZoomBox = 60563,
    kAlignBox = 60532,
    kCenterBox = 60534,
    kSpaceBox = 60533,
    kSameSizeBox = 60535,
    kOrderBox = 60536,

    // The buttons of the Formatting bar
    kBold = 60580,
    kItalic = 60581,
    kAlignTextLeft = 60582,
    kCenterText = 60583,
    kAlignTextRight = 60584,
    kFillColorButton = 60610,
    kLineColorButton = 60611,
    kLineWidthButton = 60612,
    kLineStyleButton = 60613,
    kArrowheadButton = 60614,
    kHatchStyleButton = 60616,
    kFormattingLastBox = 60615, // the Formatting bar's last box, which has no picture

    // The boxes of the format bars
    kFillColorBox = 60550,
    kLineColorBox = 60551,
    kFontNameBox = 60552,
    kFontSizeBox = 60553,
    kRotationBox = 60556,
    kZoomCombo = 60560,

    // The toolbox: the tool of each kind of object
    kToolSelect = 60447,
    kToolText = 60448,
    kToolLine = 60450,
    kToolImage = 60462,
    kToolEllipse = 60471,
    kToolPolyline = 60472,
    kToolRectangle = 60473,
    kToolBrush = 60479,
    kToolPen = 60482,
    kFreehand = 60568,

    // The Tools bar of the Image Editor
    kPaintAreaSelection = 52768,
    kPaintUndo = 52769,
    kPaintRedo = 52770,
    kPaintResizeCrop = 52771,
    kPaintAddText = 52772,
    kPaintPen = 52773,
    kPaintSelectColor = 52774,
    kPaintFloodFill = 52775,
    kPaintAirbrush = 52776,
    kPaintEraser = 52777,
    kPaintEraserWidth = 52778,
    kPaintLineArrow = 52780,
    kPaintLineWidth = 52781,
    kPaintRectangle = 52783,
    kPaintRoundRectangle = 52784,
    kPaintEllipse = 52785,
    kPaintFilledRectangle = 52786,
    kPaintFilledRoundRectangle = 52787,
    kPaintFilledEllipse = 52788,
    kPaintColor = 52789,
    kPaintCut = 52791,
    kPaintCopy = 52792,
    kPaintPaste = 52793,
};

} // namespace cmd
