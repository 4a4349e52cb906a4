#include "dialogs/SettingsDlg.h"

#include "components/DialogUnits.h"
#include "dialogs/DialogTemplate.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The number at the start of the box's text: its leading digits, 0 when there are none, the
// largest int when there are too many.
int LeadingNumber(const QString& text)
{
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        number = std::min<qint64>(number * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return int(number);
}

}  // namespace

CSettingsDlg::CSettingsDlg(QWidget* parent) : QDialog(parent), m_nTransparency(ReadToolTipOpaque())
{
    ApplyDialogTemplate(*this, tr("Settings"), 186, 95);
    const auto place = [this](QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(DialogUnitRect(*this, x, y, width, height));
    };

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(frame, 7, 9, 172, 44);
    auto* caption = new QLabel(tr("Tooltip &Transparency"), this);
    place(caption, 54, 12, 76, 8);

    m_slider = new QSlider(Qt::Horizontal, this);
    caption->setBuddy(m_slider);
    // What the number does to a card is not to be seen until one shows: said here.
    const QString effect =
        tr("How much of the list shows through the edge of a file's card; its text is always "
           "on an opaque card.\n100: no cards.");
    m_slider->setToolTip(effect);
    m_slider->setAccessibleDescription(effect);
    place(m_slider, 30, 22, 111, 28);
    m_number = new QLineEdit(this);
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    place(m_number, 159, 61, 20, 13);
    m_keepMetadata = new QCheckBox(tr("&Keep the recordings' metadata"), this);
    m_keepMetadata->setToolTip(
        tr("Time code, iXML, tags and cue points of each pair's left half,\n"
           "and the valid bits of its samples. Off: the plain 44-byte header."));
    m_keepMetadata->setChecked(ReadKeepMetadata());
    place(m_keepMetadata, 9, 58, 170, 10);

    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setDefault(true);
    place(ok, 35, 74, 50, 14);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    place(cancel, 101, 74, 50, 14);

    connect(m_slider, &QSlider::valueChanged, this, &CSettingsDlg::OnSliderMoved);
    connect(m_number, &QLineEdit::textChanged, this, &CSettingsDlg::OnChangeNumber);
    connect(ok, &QPushButton::clicked, this, &CSettingsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSettingsDlg::reject);
    OnInitDialog();
}

void CSettingsDlg::OnInitDialog()
{
    m_slider->setRange(0, 100);
    // The number box sits at the slider's right end, centred on it.
    const QRect track = m_slider->geometry();
    m_number->move(track.right() + 1, track.center().y() - m_number->height() / 2);
    // Ticks every 10, the middle one (50) among them.
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setTickInterval(10);
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_nTransparency);
    m_number->setText(QString::number(m_nTransparency));
}

// Every move counts, by the pointer, the keys or the wheel.
void CSettingsDlg::OnSliderMoved(int value)
{
    m_nTransparency = value;
    const QSignalBlocker quiet(m_number);
    m_number->setText(QString::number(m_nTransparency));
}

// Every change counts, typed or set: numbers above 100 stay as typed and put the slider at
// its right end.
void CSettingsDlg::OnChangeNumber()
{
    m_nTransparency = LeadingNumber(m_number->text());
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_nTransparency);
}

bool CSettingsDlg::KeepsMetadata() const
{
    return m_keepMetadata->isChecked();
}

void CSettingsDlg::accept()
{
    WriteToolTipOpaque(m_nTransparency);
    WriteKeepMetadata(KeepsMetadata());
    QDialog::accept();
}
