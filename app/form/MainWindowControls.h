#pragma once
// The main window's controls, built and placed as the window's design gives them. Positions
// and sizes are designed in twips (1/1440 inch) and placed at 15 twips to a pixel.

#include <QRect>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace tessolvane {

class CaptionedProgressBar;

inline constexpr int TwipsPerPixel = 15;

// Left, top, width and height in twips, relative to the client area or the enclosing frame.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// Each edge rounded to the nearest pixel.
QRect toPixels(const TwipsRect& twips);
int toPixels(int twips);

inline constexpr TwipsRect Form1ClientTwips{0, 0, 8040, 8835};

struct MainWindowControls {
    QTreeWidget* listView2 = nullptr;
    QPushButton* pushButton7 = nullptr;
    QTreeWidget* listView1 = nullptr;
    QPushButton* pushButton5 = nullptr;
    QPushButton* pushButton6 = nullptr;
    QPushButton* pushButton1 = nullptr;
    QPushButton* pushButton4 = nullptr;
    QPushButton* pushButton3 = nullptr;
    QPushButton* pushButton8 = nullptr;
    QGroupBox* frame1 = nullptr;
    QLineEdit* text1 = nullptr;
    QGroupBox* frame2 = nullptr;
    QCheckBox* check3 = nullptr;
    QGroupBox* frame3 = nullptr;
    QRadioButton* option1 = nullptr;
    QRadioButton* option2 = nullptr;
    QPushButton* pushButton2 = nullptr;
    CaptionedProgressBar* progressBar1 = nullptr;
};

// Creates every control as a child of `form` in its design state: lists without columns,
// Check3 clear, Option1 selected, Text1 holding "Text1".
MainWindowControls buildMainWindowControls(QWidget& form);

} // namespace tessolvane
