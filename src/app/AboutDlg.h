#pragma once
// The "About Quillaret" box: the program's picture and version, and buttons for the five
// easy steps, the help file and the maker's web page.

#include <QDialog>

class clsAboutDlg : public QDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        kWebPage = 1001,
        kHelpFile = 1000,
        kFiveEasySteps = 1002,
        kVersion = 1596,
        kNote = 4034,
    };
    enum Text : unsigned {
        kStrVersion = 301,
    };

    explicit clsAboutDlg(QWidget* parent = nullptr);
};
