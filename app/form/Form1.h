#pragma once
// The main window: its controls, the start-up sequence Form_Load, the option handlers that
// store the insertion options as they change, the pointer rule, and Form_Unload.

#include "app/form/FormServices.h"
#include "app/form/MainWindowControls.h"
#include "shell/WindowPointer.h"

#include <QCursor>
#include <QWidget>
#include <memory>
#include <optional>

namespace tessolvane {

namespace lists {
class DocumentListHandlers;
}

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(FormServices services, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs once, before the window is shown.
    void Form_Load();

    QTreeWidget* listView1() const { return controls_.listView1; }
    QTreeWidget* listView2() const { return controls_.listView2; }
    QPushButton* pushButton1() const { return controls_.pushButton1; }
    QPushButton* pushButton2() const { return controls_.pushButton2; }
    QPushButton* pushButton3() const { return controls_.pushButton3; }
    QPushButton* pushButton4() const { return controls_.pushButton4; }
    QPushButton* pushButton5() const { return controls_.pushButton5; }
    QPushButton* pushButton6() const { return controls_.pushButton6; }
    QPushButton* pushButton7() const { return controls_.pushButton7; }
    QPushButton* pushButton8() const { return controls_.pushButton8; }
    QGroupBox* frame1() const { return controls_.frame1; }
    QGroupBox* frame2() const { return controls_.frame2; }
    QGroupBox* frame3() const { return controls_.frame3; }
    QLineEdit* text1() const { return controls_.text1; }
    QCheckBox* check3() const { return controls_.check3; }
    QRadioButton* option1() const { return controls_.option1; }
    QRadioButton* option2() const { return controls_.option2; }
    CaptionedProgressBar* progressBar1() const { return controls_.progressBar1; }

    // The window's pointer mode; long operations set Busy and Default.
    WindowPointer& pointer() { return pointer_; }
    // The image that Custom mode shows; none when HAND-M.CUR was not loaded.
    const std::optional<QCursor>& customPointerImage() const { return customPointerImage_; }

    Interaction& interaction() const { return *services_.interaction; }
    SettingsStore& settings() const { return *services_.settings; }
    const QString& programFolder() const { return services_.programFolder; }

    // The handlers that store the insertion options (connected to the controls' changes).
    void Check3_Click();
    void Option1_Click();
    void Option2_Click();
    void Text1_Change();
    void PushButton2_Click();

protected:
    // Form_Unload: ends the program at once; nothing is saved or asked.
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpWindow();
    void connectHandlers();
    void applyPointerMode(PointerMode mode);
    void openHomePageAtRandom();
    void storeSetting(const QString& key, const QString& value);
    void storeOrientation();

    FormServices services_;
    MainWindowControls controls_;
    WindowPointer pointer_;
    std::optional<QCursor> customPointerImage_;
    std::unique_ptr<lists::DocumentListHandlers> listHandlers_;
};

} // namespace tessolvane
