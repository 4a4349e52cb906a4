#include "dialogs/AboutDlg.h"

#include "components/ApplicationIcon.h"
#include "components/DialogUnits.h"
#include "components/SideBanner.h"
#include "dialogs/DialogTemplate.h"
#include "dialogs/UrlLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kBannerId = 0xFFF0;
const QString kWebAddress = QStringLiteral("https://www.velmora.example/");
const QString kMailAddress = QStringLiteral("support@velmora.example");

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_hIcon(ApplicationIcon())
{
    ApplyDialogTemplate(*this, tr("About Braidwell"), 235, 81);
    const auto place = [this](QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(DialogUnitRect(*this, x, y, width, height));
    };

    // OK comes first in the tab order, so it has the focus when the box opens.
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    place(ok, 180, 7, 50, 16);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    // A link's text stands where the template puts it; its focus frame goes around that.
    const auto placeLink = [&](CUrlLabel* link, int x, int y, int width, int height) {
        place(link, x, y, width, height);
        link->setGeometry(link->geometry().marginsAdded(link->contentsMargins()));
    };
    m_webLink = new CUrlLabel(tr("Velmora Software"), this);
    placeLink(m_webLink, 21, 9, 115, 8);
    m_mailLink = new CUrlLabel(tr("Email: ") + kMailAddress, this);
    placeLink(m_mailLink, 21, 33, 85, 8);
    place(new QLabel(tr("Copyright © 2026"), this), 21, 19, 119, 11);
    place(new QLabel(tr("Provided as is, without warranty of any kind."), this), 21, 55, 202, 12);

    m_webLink->SetLinkUrl(kWebAddress);
    m_mailLink->SetLinkUrl(QStringLiteral("mailto:") + kMailAddress);
    AttachBanner();
}

// The main window's banner, laid across the top: the same margins, the default thickness.
void CAboutDlg::AttachBanner()
{
    m_banner = new KCSideBanner;
    m_banner->Attach(this, KCSideBanner::TopEdge, kBannerId);
    m_banner->SetTitle(tr("  Braidwell Version %1").arg(QStringLiteral(BRAIDWELL_VERSION)));
    m_banner->SetIcon(m_hIcon.pixmap(QSize(32, 32), devicePixelRatioF()));
    m_banner->SetEdgeMargins(5, 15);
    m_banner->SetTextMargins(4, 20);
}
