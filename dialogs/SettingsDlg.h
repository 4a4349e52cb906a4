#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSlider;

// The settings dialog: the tooltips' transparency, 0 to 100 percent, on a slider with a
// number box at its right end, and whether the outputs keep the recordings' metadata. The
// value follows the slider and the box on every change; OK stores both, Cancel nothing.
class CSettingsDlg : public QDialog {
    Q_OBJECT

public:
    // Reads the stored transparency.
    explicit CSettingsDlg(QWidget* parent = nullptr);

    // The value being edited: what OK stores, and what the caller takes however the
    // dialog closed. Numbers typed above 100 are kept as typed.
    int Transparency() const { return m_nTransparency; }
    // The choice on the check box, stored by OK.
    bool KeepsMetadata() const;

    void accept() override;

private:
    void OnInitDialog();
    void OnSliderMoved(int value);
    void OnChangeNumber();

    QSlider* m_slider;
    QLineEdit* m_number;
    QCheckBox* m_keepMetadata;
    int m_nTransparency;
};
