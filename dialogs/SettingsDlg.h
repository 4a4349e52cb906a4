#pragma once

#include <QDialog>

class QLineEdit;
class QSlider;

// The settings dialog: the tooltips' transparency, 0 to 100 percent, on a slider with a
// number box at its right end. The value follows the slider when the mouse lets go of it
// and the box on every change; OK stores it, Cancel stores nothing.
class CSettingsDlg : public QDialog {
    Q_OBJECT

public:
    // Reads the stored transparency.
    explicit CSettingsDlg(QWidget* parent = nullptr);

    // The value being edited: what OK stores, and what the caller takes however the
    // dialog closed. Numbers typed above 100 are kept as typed.
    int Transparency() const { return m_nTransparency; }

    void accept() override;

private:
    void OnInitDialog();
    void OnSliderMoved(int value);
    void OnChangeNumber();

    QSlider* m_slider;
    QLineEdit* m_number;
    int m_nTransparency;
};
